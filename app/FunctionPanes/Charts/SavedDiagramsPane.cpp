#include "app/FunctionPanes/Charts/SavedDiagramsPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/SavedChartArchiveAndThumbnail.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SavedChart.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QCollator>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QVBoxLayout>

KW_REGISTER_FUNCTION_PANE(SavedDiagramsPane)

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}
} // namespace

SavedDiagramsPane::SavedDiagramsPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
}

SavedDiagramsPane::~SavedDiagramsPane()
{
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

bool SavedDiagramsPane::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->resize(500, 400);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_savedDiagramsTableView = new AquaSelectionContextualTableView(content);
    m_savedDiagramsTableView->setObjectName(QStringLiteral("savedDiagramsTableView"));
    layout->addWidget(m_savedDiagramsTableView);
    setContentView(content);
    return true;
}

void SavedDiagramsPane::nibDidLoad()
{
    BaseFunctionPaneController::nibDidLoad();
    AquaSelectionContextualTableView *table = m_savedDiagramsTableView;
    if (!table)
        return;
    table->setDoubleAction(this, [this] { editChart(); });
    table->setEmptyListInformativeString(text("_SavedDiagramsPane_EmptyListInformativeString"));
    table->setContextualMenuDelegate(this);
    table->setKeyboardDelegate(this);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->verticalHeader()->setDefaultSectionSize(thumbnailRowHeight);
    table->setIconSize(QSize(
        SavedChartArchiveAndThumbnail::thumbnailSize / 2, SavedChartArchiveAndThumbnail::thumbnailSize / 2));

    // Newest first.
    m_savedDiagramsArrayController = new ManagementSheetObjectsModel(
        managedObjectContext(), SavedChart::entityNameOfClass(),
        [](ManagedObject *a, ManagedObject *b) {
            return static_cast<SavedChart *>(a)->creationDate()
                > static_cast<SavedChart *>(b)->creationDate();
        },
        this);
    ManagementSheetObjectsModel::Column picture;
    picture.data = [](ManagedObject *object, int role) -> QVariant {
        if (role != Qt::DecorationRole)
            return {};
        const QImage image = SavedChartArchiveAndThumbnail::thumbnail(static_cast<SavedChart *>(object));
        // An icon, so that it is drawn at the list's icon size.
        return image.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(image)));
    };
    m_savedDiagramsArrayController->addColumn(picture);
    auto collator = std::make_shared<QCollator>();
    ManagementSheetObjectsModel::Column title;
    title.title = text("_SavedDiagramsPane_TitleColumn");
    title.data = [](ManagedObject *object, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return static_cast<SavedChart *>(object)->title();
        return {};
    };
    title.sortLessThan = [collator](ManagedObject *a, ManagedObject *b) {
        return collator->compare(static_cast<SavedChart *>(a)->title(), static_cast<SavedChart *>(b)->title())
            < 0;
    };
    m_savedDiagramsArrayController->addColumn(title);
    ManagementSheetObjectsModel::Column date;
    date.title = text("_SavedDiagramsPane_DateColumn");
    date.data = [](ManagedObject *object, int role) -> QVariant {
        if (role == Qt::DisplayRole) {
            const QDateTime created = static_cast<SavedChart *>(object)->creationDate();
            return created.isValid() ? QLocale().toString(created.date(), QLocale::ShortFormat) : QString();
        }
        return {};
    };
    date.sortLessThan = [](ManagedObject *a, ManagedObject *b) {
        return static_cast<SavedChart *>(a)->creationDate() < static_cast<SavedChart *>(b)->creationDate();
    };
    m_savedDiagramsArrayController->addColumn(date);
    m_savedDiagramsArrayController->fetch();
    table->setModel(m_savedDiagramsArrayController);
    m_savedDiagramsArrayController->setSelectionModel(table->selectionModel());
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table->horizontalHeader()->resizeSection(0, SavedChartArchiveAndThumbnail::thumbnailSize / 2 + 16);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    connect(
        table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
    connect(m_savedDiagramsArrayController, &ManagementSheetObjectsModel::objectsReloaded, this,
        [this] { updateButtons(); });
}

void SavedDiagramsPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneController::populateBottomButtonBar(bar);
    auto image = [](const char *name) {
        return BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(name));
    };
    if (!isInReadOnlyMode()) {
        if (!m_removeButton) {
            m_removeButton =
                new ButtonBarButton(image("LargeRemoveButton"), text("_SavedDiagramsPane_RemoveButton"),
                    QString(), this, [this](QWidget *) { removeChart(); });
            m_removeButton->setObjectName(QStringLiteral("removeButton"));
        }
        bar->addView(m_removeButton, true, 0);
    }
    if (!m_editButton) {
        m_editButton = new ButtonBarButton(image("EditObjectButton"), text("_SavedDiagramsPane_EditButton"),
            QString(), this, [this](QWidget *) { editChart(); });
        m_editButton->setObjectName(QStringLiteral("editButton"));
    }
    bar->addView(m_editButton, true, 0);
    updateButtons();
}

void SavedDiagramsPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    updateButtons();
    countPaneUsage();
}

void SavedDiagramsPane::updateButtons()
{
    const bool any = !selectedSavedCharts().isEmpty();
    if (m_removeButton)
        m_removeButton->setEnabled(any);
    if (m_editButton)
        m_editButton->setEnabled(any);
}

QList<SavedChart *> SavedDiagramsPane::selectedSavedCharts() const
{
    QList<SavedChart *> charts;
    if (!m_savedDiagramsTableView || !m_savedDiagramsArrayController
        || !m_savedDiagramsTableView->selectionModel())
        return charts;
    for (const QModelIndex &index : m_savedDiagramsTableView->selectionModel()->selectedRows()) {
        if (auto *chart = static_cast<SavedChart *>(m_savedDiagramsArrayController->objectAtRow(index.row())))
            charts << chart;
    }
    return charts;
}

void SavedDiagramsPane::editChart()
{
    const QList<SavedChart *> charts = selectedSavedCharts();
    if (charts.size() != 1)
        return;
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    if (!document || !document->canOpenDiagramEditor())
        return;
    DiagramObjectsContainer *container =
        SavedChartArchiveAndThumbnail::objectsContainerFromData(charts.first());
    if (!container)
        return;
    if (!document->newDiagramEditWindowControllerForDiagramObjectsContainer(
            container, charts.first(), QString(), nullptr))
        delete container;
}

void SavedDiagramsPane::removeChart()
{
    if (isInReadOnlyMode())
        return;
    deleteSelectedSavedDiagramsWithSafetyQuestion();
}

void SavedDiagramsPane::deleteSelectedSavedDiagramsWithSafetyQuestion()
{
    if (selectedSavedCharts().isEmpty())
        return;
    QWidget *window = m_savedDiagramsTableView ? m_savedDiagramsTableView->window() : nullptr;
    askBeforeDeleting(window, text("_DeleteSavedDiagramsAlertMessage"),
        QString::fromLatin1(SuppressDeleteSavedViewsAlertKey),
        [this] { deleteSavedDiagramsWithSafetyQuestionNow(); });
}

void SavedDiagramsPane::deleteSavedDiagramsWithSafetyQuestionNow()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    for (SavedChart *chart : selectedSavedCharts())
        context->deleteObject(chart);
}

QMenu *SavedDiagramsPane::menuForSelectedObjects(const QVariantList &objects)
{
    if (objects.isEmpty())
        return nullptr;
    delete m_menu;
    m_menu = new QMenu;
    if (!isInReadOnlyMode()) {
        QAction *remove = m_menu->addAction(text("_SavedDiagramsPane_RemoveChartContextualMenuItem"));
        remove->setObjectName(QStringLiteral("removeChart"));
        connect(remove, &QAction::triggered, this, [this] { removeChart(); });
    }
    QAction *edit = m_menu->addAction(text("_SavedDiagramsPane_EditChartContextualMenuItem"));
    edit->setObjectName(QStringLiteral("editChart"));
    connect(edit, &QAction::triggered, this, [this] { editChart(); });
    return m_menu;
}

std::optional<QVariantList> SavedDiagramsPane::selectedObjectsForContextualMenu()
{
    QVariantList objects;
    for (SavedChart *chart : selectedSavedCharts())
        objects << QVariant::fromValue<void *>(chart);
    return objects;
}

bool SavedDiagramsPane::aquaSelectionContextualTableViewPerformDeleteAction()
{
    if (!isInReadOnlyMode())
        deleteSelectedSavedDiagramsWithSafetyQuestion();
    return true;
}

void SavedDiagramsPane::teardown()
{
    if (m_savedDiagramsTableView) {
        m_savedDiagramsTableView->setContextualMenuDelegate(nullptr);
        m_savedDiagramsTableView->setKeyboardDelegate(nullptr);
    }
    delete m_removeButton;
    delete m_editButton;
    delete m_menu;
    BaseFunctionPaneController::teardown();
}
