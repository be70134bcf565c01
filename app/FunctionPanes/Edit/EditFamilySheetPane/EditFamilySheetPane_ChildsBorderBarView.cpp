/*
 * Shows a family's children as tiles and turns clicks and menu choices on them into changes of the
 * model. buildContentViews makes one tile per living child, plus an add tile where editing is
 * allowed, and layoutSubviewsForWidth places them in centred lines. An observer on the family's
 * childRelations has the bars replaced after a change, while the adding actions reset the sheet's
 * border views themselves. Menu items carry their person or family with them, and the actions read
 * it back and check again for read-only before they change anything. Other editors are opened by a
 * request, never directly.
 */
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_ChildsBorderBarView.h"

#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PlaceholderPersonConnectionBorderBarViewSubView.h"

#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/RelativeCreation.h"

#include "platform/ClassRegistry.h"
#include "platform/Deferred.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cmath>

// The bar is made by name, so these argument types must agree with the constructor and with the
// create call described at EditFamilyKeys::ChildsBorderBarView.
KW_REGISTER_CLASS(EditFamilySheetPane_ChildsBorderBarView, BaseEditSheetBorderBarView, EditSheetView *,
    EditFamilySheetPane *, Family *)

namespace {
// The same table name as EditFamilyKeys::TextTable; the keys passed to text() are looked up there.
constexpr char textTable[] = "EditFamilySheetPane";

QString text(const char *key)
{
    return L(textTable, key);
}

// Takes null as well, so one call guards against both a missing and a deleted object.
bool isAlive(const ManagedObject *object)
{
    return object && object->isAlive();
}

// Youngest first; children without a known birth go last, keeping their order.
bool youngerChild(ChildRelation *a, ChildRelation *b)
{
    // A relation without a child counts as one with an unknown birth. Births of 1990, unknown and
    // 2001 come out as 2001, 1990, unknown.
    const QDateTime first = a->child() ? a->child()->birthDateAsDate() : QDateTime();
    const QDateTime second = b->child() ? b->child()->birthDateAsDate() : QDateTime();
    // With two unknown births this answers false both ways, so they count as equal. The ordering
    // stays consistent, as sorting requires, and std::stable_sort leaves such children in their
    // former order.
    if (!first.isValid() || !second.isValid())
        return first.isValid() && !second.isValid();
    return first > second;
}
} // namespace

// The column count is rounded up, so tiles come out somewhat narrower than the unit, not wider.
// Width 1000 with 3 children: ceil(984 / 200) = 5 columns, tiles of (1000 - 40 - 16) / 5 = 188
// points, step 196, centre 500. With 11 children the unit is 140, which gives 8 columns and tiles
// of 115 points.
EditFamilySheetPane_ChildsBorderBarView::ChildColumns
EditFamilySheetPane_ChildsBorderBarView::childColumnsForWidth(qint64 width, qint64 childCount)
{
    ChildColumns columns;
    columns.unit = childCount > 10 ? 140 : 200;
    columns.count = std::max<qint64>(1, qint64(std::ceil(float(width - 16) / float(columns.unit))));
    // Narrower than its margins the bar still gives each tile a point.
    columns.tileWidth = std::max<qint64>(1, (width - columns.count * 8 - 16) / columns.count);
    columns.centre = width / 2;
    columns.step = columns.tileWidth + 8;
    return columns;
}

// A family that is already deleted is stored as null; the bar then observes nothing and builds no
// tiles.
EditFamilySheetPane_ChildsBorderBarView::EditFamilySheetPane_ChildsBorderBarView(
    EditSheetView *sheet, EditFamilySheetPane *, Family *family)
    : PersonConnectionBorderBarView(sheet)
    , m_family(isAlive(family) ? family : nullptr)
{
    setObjectName(QStringLiteral("familyChildsBorderBarView"));
    setBottomSpacing(8);
    if (m_family)
        m_childRelationsObservation = m_family->addObserver(QStringLiteral("childRelations"), this, [this] {
            // Once the change is complete: a new relation joins the family before it has its child.
            Deferred::call(this, QStringLiteral("replaceBorderBars"), 0, [this] { replaceBorderBars(); });
        });
    // Comes last because buildContentViews reads m_family. It also has to wait for this
    // constructor: while the base constructor runs, a virtual call does not reach this class's
    // overrides.
    buildContentViewsIfNeeded();
}

