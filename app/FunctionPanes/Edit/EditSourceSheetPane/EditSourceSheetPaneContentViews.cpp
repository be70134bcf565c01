/*
 * Supplies three blocks of the source editor: the large title, the grid of the source's fields
 * with its repository pop-up, and the list of objects that cite the source. Each block takes the
 * source from the content view when it is built, follows changes through observers and drops the
 * source in teardown(), after which its methods find null and do nothing. Text fields are bound
 * straight to the source, while the pop-up is filled and read by hand because its entries come
 * from a menu. The list works on the relations between the source and the citing objects, so page,
 * notes and quality belong to the single citation.
 */
#include "app/FunctionPanes/Edit/EditSourceSheetPane/EditSourceSheetPaneContentViews.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/SharedContent/CitationWidgets.h"
#include "app/FunctionPanes/Edit/EditSourceSheetPane/EditSourceSheetPane.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/ManagementSheets/BaseManagementSheet.h"
#include "app/ManagementSheets/EditSourceRepositoriesSheet.h"
#include "app/ManagementSheets/ModelMenuItem.h"
#include "app/ManagementSheets/SourceRepositoryMenus.h"

#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QMenu>
#include <QPushButton>
#include <QTimer>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditSourceSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditSourceSheetPane_InformationContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SourceObjectsContentView_SourceObjectsContentView)

namespace {

QString text(const char *key)
{
    return L(EditSourceKeys::TextTable, key);
}

// Null when there is no content view or its root object is something other than a source; the
// blocks then stay empty.
Source *sourceOf(EditSheetViewContentView *contentView)
{
    return contentView ? dynamic_cast<Source *>(contentView->rootObject()) : nullptr;
}

// Unlike a full check, this does not ask whether the relation is still alive, so callers test
// isAlive() before reading from it.
SourceRelation *relationOf(const QVariant &object)
{
    return kvcObjectAs<SourceRelation>(object);
}

// The grid's fields: label and key of each row, left pair then right pair; the last row holds the
// date on the left and the repository pop-up on the right.
struct Field
{
    const char *label;
    // The key serves both as the binding path on the source and as the control's object name. Null
    // marks the repository cell, which gets a pop-up and no binding.
    const char *key;
};
// The order of the entries is the order of the rows. The date has to stay last, because
// controlForRow() makes a date field for the last row.
const Field leftFields[] = {{"_SourceTitle", "title"}, {"_SourceAuthor", "author"},
    {"_SourcePublication", "publication"}, {"_SourceAbbreviation", "abbreviation"}, {"_SourceDate", "date"}};
const Field rightFields[] = {{"_SourcePlace", "place"}, {"_SourceAgency", "agency"},
    {"_SourceReferenceNumber", "referenceNumber"}, {"_SourceReferenceType", "referenceType"},
    {"_SourceRepository", nullptr}};
// Has to equal the length of both arrays above, since fieldAt() checks a row against this number
// alone before indexing either.
constexpr qint64 fieldRows = 5;

// Label and field of a pair share one entry: row 1 gives "agency" for column 3 as well as for
// column 4. The gap column 2 and any row outside the grid give null.
const Field *fieldAt(qint64 row, qint64 column)
{
    if (row < 0 || row >= fieldRows)
        return nullptr;
    if (column == 0 || column == 1)
        return &leftFields[row];
    if (column == 3 || column == 4)
        return &rightFields[row];
    return nullptr;
}

} // namespace

// Title

EditSourceSheetPane_TitleContentView::EditSourceSheetPane_TitleContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseLargeTitleContentSubView(sheet, contentView)
    , m_source(sourceOf(contentView))
{
    if (m_source) {
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { update(); }, this);
        // Only a change of the title redraws the block, although an untitled source shows its
        // description instead.
        m_observer->setObjectsToObserve({m_source}, {QStringLiteral("title")});
    }
}

QString EditSourceSheetPane_TitleContentView::title() const
{
    if (!m_source || !m_source->isAlive())
        return QString();
    const QString name = m_source->title();
    // A source without a title is shown by its description, so the heading does not go blank while
    // the field is empty.
    return name.isEmpty() ? m_source->objectDescription() : name;
}

ManagedObject *EditSourceSheetPane_TitleContentView::objectToBookmark() const
{
    return m_source;
}

ManagedObject *EditSourceSheetPane_TitleContentView::objectForMedia() const
{
    return m_source;
}

void EditSourceSheetPane_TitleContentView::teardown()
{
    // The observer is emptied first, so a later change of the title no longer reaches update().
    if (m_observer)
        m_observer->flushObservedObjects();
    m_source = nullptr;
    BaseLargeTitleContentSubView::teardown();
}

