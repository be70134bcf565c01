/*
 * Supplies the pieces that reports on a single record put together: ordered families and children,
 * the dates of a life, a table of events and the notes. The ordering functions are static and work
 * on sorted copies, so the model's own lists keep their order. The add functions append to the
 * builder the caller passes in, so the order of the calls is the order in the report. Citation
 * marks go through that same builder when citations are included.
 */
#include "KinweaveCore/Reports/PersonRecordReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Model/DeniedDivorce.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

namespace {
using R = ReportTextRole;
} // namespace

// Forwards the test so that the sortedEvents template in the header can drop such events by
// itself.
bool PersonRecordReportGenerator::isDeniedDivorce(const Event *event)
{
    return DeniedDivorce::isDeniedDivorce(event);
}

QList<Family *> PersonRecordReportGenerator::familiesInMarriageOrder(const Person *person)
{
    QList<Family *> families = person->familiesWithPersonAsParent();
    // A valid date goes before a missing one, and two missing ones count as equal, so the stable
    // sort leaves them in their given order. Marriages of 1850, none and 1840 come out as 1840,
    // 1850, none.
    std::stable_sort(families.begin(), families.end(), [](const Family *a, const Family *b) {
        const QDateTime da = a->marriageDateAsDate();
        const QDateTime db = b->marriageDateAsDate();
        return da.isValid() && (!db.isValid() || da < db);
    });
    return families;
}

QList<Person *> PersonRecordReportGenerator::childrenInBirthOrder(const Family *family)
{
    QList<Person *> children = family->allChildsInFamily();
    // Same rule as for marriages: a child without a valid birth date follows the dated ones.
    std::stable_sort(children.begin(), children.end(), [](const Person *a, const Person *b) {
        const QDateTime da = a->birthDateAsDate();
        const QDateTime db = b->birthDateAsDate();
        return da.isValid() && (!db.isValid() || da < db);
    });
    return children;
}

// A null person is passed on as a null event, so callers need no check of their own.
QString PersonRecordReportGenerator::lifeDatesOf(const Person *person, const char *eventIdentifier) const
{
    return dateAndPlaceOfEvent(
        person ? person->firstEventWithIdentifier(QString::fromLatin1(eventIdentifier)) : nullptr);
}

void PersonRecordReportGenerator::addEventsTable(
    ReportElementsBuilder &builder, Person *person, const QString &heading) const
{
    QList<PersonEvent *> events;
    for (PersonEvent *event : person->events()) {
        if (isEventTypeEnabled(event->typeIdentifier()))
            events << event;
    }
    if (events.isEmpty())
        return;
    builder.addHeading(heading);
    std::shared_ptr<ReportTableElement> table =
        builder.addTable({localizedText("_Output_Report_Event"), localizedText("_Output_Report_Date"),
                             localizedText("_Output_Report_Place"), localizedText("_Output_Report_Details")},
            {2.2, 2.2, 3.2, 3.4});
    for (PersonEvent *event : sortedEvents(events)) {
        QStringList details;
        for (const QString &part :
            {event->userDescription(), event->cause(), event->address(), event->agency()}) {
            // Blank parts are dropped before joining, so no separator is left over: a cause
            // "Fever", a blank address and an agency "Parish" give "Fever; Parish".
            if (!part.trimmed().isEmpty())
                details << part.trimmed();
        }
        ReportRichText detailText = builder.text(details.join(QStringLiteral("; ")), R::TableBody);
        if (includeCitations())
            detailText.append(builder.citationMarks(event));
        builder.addTableRow(table.get(),
            {builder.linkText(typeNameOfEvent(event), event, R::TableBody),
                builder.text(dateString(event->date().trimmed()), R::TableBody),
                builder.text(event->locationString().trimmed(), R::TableBody), detailText},
            event);
    }
}

void PersonRecordReportGenerator::addNotes(
    ReportElementsBuilder &builder, const NoteContainer *container) const
{
    // Collected before anything is written, so that a record whose notes are all empty gets no
    // heading.
    QList<const Note *> notes;
    for (const Note *note : container->notes()) {
        if (!note->isEmpty())
            notes << note;
    }
    if (notes.isEmpty())
        return;
    builder.addHeading(localizedText("_Output_Report_Notes"));
    for (const Note *note : notes) {
        ReportRichText text = builder.text(note->text().trimmed(), R::Body);
        builder.addParagraph(text);
    }
}

void PersonRecordReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    // The base class reads its own options first; the person-box settings are then added to them.
    BaseReportGenerator::configureWithOptionsController(controller);
    readOptionProperties(controller, {"personBoxStyle", "personBoxShadow", "personBoxColoring"});
}