EditFamilySheetPane_ChildsBorderBarView::~EditFamilySheetPane_ChildsBorderBarView()
{
    // Teardown may have run before; a second run finds the observation at 0 and the family null,
    // so the observer is not removed twice.
    teardown();
}

// The observer goes first, while the family is still known, so no change of the children can
// schedule a replacement for a bar that is being dismantled. The base class is torn down last,
// after this class has dropped its references to the tiles.
void EditFamilySheetPane_ChildsBorderBarView::teardown()
{
    if (m_childRelationsObservation) {
        KeyValueCoding::removeObserver(m_childRelationsObservation);
        m_childRelationsObservation = 0;
    }
    m_family = nullptr;
    m_childSubViews.clear();
    PersonConnectionBorderBarView::teardown();
}

// Null once the family is gone. A context from here therefore also proves that m_family is alive,
// which actionsMenuAddExistingPerson relies on.
ManagedObjectContext *EditFamilySheetPane_ChildsBorderBarView::managedObjectContext() const
{
    return isAlive(m_family) ? m_family->managedObjectContext() : nullptr;
}

// Counts the tiles by their type, which leaves out the add-child placeholder and any tile that has
// been destroyed since, because its QPointer is null.
qint64 EditFamilySheetPane_ChildsBorderBarView::childCount() const
{
    return std::count_if(m_childSubViews.cbegin(), m_childSubViews.cend(),
        [](const QPointer<BasePersonConnectionBorderBarViewSubView> &tile) {
            return qobject_cast<PersonConnectionBorderBarViewSubView *>(tile.data()) != nullptr;
        });
}

// The tile keeps the provider, which builds the menu only when asked and so reads the child's
// relation and families at that time. The tile is held through a QPointer and the child is tested
// again, as either may be gone by then. Calling this again replaces the provider.
void EditFamilySheetPane_ChildsBorderBarView::setPersonMenu(
    BasePersonConnectionBorderBarViewSubView *tile, Person *child)
{
    QPointer<BasePersonConnectionBorderBarViewSubView> self = tile;
    tile->setActionsMenuProvider(
        [this, self, child] { return self && isAlive(child) ? actionsMenuForPerson(child, self) : nullptr; });
}

// Rebuilds the list from the family's present relations; the order of m_childSubViews is the order
// on screen, with the placeholder at the end. Without a living family the list stays empty.
void EditFamilySheetPane_ChildsBorderBarView::buildContentViews()
{
    PersonConnectionBorderBarView::buildContentViews();
    m_childSubViews.clear();
    if (!isAlive(m_family))
        return;
    const bool readOnly = isReadOnly();
    QList<ChildRelation *> relations = m_family->childRelations();
    std::stable_sort(relations.begin(), relations.end(), youngerChild);
    for (ChildRelation *relation : std::as_const(relations)) {
        Person *child = relation->child();
        // A relation can exist before its child is set, or outlast the child; it gets no tile.
        if (!isAlive(child))
            continue;
        PersonConnectionBorderBarViewSubView *tile = newPersonTile(child, 0);
        tile->setRightMouseAction(
            [this](BasePersonConnectionBorderBarViewSubView *clicked) { openEditPersonSheetPane(clicked); });
        if (readOnly) {
            // A read-only tile loses its target and gets neither the edit action nor a menu; the
            // right-mouse target is set in the other branch only.
            tile->setTarget(nullptr);
        } else {
            tile->setAction(
                [this](BasePersonConnectionBorderBarViewSubView *clicked) { editChild(clicked); });
            setPersonMenu(tile, child);
            tile->setRightMouseTarget(this);
        }
        m_childSubViews.append(tile);
    }
    // A read-only bar ends here without the add tile, so a family without children then has an
    // empty list.
    if (readOnly)
        return;
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder =
        newPlaceholderTile(text("_EditPersonSheetPane_ChildsBorderBarView_AddChild"));
    placeholder->setObjectName(QStringLiteral("addChildPlaceholder"));
    placeholder->setUserInfo(kvcVariant(m_family));
    // A plain click makes a new child at once; choosing an existing person is offered only in the
    // placeholder's menu.
    placeholder->setAction([this](BasePersonConnectionBorderBarViewSubView *) { addNewChild(); });
    QPointer<PlaceholderPersonConnectionBorderBarViewSubView> self = placeholder;
    placeholder->setActionsMenuProvider(
        [this, self] { return self ? actionsMenuForPlaceholder(self) : nullptr; });
    m_childSubViews.append(placeholder);
}

