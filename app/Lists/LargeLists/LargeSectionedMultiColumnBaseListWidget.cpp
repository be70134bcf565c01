/*
 * Runs a popover with a searchable list from which the user picks one object, and may add or
 * delete objects where that is offered. The first showing builds the content and then the list
 * view, which nibDidLoad connects to the scope button, the search options and the initial
 * selection. The select button, a double click and adding end in reportAndClose, which tells the
 * delegate and closes. Closing runs teardownWidget, after which no list is built again. Column
 * visibility lives in the list view, in m_columnFlags and in the check boxes, and the methods here
 * keep the three in step.
 */
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/RecentsSearchField.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListView.h"
#include "app/Lists/Scopes/ScopesEditSheet.h"
#include "app/Lists/SectionedListSearchView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Lists/SectionedListBaseSearchOptions.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "platform/Localization.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return L("LargeSectionedMultiColumnBaseListWidget", key);
}

} // namespace

LargeSectionedMultiColumnBaseListWidget::LargeSectionedMultiColumnBaseListWidget(
    ManagedObjectContext *context, ManagedObject *objectToSelectFirst,
    KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : LargeSectionedMultiColumnBaseListWidget(
        {}, context, objectToSelectFirst, objectForHandlingPreferences, parent)
{
}

LargeSectionedMultiColumnBaseListWidget::LargeSectionedMultiColumnBaseListWidget(
    const LargeSectionedMultiColumnListDescription &description, ManagedObjectContext *context,
    ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_description(description)
    , m_context(context)
    , m_objectToSelectFirst(objectToSelectFirst)
    , m_preferencesOwner(objectForHandlingPreferences)
{
}

// A widget that was closed before has already been torn down, and the call then returns at once.
// The options view is created without a parent, so it is deleted here.
LargeSectionedMultiColumnBaseListWidget::~LargeSectionedMultiColumnBaseListWidget()
{
    teardownWidget();
    delete m_optionsView;
}

// The buttons follow the flag at once, while the list view takes its permission to delete from it
// in nibDidLoad, so the mode belongs before the first showing.
void LargeSectionedMultiColumnBaseListWidget::setRunInReadOnlyMode(bool readOnly)
{
    m_runInReadOnlyMode = readOnly;
    updateButtonsForSelectedObjects();
}

QSizeF LargeSectionedMultiColumnBaseListWidget::preferredSizeForScreenSize(
    const QSizeF &screenSize, const QSizeF &windowSize) const
{
    // The margin of 100 comes off the smaller of the two heights: a window 900 high on a screen
    // 1080 high gives 800. The width is the default one unless the screen is narrower.
    return QSizeF(std::min(screenSize.width(), defaultWidgetSize().width()),
        std::min(screenSize.height(), windowSize.height()) - 100);
}

// Content ------------------------------------------------------------------------------------------

void LargeSectionedMultiColumnBaseListWidget::buildContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("contentView"));
    content->resize(defaultWidgetSize().toSize());
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_searchField = new RecentsSearchField(content);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setMinimumWidth(260);
    connect(m_searchField, &RecentsSearchField::searchStringChanged, this, [this] { searchStringChanged(); });
    top->addWidget(m_searchField, 1);
    m_scopeSelectionPopupButton = new ScopeSelectionPopupButton(content);
    m_scopeSelectionPopupButton->setObjectName(QStringLiteral("scopeSelectionPopupButton"));
    top->addWidget(m_scopeSelectionPopupButton);
    m_optionsButton = new QToolButton(content);
    m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    m_optionsButton->setIcon(
        QIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("PaneOptionsButton")))));
    m_optionsButton->setIconSize(QSize(16, 16));
    m_optionsButton->setAutoRaise(true);
    m_optionsButton->setToolTip(text("_LargeSectionedMultiColumnBaseListWidget_OptionsButton"));
    connect(m_optionsButton, &QToolButton::clicked, this, [this] { showOptionsWidget(m_optionsButton); });
    top->addWidget(m_optionsButton);
    layout->addLayout(top);

    // This stays an empty holder until nibDidLoad puts the list view into its layout, which is why
    // the layout is created here already.
    m_listContentView = new QWidget(content);
    m_listContentView->setObjectName(QStringLiteral("listContentView"));
    auto *listLayout = new QVBoxLayout(m_listContentView);
    listLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_listContentView, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_deleteObjectButton = new QPushButton(L("CoreCommon", "_Common_DeleteButton"), content);
    m_deleteObjectButton->setObjectName(QStringLiteral("deleteObjectButton"));
    // Without auto-default, focus on this button or the add button does not make it the default
    // one in a dialog, and Return stays with the select button.
    m_deleteObjectButton->setAutoDefault(false);
    connect(
        m_deleteObjectButton, &QPushButton::clicked, this, [this] { removeObject(m_deleteObjectButton); });
    m_addObjectButton = new QPushButton(text("_LargeSectionedMultiColumnBaseListWidget_AddButton"), content);
    m_addObjectButton->setObjectName(QStringLiteral("addObjectButton"));
    m_addObjectButton->setAutoDefault(false);
    connect(m_addObjectButton, &QPushButton::clicked, this, [this] { addObject(m_addObjectButton); });
    m_selectObjectButton = new QPushButton(L("CoreCommon", "_Common_SelectButton"), content);
    m_selectObjectButton->setObjectName(QStringLiteral("selectObjectButton"));
    m_selectObjectButton->setDefault(true);
    connect(
        m_selectObjectButton, &QPushButton::clicked, this, [this] { selectObject(m_selectObjectButton); });
    buttons->addWidget(m_deleteObjectButton);
    buttons->addWidget(m_addObjectButton);
    buttons->addStretch(1);
    buttons->addWidget(m_selectObjectButton);
    layout->addLayout(buttons);
    // The place popover has no adding or removing of its own: no buttons that would do nothing.
    m_addObjectButton->setVisible(offersAddingAndRemoving());
    m_deleteObjectButton->setVisible(offersAddingAndRemoving());
    setContentView(content);
}

