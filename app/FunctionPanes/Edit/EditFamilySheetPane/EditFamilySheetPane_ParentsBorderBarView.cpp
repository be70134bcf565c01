/*
 * Builds two columns of parent tiles from a family's two partners, places them and draws a
 * connecting line down each column. The constructor registers the observers and starts the first
 * build; a change of partner leads to a rebuild, while a change of name only relabels
 * placeholders. Each tile carries in its user info what its click handler needs, and the handlers
 * either ask for another object to be edited or change the model. The column entries are the
 * shared state: building fills them, and labelling, layout and line drawing read them. Releasing
 * the family ends the observations and makes the later family checks fail.
 */
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane_ParentsBorderBarView.h"

#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/ConnectionPersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PlaceholderPersonConnectionBorderBarViewSubView.h"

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

KW_REGISTER_CLASS(EditFamilySheetPane_ParentsBorderBarView, BaseEditSheetBorderBarView, EditSheetView *,
    EditFamilySheetPane *, Family *)

namespace {
constexpr char textTable[] = "EditFamilySheetPane";

QString text(const char *key)
{
    return L(textTable, key);
}

// Null counts as not alive, so callers can pass the result of man() or woman() straight in.
bool isAlive(const ManagedObject *object)
{
    return object && object->isAlive();
}

// The frame as the layout sets it: only when it differs.
void placeTile(BasePersonConnectionBorderBarViewSubView *tile, const QRect &frame)
{
    if (tile->geometry() != frame)
        tile->setGeometry(frame);
}
} // namespace

QList<BasePersonConnectionBorderBarViewSubView *>
EditFamilySheetPane_ParentsBorderBarView::ParentsEntry::tiles() const
{
    QList<BasePersonConnectionBorderBarViewSubView *> list;
    // The order is part of the result: layout stacks the tiles from top to bottom in this order
    // and the line joins neighbours in it. A QPointer whose tile was destroyed reads as null and
    // is left out.
    for (const QPointer<BasePersonConnectionBorderBarViewSubView> &tile : {man, woman, placeholder})
        if (tile)
            list.append(tile);
    return list;
}

EditFamilySheetPane_ParentsBorderBarView::EditFamilySheetPane_ParentsBorderBarView(
    EditSheetView *sheet, EditFamilySheetPane *, Family *family)
    : PersonConnectionBorderBarView(sheet)
    , m_family(isAlive(family) ? family : nullptr)
{
    setObjectName(QStringLiteral("familyParentsBorderBarView"));
    setBottomSpacing(2);
    if (m_family) {
        // A new or removed partner changes which tiles exist, so the bar is replaced, and through
        // Deferred rather than inside the notification itself.
        for (const char *key : {"man", "woman"})
            m_familyObservations.append(m_family->addObserver(QString::fromLatin1(key), this, [this] {
                Deferred::call(this, QStringLiteral("replaceBorderBars"), 0, [this] { replaceBorderBars(); });
            }));
        // These key paths go through the role to whoever holds it. A new name alters nothing but
        // the placeholder texts, so the existing tiles are kept and relabelled directly.
        for (const char *key : {"man.fullName", "woman.fullName"})
            m_familyObservations.append(
                m_family->addObserver(QString::fromLatin1(key), this, [this] { updatePlaceholderLabels(); }));
    }
    // This has to come after m_family is set, because buildContentViews reads it. A virtual call
    // from a constructor stops at this class, so an override in a subclass would not take part in
    // this first build.
    buildContentViewsIfNeeded();
}

EditFamilySheetPane_ParentsBorderBarView::~EditFamilySheetPane_ParentsBorderBarView()
{
    teardown();
}

void EditFamilySheetPane_ParentsBorderBarView::stopObservingFamilyAndRelease()
{
    // The ids are the only handle on the observations. Clearing the list afterwards makes a second
    // call do nothing, which matters because addParents, teardown and the destructor can all lead
    // here.
    for (int observation : std::as_const(m_familyObservations))
        KeyValueCoding::removeObserver(observation);
    m_familyObservations.clear();
    m_family = nullptr;
}

void EditFamilySheetPane_ParentsBorderBarView::teardown()
{
    // Observations end before the columns and the base class are taken down, so a change in the
    // family cannot call back into a half-dismantled bar.
    stopObservingFamilyAndRelease();
    m_manParents.clear();
    m_womanParents.clear();
    PersonConnectionBorderBarView::teardown();
}

