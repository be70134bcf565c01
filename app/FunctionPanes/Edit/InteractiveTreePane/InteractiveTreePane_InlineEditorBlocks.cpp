/*
 * Supplies the narrow edit blocks shown beside the tree: compact lists of events, facts and child
 * relations, and a block of buttons for the item selected in the tree. The event and fact lists
 * declare fewer columns of their own and map each narrow index through fullColumnOf to the column
 * constants they inherit. The child relation block keeps its own array of living relations, which
 * two observers rebuild whenever the person or a relation changes. The button block builds its
 * controls from the actions of the tree's selection and rebuilds them on a new root or changed
 * actions. Both of these blocks end their observations in teardown, which their destructors also
 * run.
 */
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_InlineEditorBlocks.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetListPersonControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_SectionedPersonListView.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewBaseInfo.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMenu>

using CompactPersonEvents =
    InteractiveTreePane_SectionedPersonListView_EditContentView_PersonEventsContentView;
using CompactPersonFamilyEvents =
    InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFamilyEventsContentView;
using CompactFamilyEvents =
    InteractiveTreePane_SectionedPersonListView_EditContentView_FamilyEventsContentView;
using CompactPersonFacts = InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFactsContentView;
using ParentRelationshipType =
    InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType;
using BaseTopButtons = InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView;

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(
    InteractiveTreePane_SectionedPersonListView_EditContentView_PersonEventsContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(
    InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFamilyEventsContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(
    InteractiveTreePane_SectionedPersonListView_EditContentView_FamilyEventsContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(
    InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFactsContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(
    InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(
    InteractiveTreePane_SectionedPersonListView_EditContentView_PersonTopButtonsContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(
    InteractiveTreePane_SectionedPersonListView_EditContentView_FamilyTopButtonsContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(
    InteractiveTreePane_SectionedPersonListView_EditContentView_FamilySearchPersonTopButtonsContentView)

namespace {
// Looks the key up in the pane's own text table; wording shared with other lists is fetched from
// its table by a direct L call instead.
QString text(const char *key)
{
    return L(InteractiveTreePaneKeys::TextTable, key);
}

using Column = EditSheetListColumn;
using Cell = EditSheetListColumn::Cell;

// Builds a column whose title is a key in the CoreCommon table and whose width is a share of the
// list. The shares of one list add up to 1, such as 0.22 + 0.3 + 0.24 + 0.24, so widening one
// column means narrowing another.
Column titled(const char *key, const char *titleKey, float share, Cell cell = Cell::None)
{
    // Designated initializers have to stay in the order in which the struct declares its members.
    return {.key = key,
        .titleTable = "CoreCommon",
        .titleKey = titleKey,
        .width = Column::share(share),
        .cell = cell,
        .sortValue = {}};
}

// Null counts as not alive, so callers can pass a pointer without testing it first.
bool isAlive(const ManagedObject *object)
{
    return object && object->isAlive();
}
} // namespace

// Compact person events: type, date, place.

const QList<EditSheetListColumn> &CompactPersonEvents::listColumns() const
{
    // Built once and returned by reference, so it has to be static. The order must match the array
    // in fullColumnOf, because the position in this list is the narrow column index.
    static const QList<EditSheetListColumn> columns = {titled("type", "_Common_Type", 0.3f),
        titled("date", "_Common_Date", 0.35f, Cell::Date), titled("place", "_Common_Place", 0.35f)};
    return columns;
}

// Translates a narrow index to the full list's constant: 0 becomes typeColumn, 1 dateColumn, 2
// placeColumn. An index outside 0 to 2, such as -1, comes back unchanged instead of reading past
// the array.
qint64 CompactPersonEvents::fullColumnOf(qint64 column) const
{
    static const qint64 full[] = {typeColumn, dateColumn, placeColumn};
    return column >= 0 && column < 3 ? full[column] : column;
}

// Compact family events of a person: type, date, place, partner.

const QList<EditSheetListColumn> &CompactPersonFamilyEvents::listColumns() const
{
    // The date as wide as a full one ("12 MAR 1840") needs in the narrow column.
    static const QList<EditSheetListColumn> columns = {titled("type", "_Common_Type", 0.22f),
        titled("date", "_Common_Date", 0.3f, Cell::Date), titled("place", "_Common_Place", 0.24f),
        titled("partner", "_Common_Partner", 0.24f)};
    return columns;
}

// Same mapping with a fourth entry: index 3 becomes partnerColumn. A column added to listColumns
// needs its entry here and a higher bound below.
qint64 CompactPersonFamilyEvents::fullColumnOf(qint64 column) const
{
    static const qint64 full[] = {typeColumn, dateColumn, placeColumn, partnerColumn};
    return column >= 0 && column < 4 ? full[column] : column;
}

void CompactPersonFamilyEvents::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    // The inherited setup runs first, so the icon setting below has the last word.
    InteractiveTreeCompactList::configureControl(control, object, column);
    // The column arrives as a narrow index and must be translated before it is compared with a
    // full column constant.
    if (fullColumnOf(column) == partnerColumn)
        if (auto *partner = qobject_cast<EditSheetListPersonControl *>(control))
            partner->setShowIconOfPerson(false);
}

void CompactPersonFamilyEvents::reconfigureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    // As in configureControl, the inherited step goes first so that it can't undo the colouring
    // set afterwards.
    InteractiveTreeCompactList::reconfigureControl(control, object, column);
    // The narrow list greys the type of an empty ready row only.
    if (fullColumnOf(column) == partnerColumn)
        if (auto *partner = qobject_cast<EditSheetListPersonControl *>(control))
            partner->setHasPlaceholderColoring(false);
}

QString CompactPersonFamilyEvents::placeholderStringForEmptyList()
{
    // Tells two kinds of empty list apart: a living person with at least one family as parent
    // merely lacks events, while anyone else, including a missing person, gets the text about
    // having no partner.
    if (isAlive(person()) && !person()->familiesWithPersonAsParent().isEmpty())
        return L("EditPersonSheetPane", "_NoFamilyEventsFoundPlaceholder");
    return text("InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFamilyEventsContentView_"
                "NoPartnerFoundPlaceholder");
}

// Compact family events: type, date, place.

const QList<EditSheetListColumn> &CompactFamilyEvents::listColumns() const
{
    static const QList<EditSheetListColumn> columns = {titled("type", "_Common_Type", 0.28f),
        titled("date", "_Common_Date", 0.3f, Cell::Date), titled("place", "_Common_Place", 0.42f)};
    return columns;
}

qint64 CompactFamilyEvents::fullColumnOf(qint64 column) const
{
    static const qint64 full[] = {typeColumn, dateColumn, placeColumn};
    return column >= 0 && column < 3 ? full[column] : column;
}

// Compact person facts: type, value.

const QList<EditSheetListColumn> &CompactPersonFacts::listColumns() const
{
    static const QList<EditSheetListColumn> columns = {
        titled("type", "_Common_Type", 0.5f), titled("value", "_Common_Value", 0.5f, Cell::TextField)};
    return columns;
}

// Only two columns here: 0 becomes typeColumn and 1 valueColumn; other indexes pass through
// unchanged.
qint64 CompactPersonFacts::fullColumnOf(qint64 column) const
{
    static const qint64 full[] = {typeColumn, valueColumn};
    return column >= 0 && column < 2 ? full[column] : column;
}

// The child relations

ParentRelationshipType::InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetListContentSubView(sheet, contentView)
    , m_person(contentView ? dynamic_cast<Person *>(contentView->rootObject()) : nullptr)
{
    // Watches the person for relations being added or removed; the second watch below covers
    // changes inside the relations themselves.
    m_personPropertyWatch = new ObjectsChangeObserver(
        this, [this](ManagedObject *, const QString &) { updateChildRelationsArray(); });
    // A root object that is not a person leaves m_person null through the cast above; nothing is
    // observed then and the list stays empty.
    if (isAlive(m_person))
        m_personPropertyWatch->setObjectsToObserve({m_person}, {QStringLiteral("childRelations")});
    // Has to exist before the first update below, which hands it the relations to observe.
    // Otherwise later edits of a relation would go unnoticed until the person's set of relations
    // changed.
    m_childRelationsPropertyWatch = new ObjectsChangeObserver(
        this, [this](ManagedObject *, const QString &) { updateChildRelationsArray(); });
    updateChildRelationsArray();
}

// Covers a block destroyed without an earlier teardown. The call is qualified because a destructor
// can't reach overrides of derived classes anyway.
ParentRelationshipType::~InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType()
{
    ParentRelationshipType::teardown();
}

// Rebuilds the array from the person, reloads the rows and points the relation watch at the new
// set. It serves as the callback of both watches and as the first fill in the constructor.
void ParentRelationshipType::updateChildRelationsArray()
{
    // The will and did signals enclose the whole change, so listeners can read the count before
    // and after it.
    emit countDisplayStringWillChange();
    m_childRelations.clear();
    if (isAlive(m_person))
        for (ChildRelation *relation : m_person->childRelations())
            if (isAlive(relation))
                m_childRelations.append(relation);
    // Comes after the array is filled, because representedObjectForRow takes its rows from there.
    reloadData();
    emit countDisplayStringDidChange();
    // The set is replaced on every update, so that relations just added are observed and removed
    // ones no longer are.
    if (m_childRelationsPropertyWatch)
        m_childRelationsPropertyWatch->setObjectsToObserve(
            QList<ManagedObject *>(m_childRelations.cbegin(), m_childRelations.cend()),
            {QStringLiteral("type"), QStringLiteral("child"), QStringLiteral("family")});
}

QString ParentRelationshipType::title() const
{
    return text("_InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType_Title");
}

// No relations, or no living person, gives an empty string rather than "0".
QString ParentRelationshipType::countDisplayString() const
{
    const qsizetype count = isAlive(m_person) ? m_person->childRelations().size() : 0;
    return count > 0 ? QString::number(count) : QString();
}

QString ParentRelationshipType::placeholderStringForEmptyList()
{
    return text("_InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType_"
                "NoChildRelationsPresentPlaceholder");
}

const QList<EditSheetListColumn> &ParentRelationshipType::listColumns() const
{
    static const QList<EditSheetListColumn> columns = {
        titled("family", "_Common_Family", 0.5f, Cell::Label), titled("type", "_Common_Type", 0.5f)};
    return columns;
}

// Wraps the relation so that valueForRow and setValueOfRow can unwrap it again; a row outside the
// array gives an invalid value.
QVariant ParentRelationshipType::representedObjectForRow(qint64 row)
{
    return row >= 0 && row < m_childRelations.size() ? kvcVariant(m_childRelations.at(row)) : QVariant();
}

EditSheetListControlFactory ParentRelationshipType::controlClassForRow(const QVariant &object, qint64 column)
{
    // Only the type can be chosen from a menu; the family column keeps the inherited control for
    // its label cell.
    if (column == typeColumn)
        return [](BaseEditSheetListContentSubViewRowView *row) {
            return new EditSheetListPopUpMenuControl(row);
        };
    return BaseEditSheetListContentSubView::controlClassForRow(object, column);
}

void ParentRelationshipType::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    BaseEditSheetListContentSubView::configureControl(control, object, column);
    // The control's class decides here, not the column, so this has to agree with what
    // controlClassForRow creates.
    if (auto *label = qobject_cast<EditSheetListLabelControl *>(control)) {
        label->setWraps(true);
        label->setIsMultilineAware(true);
    } else if (auto *popUp = qobject_cast<EditSheetListPopUpMenuControl *>(control)) {
        // The position in this array is both the menu tag and the stored relation type: 0
        // biological, 1 adopted, 2 step, 3 foster. Reordering the entries would give existing
        // records another meaning.
        static const char *const titles[] = {"_ChildRelationType_Biological", "_ChildRelationType_Adopted",
            "_ChildRelationType_Step", "_ChildRelationType_Foster"};
        QList<EditSheetListMenuItem> items;
        for (int tag = 0; tag < 4; ++tag)
            items.append({L("CoreChildRelations", titles[tag]), tag, QVariant(), QImage()});
        // The menu works with tags so that its value is the type number itself: valueForRow
        // supplies it and setValueOfRow reads it back as an integer, 2 for step, for example.
        popUp->setValueMode(EditSheetListPopUpMenuControl::TagMode);
        popUp->setMenu(items);
    }
}

QVariant ParentRelationshipType::valueForRow(const QVariant &object, qint64 column)
{
    auto *relation = kvcObjectAs<ChildRelation>(object);
    if (!isAlive(relation))
        return QVariant();
    // A relation without a living family still has a row, with an empty name.
    if (column == familyColumn)
        return isAlive(relation->family()) ? relation->family()->familyName() : QString();
    if (column == typeColumn)
        return relation->type();
    return QVariant();
}

// Types sort by their number and not by their translated title, so biological (0) and foster (3)
// lie at opposite ends in any language.
QVariant ParentRelationshipType::sortingValueForRow(const QVariant &object, qint64 column)
{
    return valueForRow(object, column);
}

// Accepts changes of the type only; the family column, a relation no longer alive and a sheet in
// read-only mode are ignored silently.
void ParentRelationshipType::setValueOfRow(const QVariant &value, const QVariant &object, qint64 column)
{
    auto *relation = kvcObjectAs<ChildRelation>(object);
    if (column != typeColumn || !isAlive(relation)
        || (editSheetView() && editSheetView()->isInReadOnlyMode()))
        return;
    const int type = value.toInt();
    // Numbers without a menu entry are dropped, and so is the type the relation already has, which
    // avoids a change that changes nothing. The key written is one the relation watch observes.
    if (type >= 0 && type <= 3 && relation->type() != type)
        relation->setValueForKey(type, QStringLiteral("type"));
}

// The watches go first, so no callback can refill the array while the rest is cleared. Pointers
// are nulled after deletion, which lets these steps run again from the destructor.
void ParentRelationshipType::teardown()
{
    delete m_personPropertyWatch;
    m_personPropertyWatch = nullptr;
    delete m_childRelationsPropertyWatch;
    m_childRelationsPropertyWatch = nullptr;
    m_person = nullptr;
    m_childRelations.clear();
    BaseEditSheetListContentSubView::teardown();
}

// The top buttons

BaseTopButtons::InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetControlFlowContentSubView(sheet, contentView)
{
    // The sheet carries the editor tab as a plain QObject in its user info, and the tab leads to
    // the tree. Without a sheet or with another kind of object there is no tree, hence no
    // observation and no buttons.
    auto *tab = sheet ? qobject_cast<InteractiveTreePane_SectionedPersonListView_EditContentView *>(
                    sheet->userInfo().value<QObject *>())
                      : nullptr;
    m_interactiveTreeView = tab ? tab->interactiveTreeView() : nullptr;
    if (!m_interactiveTreeView)
        return;
    m_rootObservation =
        m_interactiveTreeView->addObserver(QStringLiteral("rootObject"), this, [this] { rebuildControls(); });
    // Exactly one selected item is needed, since actions belong to a single item. Despite its
    // name, m_observedRootObject holds this selected item and not the tree's root.
    const QList<InteractiveTreeViewBaseInfo *> infos = m_interactiveTreeView->selectedInfos();
    if (infos.size() == 1) {
        m_observedRootObject = infos.first();
        m_actionsConnection = connect(m_observedRootObject,
            &InteractiveTreeViewBaseInfo::availableActionsChanged, this, [this] { rebuildControls(); });
    }
}

BaseTopButtons::~InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView()
{
    BaseTopButtons::teardown();
}

// Reads the selection afresh at each rebuild. Nothing selected, or two items and more, gives an
// empty list and so no buttons.
QList<InteractiveTreeViewInfoAction> BaseTopButtons::infoActionsFromInteractiveTreeViewInfo() const
{
    const QList<InteractiveTreeViewBaseInfo *> infos = m_interactiveTreeView
        ? m_interactiveTreeView->selectedInfos()
        : QList<InteractiveTreeViewBaseInfo *>();
    return infos.size() == 1 && infos.first() ? infos.first()->availableActions()
                                              : QList<InteractiveTreeViewInfoAction>();
}

QString BaseTopButtons::title() const
{
    return text(
        "_InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView_Title");
}

// Turns each action into one button: those with sub-actions open a menu, the others perform
// directly. The buttons are created without a parent, so whoever receives the list has to take
// them over.
QList<QWidget *> BaseTopButtons::generateControlViews()
{
    QList<QWidget *> views;
    for (const InteractiveTreeViewInfoAction &action : infoActionsFromInteractiveTreeViewInfo()) {
        // Separators only make sense inside a menu; those among sub-actions are left to
        // menuFromInfoActions.
        if (action.isSeparator())
            continue;
        if (!action.subActions().isEmpty()) {
            auto *button = new BaseEditSheetControlFlowContentSubView_PopupIconButton;
            button->setObjectName(action.identifier());
            button->setIcon(action.platformIcon());
            button->setTitle(action.title());
            button->setMenu(InteractiveTreePane::menuFromInfoActions(action.subActions()));
            views.append(button);
        } else {
            auto *button = new BaseEditSheetControlFlowContentSubView_ActionIconButton;
            button->setObjectName(action.identifier());
            button->setIcon(action.platformIcon());
            button->setTitle(action.title());
            // The action is captured by copy, because the list the loop runs over is a temporary
            // that is gone long before the button is clicked.
            button->setAction(
                [action](BaseEditSheetControlFlowContentSubView_ActionIconButton *) { action.perform(); });
            views.append(button);
        }
    }
    return views;
}

// Cuts both ways into rebuildControls before the tree pointer is cleared and the base class tears
// down.
void BaseTopButtons::teardown()
{
    if (m_actionsConnection)
        disconnect(m_actionsConnection);
    m_actionsConnection = {};
    m_observedRootObject = nullptr;
    // Zero stands for no observation, as when the constructor found no tree or teardown has
    // already run.
    if (m_rootObservation)
        KeyValueCoding::removeObserver(m_rootObservation);
    m_rootObservation = 0;
    m_interactiveTreeView = nullptr;
    BaseEditSheetControlFlowContentSubView::teardown();
}