// The view is built on first use and then kept, so later calls return the same check boxes with
// whatever state they have; showOptionsWidget brings them up to date before each showing.
QWidget *LargeSectionedMultiColumnBaseListWidget::optionsView()
{
    if (m_optionsView)
        return m_optionsView;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("optionsView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    m_useSectionsBox = new QCheckBox(text("_LargeSectionedMultiColumnBaseListWidget_UseSections"), view);
    m_useSectionsBox->setObjectName(QStringLiteral("useSectionsCheckBox"));
    m_useSectionsBox->setChecked(useSections());
    // Connected after the initial setChecked, so building the view does not count as a change by
    // the user and stores nothing.
    connect(m_useSectionsBox, &QCheckBox::toggled, this, [this](bool on) {
        optionsController()->setValueForKey(on, QLatin1String(ListsKeys::useSections));
        setUseSections(on);
    });
    layout->addWidget(m_useSectionsBox);
    const QList<std::pair<QString, QString>> columns = optionalColumns();
    if (!columns.isEmpty()) {
        auto *title = new QLabel(text("_LargeSectionedMultiColumnBaseListWidget_ShowColumns"), view);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        layout->addSpacing(4);
        layout->addWidget(title);
        // The titles come from the model the list view already uses; only without a list view is a
        // new one asked for. A column without a header title shows its identifier instead.
        const SectionedMultiColumnListInformationPointer model =
            m_listView ? m_listView->multiColumnListInformation() : multiColumnListInformation();
        for (const auto &[flag, identifier] : columns) {
            const QString header =
                model ? model->columnHeaderTitleForColumnWithIdentifier(identifier) : QString();
            auto *box = new QCheckBox(header.isEmpty() ? identifier : header, view);
            box->setObjectName(flag);
            box->setChecked(showColumnFor(flag));
            connect(box, &QCheckBox::toggled, this, [this, flag](bool on) { setShowColumnFor(flag, on); });
            // Kept by flag so that updateColumnVisibility and setShowColumnFor can find the box
            // that belongs to a column.
            m_columnBoxes.insert(flag, box);
            layout->addWidget(box);
        }
    }
    view->adjustSize();
    m_optionsView = view;
    return view;
}

// Showing and closing ------------------------------------------------------------------------------

void LargeSectionedMultiColumnBaseListWidget::showWithRect(
    const QRectF &rect, QWidget *ofView, int andPreferredEdge)
{
    // The content must exist before nibDidLoad, which places the list in m_listContentView. After
    // teardownWidget neither step runs again, and m_listBuilt limits the second one to the first
    // showing.
    if (!contentView() && !m_tornDown)
        buildContentView();
    if (!m_listBuilt && !m_tornDown) {
        m_listBuilt = true;
        nibDidLoad();
    }
    BaseFloatingWidget::showWithRect(rect, ofView, andPreferredEdge);
}

void LargeSectionedMultiColumnBaseListWidget::nibDidLoad()
{
    const SectionedMultiColumnListInformationPointer model = multiColumnListInformation();
    // Without a column model there is no list view, and the other methods check m_listView for
    // that case.
    if (!model || !m_listContentView)
        return;
    m_listView = SectionedMultiColumnListView::create(
        m_listContentView->rect(), model, entityName(), m_context, m_listContentView);
    if (!m_listView)
        return;
    m_listView->setObjectName(QStringLiteral("sectionedMultiColumnListView"));
    m_listContentView->layout()->addWidget(m_listView);
    // The delegate and the permissions are handed over before finishSetUp completes the list view.
    m_listView->setSectionedMultiColumnListViewDelegate(this);
    m_listView->setAllowsMultipleSelection(m_allowsMultiselect);
    m_listView->setAllowsDeletion(!m_runInReadOnlyMode);
    m_listView->setShouldUseSections(useSections());
    m_listView->finishSetUp();

    if (m_scopeSelectionPopupButton)
        m_scopeSelectionPopupButton->configureWithSectionedListController(
            m_listView->sectionedListController(), m_preferencesOwner, this);
    // The search options belong to the list's controller, so they can be reached only now that
    // m_listView is set. The options controller created in this call is taken away from them again
    // in teardownWidget.
    if (SectionedListBaseSearchOptions *options = searchOptions())
        options->configureWithOptionsController(searchOptionsController());
    m_searchField->setRecentsAutosaveName(globalKeyForKey(QStringLiteral("recentSearches")));
    // The search field gets an options action only where the entity has a search options view; an
    // empty name means there is none.
    if (!searchOptionsNibName().isEmpty())
        m_searchField->setSearchOptionsAction([this] { openSearchOptionsWidget(m_searchField); });

    // The object the editor shows starts selected, where the list has it.
    if (m_objectToSelectFirst && m_objectToSelectFirst->isAlive() && !m_objectToSelectFirst->isDeleted()
        && m_listView->sectionedListController()->indexPathForObject(m_objectToSelectFirst).isValid())
        m_listView->setSelectedObjects({kvcVariant(m_objectToSelectFirst)});
    // Sets the buttons' first state, also when nothing was selected above: with no row selected,
    // both deleting and selecting are disabled.
    updateButtonsForSelectedObjects();
}

void LargeSectionedMultiColumnBaseListWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    // The user can type a search straight away, without clicking into the field first.
    if (m_searchField)
        m_searchField->setFocus(Qt::OtherFocusReason);
    WidgetUsageStatistics::countUseOf(this);
}