ManagedObjectContext *EditFamilySheetPane_ParentsBorderBarView::managedObjectContext() const
{
    // Null also stands for a released or deleted family, and actionsMenuAddExistingParent relies
    // on that to stop early.
    return isAlive(m_family) ? m_family->managedObjectContext() : nullptr;
}

void EditFamilySheetPane_ParentsBorderBarView::buildContentViews()
{
    PersonConnectionBorderBarView::buildContentViews();
    // Entries are appended during the build, so without clearing both columns a repeated build
    // would list the earlier families a second time.
    m_manParents.clear();
    m_womanParents.clear();
    if (!isAlive(m_family))
        return;
    // While this call runs the woman's column is still empty. The labels are refreshed again at
    // the end of the next call, which covers both columns.
    buildParentFamiliesForPerson(m_family->man(), m_manParents);
    buildParentFamiliesForPerson(m_family->woman(), m_womanParents);
}

// Returns a person tile for a living parent and otherwise a placeholder for the role. In read-only
// mode a missing parent gives null, since a placeholder exists only to add somebody.
BasePersonConnectionBorderBarViewSubView *EditFamilySheetPane_ParentsBorderBarView::parentTile(
    Family *parentsFamily, bool mother)
{
    const bool readOnly = isReadOnly();
    Person *parent = mother ? parentsFamily->woman() : parentsFamily->man();
    if (isAlive(parent)) {
        PersonConnectionBorderBarViewSubView *tile = newPersonTile(parent, 0);
        // A person tile stores the family itself, which jumpToParent reads, whereas a placeholder
        // stores a map. The two forms must stay in step with the handlers that unpack them.
        tile->setUserInfo(kvcVariant(parentsFamily));
        tile->setAction([this](BasePersonConnectionBorderBarViewSubView *clicked) { jumpToParent(clicked); });
        tile->setRightMouseAction(
            [this](BasePersonConnectionBorderBarViewSubView *clicked) { openEditPersonSheetPane(clicked); });
        if (!readOnly) {
            // The provider is stored in the tile and runs later, so it holds the tile weakly and
            // gives no menu once the tile is gone.
            QPointer<BasePersonConnectionBorderBarViewSubView> self = tile;
            tile->setActionsMenuProvider([this, parent, parentsFamily, self] {
                return self && isAlive(parent) && isAlive(parentsFamily)
                    ? actionsMenuForPerson(parent, parentsFamily, self)
                    : nullptr;
            });
            tile->setRightMouseTarget(this);
        }
        return tile;
    }
    if (readOnly)
        return nullptr;
    // The text stays empty here because it depends on the partner's name; updatePlaceholderLabels
    // fills it in once the entry is in its column.
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder = newPlaceholderTile(QString());
    // The "family" key marks a placeholder inside an existing parents' family, and "role" says
    // which place is free. The placeholder for a partner without parents has a "person" key
    // instead, and addParents tells the two apart by that.
    placeholder->setUserInfo(QVariantMap {{QStringLiteral("family"), kvcVariant(parentsFamily)},
        {QStringLiteral("role"), mother ? QStringLiteral("woman") : QStringLiteral("man")}});
    placeholder->setAction(
        [this](BasePersonConnectionBorderBarViewSubView *clicked) { addParents(clicked); });
    QPointer<PlaceholderPersonConnectionBorderBarViewSubView> self = placeholder;
    placeholder->setActionsMenuProvider(
        [this, self] { return self ? actionsMenuForPlaceholder(self) : nullptr; });
    return placeholder;
}