// Information

EditSourceSheetPane_InformationContentView::EditSourceSheetPane_InformationContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : EditSheetTwoFormColumnsContentSubView(sheet, contentView, 0.45f, 0.05f, 0.5f)
    , m_source(sourceOf(contentView))
{
    // Without a source there is nothing to follow, and neither the observer nor the notification
    // is set up.
    if (!m_source)
        return;
    // The pop-up has two reasons to be rebuilt: the source gets another repository, which this
    // observer reports, or the list of repositories changes, which the notification below reports.
    m_repositoryWatch = new ObjectsChangeObserver(
        this, [this](ManagedObject *, const QString &) { updateSourceRepositoryButton(); }, this);
    m_repositoryWatch->setObjectsToObserve({m_source}, {QStringLiteral("sourceRepository")});
    NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(SharedContentKeys::SourceRepositoriesChangedNotificationName),
        [this](const Notification &) { updateSourceRepositoryButton(); });
}

QString EditSourceSheetPane_InformationContentView::title() const
{
    return text("_InformationContentViewTitle");
}

QWidget *EditSourceSheetPane_InformationContentView::controlForRow(qint64 row, qint64 column)
{
    // The gap column has no entry, so its cells get no control.
    const Field *field = fieldAt(row, column);
    if (!field)
        return nullptr;
    if (column == 0 || column == 3)
        return standardLabelTextFieldWithLabel(text(field->label));
    if (!field->key) {
        // The pointer has to be set before updateSourceRepositoryButton() is called below, as that
        // method fills whichever button is stored here and returns at once if there is none.
        m_sourceRepositoriesButton = standardPopUpButtonWithMenu(nullptr);
        m_sourceRepositoriesButton->setObjectName(QStringLiteral("sourceRepository"));
        // The activated signal comes only from a choice of the user. Filling the pop-up or setting
        // its index in code therefore does not write to the source.
        connect(m_sourceRepositoriesButton, &QComboBox::activated, this,
            &EditSourceSheetPane_InformationContentView::sourceRepositoryDidChange);
        updateSourceRepositoryButton();
        return m_sourceRepositoriesButton;
    }
    QWidget *control = nullptr;
    // Only the date reaches this test in the last row, because the repository cell of the same row
    // has returned above.
    if (row == fieldRows - 1)
        control = standardDateTextField();
    else
        control = standardTextField();
    control->setObjectName(QString::fromLatin1(field->key));
    return control;
}

void EditSourceSheetPane_InformationContentView::bindControl(QWidget *control, qint64 row, qint64 column)
{
    const Field *field = fieldAt(row, column);
    // The repository pop-up is passed over, having no key; its value goes through
    // updateSourceRepositoryButton() and sourceRepositoryDidChange().
    if (field && field->key && (column == 1 || column == 4) && m_source)
        bindTextControl(control, m_source, QString::fromLatin1(field->key));
}

void EditSourceSheetPane_InformationContentView::unbindControl(QWidget *control, qint64 row, qint64 column)
{
    const Field *field = fieldAt(row, column);
    // The source is not needed to unbind, so this also works once m_source has been cleared.
    if (field && field->key && (column == 1 || column == 4))
        unbindTextControl(control);
}

// Rebuilds the menu and copies it into the pop-up, then selects the source's repository. The menu
// is kept, since sourceRepositoryDidChange() goes back to its actions to find out what an entry
// stands for.
void EditSourceSheetPane_InformationContentView::updateSourceRepositoryButton()
{
    LightBorderedPopUpButton *popUp = m_sourceRepositoriesButton;
    if (!popUp || !m_source || !m_source->isAlive())
        return;
    // The old menu may be the one whose edit entry is running.
    if (m_sourceRepositoriesMenu)
        m_sourceRepositoriesMenu->deleteLater();
    QPointer<EditSourceSheetPane_InformationContentView> self(this);
    m_sourceRepositoriesMenu = SourceRepositoryMenus::allSourceRepositoriesInContext(
        m_source->managedObjectContext(),
        [self] {
            if (self)
                self->editSourceRepositories();
        },
        true, popUp);
    // Clearing and refilling change the current index several times; the blocker keeps those steps
    // from being signalled until the method ends.
    const QSignalBlocker blocker(popUp);
    popUp->clear();
    SourceRepository *current = m_source->sourceRepository();
    // A source without a repository selects entry 0, the one that stands for none. With a
    // repository the start is -1, so that entry is not shown by mistake if the search below finds
    // no match.
    int selected = current ? -1 : 0;
    const QList<QAction *> items = m_sourceRepositoriesMenu->actions();
    for (int i = 0; i < items.size(); ++i) {
        QAction *item = items.at(i);
        if (item->isSeparator()) {
            popUp->insertSeparator(popUp->count());
            continue;
        }
        // The count before the item is added is the index the item is about to get.
        if (current && ModelMenuItem::representedObject(item) == current)
            selected = popUp->count();
        // The item's data is the position of its action in the menu, separators counted. If the
        // menu is an entry, a separator and a repository, the repository carries 2.
        popUp->addItem(item->icon(), item->text(), i);
    }
    // A repository missing from the menu leaves nothing selected.
    popUp->setCurrentIndex(selected);
}