void LargeSectionedMultiColumnBaseListWidget::widgetWillClose()
{
    BaseFloatingWidget::widgetWillClose();
    teardownWidget();
}

void LargeSectionedMultiColumnBaseListWidget::teardownWidget()
{
    // Both closing and the destructor lead here, so the flag lets the work run once. It is set
    // before anything is closed or deleted, which also stops a nested call.
    if (m_tornDown)
        return;
    m_tornDown = true;
    // The two popovers go first, because their views work with the options controllers that are
    // deleted further down.
    for (ExternalViewWidget *widget : {m_optionsWidget.data(), m_searchOptionsWidget.data()}) {
        if (widget && widget->isOpen())
            widget->close();
    }
    // The search options must let go of their controller before it is deleted, and they can be
    // found only while the list view is still there.
    if (SectionedListBaseSearchOptions *options = searchOptions())
        options->configureWithOptionsController(nullptr);
    if (m_scopeSelectionPopupButton)
        m_scopeSelectionPopupButton->teardown();
    for (BaseOptionsController *controller : {m_optionsController, m_searchOptionsController}) {
        if (controller) {
            // The saving delegate is removed before teardown, so nothing the controller does while
            // it shuts down can reach this widget's loadValueForKey or saveValue.
            controller->setOptionsSavingDelegate(nullptr);
            controller->teardown();
            delete controller;
        }
    }
    m_optionsController = nullptr;
    m_searchOptionsController = nullptr;
    if (m_listView) {
        m_listView->teardown();
        // Closing may come from inside the table's own event (a double click, Return).
        m_listView->hide();
        m_listView->deleteLater();
    }
    // With these cleared, a late call finds no delegate to report to and no owner to store
    // preferences in.
    m_objectToSelectFirst = nullptr;
    m_preferencesOwner = nullptr;
    m_delegate = nullptr;
}

