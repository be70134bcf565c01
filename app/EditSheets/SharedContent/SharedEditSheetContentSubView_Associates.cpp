/*
 * Lists the associate relations of the edited record with their type, other side and date, and
 * lets the user add, change and remove them. updateRows collects the relations, and the cell
 * methods turn a row's QVariant back into its relation through relationOf. The root either holds a
 * relation or, if it is a person, may be the associate the relation names; isRelationNamingRoot
 * tells these apart and so decides the text, the control and whether the cells can be written.
 * Edits go to the relation or its container, while the row list itself is filled only by
 * updateRows.
 */
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_Associates.h"

#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetListFamilyControl.h"
#include "app/EditSheets/EditSheetListPersonControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/AssociateContainer.h"
#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QCursor>
#include <QMenu>
#include <QPushButton>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_Associates)

namespace {
QString text(const char *key)
{
    return L("SharedEditSheetContentSubViews", key);
}

// Answers null for a variant without an AssociateRelation and also for a relation that is no
// longer alive, so callers need a single null check before they read from a row.
AssociateRelation *relationOf(const QVariant &object)
{
    auto *relation = kvcObjectAs<AssociateRelation>(object);
    return relation && relation->isAlive() ? relation : nullptr;
}

// These numbers are positions in the list that listColumns returns, so a reordered column has to
// be changed in both places.
constexpr qint64 typeColumn = 0;
constexpr qint64 otherSideColumn = 1;
constexpr qint64 dateColumn = 2;
} // namespace

// A root that is no AssociateContainer leaves the member null: the list then stays empty and
// buildButtons makes no add button. The member is set before updateRows runs, which reads it.
SharedEditSheetContentSubView_Associates::SharedEditSheetContentSubView_Associates(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_associateContainer(
          contentView ? dynamic_cast<AssociateContainer *>(contentView->rootObject()) : nullptr)
{
    // Relations held by the root are watched for every container. Only a person can also be named
    // by relations held elsewhere, hence the second key for persons.
    QStringList keys {QStringLiteral("associateRelations")};
    if (dynamic_cast<Person *>(m_associateContainer))
        keys.append(QStringLiteral("targetAssociateRelations"));
    watchRootObject(m_associateContainer, keys);
    updateRows();
}

SharedEditSheetContentSubView_Associates::~SharedEditSheetContentSubView_Associates() = default;

// Rebuilds the row list from scratch, with the relations the root holds first and those naming it
// after them. The clearing and refilling happen inside the callback, so reloadRowsAnnouncingCount
// has control over what runs before and after the change of count.
void SharedEditSheetContentSubView_Associates::updateRows()
{
    reloadRowsAnnouncingCount([this] {
        m_allAssociateRelations.clear();
        if (m_associateContainer && m_associateContainer->isAlive()) {
            m_allAssociateRelations = m_associateContainer->associateRelations();
            if (auto *person = dynamic_cast<Person *>(m_associateContainer))
                m_allAssociateRelations += person->targetAssociateRelations();
        }
        // The relations are watched anew on each reload, because the set of rows may have changed.
        // The two keys are the values setValueOfRow can write.
        QList<ManagedObject *> watched(m_allAssociateRelations.cbegin(), m_allAssociateRelations.cend());
        watchRows(watched, {QStringLiteral("type"), QStringLiteral("date")});
    });
}

// Tells the direction of a relation by identity: true when its associated person is the very
// object being edited. For a root that is not a person this is always false, so all its rows count
// as its own.
bool SharedEditSheetContentSubView_Associates::isRelationNamingRoot(const AssociateRelation *relation) const
{
    return relation && m_associateContainer
        && static_cast<const ManagedObject *>(relation->associatedPerson()) == m_associateContainer;
}

// Answers the end of the relation that is not the root. If a family holds a relation to a person,
// the family's sheet gets the person here, and that person's sheet gets the family.
ManagedObject *SharedEditSheetContentSubView_Associates::otherSideOfRelation(
    const AssociateRelation *relation) const
{
    if (!relation)
        return nullptr;
    if (isRelationNamingRoot(relation))
        return relation->associatedContainer();
    return relation->associatedPerson();
}

// The stored type is worded from the holder's side. Seen from the named person it has to be turned
// round, and that wording also takes the holder into account.
QString SharedEditSheetContentSubView_Associates::displayedTypeOfRelation(
    const AssociateRelation *relation) const
{
    if (!relation)
        return QString();
    if (isRelationNamingRoot(relation))
        return AssociateRelation::localizedInvertedAssociateRelationType(
            relation->type(), relation->associatedContainer());
    return AssociateRelation::localizedAssociateRelationType(relation->type());
}

QString SharedEditSheetContentSubView_Associates::title() const
{
    return text("_SharedEditSheetContentSubView_Associates_Title");
}

// Counts relations of both directions, so it agrees with the number of rows.
QString SharedEditSheetContentSubView_Associates::countDisplayString() const
{
    return countString(m_allAssociateRelations.size());
}

QString SharedEditSheetContentSubView_Associates::placeholderStringForEmptyList()
{
    return text("_NoAssociatesFound");
}

QVariant SharedEditSheetContentSubView_Associates::representedObjectForRow(qint64 row)
{
    return row >= 0 && row < m_allAssociateRelations.size() ? kvcVariant(m_allAssociateRelations.at(row))
                                                            : QVariant();
}

// The list is static and shared by all instances, so nothing that depends on a root or row may go
// into it. The widths are shares that add up to the whole: 0.4 + 0.4 + 0.2 = 1.
const QList<EditSheetListColumn> &SharedEditSheetContentSubView_Associates::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // The type's and the other side's cells depend on the row (controlClassForRow).
    static const QList<EditSheetListColumn> columns = {
        {.key = "type", .titleTable = "CoreCommon", .titleKey = "_Common_Type", .width = Column::share(0.4f)},
        {.key = "otherSide", .width = Column::share(0.4f)},
        {.key = "date",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Date",
            .width = Column::share(0.2f),
            .cell = Cell::Date},
    };
    return columns;
}