// Either stores a repository or runs the menu's edit entry. The edit entry is triggered through a
// timer tied to the action, so it is dropped if the action is destroyed before the timer fires.
void EditSourceSheetPane_InformationContentView::sourceRepositoryDidChange(int index)
{
    LightBorderedPopUpButton *popUp = m_sourceRepositoriesButton;
    if (!popUp || !m_sourceRepositoriesMenu || !m_source || !m_source->isAlive())
        return;
    const QList<QAction *> items = m_sourceRepositoriesMenu->actions();
    const int position = popUp->itemData(index).toInt();
    // The test of the index matters: item data for -1 is empty and converts to 0, which would
    // otherwise pass for the entry without a repository and clear the field.
    if (index < 0 || position < 0 || position >= items.size())
        return;
    QAction *item = items.at(position);
    auto *repository = ModelMenuItem::representedObjectAs<SourceRepository>(item);
    // Position 0 carries no repository and sets null. Any later entry without a repository is not
    // a choice of value and falls through to be triggered.
    if (position == 0 || repository) {
        // Choosing the entry already in force leaves the source unchanged.
        if (m_source->sourceRepository() != repository)
            m_source->setSourceRepository(repository);
        return;
    }
    // The edit entry; the pop-up is rebuilt after this signal has been handled.
    QTimer::singleShot(0, item, &QAction::trigger);
}

void EditSourceSheetPane_InformationContentView::editSourceRepositories()
{
    // The pop-up still shows the edit entry the user has just chosen; rebuilding it brings back
    // the source's actual repository. It comes before the read-only test so that the display is
    // put right in that case too.
    updateSourceRepositoryButton();
    ManagedObjectContext *context =
        m_source && m_source->isAlive() ? m_source->managedObjectContext() : nullptr;
    if (!context || (editSheetView() && editSheetView()->isInReadOnlyMode()))
        return;
    auto *sheet = new EditSourceRepositoriesSheet(context);
    m_openSheet = sheet;
    sheet->openAsSheetModalForWindow(window());
    // The open sheet holds itself until it closes.
    sheet->release();
}

void EditSourceSheetPane_InformationContentView::teardown()
{
    // Both triggers are cut off before the source is cleared and the base class takes its controls
    // apart, so no late change rebuilds the pop-up.
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (m_repositoryWatch) {
        m_repositoryWatch->setTarget(nullptr);
        m_repositoryWatch->flushObservedObjects();
    }
    m_source = nullptr;
    EditSheetTwoFormColumnsContentSubView::teardown();
}

// Citing objects

SourceObjectsContentView_SourceObjectsContentView::SourceObjectsContentView_SourceObjectsContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_source(sourceOf(contentView))
{
    watchRootObject(m_source, {QStringLiteral("sourceRelations")});
    // During construction this runs the version of this class, not one of a subclass.
    updateRows();
}

void SourceObjectsContentView_SourceObjectsContentView::updateRows()
{
    // Relations and watch are replaced together. The watched keys are what the page, notes and
    // quality cells show, so an edit made elsewhere reaches the row.
    reloadRowsAnnouncingCount([this] {
        m_sourceRelations =
            m_source && m_source->isAlive() ? m_source->sourceRelations() : QList<SourceRelation *>();
        watchRows(QList<ManagedObject *>(m_sourceRelations.cbegin(), m_sourceRelations.cend()),
            {QStringLiteral("page"), QStringLiteral("notes"),
                QStringLiteral("localizedCertaintyDescription")});
    });
}

ManagedObjectContext *SourceObjectsContentView_SourceObjectsContentView::managedObjectContext() const
{
    // Null after teardown(), when the source has been let go.
    return m_source ? m_source->managedObjectContext() : nullptr;
}

QVariant SourceObjectsContentView_SourceObjectsContentView::representedObjectForRow(qint64 row)
{
    return row >= 0 && row < m_sourceRelations.size() ? kvcVariant(m_sourceRelations.at(row)) : QVariant();
}

