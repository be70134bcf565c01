/*
 * Shows the saved objects of one entity in a table, newest first, and lets the user edit or delete
 * the selection. The subclass supplies the entity, the columns, the texts and the editing itself;
 * the table is built in manuallyCreateContentView() and wired to its model in nibDidLoad(). The
 * button bar, double click, context menu and delete key all work on selectedObjects(), which reads
 * the table's current selection. Deleting runs from the read-only check through the question to
 * deleteSelectedObjectsNow(), and a change of selection or a reload updates the buttons.
 */
#include "app/FunctionPanes/BaseSavedObjectsPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>

namespace {
const QString creationDateKey = QStringLiteral("creationDate");
} // namespace

BaseSavedObjectsPane::BaseSavedObjectsPane(const FunctionPaneDescription &description, const Texts &texts)
    : BaseFunctionPaneController(description)
    , m_texts(texts)
{
}

BaseSavedObjectsPane::~BaseSavedObjectsPane()
{
    // Inside a destructor a virtual call stops at this class, so a subclass's own teardown() does
    // not run from here.
    teardown();
}

QString BaseSavedObjectsPane::paneText(const char *key) const
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QVariant BaseSavedObjectsPane::creationDateText(ManagedObject *object, int role)
{
    // Roles other than display get an invalid QVariant, while an object without a valid creation
    // date gets an empty string.
    if (role != Qt::DisplayRole || !object)
        return {};
    const QDateTime created = object->valueForKey(creationDateKey).toDateTime();
    return created.isValid() ? QLocale().toString(created.date(), QLocale::ShortFormat) : QString();
}

bool BaseSavedObjectsPane::creationDateLessThan(ManagedObject *a, ManagedObject *b)
{
    return a->valueForKey(creationDateKey).toDateTime() < b->valueForKey(creationDateKey).toDateTime();
}

bool BaseSavedObjectsPane::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->resize(500, 400);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // nibDidLoad() configures this table and returns early if there is none.
    m_tableView = new AquaSelectionContextualTableView(content);
    m_tableView->setObjectName(tableObjectName());
    layout->addWidget(m_tableView);
    setContentView(content);
    return true;
}

void BaseSavedObjectsPane::nibDidLoad()
{
    BaseFunctionPaneController::nibDidLoad();
    AquaSelectionContextualTableView *table = m_tableView;
    if (!table)
        return;
    table->setDoubleAction(this, [this] { editSelectedObject(); });
    table->setEmptyListInformativeString(paneText(m_texts.emptyList));
    table->setContextualMenuDelegate(this);
    table->setKeyboardDelegate(this);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Newest first.
    m_arrayController = new ManagementSheetObjectsModel(
        managedObjectContext(), entityName(),
        [](ManagedObject *a, ManagedObject *b) { return creationDateLessThan(b, a); }, this);
    addColumns(m_arrayController, table);
    m_arrayController->fetch();
    table->setModel(m_arrayController);
    // setModel() gives the view a new selection model, so the selection model is handed over, and
    // its signal connected, after that call. A connection made earlier would listen to the wrong
    // object.
    m_arrayController->setSelectionModel(table->selectionModel());
    tableDidGetModel(table);
    connect(
        table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
    // A reload can change what is selected or shown, so the buttons are recomputed then too.
    connect(
        m_arrayController, &ManagementSheetObjectsModel::objectsReloaded, this, [this] { updateButtons(); });
}

void BaseSavedObjectsPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneController::populateBottomButtonBar(bar);
    auto image = [](const char *name) {
        return BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(name));
    };
    // In read-only mode the remove button is neither created nor added, which is why
    // updateButtons() tests for it.
    if (!isInReadOnlyMode()) {
        if (!m_removeButton) {
            m_removeButton = new ButtonBarButton(image("LargeRemoveButton"), paneText(m_texts.removeButton),
                QString(), this, [this](QWidget *) { removeSelectedObjects(); });
            m_removeButton->setObjectName(QStringLiteral("removeButton"));
        }
        bar->addView(m_removeButton, true, 0);
    }
    // The buttons are kept in members and reused, so filling the bar again does not create a
    // second one.
    if (!m_editButton) {
        m_editButton = new ButtonBarButton(image("EditObjectButton"), paneText(m_texts.editButton), QString(),
            this, [this](QWidget *) { editSelectedObject(); });
        m_editButton->setObjectName(QStringLiteral("editButton"));
    }
    bar->addView(m_editButton, true, 0);
    updateButtons();
}

void BaseSavedObjectsPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    updateButtons();
    countPaneUsage();
}