void EditFamilySheetPane_ChildsBorderBarView::layoutSubviewsForWidth(qint64 width)
{
    PersonConnectionBorderBarView::layoutSubviewsForWidth(width);
    const qint64 n = m_childSubViews.size();
    // Nothing to place, as for a read-only bar of a family without children.
    if (n == 0)
        return;
    // The unit depends on the children alone: ten children and the placeholder make eleven tiles
    // but still use the 200-point unit.
    const ChildColumns columns = childColumnsForWidth(width, childCount());
    const qint64 s = columns.step;
    // Gives the left edge that centres the next line, which holds at most columns.count tiles. The
    // 8 taken off is the gap after the last tile. At width 1000 with step 196, four tiles start at
    // 500 - (784 - 8) / 2 = 112, and a full line of five starts at 14.
    auto lineStart = [&](qint64 remaining) {
        return columns.centre - (std::min(columns.count, remaining) * s - 8) / 2;
    };
    qint64 x = 0;
    qint64 y = 8;
    for (qint64 k = 0; k < n; ++k) {
        BasePersonConnectionBorderBarViewSubView *tile = m_childSubViews.at(k);
        if (!tile)
            continue;
        const qint64 height = tile->defaultHeight();
        if (k == 0) {
            // The first tile only sets the left edge; y already holds the top margin of 8.
            x = lineStart(n);
        } else if (x + s > width) {
            y += height + 8;
            // The new line is centred for the tiles still to come. With 7 tiles at width 1000, x
            // reaches 994 after the fifth, 994 + 196 exceeds 1000, and the remaining two start at
            // 500 - (392 - 8) / 2 = 308.
            x = lineStart(n - k);
        }
        const QRect frame(int(x), int(y), int(columns.tileWidth), int(height));
        if (tile->geometry() != frame)
            tile->setGeometry(frame);
        x += s;
    }
}

QMenu *EditFamilySheetPane_ChildsBorderBarView::actionsMenuForPlaceholder(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder)
{
    if (isReadOnly() || !placeholder)
        return nullptr;
    // The bar is the menu's parent, so the menu goes with the bar at the latest.
    auto *menu = new QMenu(this);
    QPointer<PlaceholderPersonConnectionBorderBarViewSubView> tile = placeholder;
    addMenuItem(menu, text("_ActionsMenuAddNewPersonAsChild"), "actionsMenuAddNewChild", {},
        [this](QAction *) { addNewChild(); });
    addMenuItem(menu, text("_ActionsMenuAddExistingPersonAsChild"), "actionsMenuAddExistingPerson", {},
        [this, tile](QAction *) {
            if (tile)
                actionsMenuAddExistingPerson(tile);
        });
    return menu;
}