const QList<EditSheetListColumn> &SourceObjectsContentView_SourceObjectsContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // The positions are used as numbers in the methods below: kind 0, description 1, page 2, notes
    // 3 and quality 4. Moving a column means changing configureControl(), reconfigureControl(),
    // valueForRow() and setValueOfRow() too.
    static const QList<EditSheetListColumn> columns = {
        Column::imageColumn("kind", "PersonEventTableHeader"),
        {.key = "description",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Description",
            .width = Column::shareLessFixedColumns(0.5f),
            .cell = Cell::Label},
        {.key = "page",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Page",
            .width = Column::share(0.15f),
            .cell = Cell::TextField},
        {.key = "notes",
            .titleTable = "SharedEditSheetContentSubViews",
            .titleKey = "_SharedEditSheetContentSubView_SourcesContentView_CitationNotesHeader",
            .width = Column::share(0.15f),
            .cell = Cell::Label,
            .sortValue = [](const QVariant &object) -> QVariant {
                SourceRelation *relation = relationOf(object);
                // Sorted by the number of notes, not by the text in the cell: 9 comes before 10,
                // whereas text order would put "10" first. A dead relation counts as 0.
                return relation && relation->isAlive() ? qlonglong(relation->notes().size()) : 0;
            }},
        {.key = "quality",
            .titleTable = "SharedEditSheetContentSubViews",
            .titleKey = "_SharedEditSheetContentSubView_SourcesContentView_CitationQualityHeader",
            .width = Column::share(0.2f),
            .cell = Cell::Label},
    };
    return columns;
}

void SourceObjectsContentView_SourceObjectsContentView::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    BaseEditSheetListContentSubView::configureControl(control, object, column);
    if (column == 1)
        if (auto *label = qobject_cast<EditSheetListLabelControl *>(control))
            label->setWraps(true);
    // Notes and quality are citation cells and need extra set-up on top of the base class.
    // reconfigureControl() makes the same choice when a control is given new contents, so both
    // conditions have to stay alike.
    if (column == 3 || column == 4)
        configureCitationCell(control, column == 3 ? CitationCell::Notes : CitationCell::Quality);
}

void SourceObjectsContentView_SourceObjectsContentView::reconfigureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    BaseEditSheetListContentSubView::reconfigureControl(control, object, column);
    if (column == 3 || column == 4)
        reconfigureCitationCell(control, object, column == 3 ? CitationCell::Notes : CitationCell::Quality);
}

QVariant SourceObjectsContentView_SourceObjectsContentView::valueForRow(const QVariant &object, qint64 column)
{
    SourceRelation *relation = relationOf(object);
    if (!relation || !relation->isAlive())
        return QVariant();
    // A relation can be without a citing object. Icon and description are then empty, while page,
    // notes and quality still come from the relation.
    SourceContainer *citing = relation->sourceContainer();
    switch (column) {
    case 0:
        return citing ? imageValue(ListDisplayKeys::objectIcon(citing)) : QVariant();
    case 1:
        return citing ? citing->objectDescription() : QString();
    case 2:
        return relation->page();
    case 3:
        return relation->localizedNotesCountString();
    case 4:
        return relation->localizedCertaintyDescription();
    default:
        return QVariant();
    }
}

void SourceObjectsContentView_SourceObjectsContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    SourceRelation *relation = relationOf(object);
    // Only the page column is written from a cell. An unchanged text is not stored, so leaving the
    // field without typing does not count as an edit of the relation.
    if (column == 2 && relation && relation->isAlive() && !isReadOnly()
        && relation->page() != value.toString())
        relation->setPage(value.toString());
}

void SourceObjectsContentView_SourceObjectsContentView::rowHasBeenDoubleClicked(const QVariant &object)
{
    edit(relationOf(object));
}

QList<QWidget *> SourceObjectsContentView_SourceObjectsContentView::buttonsForRow(const QVariant &object)
{
    return {optionsButtonForRow(object)};
}

QMenu *SourceObjectsContentView_SourceObjectsContentView::menuForImagePopUpButton(ImagePopUpButton *button)
{
    auto *menu = new QMenu(button);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    SourceRelation *relation = relationOf(button->userData());
    // A row without a relation gets an empty menu, not null.
    if (!relation)
        return menu;
    QPointer<SourceObjectsContentView_SourceObjectsContentView> self(this);
    menu->addAction(text("_EditEntryButton"), this, [self, relation] {
        if (self)
            self->edit(relation);
    });
    // In read-only mode the entry for removal is missing, while editing stays available; remove()
    // tests the mode again when it is called.
    if (!isReadOnly())
        menu->addAction(text("_RemoveEntryButton"), this, [self, relation] {
            if (self)
                self->remove(relation);
        });
    return menu;
}