// Options ------------------------------------------------------------------------------------------

bool LargeSectionedMultiColumnBaseListWidget::useSections() const
{
    if (m_listView)
        return m_listView->shouldUseSections();
    // Lists come in sections until the user turns them off.
    const QVariant stored = m_preferencesOwner
        ? m_preferencesOwner->valueForKey(QLatin1String(ListsKeys::useSections))
        : QVariant();
    return kvcIsNil(stored) ? true : stored.toBool();
}

void LargeSectionedMultiColumnBaseListWidget::setUseSections(bool use)
{
    if (m_listView)
        m_listView->setShouldUseSections(use);
    // When the call does not come from the check box, setChecked emits toggled, whose handler
    // stores the value and calls this method again. That second pass finds the box already equal
    // to the value and ends there.
    if (m_useSectionsBox && m_useSectionsBox->isChecked() != use)
        m_useSectionsBox->setChecked(use);
}

SectionedListBaseSearchOptions *LargeSectionedMultiColumnBaseListWidget::searchOptions() const
{
    // Null until the list view exists, so callers have to check the result.
    return m_listView ? m_listView->sectionedListController()->searchOptions() : nullptr;
}

// Created on first use and deleted in teardownWidget. This widget is its saving delegate, and
// loadValueForKey and saveValue pass such requests on to m_preferencesOwner.
BaseOptionsController *LargeSectionedMultiColumnBaseListWidget::optionsController()
{
    if (!m_optionsController) {
        m_optionsController = new BaseOptionsController(this, m_context);
        m_optionsController->setOptionsSavingDelegate(this);
    }
    return m_optionsController;
}

BaseOptionsController *LargeSectionedMultiColumnBaseListWidget::searchOptionsController()
{
    if (!m_searchOptionsController) {
        // The controller is tied to the search options found at this moment, so in nibDidLoad it
        // is requested only after the list view has supplied them.
        m_searchOptionsController = new BaseOptionsController(searchOptions(), m_context);
        m_searchOptionsController->setOptionsSavingDelegate(this);
    }
    return m_searchOptionsController;
}

bool LargeSectionedMultiColumnBaseListWidget::scopeSelectionPopupButtonShouldShowEditScopesMenuEntry(
    ScopeSelectionPopupButton *)
{
    return !m_runInReadOnlyMode;
}

void LargeSectionedMultiColumnBaseListWidget::
    scopeSelectionPopupButtonOpenScopesEditSheetWithSectionedListController(
        ScopeSelectionPopupButton *, SectionedListController *controller)
{
    // The menu entry is already hidden in read-only mode; the check here refuses the sheet on its
    // own as well.
    if (!controller || m_runInReadOnlyMode)
        return;
    // On the editor's window: the popover is no window for a sheet.
    QWidget *window = attachedToView() ? attachedToView()->window() : nullptr;
    auto *sheet = new ScopesEditSheet(controller->entityName(), controller->managedObjectContext());
    sheet->openAsSheetModalForWindow(window, [](int) {});
    sheet->release();
}

QVariant LargeSectionedMultiColumnBaseListWidget::loadValueForKey(const QString &key)
{
    // With no preferences owner each value reads as an invalid QVariant, and saveValue drops what
    // it is given.
    return m_preferencesOwner ? m_preferencesOwner->valueForKey(key) : QVariant();
}

void LargeSectionedMultiColumnBaseListWidget::saveValue(const QVariant &value, const QString &key)
{
    if (m_preferencesOwner)
        m_preferencesOwner->setValueForKey(value, key);
}

void LargeSectionedMultiColumnBaseListWidget::optionsDidChangeForOptionsController(
    BaseOptionsController *controller)
{
    SectionedListBaseSearchOptions *options = searchOptions();
    // Only a change in the search options is passed on as a search change; one from the list's own
    // options controller, such as the use of sections, is not.
    if (controller == m_searchOptionsController && options && options->searchOptionsDelegate())
        options->searchOptionsDelegate()->searchOptionsDidChange();
}

// Copies the state from the list view to the flags and boxes, not the other way. A column found
// among the hidden ones gets the flag false and an unticked box.
void LargeSectionedMultiColumnBaseListWidget::updateColumnVisibility()
{
    if (!m_listView)
        return;
    const QSet<QString> hidden = m_listView->getHiddenColumns();
    for (const auto &[flag, identifier] : optionalColumns()) {
        m_columnFlags.insert(flag, !hidden.contains(identifier));
        if (QCheckBox *box = m_columnBoxes.value(flag)) {
            // With signals blocked, ticking the box does not run its toggled handler, which would
            // send the value back to the list view through setShowColumnFor.
            const QSignalBlocker blocker(box);
            box->setChecked(!hidden.contains(identifier));
        }
    }
}