void BaseSavedObjectsPane::updateButtons()
{
    // With three rows selected, remove is enabled, and edit as well if editEnabledForSeveral() is
    // true; with one row both are enabled, with none neither.
    const qsizetype count = selectedObjects().size();
    if (m_removeButton)
        m_removeButton->setEnabled(count > 0);
    if (m_editButton)
        m_editButton->setEnabled(editEnabledForSeveral() ? count > 0 : count == 1);
}

QList<ManagedObject *> BaseSavedObjectsPane::selectedObjects() const
{
    QList<ManagedObject *> objects;
    // Buttons can be updated before the table has its model; the selection then counts as empty.
    if (!m_tableView || !m_arrayController || !m_tableView->selectionModel())
        return objects;
    for (const QModelIndex &index : m_tableView->selectionModel()->selectedRows()) {
        // Rows for which the model has no object are skipped, so the list can be shorter than the
        // selection.
        if (ManagedObject *object = m_arrayController->objectAtRow(index.row()))
            objects << object;
    }
    return objects;
}

void BaseSavedObjectsPane::editSelectedObject()
{
    const QList<ManagedObject *> objects = selectedObjects();
    // Does nothing for an empty or multiple selection, whichever control called it.
    if (objects.size() == 1)
        editObject(objects.first());
}

void BaseSavedObjectsPane::removeSelectedObjects()
{
    if (!isInReadOnlyMode())
        deleteSelectedObjectsWithSafetyQuestion();
}

void BaseSavedObjectsPane::deleteSelectedObjectsWithSafetyQuestion()
{
    if (selectedObjects().isEmpty())
        return;
    QWidget *window = m_tableView ? m_tableView->window() : nullptr;
    // The callback carries no objects: the selection is read again when the deletion is confirmed,
    // so what is deleted is what is selected at that moment.
    askBeforeDeleting(window, paneText(m_texts.deleteAlertMessage),
        QString::fromLatin1(m_texts.suppressDeleteAlertKey), [this] { deleteSelectedObjectsNow(); });
}

void BaseSavedObjectsPane::deleteSelectedObjectsNow()
{
    ManagedObjectContext *context = managedObjectContext();
    // Checked again because the question lies between the first check and this call.
    if (!context || isInReadOnlyMode())
        return;
    // The loop runs over a list collected beforehand, so rows vanishing from the table during
    // deletion do not disturb it.
    for (ManagedObject *object : selectedObjects())
        context->deleteObject(object);
}

QMenu *BaseSavedObjectsPane::menuForSelectedObjects(const QVariantList &objects)
{
    // The objects passed in serve just for this test; the menu's actions work on the table's
    // selection at the time they are triggered.
    if (objects.isEmpty())
        return nullptr;
    // The pane owns the menu and keeps one at a time, so a pointer returned earlier is invalid
    // after the next request.
    delete m_menu;
    m_menu = new QMenu;
    if (!isInReadOnlyMode()) {
        QAction *remove = m_menu->addAction(paneText(m_texts.removeMenuItem));
        remove->setObjectName(QStringLiteral("remove") + QLatin1String(m_texts.menuItemNoun));
        connect(remove, &QAction::triggered, this, [this] { removeSelectedObjects(); });
    }
    QAction *edit = m_menu->addAction(paneText(m_texts.editMenuItem));
    edit->setObjectName(QStringLiteral("edit") + QLatin1String(m_texts.menuItemNoun));
    connect(edit, &QAction::triggered, this, [this] { editSelectedObject(); });
    return m_menu;
}

std::optional<QVariantList> BaseSavedObjectsPane::selectedObjectsForContextualMenu()
{
    QVariantList objects;
    // The objects travel as void pointers, so a receiver must cast them back to ManagedObject. An
    // empty selection gives an empty list, not an empty optional.
    for (ManagedObject *object : selectedObjects())
        objects << QVariant::fromValue<void *>(object);
    return objects;
}

bool BaseSavedObjectsPane::aquaSelectionContextualTableViewPerformDeleteAction()
{
    if (!isInReadOnlyMode())
        deleteSelectedObjectsWithSafetyQuestion();
    // The answer is true in read-only mode as well, although nothing is deleted then.
    return true;
}

void BaseSavedObjectsPane::teardown()
{
    // The table holds the pane as its delegate in two roles; both are cleared so that it cannot
    // call into a pane that is being taken down.
    if (m_tableView) {
        m_tableView->setContextualMenuDelegate(nullptr);
        m_tableView->setKeyboardDelegate(nullptr);
    }
    delete m_removeButton;
    delete m_editButton;
    delete m_menu;
    BaseFunctionPaneController::teardown();
}