// The other side's title joins two localized texts, which the single table and key of a column
// can't express; the remaining columns use the titles given in listColumns.
QString SharedEditSheetContentSubView_Associates::headerTitleForColumn(qint64 column)
{
    if (column == otherSideColumn)
        return QStringLiteral("%1 / %2").arg(
            L("CoreCommon", "_Common_Person"), L("CoreCommon", "_Common_Family"));
    return BaseEditSheetListContentSubView::headerTitleForColumn(column);
}

// The choice made here must agree with valueForRow: a label cell receives a finished text, a
// pop-up cell the type's number.
EditSheetListControlFactory SharedEditSheetContentSubView_Associates::controlClassForRow(
    const QVariant &object, qint64 column)
{
    switch (column) {
    case typeColumn:
        // A relation naming the root belongs to its holder: its type is only read here.
        if (isRelationNamingRoot(relationOf(object)))
            return [](BaseEditSheetListContentSubViewRowView *row) {
                return new EditSheetListLabelControl(row);
            };
        return [](BaseEditSheetListContentSubViewRowView *row) {
            return new EditSheetListPopUpMenuControl(row);
        };
    case otherSideColumn:
        if (dynamic_cast<Person *>(otherSideOfRelation(relationOf(object))))
            return [](BaseEditSheetListContentSubViewRowView *row) {
                return new EditSheetListPersonControl(row);
            };
        // Whatever is not a Person ends up here, including the null other side of a relation that
        // has gone.
        return [](BaseEditSheetListContentSubViewRowView *row) {
            return new EditSheetListFamilyControl(row);
        };
    default:
        return BaseEditSheetListContentSubView::controlClassForRow(object, column);
    }
}

// Goes by the class of the control it is given rather than by the column, so it follows the choice
// of controlClassForRow without repeating the test for direction.
void SharedEditSheetContentSubView_Associates::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    BaseEditSheetListContentSubView::configureControl(control, object, column);
    AssociateRelation *relation = relationOf(object);
    if (auto *popUp = qobject_cast<EditSheetListPopUpMenuControl *>(control)) {
        // The menu starts with the types the container offers. With 1 and 2 on offer and a row of
        // type 7, it becomes 1, 2, 7; without the addition the row's own value would have no item.
        QList<int> types =
            m_associateContainer ? m_associateContainer->availableAssociateRelationTypes() : QList<int>();
        // A type no longer offered (one read from a file) stays visible on its row.
        if (relation && !types.contains(relation->type()))
            types.append(relation->type());
        QList<EditSheetListMenuItem> items;
        for (int type : types)
            items.append(
                {AssociateRelation::localizedAssociateRelationType(type), type, QVariant(), QImage()});
        // In this mode the cell's value is the type's number, which is what valueForRow hands out
        // and setValueOfRow reads back with toInt.
        popUp->setValueMode(EditSheetListPopUpMenuControl::TagMode);
        popUp->setMenu(items);
    } else if (auto *label = qobject_cast<EditSheetListLabelControl *>(control)) {
        label->setWraps(true);
        label->setIsMultilineAware(true);
    }
}