void LargeSectionedMultiColumnBaseListWidget::setShowColumnFor(const QString &flag, bool show)
{
    // The flag is recorded even while there is no list view to apply it to.
    m_columnFlags.insert(flag, show);
    for (const auto &[name, identifier] : optionalColumns()) {
        // The list view takes the opposite sense, hidden instead of shown: show = true passes
        // false.
        if (name == flag && m_listView)
            m_listView->setColumnWithIdentifier(identifier, !show);
    }
    // The box needs changing only when the call came from elsewhere, for example setValueForKey; a
    // click by the user has already set it. Blocking its signals avoids a second run of this
    // method.
    if (QCheckBox *box = m_columnBoxes.value(flag); box && box->isChecked() != show) {
        const QSignalBlocker blocker(box);
        box->setChecked(show);
    }
}

QVariant LargeSectionedMultiColumnBaseListWidget::valueForKey(const QString &key) const
{
    // The flags of the optional columns can be read as keys of this widget, and they take
    // precedence over a key of the same name in the base class.
    for (const auto &[flag, identifier] : optionalColumns()) {
        if (flag == key)
            return showColumnFor(flag);
    }
    return BaseFloatingWidget::valueForKey(key);
}

void LargeSectionedMultiColumnBaseListWidget::setValueForKey(const QVariant &value, const QString &key)
{
    for (const auto &[flag, identifier] : optionalColumns()) {
        if (flag == key) {
            // toBool() turns an invalid or null value into false, so setting nothing for a flag
            // hides its column.
            setShowColumnFor(flag, value.toBool());
            return;
        }
    }
    BaseFloatingWidget::setValueForKey(value, key);
}

void LargeSectionedMultiColumnBaseListWidget::showOptionsWidget(QObject *)
{
    // The flags are refreshed before optionsView(), because a view built in this call ticks its
    // boxes from showColumnFor. Boxes that exist already are corrected in place.
    updateColumnVisibility();
    QWidget *view = optionsView();
    if (m_useSectionsBox) {
        // Bringing the box up to date must not look like a click, or opening the popover would
        // store a preference.
        const QSignalBlocker blocker(m_useSectionsBox);
        m_useSectionsBox->setChecked(useSections());
    }
    // The popover is created for the first showing and used again afterwards, like the view inside
    // it.
    if (!m_optionsWidget)
        m_optionsWidget = new ExternalViewWidget(view, nullptr, this);
    m_optionsWidget->showAttachedToView(m_optionsButton, QSizeF(-1, -1), 1);
}

void LargeSectionedMultiColumnBaseListWidget::searchStringChanged(QObject *)
{
    // Each change of the text goes to the list's search options; without a list view it has no
    // effect.
    if (SectionedListBaseSearchOptions *options = searchOptions())
        options->setSearchString(m_searchField ? m_searchField->text() : QString());
}

void LargeSectionedMultiColumnBaseListWidget::openSearchOptionsWidget(QObject *)
{
    if (searchOptionsNibName().isEmpty() || !m_searchField)
        return;
    // m_searchOptionsWidget is handed over along with the view, and teardownWidget closes the
    // popover through the same member.
    SectionedListSearchView::showSearchOptionsAttachedToView(
        searchOptionsController(), searchOptionsNibName(), m_searchField, m_searchOptionsWidget, this);
}

// Choosing, adding, deleting -----------------------------------------------------------------------

void LargeSectionedMultiColumnBaseListWidget::updateButtonsForSelectedObjects(const QVariantList &)
{
    // The rows are counted in the table's selection model and the argument is not used, so callers
    // may leave it out. No row disables deleting and selecting, one row allows both, and three
    // rows allow only deleting; read-only mode switches off deleting and adding whatever the
    // count.
    int rows = 0;
    if (m_listView && m_listView->tableView()->selectionModel())
        rows = int(m_listView->tableView()->selectionModel()->selectedRows().size());
    if (m_deleteObjectButton)
        m_deleteObjectButton->setEnabled(rows >= 1 && !m_runInReadOnlyMode);
    if (m_selectObjectButton)
        m_selectObjectButton->setEnabled(rows == 1);
    if (m_addObjectButton)
        m_addObjectButton->setEnabled(!m_runInReadOnlyMode);
}