// Each way out of this method refreshes the labels, whether or not tiles were made. The lines are
// created only after at least one tile exists.
void EditFamilySheetPane_ParentsBorderBarView::buildParentFamiliesForPerson(
    Person *partner, QList<ParentsEntry> &column)
{
    if (!isAlive(partner)) {
        updatePlaceholderLabels();
        return;
    }
    const QList<Family *> families = partner->familiesWithPersonAsChild();
    bool madeTile = false;
    if (families.isEmpty()) {
        if (isReadOnly()) {
            updatePlaceholderLabels();
            return;
        }
        PlaceholderPersonConnectionBorderBarViewSubView *placeholder = newPlaceholderTile(QString());
        placeholder->setObjectName(QStringLiteral("addParentsPlaceholder"));
        placeholder->setUserInfo(QVariantMap {{QStringLiteral("person"), kvcVariant(partner)}});
        placeholder->setAction(
            [this](BasePersonConnectionBorderBarViewSubView *clicked) { addParents(clicked); });
        ParentsEntry entry;
        entry.placeholder = placeholder;
        column.append(entry);
        madeTile = true;
    }
    for (Family *parentsFamily : families) {
        if (!isAlive(parentsFamily))
            continue;
        ParentsEntry entry;
        entry.family = parentsFamily;
        entry.man = parentTile(parentsFamily, false);
        entry.woman = parentTile(parentsFamily, true);
        madeTile = madeTile || entry.man || entry.woman;
        // The entry is kept even when both tiles are null, as for a read-only family with neither
        // parent. Its tiles() list is then empty, so it takes no room in the layout and adds
        // nothing to the line.
        column.append(entry);
    }
    if (!madeTile) {
        updatePlaceholderLabels();
        return;
    }
    // Both lines exist as soon as either column has a tile.
    if (!m_manParentsConnection)
        m_manParentsConnection = newConnectionTile();
    // The null checks let the second column's call reuse the lines made by the first. After the
    // tiles are destroyed the QPointers are null again, so the next build makes new ones.
    if (!m_womanParentsConnection)
        m_womanParentsConnection = newConnectionTile();
    updatePlaceholderLabels();
}

void EditFamilySheetPane_ParentsBorderBarView::updatePlaceholderLabels()
{
    updatePlaceholderLabelsInArray(m_manParents, true);
    updatePlaceholderLabelsInArray(m_womanParents, false);
}

void EditFamilySheetPane_ParentsBorderBarView::updatePlaceholderLabelsInArray(
    QList<ParentsEntry> &column, bool asMan)
{
    // The name comes from the partner whose parents are listed, not from the parent to be added.
    // Without a living partner it is empty.
    Person *partner = isAlive(m_family) ? (asMan ? m_family->man() : m_family->woman()) : nullptr;
    const QString name = isAlive(partner) ? partner->fullName() : QString();
    for (const ParentsEntry &entry : std::as_const(column)) {
        const std::pair<BasePersonConnectionBorderBarViewSubView *, const char *> placeholders[] = {
            {entry.man, "_EditFamilySheetPane_ParentsBorderBarView_AddFather"},
            {entry.woman, "_EditFamilySheetPane_ParentsBorderBarView_AddMother"},
            {entry.placeholder, "_EditFamilySheetPane_ParentsBorderBarView_AddParents"}};
        // An entry's man and woman may be real person tiles or null. The cast yields null for
        // both, so only placeholders get a text.
        for (const auto &[tile, key] : placeholders)
            if (auto *placeholder = qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(tile))
                placeholder->setText(LF(textTable, key, name));
    }
}

void EditFamilySheetPane_ParentsBorderBarView::layoutSubviewsForWidth(qint64 width)
{
    PersonConnectionBorderBarView::layoutSubviewsForWidth(width);
    // With a width of 600 each column is 200 wide: the man's runs from 8 to 208 and the woman's
    // from 392 to 592, leaving 184 free between them. A negative width is treated as zero.
    const qint64 columnWidth = std::max<qint64>(0, width / 3);
    const qint64 manBottom = layoutSubviewsInArray(m_manParents, 8, columnWidth);
    const qint64 womanBottom = layoutSubviewsInArray(m_womanParents, width - 8 - columnWidth, columnWidth);
    // The longer column sets the end of both lines, so both columns must be laid out before either
    // line is built.
    const qint64 maximumHeight = std::max(manBottom, womanBottom);
    buildConnection(m_manParentsConnection, m_manParents, maximumHeight);
    buildConnection(m_womanParentsConnection, m_womanParents, maximumHeight);
}

qint64 EditFamilySheetPane_ParentsBorderBarView::layoutSubviewsInArray(
    const QList<ParentsEntry> &column, qint64 x, qint64 subviewWidth)
{
    // With two tiles of height 40, the tiles start at 8 and 56 and y reaches 104. The extra 8
    // after the family moves the next one to 112, which is 16 below the last tile instead of the
    // usual 8.
    qint64 y = 8;
    for (const ParentsEntry &entry : column) {
        const QList<BasePersonConnectionBorderBarViewSubView *> tiles = entry.tiles();
        for (BasePersonConnectionBorderBarViewSubView *tile : tiles) {
            const qint64 height = tile->defaultHeight();
            placeTile(tile, QRect(int(x), int(y), int(subviewWidth), int(height)));
            y += height + 8;
        }
        // A further family of the partner's parents stands apart.
        if (!tiles.isEmpty())
            y += 8;
    }
    return y;
}

