#include "KinweaveCore/Reports/ToDoReportGenerator.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QCollator>

#include <algorithm>
#include <tuple>

KW_REGISTER_REPORT_GENERATOR(ToDoReportGenerator)

namespace {
using R = ReportTextRole;
} // namespace

ToDoReportGenerator::ToDoReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString ToDoReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void ToDoReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseListReportGenerator::configureWithOptionsController(controller);
    // These strings are the Q_PROPERTY names of the class declaration, so renaming a property
    // means renaming it here too.
    readOptionProperties(controller, {"sortOrder", "hideCompleted", "showNotes"});
}

QList<ToDo *> ToDoReportGenerator::toDosInOrder() const
{
    // One entry per to-do with all its sort values, so dates are converted and titles collated
    // once rather than in each comparison.
    struct Keyed
    {
        ToDo *toDo;
        qint64 due;
        int priority;
        QCollatorSortKey title;
    };
    QCollator collator(localizationManager()->locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<Keyed> keyed;
    for (ToDo *toDo : objectsToListAs<ToDo>(QStringLiteral("ToDo"))) {
        if (m_hideCompleted && toDo->status() == DoneStatus)
            continue;
        keyed.push_back({toDo, sortKeyOfDate(toDo->dueDate()), toDo->priority(),
            collator.sortKey(toDo->titleOrUnnamedString())});
    }
    const int order = m_sortOrder;
    std::stable_sort(keyed.begin(), keyed.end(), [order](const Keyed &a, const Keyed &b) {
        // The urgent first: the nearest due date, the highest priority; then by title.
        const int byTitle = a.title.compare(b.title);
        // byTitle is already the outcome of comparing both titles, so it stands in the left tuple
        // against 0 in the right one: -1 < 0 puts a first, 1 < 0 does not. Priorities are negated
        // to sort downwards, as -2 < -1 puts priority 2 before 1.
        switch (order) {
        case SortByPriority:
            return std::make_tuple(-a.priority, a.due, byTitle) < std::make_tuple(-b.priority, b.due, 0);
        case SortByTitle:
            return std::make_tuple(byTitle, a.due) < std::make_tuple(0, b.due);
        // SortByDueDate and any unknown number end up here.
        default:
            return std::make_tuple(a.due, -a.priority, byTitle) < std::make_tuple(b.due, -b.priority, 0);
        }
    });
    QList<ToDo *> ordered;
    ordered.reserve(qsizetype(keyed.size()));
    for (const Keyed &entry : keyed)
        ordered << entry.toDo;
    return ordered;
}

QString ToDoReportGenerator::statusText(int status) const
{
    // The position in the array is the stored status, so the order is fixed; the last entry, index
    // 2, has to agree with DoneStatus.
    static const char *const keys[] = {"_Output_ToDoReport_Status_Open",
        "_Output_ToDoReport_Status_InProgress", "_Output_ToDoReport_Status_Done"};
    return status >= 0 && status < int(std::size(keys)) ? localizedText(keys[status]) : QString();
}

QString ToDoReportGenerator::priorityText(int priority) const
{
    static const char *const keys[] = {"_Output_ToDoReport_Priority_Low",
        "_Output_ToDoReport_Priority_Normal", "_Output_ToDoReport_Priority_High"};
    // A priority outside 0 to 2 gives an empty text instead of reading past the array.
    return priority >= 0 && priority < int(std::size(keys)) ? localizedText(keys[priority]) : QString();
}

ReportElementList ToDoReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("ToDo");
    const QList<ToDo *> toDos = toDosInOrder();
    if (toDos.isEmpty())
        return nothingToListReport(entity);

    ReportElementsBuilder builder(style(), localizationManager());
    const auto open = std::count_if(
        toDos.cbegin(), toDos.cend(), [](const ToDo *toDo) { return toDo->status() != DoneStatus; });
    QString summary = countText(toDos.size(), "_Output_ToDoReport_OneToDo", "_Output_ToDoReport_ToDos");
    // With five to-dos of which two are done the summary names 5 and 3 open; when all are open, as
    // after hideCompleted, the second number would repeat the first and is left out.
    if (open != toDos.size())
        summary +=
            QStringLiteral(" · ") + countText(open, "_Output_ToDoReport_OneOpen", "_Output_ToDoReport_Open");
    addListTitle(builder, summary, entity);
    std::shared_ptr<ReportTableElement> table = builder.addTable(
        {localizedText("_Output_ToDoReport_ToDo"), localizedText("_Output_ToDoReport_Status"),
            localizedText("_Output_ToDoReport_Priority"), localizedText("_Output_ToDoReport_DueDate"),
            localizedText("_Output_ToDoReport_Objects")},
        {3.6, 1.5, 1.3, 1.6, 3.2});
    for (ToDo *toDo : toDos) {
        ReportRichText title = builder.linkText(toDo->titleOrUnnamedString(), toDo, R::TableBody);
        const QString note = toDo->note().trimmed();
        if (m_showNotes && !note.isEmpty()) {
            ReportRichText noteText = builder.text(QStringLiteral("\n") + note, R::TableBody);
            // The colour is set before appending, so it applies to the note and leaves the title's
            // runs as they are.
            noteText.setColor(builder.look(R::Small).color);
            title.append(noteText);
        }
        // Starting from an empty text gives a to-do without records its fifth cell too, so the row
        // still matches the headers.
        ReportRichText objects = builder.text(QString(), R::TableBody);
        bool first = true;
        for (BaseObject *object : toDo->objectsInToDo()) {
            if (!first)
                objects.append(builder.text(QStringLiteral(", "), R::TableBody));
            first = false;
            if (isHiddenAsPrivate(object))
                objects.append(builder.text(localizedText("_Output_ListReport_PrivatePerson"), R::TableBody));
            else
                objects.append(builder.linkText(object->objectDescription(), object, R::TableBody));
        }
        builder.addTableRow(table.get(),
            {title, builder.text(statusText(toDo->status()), R::TableBody),
                builder.text(priorityText(toDo->priority()), R::TableBody),
                builder.text(dateString(toDo->dueDate().trimmed()), R::TableBody), objects});
    }
    return builder.takeElements();
}