// The type cell's value changes kind with the direction: a localized text for a relation naming
// the root, otherwise the number that selects the menu item.
QVariant SharedEditSheetContentSubView_Associates::valueForRow(const QVariant &object, qint64 column)
{
    AssociateRelation *relation = relationOf(object);
    if (!relation)
        return QVariant();
    switch (column) {
    case typeColumn:
        if (isRelationNamingRoot(relation))
            return displayedTypeOfRelation(relation);
        return relation->type();
    case otherSideColumn:
        return kvcVariant(otherSideOfRelation(relation));
    case dateColumn:
        return relation->date();
    default:
        return QVariant();
    }
}

// The type column sorts by localized text, not by type number. On the root's own rows that text is
// the inverted one, so the order can differ from the alphabetical order of the types shown.
QVariant SharedEditSheetContentSubView_Associates::sortingValueForRow(const QVariant &object, qint64 column)
{
    AssociateRelation *relation = relationOf(object);
    if (!relation)
        return QVariant();
    switch (column) {
    case typeColumn:
        // Every row sorts by how the other side relates to the root, own rows included.
        return AssociateRelation::localizedInvertedAssociateRelationType(
            relation->type(), relation->associatedContainer());
    case otherSideColumn: {
        auto *other = dynamic_cast<BaseObject *>(otherSideOfRelation(relation));
        return other ? other->objectDescription() : QString();
    }
    case dateColumn: {
        // Sorts by the parsed date rather than by the text. A date that is empty or can't be
        // parsed to a valid day gives an empty variant instead of a made-up date.
        const QDate date = DateParser::dateFromString(relation->date());
        return date.isValid() ? QVariant(date) : QVariant();
    }
    default:
        return BaseEditSheetListContentSubView::sortingValueForRow(object, column);
    }
}

// Rows naming the root are refused here for the date too, although only their type cell is a plain
// label. An unchanged value is not written, so the relation sees no needless change. An invalid
// value is ignored for the type, but for the date it reads as an empty text and clears it.
void SharedEditSheetContentSubView_Associates::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    AssociateRelation *relation = relationOf(object);
    if (!relation || isReadOnly() || isRelationNamingRoot(relation))
        return;
    if (column == typeColumn && value.isValid() && relation->type() != value.toInt())
        relation->setType(value.toInt());
    else if (column == dateColumn && relation->date() != value.toString())
        relation->setDate(value.toString());
}

// Opens the person or family at the other end, not the relation itself.
void SharedEditSheetContentSubView_Associates::rowHasBeenDoubleClicked(const QVariant &object)
{
    requestEditOfObject(otherSideOfRelation(relationOf(object)));
}

QList<QWidget *> SharedEditSheetContentSubView_Associates::buttonsForRow(const QVariant &object)
{
    if (isReadOnly())
        return {};
    return {optionsButtonForRow(object)};
}

// A new menu is built for each call and deletes itself on closing; as a child of the button it
// would otherwise stay until the button goes. For a read-only sheet or a relation that has gone,
// it is returned without items.
QMenu *SharedEditSheetContentSubView_Associates::menuForImagePopUpButton(ImagePopUpButton *button)
{
    auto *menu = new QMenu(button);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AssociateRelation *relation = relationOf(button ? button->userData() : QVariant());
    if (!relation || isReadOnly())
        return menu;
    QAction *remove = menu->addAction(text("_RemoveAssociateRelationButton"));
    remove->setObjectName(QStringLiteral("removeAssociateRelationItem"));
    QPointer<ManagedObjectContext> context = relation->managedObjectContext();
    const QString id = context ? context->idForObject(relation) : QString();
    QPointer<SharedEditSheetContentSubView_Associates> self(this);
    // Found again by identifier: the relation may have gone while the menu was open.
    connect(remove, &QAction::triggered, this, [self, context, id] {
        if (self && context)
            self->removeAssociateRelation(dynamic_cast<AssociateRelation *>(context->objectForID(id)));
    });
    return menu;
}

// Each offered type gets two items, one for a new and one for an existing person, with separators
// between the types only: three types give six items and two separators. The types are read once,
// when the buttons are built.
void SharedEditSheetContentSubView_Associates::buildButtons()
{
    SharedEditSheetObjectListContentSubView::buildButtons();
    if (isReadOnly() || !m_associateContainer)
        return;
    m_addAssociateRelationshipButton = standardPopUpButton();
    m_addAssociateRelationshipButton->setObjectName(QStringLiteral("addAssociateRelationshipButton"));
    m_addAssociateRelationshipButton->setText(text("_AddNewAssociateRelationPopUpMenu"));
    QMenu *menu = m_addAssociateRelationshipButton->menu();
    const QList<int> types = m_associateContainer->availableAssociateRelationTypes();
    for (qsizetype i = 0; i < types.size(); ++i) {
        const int type = types.at(i);
        const QString typeText = AssociateRelation::localizedAssociateRelationType(type);
        QAction *addNew =
            menu->addAction(QStringLiteral("%1: %2").arg(text("_AddNewPersonAsAssociate"), typeText));
        addNew->setData(type);
        connect(addNew, &QAction::triggered, this, [this, type] { addNewPersonAsAssociate(type); });
        QAction *addExisting =
            menu->addAction(QStringLiteral("%1: %2").arg(text("_AddExistingPersonAsAssociate"), typeText));
        addExisting->setData(type);
        connect(addExisting, &QAction::triggered, this, [this, type] { addExistingPersonAsAssociate(type); });
        if (i + 1 < types.size())
            menu->addSeparator();
    }
    addButton(m_addAssociateRelationshipButton);
}

