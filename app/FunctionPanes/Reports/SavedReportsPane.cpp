/*
 * Gives BaseSavedObjectsPane what is particular to saved reports: its text keys, the entity to
 * list, a title and a date column, and the way a record is opened. Editing turns the data stored
 * in the record back into a ReportController and hands that, with the record, to the document's
 * report editor. The pane keeps no reference to the controller afterwards; a holder object ties
 * its life to the editor's.
 */
#include "app/FunctionPanes/Reports/SavedReportsPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SavedReport.h"
#include "KinweaveCore/Reports/ReportController.h"

#include "platform/Localization.h"
#include "platform/Widgets/WindowController.h"

#include <QCollator>
#include <QHeaderView>

KW_REGISTER_FUNCTION_PANE(SavedReportsPane)

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// Filled by position, so the entries must keep the order of the members of
// BaseSavedObjectsPane::Texts.
const BaseSavedObjectsPane::Texts texts = {"_SavedReportsPane_EmptyListInformativeString",
    "_SavedReportsPane_RemoveButton", "_SavedReportsPane_EditButton",
    "_SavedReportsPane_RemoveReportContextualMenuItem", "_SavedReportsPane_EditReportContextualMenuItem",
    "_DeleteSavedReportAlertMessage", SavedReportsPane::SuppressDeleteSavedReportAlertKey, "Report"};

// Keeps a report read back from a saved report for as long as the editor that shows it.
class ReportControllerHolder : public QObject
{
public:
    // The parent deletes the holder, and the controller with it. Children go in the base
    // destructor of a QObject, so the controller still exists while the parent's own derived
    // destructors run.
    ReportControllerHolder(std::unique_ptr<ReportController> controller, QObject *parent)
        : QObject(parent)
        , m_controller(std::move(controller))
    {
    }

private:
    std::unique_ptr<ReportController> m_controller;
};
} // namespace

SavedReportsPane::SavedReportsPane(const FunctionPaneDescription &description)
    : BaseSavedObjectsPane(description, texts)
{
}

SavedReportsPane::~SavedReportsPane()
{
    // Called here while this class's part of the object still exists; in a base destructor,
    // virtual calls would no longer reach its overrides.
    teardown();
}

QString SavedReportsPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_SavedReportsPaneName");
}

QImage SavedReportsPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SavedReportsMaskIcon"));
}

QString SavedReportsPane::entityName() const
{
    return SavedReport::entityNameOfClass();
}

void SavedReportsPane::addColumns(ManagementSheetObjectsModel *model, AquaSelectionContextualTableView *)
{
    // The comparison is stored in the column and runs long after this method has returned; the
    // shared pointer keeps the collator alive for as long as a copy of the lambda exists.
    auto collator = std::make_shared<QCollator>();
    ManagementSheetObjectsModel::Column title;
    title.title = text("_SavedReportsPane_TitleColumn");
    // The static casts in this column hold only while the rows are SavedReport objects, the entity
    // that entityName() asks for.
    title.data = [](ManagedObject *object, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return static_cast<SavedReport *>(object)->title();
        return {};
    };
    // Strictly less: two equal titles answer false both ways round, as a sort needs.
    title.sortLessThan = [collator](ManagedObject *a, ManagedObject *b) {
        return collator->compare(
                   static_cast<SavedReport *>(a)->title(), static_cast<SavedReport *>(b)->title())
            < 0;
    };
    model->addColumn(title);
    ManagementSheetObjectsModel::Column date;
    date.title = text("_SavedReportsPane_DateColumn");
    date.data = &BaseSavedObjectsPane::creationDateText;
    date.sortLessThan = &BaseSavedObjectsPane::creationDateLessThan;
    model->addColumn(date);
}

void SavedReportsPane::tableDidGetModel(AquaSelectionContextualTableView *table)
{
    // Sections 0 and 1 are title and date, in the order addColumns() adds them. They exist only
    // once the table has its model, so this can't be done earlier.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

QList<SavedReport *> SavedReportsPane::selectedSavedReports() const
{
    QList<SavedReport *> reports;
    for (ManagedObject *object : selectedObjects()) {
        // Objects of another class are left out, so the result can be shorter than the selection.
        if (auto *report = dynamic_cast<SavedReport *>(object))
            reports << report;
    }
    return reports;
}

void SavedReportsPane::editObject(ManagedObject *object)
{
    auto *saved = dynamic_cast<SavedReport *>(object);
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    // A null object, an object of another class or a pane without a document ends the edit
    // silently.
    if (!saved || !document)
        return;
    std::unique_ptr<ReportController> controller =
        ReportController::reportControllerFromData(saved->reportControllerData());
    // Data that can't be read back gives no controller; the user gets a message with the report's
    // title and no editor opens.
    if (!controller) {
        askChoiceQuestion(objectsTableView() ? objectsTableView()->window() : nullptr,
            text("_SavedReportsPane_UnreadableReportMessage"),
            LF("Localizable", "_SavedReportsPane_UnreadableReportInformative", saved->title()),
            {L("CoreCommon", "_Common_OKButton")}, nullptr);
        return;
    }
    // The editor is lent a plain pointer. When an editor comes back, the holder takes the
    // controller over as the editor's child; when none does, the unique_ptr deletes the controller
    // on return.
    if (WindowController *editor = document->reportEditorForReportController(controller.get(), saved))
        new ReportControllerHolder(std::move(controller), editor);
}
