/*
 * Lists the saved charts in a table with picture, title and creation date, and opens a chosen one
 * in the diagram editor. BaseSavedObjectsPane carries the list and calls back into the overrides:
 * entityName() names what is listed, addColumns() describes the columns, tableDidGetModel() sizes
 * them and editObject() opens a record. The column numbers used for sizing follow from the order
 * in which addColumns() adds them, so the two methods have to be changed together.
 */
#include "app/FunctionPanes/Charts/SavedDiagramsPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/SavedChartArchiveAndThumbnail.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SavedChart.h"

#include <QCollator>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>

KW_REGISTER_FUNCTION_PANE(SavedDiagramsPane)

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// Filled by position, and the entries are alike in type, so two swapped entries would still
// compile and show the wrong wording.
const BaseSavedObjectsPane::Texts texts = {"_SavedDiagramsPane_EmptyListInformativeString",
    "_SavedDiagramsPane_RemoveButton", "_SavedDiagramsPane_EditButton",
    "_SavedDiagramsPane_RemoveChartContextualMenuItem", "_SavedDiagramsPane_EditChartContextualMenuItem",
    "_DeleteSavedDiagramsAlertMessage", SavedDiagramsPane::SuppressDeleteSavedViewsAlertKey, "Chart"};
} // namespace

SavedDiagramsPane::SavedDiagramsPane(const FunctionPaneDescription &description)
    : BaseSavedObjectsPane(description, texts)
{
}

SavedDiagramsPane::~SavedDiagramsPane()
{
    // Called here rather than left to the base destructor, because virtual calls made during
    // teardown still reach this class's overrides at this point.
    teardown();
}

QString SavedDiagramsPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_SavedDiagramsPaneName");
}

QImage SavedDiagramsPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SavedDiagramsMaskIcon"));
}

QString SavedDiagramsPane::entityName() const
{
    return SavedChart::entityNameOfClass();
}

void SavedDiagramsPane::addColumns(
    ManagementSheetObjectsModel *model, AquaSelectionContextualTableView *table)
{
    table->verticalHeader()->setDefaultSectionSize(thumbnailRowHeight);
    // Half the thumbnail size, the same measure from which tableDidGetModel() derives the width of
    // the picture column.
    table->setIconSize(QSize(
        SavedChartArchiveAndThumbnail::thumbnailSize / 2, SavedChartArchiveAndThumbnail::thumbnailSize / 2));
    ManagementSheetObjectsModel::Column picture;
    // The casts in these columns are unchecked and rely on the model holding objects of the entity
    // that entityName() returns.
    picture.data = [](ManagedObject *object, int role) -> QVariant {
        if (role != Qt::DecorationRole)
            return {};
        const QImage image = SavedChartArchiveAndThumbnail::thumbnail(static_cast<SavedChart *>(object));
        // An icon, so that it is drawn at the list's icon size.
        return image.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(image)));
    };
    model->addColumn(picture);
    // Shared, because the comparison outlives this method: the lambda keeps the collator alive,
    // and copies of the lambda use the same one.
    auto collator = std::make_shared<QCollator>();
    ManagementSheetObjectsModel::Column title;
    title.title = text("_SavedDiagramsPane_TitleColumn");
    title.data = [](ManagedObject *object, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return static_cast<SavedChart *>(object)->title();
        return {};
    };
    // Compares by the rules of the language instead of by character codes. Equal titles give false
    // both ways, as a sort's less-than must.
    title.sortLessThan = [collator](ManagedObject *a, ManagedObject *b) {
        return collator->compare(static_cast<SavedChart *>(a)->title(), static_cast<SavedChart *>(b)->title())
            < 0;
    };
    model->addColumn(title);
    ManagementSheetObjectsModel::Column date;
    date.title = text("_SavedDiagramsPane_DateColumn");
    date.data = &BaseSavedObjectsPane::creationDateText;
    date.sortLessThan = &BaseSavedObjectsPane::creationDateLessThan;
    model->addColumn(date);
}

void SavedDiagramsPane::tableDidGetModel(AquaSelectionContextualTableView *table)
{
    // Sections 0, 1 and 2 are picture, title and date. They exist only once the header has a model
    // with columns, so their modes are set here and not in addColumns().
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // The icon's width plus 16 pixels of room around it.
    table->horizontalHeader()->resizeSection(0, SavedChartArchiveAndThumbnail::thumbnailSize / 2 + 16);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
}

// Keeps the order of selectedObjects() and leaves out whatever is not a SavedChart; no selection
// gives an empty list.
QList<SavedChart *> SavedDiagramsPane::selectedSavedCharts() const
{
    QList<SavedChart *> charts;
    for (ManagedObject *object : selectedObjects()) {
        if (auto *chart = dynamic_cast<SavedChart *>(object))
            charts << chart;
    }
    return charts;
}

void SavedDiagramsPane::editObject(ManagedObject *object)
{
    // Gives null for a null object as well as for another entity, so the one test below covers
    // both.
    auto *chart = dynamic_cast<SavedChart *>(object);
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    if (!chart || !document || !document->canOpenDiagramEditor())
        return;
    // Unpacked only after the document has agreed to open an editor, so a refusal costs no
    // decoding and leaves nothing to free.
    DiagramObjectsContainer *container = SavedChartArchiveAndThumbnail::objectsContainerFromData(chart);
    if (!container)
        return;
    // The container is still ours when no window controller comes back, so it is deleted here;
    // otherwise it is left to the editor.
    if (!document->newDiagramEditWindowControllerForDiagramObjectsContainer(
            container, chart, QString(), nullptr))
        delete container;
}