// Answers null when nothing may be changed, or when the child or the family is gone. Each item
// carries the child under "person", and the handlers fetch it from there when the item is chosen.
QMenu *EditFamilySheetPane_ChildsBorderBarView::actionsMenuForPerson(
    Person *child, BasePersonConnectionBorderBarViewSubView *tile)
{
    if (isReadOnly() || !isAlive(child) || !isAlive(m_family))
        return nullptr;
    auto *menu = new QMenu(this);
    QPointer<BasePersonConnectionBorderBarViewSubView> subView = tile;
    QMenu *types = menu->addMenu(text("_EditFamilySheetPane_ChildsBorderBarView_ChildRelation"));
    types->setObjectName(QStringLiteral("childRelationMenu"));
    ChildRelation *relation = m_family->childRelationForChild(child);
    // The position in this array is the type number: it is compared with relation->type(), stored
    // as kwTag and later passed to setType. Choosing the third title stores 2, so reordering the
    // titles would change what is saved.
    const char *titles[] = {"_ChildRelationType_Biological", "_ChildRelationType_Adopted",
        "_ChildRelationType_Step", "_ChildRelationType_Foster"};
    for (int type = 0; type < 4; ++type) {
        QAction *item = addMenuItem(types, L("CoreChildRelations", titles[type]),
            "actionsMenuAssignChildRelationType", {{"person", child}},
            [this, subView](QAction *chosen) { actionsMenuAssignChildRelationType(chosen, subView); });
        item->setProperty("kwTag", type);
        item->setCheckable(true);
        // No type is checked if the family has no relation to this child.
        item->setChecked(relation && relation->type() == type);
    }
    menu->addSeparator();
    const QList<Family *> ownFamilies = child->familiesWithPersonAsParent();
    for (Family *own : ownFamilies) {
        QAction *item = addMenuItem(menu,
            LF(textTable, "_EditFamilySheetPane_ChildsBorderBarView_ActionsMenuEditFamily",
                own->familyName()),
            "actionsMenuEditFamily", {{"person", child}, {"family", own}}, [this](QAction *chosen) {
                if (Family *family = representedFamily(chosen))
                    requestEditForObject(family);
            });
        // Families that cannot be edited from here stay listed but disabled.
        item->setEnabled(canEditFamily(own));
    }
    // Only after family items; otherwise two separators would follow each other.
    if (!ownFamilies.isEmpty())
        menu->addSeparator();
    addMenuItem(menu, text("_EditFamilySheetPane_ChildsBorderBarView_ActionsMenuNewFamily"),
        "actionsMenuNewFamily", {{"person", child}}, [this](QAction *item) { actionsMenuNewFamily(item); });
    menu->addSeparator();
    addMenuItem(menu, text("_EditFamilySheetPane_ChildsBorderBarView_ActionsMenuEditPerson"),
        "actionsMenuEditPerson", {{"person", child}}, [this](QAction *item) {
            if (Person *person = representedPerson(item))
                requestEditForObject(person);
        });
    menu->addSeparator();
    addMenuItem(menu, text("_ActionsMenuDeletePerson"), "actionsMenuDeletePerson", {{"person", child}},
        [this](QAction *item) { actionsMenuDeletePerson(item); });
    addMenuItem(menu, text("_ActionsMenuRemovePersonFromFamily"), "actionsMenuRemovePersonFromFamily",
        {{"person", child}}, [this](QAction *item) { actionsMenuRemovePersonFromFamily(item); });
    return menu;
}

void EditFamilySheetPane_ChildsBorderBarView::editChild(BasePersonConnectionBorderBarViewSubView *tile)
{
    // The cast fails for the placeholder or null, and then nothing happens.
    if (auto *personTile = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile))
        personTile->openPersonEditWidget();
}

// Finds the tile by comparing pointers and does nothing if there is none. A child added a moment
// ago has a tile only after the bars have been rebuilt, so that must come before this call.
void EditFamilySheetPane_ChildsBorderBarView::openEditWidgetForChild(Person *child)
{
    for (const QPointer<BasePersonConnectionBorderBarViewSubView> &tile : std::as_const(m_childSubViews))
        if (auto *personTile = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile.data());
            personTile && personTile->person() == child) {
            editChild(personTile);
            return;
        }
}