// A click on the text of the empty list opens the add button's own menu at the mouse pointer. In a
// read-only sheet the button is never made, so nothing happens.
void SharedEditSheetContentSubView_Associates::placeholderTextHasBeenClicked()
{
    if (m_addAssociateRelationshipButton && m_addAssociateRelationshipButton->menu())
        m_addAssociateRelationshipButton->menu()->popup(QCursor::pos());
}

// The order matters: the person must exist before the relation can name it, and the pending
// changes are processed before its editor is requested.
void SharedEditSheetContentSubView_Associates::addNewPersonAsAssociate(int type)
{
    if (isReadOnly() || !m_associateContainer || !m_associateContainer->isAlive())
        return;
    ManagedObjectContext *context = m_associateContainer->managedObjectContext();
    Person *person = context ? context->createNewPerson() : nullptr;
    if (!person)
        return;
    m_associateContainer->createNewAssociateRelationToPerson(person, type);
    context->processPendingChanges();
    // The new person is nameless: its editor opens so the user names it.
    requestEditOfObject(person);
}

// Only opens the selection; the relation is made in existingPersonWidgetDidCommit. The chosen type
// travels there as the widget's user data.
void SharedEditSheetContentSubView_Associates::addExistingPersonAsAssociate(int type)
{
    if (isReadOnly() || !m_associateContainer || !m_associateContainer->isAlive())
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new PersonSelectionWidget(m_associateContainer->managedObjectContext());
    widget->setUserData(type);
    // A person is not its own associate.
    if (auto *person = dynamic_cast<Person *>(m_associateContainer))
        widget->setFilteredPersons({person});
    widget->setCommitTargetAndAction(
        this, &SharedEditSheetContentSubView_Associates::existingPersonWidgetDidCommit);
    m_existingPersonWidget = widget;
    // Without an add button the popover is attached to the list itself. The casts give both
    // branches the same pointer type.
    QWidget *anchor = m_addAssociateRelationshipButton
        ? static_cast<QWidget *>(m_addAssociateRelationshipButton)
        : static_cast<QWidget *>(this);
    widget->showAttachedToView(anchor, QSizeF(), BaseFloatingWidget::MaxYEdge);
}

// The conditions are checked again because the sheet, the container or the person may have changed
// while the popover was open.
void SharedEditSheetContentSubView_Associates::existingPersonWidgetDidCommit(BaseFloatingWidget *widget)
{
    auto *persons = qobject_cast<PersonSelectionWidget *>(widget);
    Person *person = persons ? persons->selectedPerson() : nullptr;
    if (!person || !person->isAlive() || !m_associateContainer || !m_associateContainer->isAlive()
        || isReadOnly())
        return;
    // Backs up the filter set on the widget. A relation from a person to itself would count as
    // naming the root, and its other side would be the root again.
    if (static_cast<ManagedObject *>(person) == m_associateContainer)
        return;
    m_associateContainer->createNewAssociateRelationToPerson(person, widget->userData().toInt());
}

// Accepts only a relation this list currently shows. The removal goes through the relation's
// holder, which for a relation naming the root is another record than the edited one.
void SharedEditSheetContentSubView_Associates::removeAssociateRelation(AssociateRelation *relation)
{
    if (!relation || !relation->isAlive() || isReadOnly() || !m_allAssociateRelations.contains(relation))
        return;
    // A relation naming the root is removed by its holder, like any other.
    if (AssociateContainer *holder = relation->associatedContainer())
        holder->removeAssociateRelation(relation);
}

// The popover is closed while the container is still set. Once the container is null, the add and
// commit methods return early, and a later updateRows would give an empty list.
void SharedEditSheetContentSubView_Associates::teardown()
{
    if (m_existingPersonWidget)
        m_existingPersonWidget->close();
    m_associateContainer = nullptr;
    m_allAssociateRelations.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