void EditFamilySheetPane_ParentsBorderBarView::buildConnection(
    ConnectionPersonConnectionBorderBarViewSubView *connection, const QList<ParentsEntry> &column,
    qint64 maximumHeight)
{
    if (!connection)
        return;
    // Layout runs again whenever the width changes, and points left from the earlier run would
    // stay in the line beside the new ones.
    connection->flushAllPoints();
    QList<BasePersonConnectionBorderBarViewSubView *> tiles;
    for (const ParentsEntry &entry : column)
        tiles += entry.tiles();
    if (tiles.isEmpty()) {
        connection->adjustFrameToPoints();
        return;
    }
    // Dividing by 2.0 keeps the half pixel of an odd width, which integer division would drop.
    auto midX = [](const QRect &frame) {
        return frame.x() + frame.width() / 2.0;
    };
    // The geometry read here is the one layoutSubviewsInArray has just set. For tiles from 8 to 48
    // and from 56 to 96 the piece runs from 50 to 54, 2 clear of each. The new start point breaks
    // the line so that it does not cross the tile below.
    for (qsizetype index = 1; index < tiles.size(); ++index) {
        const QRect previous = tiles.at(index - 1)->geometry();
        const QRect current = tiles.at(index)->geometry();
        connection->addPoint(QPointF(midX(previous), previous.y() + previous.height() + 2));
        connection->addPoint(QPointF(midX(current), current.y() - 2));
        connection->addNewStartPoint();
    }
    const QRect last = tiles.last()->geometry();
    connection->addPoint(QPointF(midX(last), last.y() + last.height() + 2));
    // The last piece goes down to the common bottom, so the shorter column gets the longer tail.
    connection->addPoint(QPointF(midX(last), qreal(maximumHeight)));
    connection->adjustFrameToPoints();
}

QMenu *EditFamilySheetPane_ParentsBorderBarView::actionsMenuForPlaceholder(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder)
{
    if (isReadOnly() || !placeholder)
        return nullptr;
    auto *menu = new QMenu(this);
    // The menu can outlive the tile, for instance when the bar is rebuilt while it is open, so
    // both items hold the tile weakly and do nothing once it is gone.
    QPointer<PlaceholderPersonConnectionBorderBarViewSubView> tile = placeholder;
    addMenuItem(menu, text("_ActionsMenuAddNewPersonAsParent"), "actionsMenuAddNewParent", {},
        [this, tile](QAction *) {
            if (tile)
                addParents(tile);
        });
    addMenuItem(menu, text("_ActionsMenuAddExistingPersonAsParent"), "actionsMenuAddExistingParent", {},
        [this, tile](QAction *) {
            if (tile)
                actionsMenuAddExistingParent(tile);
        });
    return menu;
}

QMenu *EditFamilySheetPane_ParentsBorderBarView::actionsMenuForPerson(
    Person *parent, Family *parentsFamily, BasePersonConnectionBorderBarViewSubView *tile)
{
    if (isReadOnly() || !parent)
        return nullptr;
    auto *menu = new QMenu(this);
    QPointer<BasePersonConnectionBorderBarViewSubView> subView = tile;
    // The person and family are attached to the menu items, and the edit-person, delete and remove
    // handlers fetch them from the item without needing the tile.
    const QList<std::pair<const char *, ManagedObject *>> objects = {
        {"person", parent}, {"family", parentsFamily}};
    addMenuItem(menu,
        LF(textTable, "_EditFamilySheetPane_ParentsBorderBarView_ActionsMenuEditFamily",
            parentsFamily ? parentsFamily->familyName() : QString()),
        "actionsMenuEditFamily", objects, [this, subView](QAction *) {
            if (subView)
                jumpToParent(subView);
        });
    menu->addSeparator();
    addMenuItem(menu, text("_EditFamilySheetPane_ParentsBorderBarView_ActionsMenuEditPerson"),
        "actionsMenuEditPerson", objects, [this](QAction *item) {
            if (Person *person = representedPerson(item))
                requestEditForObject(person);
        });
    menu->addSeparator();
    addMenuItem(menu, text("_ActionsMenuDeletePerson"), "actionsMenuDeletePerson", {{"person", parent}},
        [this](QAction *item) { actionsMenuDeletePerson(item); });
    addMenuItem(menu, text("_ActionsMenuRemovePersonFromFamily"), "actionsMenuRemovePersonFromFamily",
        objects, [this](QAction *item) { actionsMenuRemovePersonFromFamily(item); });
    return menu;
}