void SourceObjectsContentView_SourceObjectsContentView::buildButtons()
{
    // The base class adds its own buttons first. A read-only list stops after that and has no
    // button for adding objects.
    BaseEditSheetListContentSubView::buildButtons();
    if (isReadOnly())
        return;
    m_addObjectButton = standardButton();
    m_addObjectButton->setObjectName(QStringLiteral("addObjectToSourceButton"));
    m_addObjectButton->setText(text("_AddNewObjectToSourceButton"));
    connect(m_addObjectButton, &QPushButton::clicked, this, [this] { addObjectToSource(m_addObjectButton); });
    addButton(m_addObjectButton);
}

void SourceObjectsContentView_SourceObjectsContentView::addObjectToSource(QWidget *attachTo)
{
    if (isReadOnly())
        return;
    // The picker offers source containers, the type that the commit handler below filters for. The
    // rows are not touched here; they follow from the source's relations once objects have been
    // added.
    m_openWidget = openObjectSelectionWidget(QStringLiteral("SourceContainer"), attachTo,
        [this](BaseFloatingWidget *widget) { addObjectToSourceWidgetDidCommit(widget); });
}

void SourceObjectsContentView_SourceObjectsContentView::addObjectToSourceWidgetDidCommit(
    BaseFloatingWidget *widget)
{
    auto *picker = qobject_cast<BaseObjectSelectionWidget *>(widget);
    // The source is tested again at commit, because it can be removed or the block torn down while
    // the picker is open.
    if (!picker || !m_source || !m_source->isAlive())
        return;
    const QVariantList chosen = picker->selectedObjects();
    // Entries of another type and objects that have died since they were picked are skipped one by
    // one; the others are still added.
    for (const QVariant &entry : chosen)
        if (auto *container = kvcObjectAs<SourceContainer>(entry); container && container->isAlive())
            m_source->addObjectToSource(container);
}

void SourceObjectsContentView_SourceObjectsContentView::edit(SourceRelation *relation)
{
    // Opens the citing object, not the citation itself.
    if (relation && relation->isAlive())
        requestEditOfObject(relation->sourceContainer());
}

void SourceObjectsContentView_SourceObjectsContentView::remove(SourceRelation *relation)
{
    // Removes just the relation, through its own context; the source and the citing object are not
    // handed over for removal.
    if (relation && relation->isAlive() && relation->managedObjectContext() && !isReadOnly())
        relation->managedObjectContext()->removeSourceRelation(relation);
}

// Finds the relation through the row that the control sits in. Null in a read-only list or for a
// dead relation, which makes the two methods below do nothing.
SourceRelation *SourceObjectsContentView_SourceObjectsContentView::writableRelationOfControl(
    BaseEditSheetListControl *control)
{
    SourceRelation *relation = control ? relationOf(control->rowView()->representedObject()) : nullptr;
    return relation && relation->isAlive() && !isReadOnly() ? relation : nullptr;
}

void SourceObjectsContentView_SourceObjectsContentView::openSourceRelationNotesWidget(
    BaseEditSheetListControl *control)
{
    if (SourceRelation *relation = writableRelationOfControl(control)) {
        // The widget already open is closed only once it is certain that a new one will take its
        // place, so a click on a read-only cell leaves it standing.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        m_openWidget = showWidgetAtControl(new NotesWidget(relation), control);
    }
}

void SourceObjectsContentView_SourceObjectsContentView::openSourceQualitySettingsWidget(
    BaseEditSheetListControl *control)
{
    if (SourceRelation *relation = writableRelationOfControl(control)) {
        BaseFloatingWidget::closeCurrentTopmostWidget();
        // Edits the certainty of this one citation, the value that column 4 displays.
        m_openWidget = showWidgetAtControl(new SourceRelationCertaintySettingsWidget(relation), control);
    }
}

QString SourceObjectsContentView_SourceObjectsContentView::title() const
{
    return text("_SourceObjectsContentViewTitle");
}

QString SourceObjectsContentView_SourceObjectsContentView::countDisplayString() const
{
    return countString(m_sourceRelations.size());
}

QString SourceObjectsContentView_SourceObjectsContentView::placeholderStringForEmptyList()
{
    return text("_NoSourceObjectsFound");
}

void SourceObjectsContentView_SourceObjectsContentView::teardown()
{
    // Source and relations go before the base class tears down, so a reload from there finds no
    // source and yields no rows.
    m_source = nullptr;
    m_sourceRelations.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