void LargeSectionedMultiColumnBaseListWidget::sectionedMultiColumnListViewDidSelectObjects(
    SectionedMultiColumnListView *, const QVariantList &objects)
{
    updateButtonsForSelectedObjects(objects);
}

void LargeSectionedMultiColumnBaseListWidget::sectionedMultiColumnListViewDidDoubleClickObject(
    SectionedMultiColumnListView *, KeyValueCoding *object)
{
    reportAndClose(object);
}

void LargeSectionedMultiColumnBaseListWidget::selectObject(QObject *)
{
    const QVariantList selection = m_listView ? m_listView->selectedObjects() : QVariantList();
    // With nothing selected the popover stays open and nothing is reported.
    if (selection.isEmpty())
        return;
    reportAndClose(kvcObject(selection.first()));
}

void LargeSectionedMultiColumnBaseListWidget::reportAndClose(KeyValueCoding *object)
{
    // The report has to come before close(), because teardownWidget clears m_delegate. A null
    // object closes the popover without a report.
    if (object && m_delegate)
        m_delegate->largeSectionedMultiColumnBaseListWidgetDidSelectObject(this, object);
    close();
}

SectionedMultiColumnListInformationPointer
LargeSectionedMultiColumnBaseListWidget::multiColumnListInformation() const
{
    if (!m_description.columns)
        return nullptr;
    // The name handed over is built from the runtime class, so a subclass with its own meta-object
    // gets its own name. For this class itself it would be
    // LargeSectionedMultiColumnBaseListWidgetTableView.
    return m_description.columns(QLatin1String(metaObject()->className()) + QStringLiteral("TableView"));
}

QString LargeSectionedMultiColumnBaseListWidget::searchOptionsNibName() const
{
    return entityName().isEmpty() ? QString() : SectionedListSearchView::nibNameForEntityName(entityName());
}

void LargeSectionedMultiColumnBaseListWidget::addObject(QObject *)
{
    if (!m_description.create || !m_context || m_runInReadOnlyMode)
        return;
    ManagedObject *object = m_description.create(m_context);
    // Pending changes are processed before the delegate hears of the new object, so the context
    // has already dealt with its insertion by then.
    m_context->processPendingChanges();
    reportAndClose(object);
}

void LargeSectionedMultiColumnBaseListWidget::removeObject(QObject *)
{
    if (!m_description.remove)
        return;
    // The callback carries a guarded context pointer and its own copy of the remove function, so
    // it uses no member of this widget and skips the removal if the context has gone.
    QPointer<ManagedObjectContext> context = m_context;
    const auto remove = m_description.remove;
    removeSelectedObjects([context, remove](ManagedObject *object) {
        if (context)
            remove(context, object);
    });
}

QList<ManagedObject *> LargeSectionedMultiColumnBaseListWidget::selectedObjectsToRemove() const
{
    QList<ManagedObject *> objects;
    // Read-only mode yields an empty list, which makes removeSelectedObjects return before it
    // changes anything.
    if (!m_listView || m_runInReadOnlyMode)
        return objects;
    const QString entity = entityName();
    for (const QVariant &value : m_listView->selectedObjects()) {
        auto *object = dynamic_cast<ManagedObject *>(kvcObject(value));
        // A row's value counts only if it is a live object of exactly the list's entity; other
        // values the selection may hold are left alone.
        if (object && object->isAlive() && !object->isDeleted() && object->entityName() == entity)
            objects.append(object);
    }
    return objects;
}

void LargeSectionedMultiColumnBaseListWidget::removeSelectedObjects(
    const std::function<void(ManagedObject *)> &remove)
{
    const QList<ManagedObject *> objects = selectedObjectsToRemove();
    if (objects.isEmpty() || !m_context)
        return;
    // The context may have no undo manager. Where it has one, all removals share one group, so a
    // single undo brings back the whole selection.
    UndoManager *undo = m_context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (ManagedObject *object : objects) {
        // Checked again for each object, because removing one may delete another from the same
        // selection. If removing the first of two also deletes the second, the second is skipped.
        if (object->isAlive() && !object->isDeleted())
            remove(object);
    }
    if (undo)
        undo->endUndoGrouping();
    // The list follows at once, not only at the next pass of the event loop.
    m_context->processPendingChanges();
    // The removed rows are no longer selected, so the buttons are set again from the rows that
    // remain selected.
    updateButtonsForSelectedObjects();
}