void EditFamilySheetPane_ChildsBorderBarView::openEditPersonSheetPane(
    BasePersonConnectionBorderBarViewSubView *tile)
{
    auto *personTile = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile);
    if (personTile && isAlive(personTile->person()))
        requestEditForObject(personTile->person());
}

// The sheet is taken into a local QPointer first, and after the creation only that local is used.
// The rest therefore works even if this bar is replaced on the way.
void EditFamilySheetPane_ChildsBorderBarView::addNewChild()
{
    if (!isAlive(m_family) || !m_family->managedObjectContext() || isReadOnly())
        return;
    // The editor stays on the family.
    QPointer<EditSheetView> sheet = editSheetView();
    RelativeCreation::createChildInFamily(m_family);
    if (sheet) {
        sheet->resetBorderViews();
        sheet->animateForChangedBorderBarViews();
    }
}

void EditFamilySheetPane_ChildsBorderBarView::actionsMenuAddExistingPerson(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder)
{
    if (!managedObjectContext() || isReadOnly())
        return;
    Family *family = m_family;
    QPointer<EditSheetView> sheet = editSheetView();
    // The answer may come after this bar is gone, so the callback captures the family and the
    // sheet but not the bar. It tests both again and ignores a person who belongs to the family by
    // then, which prevents adding someone twice.
    chooseExistingPerson(placeholder, family->allPersonsInFamily(), [family, sheet](Person *chosen) {
        if (!isAlive(family) || family->allPersonsInFamily().contains(chosen))
            return;
        family->addChildToFamily(chosen);
        if (sheet) {
            sheet->resetBorderViews();
            sheet->animateForChangedBorderBarViews();
        }
    });
}

void EditFamilySheetPane_ChildsBorderBarView::actionsMenuNewFamily(QAction *item)
{
    Person *child = representedPerson(item);
    if (!child || isReadOnly())
        return;
    Family *family = RelativeCreation::newFamilyWithPartner(child);
    if (!family)
        return;
    // Pending changes are processed before the editor is asked to move to the new family, so the
    // request does not come in the middle of its creation.
    family->managedObjectContext()->processPendingChanges();
    requestEditForObject(family);
}

void EditFamilySheetPane_ChildsBorderBarView::actionsMenuDeletePerson(QAction *item)
{
    // At once, as every bar of relatives deletes; the bars follow the family's children.
    if (Person *child = representedPerson(item); child && !isReadOnly())
        child->managedObjectContext()->removePerson(child);
}

void EditFamilySheetPane_ChildsBorderBarView::actionsMenuRemovePersonFromFamily(QAction *item)
{
    Person *child = representedPerson(item);
    if (!child || !isAlive(m_family) || isReadOnly())
        return;
    // Deletes only the link between family and child; the person stays in the database. No refresh
    // is asked for here, because the observer on childRelations does that.
    if (ChildRelation *relation = m_family->childRelationForChild(child))
        m_family->managedObjectContext()->deleteObject(relation);
}

// Looks the relation up again when the item is chosen, since the child may have left the family
// while the menu was open. The tile may be null by then; the type is stored all the same.
void EditFamilySheetPane_ChildsBorderBarView::actionsMenuAssignChildRelationType(
    QAction *item, BasePersonConnectionBorderBarViewSubView *tile)
{
    Person *child = representedPerson(item);
    ChildRelation *relation = child && isAlive(m_family) ? m_family->childRelationForChild(child) : nullptr;
    if (!relation || isReadOnly())
        return;
    relation->setType(item->property("kwTag").toInt());
    // A fresh menu moves the check mark; the bar stays.
    if (tile)
        setPersonMenu(tile, child);
}