void EditFamilySheetPane_ParentsBorderBarView::jumpToParent(BasePersonConnectionBorderBarViewSubView *tile)
{
    auto *parentsFamily = tile ? kvcObjectAs<Family>(tile->userInfo()) : nullptr;
    if (isAlive(parentsFamily))
        requestEditForObject(parentsFamily);
}

void EditFamilySheetPane_ParentsBorderBarView::openEditPersonSheetPane(
    BasePersonConnectionBorderBarViewSubView *tile)
{
    // A placeholder fails this cast, so a right click can open an editor only for a tile that
    // shows a person.
    auto *personTile = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile);
    if (personTile && isAlive(personTile->person()))
        requestEditForObject(personTile->person());
}

void EditFamilySheetPane_ParentsBorderBarView::addParents(QObject *sender)
{
    auto *placeholder = qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(sender);
    if (!placeholder || isReadOnly())
        return;
    const QVariantMap info = placeholder->userInfo().toMap();
    // Only the placeholder of a partner without parents carries a person. For the others this is
    // null and the family already exists, so nothing is created and the editor just moves there.
    auto *person = kvcObjectAs<Person>(info.value(QStringLiteral("person")));
    Family *toShow = nullptr;
    if (person) {
        if (!isAlive(person) || !person->managedObjectContext())
            return;
        // The editor leaves this family: nothing here needs to follow it any longer.
        stopObservingFamilyAndRelease();
        toShow = RelativeCreation::newFamilyWithChild(person);
        if (!toShow)
            return;
        // The name is derived from family relations, so the relation just made is processed before
        // autoAssignNameFromFamilyRelationsForRole reads it.
        toShow->managedObjectContext()->processPendingChanges();
        person->autoAssignNameFromFamilyRelationsForRole(2);
    } else {
        toShow = kvcObjectAs<Family>(info.value(QStringLiteral("family")));
    }
    if (isAlive(toShow))
        requestEditForObject(toShow);
}

void EditFamilySheetPane_ParentsBorderBarView::actionsMenuAddExistingParent(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder)
{
    // A context is returned only for a living m_family, so this check also covers the use of
    // m_family further down.
    if (!placeholder || !managedObjectContext() || isReadOnly())
        return;
    const QVariantMap info = placeholder->userInfo().toMap();
    auto *parentsFamily = kvcObjectAs<Family>(info.value(QStringLiteral("family")));
    const bool asWoman = info.value(QStringLiteral("role")).toString() == QLatin1String("woman");
    if (!isAlive(parentsFamily))
        return;
    // The family's own members are no choice; the choice works on the model alone (this bar may be
    // replaced while the popover is open).
    chooseExistingPerson(
        placeholder, m_family->allPersonsInFamily(), [parentsFamily, asWoman](Person *chosen) {
            // The choice is made later than the click, so the place is looked at again. If
            // somebody has filled it meanwhile, that parent stays and the choice is dropped.
            if (!isAlive(parentsFamily) || (asWoman ? parentsFamily->woman() : parentsFamily->man()))
                return;
            if (asWoman)
                parentsFamily->setWoman(chosen);
            else
                parentsFamily->setMan(chosen);
        });
}

void EditFamilySheetPane_ParentsBorderBarView::actionsMenuDeletePerson(QAction *item)
{
    Person *parent = representedPerson(item);
    if (!parent || isReadOnly())
        return;
    // The context is fetched before the removal, because the parent should not be asked for
    // anything once it has been removed.
    ManagedObjectContext *context = parent->managedObjectContext();
    context->removePerson(parent);
    context->processPendingChanges();
    replaceBorderBars();
}

void EditFamilySheetPane_ParentsBorderBarView::actionsMenuRemovePersonFromFamily(QAction *item)
{
    Person *parent = representedPerson(item);
    Family *parentsFamily = representedFamily(item);
    if (!parent || !parentsFamily || isReadOnly())
        return;
    // False means that the family was left as it was, so there is nothing to process and no reason
    // to rebuild the bar.
    if (!parentsFamily->removePersonFromFamily(parent))
        return;
    // Unlike a deletion, this leaves the person in the database, so the context can still be
    // reached through it afterwards.
    parent->managedObjectContext()->processPendingChanges();
    replaceBorderBars();
}
