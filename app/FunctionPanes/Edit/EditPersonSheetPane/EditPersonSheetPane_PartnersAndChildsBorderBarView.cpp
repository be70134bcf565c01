/*
 * Builds and lays out the bar that shows a person's own families: one row per family with the
 * partner on the left, the children to the right and connecting lines between them. The
 * constructor builds the tiles into m_rows and then starts watching the person's families; a
 * change replaces the bars as a whole instead of patching tiles. Each tile carries its family in
 * its user info, and menu items carry theirs as represented objects, so every add, edit or remove
 * action can find the family it stands for. Layout runs over m_rows for a given width and redraws
 * the lines from scratch.
 */
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_PartnersAndChildsBorderBarView.h"

#include "app/Controls/ViewAlpha.h"
#include "app/EditSheets/BorderBarViewButton.h"
#include "app/EditSheets/BorderBarViewPopUpButton.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/ConnectionPersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarTextSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PlaceholderPersonConnectionBorderBarViewSubView.h"

#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/RelativeCreation.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cmath>

// The argument types listed here are those of the constructor below; changing one means changing
// the other.
KW_REGISTER_CLASS(EditPersonSheetPane_PartnersAndChildsBorderBarView, BaseEditSheetBorderBarView,
    EditSheetView *, EditPersonSheetPane *, Person *)

namespace {
// The popover is looked up by this name at run time, so the program also works without it: the
// button is made only when the registry can create it.
constexpr char youngestDescendantsWidgetName[] = "YoungestDescendantsWidget";
constexpr qint64 partnerWidth = 200;
// 8 of left margin, 200 for the partner and 8 of gap: the children start at x = 216. Change it
// together with partnerWidth.
constexpr qint64 childrenLeft = 216;
// Narrower than this a child's tile shows nothing useful; the bar then runs past its edge.
constexpr qint64 minimumChildWidth = 40;
constexpr qreal restingFurtherPartnerAlpha = 0.5;

QString text(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

// Undated entries first, then by date, keeping the given order among equals.
bool earlierDate(const QDateTime &a, const QDateTime &b)
{
    // Two undated entries give false both ways and so count as equal. std::stable_sort needs such
    // a strict ordering, and a comparison that returned true for both would break it.
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && b.isValid();
    return a < b;
}

// Gives null when the user info names no family and also when that family has since been deleted.
// The adding methods take null as the order to make a new family.
Family *familyOfUserInfo(const QVariant &userInfo)
{
    auto *family = kvcObjectAs<Family>(userInfo.toMap().value(QStringLiteral("family")));
    return family && family->isAlive() ? family : nullptr;
}

QString withFamilyName(const QString &title, Family *family)
{
    return family ? title + QStringLiteral(" (%1)").arg(family->familyName()) : title;
}
} // namespace

// Works out how many child tiles fit beside the partner and how wide they are. For a width of 816:
// w is 800, room is 800 - 200 - 8 = 592, count is 592 / 200 rounded up = 3, childWidth is (592 -
// 24) / 3 = 189 after truncation, and rightLimit is 809.
EditPersonSheetPane_PartnersAndChildsBorderBarView::ChildColumns
EditPersonSheetPane_PartnersAndChildsBorderBarView::childColumnsForWidth(qint64 width)
{
    ChildColumns columns;
    columns.w = width - 16;
    columns.room = qint64(double(columns.w - partnerWidth - 8));
    // At least one column, also where the room runs out (a very narrow sheet).
    columns.count = std::max<qint64>(1, qint64(std::ceil(float(columns.room) / 200.0f)));
    // Each column gives up 8 for the gap after it. On a very narrow sheet the room turns negative,
    // and the lower bound keeps the width usable: a width of 100 gives room -124, one column and
    // 40 instead of -132.
    columns.childWidth = std::max<qint64>(
        minimumChildWidth, qint64(float(columns.room - columns.count * 8) / float(columns.count)));
    // This is childrenLeft + room + 1, in the bar's own coordinates, so it has to follow any
    // change of childrenLeft. The extra 1 leaves a little slack in the comparison made while
    // wrapping.
    columns.rightLimit = columns.room + 217;
    return columns;
}

// The person and the pane are set in the initialiser list because the build in the body already
// reads them. Observation starts last, once there are tiles that a change could replace.
EditPersonSheetPane_PartnersAndChildsBorderBarView::EditPersonSheetPane_PartnersAndChildsBorderBarView(
    EditSheetView *sheet, EditPersonSheetPane *pane, Person *person)
    : PersonConnectionBorderBarView(sheet)
    , m_editPersonSheetPane(pane)
    , m_person(person)
{
    setObjectName(QStringLiteral("partnersAndChildsBorderBarView"));
    setBottomSpacing(8);
    buildContentViewsIfNeeded();
    observeAllFamiliesOfPersonForChanges(m_person);
}

EditPersonSheetPane_PartnersAndChildsBorderBarView::~EditPersonSheetPane_PartnersAndChildsBorderBarView()
{
    // A virtual call in a destructor stays in this class, so this runs the teardown below and not
    // one of a subclass.
    teardown();
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::teardown()
{
    // The rows refer to tiles, so they are emptied first and nothing that runs in the base class's
    // teardown can reach a tile through them.
    m_rows.clear();
    PersonConnectionBorderBarView::teardown();
}

ManagedObjectContext *EditPersonSheetPane_PartnersAndChildsBorderBarView::managedObjectContext() const
{
    // Null once the person has been deleted, so callers must check the result.
    return m_person && m_person->isAlive() ? m_person->managedObjectContext() : nullptr;
}

// A click on the placeholder itself creates the partner and moves the editor there; the entries of
// its menu create one and leave the editor where it is. The user info decides the family: with
// none in it, a new family is made.
PlaceholderPersonConnectionBorderBarViewSubView *
EditPersonSheetPane_PartnersAndChildsBorderBarView::partnerPlaceholder(const QVariant &userInfo)
{
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder =
        newPlaceholderTile(text("_EditPersonSheetPane_PartnersAndChildsBorderBarView_AddPartner"));
    placeholder->setUserInfo(userInfo);
    placeholder->setAction(
        [this](BasePersonConnectionBorderBarViewSubView *clicked) { addNewPartner(clicked, true); });
    setPlaceholderMenu(placeholder, false);
    return placeholder;
}

PlaceholderPersonConnectionBorderBarViewSubView *
EditPersonSheetPane_PartnersAndChildsBorderBarView::childPlaceholder(const QVariant &userInfo)
{
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder =
        newPlaceholderTile(text("_EditPersonSheetPane_PartnersAndChildsBorderBarView_AddChild"));
    placeholder->setUserInfo(userInfo);
    placeholder->setAction(
        [this](BasePersonConnectionBorderBarViewSubView *clicked) { addNewChild(clicked, true); });
    setPlaceholderMenu(placeholder, true);
    return placeholder;
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::setPlaceholderMenu(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder, bool isChild)
{
    if (isReadOnly())
        return;
    // The menu is made when it is asked for, which can be long after this call, so the tile is
    // held weakly and checked then.
    QPointer<PlaceholderPersonConnectionBorderBarViewSubView> tile = placeholder;
    placeholder->setActionsMenuProvider(
        [this, tile, isChild] { return tile ? actionsMenuForPlaceholder(tile, isChild) : nullptr; });
}

// The relative and the family are captured as plain pointers and tested each time the menu is
// requested, so a tile whose person or family was deleted in the meantime shows no menu.
void EditPersonSheetPane_PartnersAndChildsBorderBarView::setPersonMenu(
    PersonConnectionBorderBarViewSubView *tile, Person *relative, Family *family, bool isChild)
{
    if (isReadOnly())
        return;
    tile->setActionsMenuProvider([this, relative, family, isChild] {
        return relative->isAlive() && family->isAlive() ? actionsMenuForPerson(relative, family, isChild)
                                                        : nullptr;
    });
}

// Fills m_rows from the model, families by marriage date and children by birth date. A read-only
// sheet gets no placeholders and no button for further partners, so a row there may lack a
// partner, and a person without families gets no rows at all.
void EditPersonSheetPane_PartnersAndChildsBorderBarView::buildContentViews()
{
    PersonConnectionBorderBarView::buildContentViews();
    m_rows.clear();
    if (!m_person || !m_person->isAlive())
        return;
    const bool readOnly = isReadOnly();
    // The list is a local copy: sorting it leaves the order kept in the model untouched. The same
    // holds for the child relations further down.
    QList<Family *> families = m_person->familiesWithPersonAsParent();
    std::stable_sort(families.begin(), families.end(),
        [](Family *a, Family *b) { return earlierDate(a->marriageDateAsDate(), b->marriageDateAsDate()); });
    bool madeTile = false;
    bool madeChildTile = false;
    if (families.isEmpty()) {
        if (readOnly)
            return;
        PartnerRow row;
        row.connection = newConnectionTile();
        // Only the child's placeholder stands for the row; the partner's has nothing to name.
        row.partner = partnerPlaceholder(QVariant());
        // The user info has a row but no family, so adding a child from here goes through the
        // branch that first makes a new family for the person.
        row.childs.append(childPlaceholder(QVariantMap {{QStringLiteral("row"), 0}}));
        m_rows.append(row);
        madeTile = true;
    }
    for (Family *family : std::as_const(families)) {
        PartnerRow row;
        row.family = family;
        row.connection = newConnectionTile();
        // The row number is taken before the row is appended, so it equals the index the row will
        // have: 0 for the first family, 1 for the second.
        const QVariantMap userInfo {
            {QStringLiteral("family"), kvcVariant(family)}, {QStringLiteral("row"), int(m_rows.size())}};
        if (Person *partner = family->partnerForPerson(m_person)) {
            PersonConnectionBorderBarViewSubView *tile = newPersonTile(partner, 1);
            tile->setUserInfo(userInfo);
            tile->setAction(
                [this](BasePersonConnectionBorderBarViewSubView *clicked) { jumpToPerson(clicked); });
            setPersonMenu(tile, partner, family, false);
            row.partner = tile;
        } else if (!readOnly) {
            row.partner = partnerPlaceholder(userInfo);
        }
        QList<ChildRelation *> relations = family->childRelations();
        // A relation without a child sorts as undated, to the front, and is then skipped by the
        // loop below; the check here only keeps the comparison from using a null child.
        std::stable_sort(relations.begin(), relations.end(), [](ChildRelation *a, ChildRelation *b) {
            return earlierDate(a->child() ? a->child()->birthDateAsDate() : QDateTime(),
                b->child() ? b->child()->birthDateAsDate() : QDateTime());
        });
        for (ChildRelation *relation : std::as_const(relations)) {
            Person *child = relation->child();
            if (!child || !child->isAlive())
                continue;
            PersonConnectionBorderBarViewSubView *tile = newPersonTile(child, 2);
            tile->setUserInfo(userInfo);
            tile->setAction(
                [this](BasePersonConnectionBorderBarViewSubView *clicked) { jumpToPerson(clicked); });
            setPersonMenu(tile, child, family, true);
            row.childs.append(tile);
            madeChildTile = true;
        }
        // Added after the children, so layout puts the placeholder behind the last child, or at
        // the start of a new line when that one is full.
        if (!readOnly)
            row.childs.append(childPlaceholder(userInfo));
        // Stays false when no row has anything to show, as on a read-only sheet whose families
        // have neither partner nor living child entries; the heading and the line between partners
        // are then left out.
        madeTile = madeTile || row.partner || !row.childs.isEmpty();
        m_rows.append(row);
    }
    // One child tile in any of the families is enough for the button. It starts fully transparent
    // and fades in when the mouse enters the bar.
    if (madeChildTile
        && ClassRegistry::canCreate<BaseFloatingWidget, Person *,
            YoungestDescendantsWidgetDelegateProtocol *>(
            QString::fromLatin1(youngestDescendantsWidgetName))) {
        auto *button = new BorderBarViewButton(this);
        button->setObjectName(QStringLiteral("youngestDescendantsButton"));
        button->setTitle(text("_YoungestDescendantsButton"));
        button->setAction([this](BorderBarViewButton *) { showYoungestDescendants(); });
        ViewAlpha::setAlphaValue(button, 0);
        m_youngestDescendantsButton = button;
    }
    // A person without families already has a partner placeholder, so the button appears only from
    // the first family on. Its items name no family on purpose: that makes the new partner start a
    // family of their own instead of joining an existing one.
    if (!families.isEmpty() && !readOnly) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("furtherPartnerMenu"));
        addMenuItem(menu, text("_AddNewFurtherPartnerMenuItem"), "actionsMenuAddNewPartner", {},
            [this](QAction *item) { addNewPartner(item, false); });
        addMenuItem(menu, text("_AddExistingFurtherPartnerMenuItem"), "addExistingPersonAsPartner", {},
            [this](QAction *item) { addExistingPersonAsPartner(item); });
        auto *button = new BorderBarViewPopUpButton(this);
        button->setObjectName(QStringLiteral("addFurtherPartnerButton"));
        button->setGeometry(0, 0, 18, 18);
        button->setTitle(text("_AddFurtherPartnerButton"));
        button->setMenu(menu);
        ViewAlpha::setAlphaValue(button, restingFurtherPartnerAlpha);
        m_addFurtherPartnerButton = button;
    }
    if (madeTile) {
        m_partnersText = newTextTile(text("_PartnersBorderBarLabel"));
        m_partnerConnection = newConnectionTile();
    }
}

// Makes a fresh menu on each call, parented to the bar so that it goes away with the bar at the
// latest. Entries for a new person carry the family themselves, while those for an existing person
// go through the tile, which also serves as anchor for the chooser, and do nothing if the tile is
// gone.
QMenu *EditPersonSheetPane_PartnersAndChildsBorderBarView::actionsMenuForPlaceholder(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder, bool isChild)
{
    if (isReadOnly() || !placeholder)
        return nullptr;
    auto *menu = new QMenu(this);
    Family *family = familyOfUserInfo(placeholder->userInfo());
    QPointer<PlaceholderPersonConnectionBorderBarViewSubView> tile = placeholder;
    if (isChild) {
        addMenuItem(menu, text("_ActionsMenuAddNewPersonAsChild"), "actionsMenuAddNewChild",
            {{"family", family}}, [this](QAction *item) { addNewChild(item, false); });
        addMenuItem(menu, text("_ActionsMenuAddExistingPersonAsChild"), "actionsMenuAddExistingPersonAsChild",
            {}, [this, tile](QAction *) {
                if (tile)
                    addExistingPersonAsChild(tile);
            });
    } else {
        addMenuItem(menu, text("_ActionsMenuAddNewPersonAsPartner"), "actionsMenuAddNewPartner",
            {{"family", family}}, [this](QAction *item) { addNewPartner(item, false); });
        addMenuItem(menu, text("_ActionsMenuAddExistingPersonAsPartner"),
            "actionsMenuAddExistingPersonAsPartner", {}, [this, tile](QAction *) {
                if (tile)
                    addExistingPersonAsPartner(tile);
            });
    }
    return menu;
}

// Partners and children share the edit, delete and remove entries. A child also gets one edit
// entry for each family of its own and a submenu for the kind of its relation to this family.
QMenu *EditPersonSheetPane_PartnersAndChildsBorderBarView::actionsMenuForPerson(
    Person *relative, Family *family, bool isChild)
{
    if (isReadOnly() || !relative)
        return nullptr;
    auto *menu = new QMenu(this);
    // The handlers read these objects back by key, so the names used here must match what they
    // look up.
    const QList<std::pair<const char *, ManagedObject *>> objects = {
        {"person", relative}, {"family", family}};
    QAction *edit = addMenuItem(menu,
        withFamilyName(text(isChild ? "_ActionsMenuEditParentFamily" : "_ActionsMenuEditFamily"), family),
        "actionsMenuEditFamily", objects, [this](QAction *item) { actionsMenuEditFamily(item); });
    edit->setEnabled(canEditFamily(family));
    if (isChild) {
        for (Family *own : relative->familiesWithPersonAsParent()) {
            // The family shown in this row already has its entry above; skipping it avoids
            // offering it twice.
            if (own == family)
                continue;
            QAction *item = addMenuItem(menu,
                withFamilyName(text("_ActionsMenuEditPartnerFamily"), family ? own : nullptr),
                "actionsMenuEditFamily", {{"person", relative}, {"family", own}},
                [this](QAction *chosen) { actionsMenuEditFamily(chosen); });
            item->setEnabled(canEditFamily(own));
        }
        menu->addSeparator();
        QMenu *types =
            menu->addMenu(L("EditFamilySheetPane", "_EditFamilySheetPane_ChildsBorderBarView_ChildRelation"));
        types->setObjectName(QStringLiteral("childRelationMenu"));
        ChildRelation *relation = family ? family->childRelationForChild(relative) : nullptr;
        // The position in this list is the type's value: it is compared with the relation's type
        // for the check mark and stored in kwTag for the handler. Reordering the titles would
        // assign wrong types.
        const char *titles[] = {"_ChildRelationType_Biological", "_ChildRelationType_Adopted",
            "_ChildRelationType_Step", "_ChildRelationType_Foster"};
        for (int type = 0; type < 4; ++type) {
            QAction *item = addMenuItem(types, L("CoreChildRelations", titles[type]),
                "actionsMenuAssignChildRelationType",
                {{"person", relative}, {"family", family}, {"childRelation", relation}},
                [this](QAction *chosen) { actionsMenuAssignChildRelationType(chosen); });
            item->setProperty("kwTag", type);
            item->setCheckable(true);
            item->setChecked(relation && relation->type() == type);
        }
    }
    menu->addSeparator();
    addMenuItem(menu, text("_ActionsMenuDeletePerson"), "actionsMenuDeletePerson", objects,
        [this](QAction *item) { actionsMenuDeletePerson(item); });
    addMenuItem(menu, text("_ActionsMenuRemovePersonFromFamily"), "actionsMenuRemovePersonFromFamily",
        objects, [this](QAction *item) { actionsMenuRemovePersonFromFamily(item); });
    return menu;
}

// Places the rows from top to bottom, starting at y = 22 to leave space for the heading and the
// button above. Each row puts the partner at the left and wraps the children into lines beside it;
// the height it took decides where the next row begins.
void EditPersonSheetPane_PartnersAndChildsBorderBarView::layoutSubviewsForWidth(qint64 width)
{
    PersonConnectionBorderBarView::layoutSubviewsForWidth(width);
    // Each run adds its points again, so the old ones must go first or lines from earlier layouts
    // would pile up. This comes before the width check, so a bar without width keeps no stale
    // lines either.
    if (m_partnerConnection)
        m_partnerConnection->flushAllPoints();
    for (const PartnerRow &row : std::as_const(m_rows))
        if (row.connection)
            row.connection->flushAllPoints();
    if (width < 1)
        return;
    const ChildColumns columns = childColumnsForWidth(width);
    QRectF previousPartnerFrame;
    QRectF partnerFrame;
    qint64 y = 22;
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        const PartnerRow &row = m_rows.at(index);
        ConnectionPersonConnectionBorderBarViewSubView *connection = row.connection;
        const qint64 partnerHeight = row.partner ? row.partner->defaultHeight() : 0;
        partnerFrame = QRectF(QRectF(8, qreal(y), qreal(partnerWidth), qreal(partnerHeight)).toAlignedRect());
        if (row.partner && row.partner->geometry() != partnerFrame.toRect())
            row.partner->setGeometry(partnerFrame.toRect());
        if (index == 0 && m_partnersText)
            m_partnersText->setGeometry(
                QRectF(partnerFrame.x() + 8, partnerFrame.y() - 14, partnerFrame.width(), 13)
                    .toAlignedRect());
        // Children start half a partner's height lower, which leaves space above them for the
        // connecting line. With a partner 40 high at y = 22, the line runs at 22 + 40 / 6, about
        // 28.7, and the first children start at 42.
        qint64 lineY = y + partnerHeight / 2;
        qint64 x = childrenLeft;
        bool firstLine = true;
        const qreal joinY = partnerFrame.y() + partnerFrame.height() / 6;
        for (qsizetype child = 0; child < row.childs.size(); ++child) {
            BasePersonConnectionBorderBarViewSubView *tile = row.childs.at(child);
            if (!tile)
                continue;
            const QRect frame =
                QRectF(qreal(x), qreal(lineY), qreal(columns.childWidth), qreal(tile->defaultHeight()))
                    .toAlignedRect();
            if (tile->geometry() != frame)
                tile->setGeometry(frame);
            const qreal midX = frame.x() + frame.width() / 2.0;
            if (connection) {
                // Each child of the first line gets its own path, from 4 right of the partner
                // across to the child's middle and then down to 2 above it; the shared stretches
                // simply overlap. Children on later lines get just a stub 4 long, which fits into
                // the gap of 8 between lines.
                if (firstLine) {
                    connection->addPoint(QPointF(partnerFrame.x() + partnerFrame.width() + 4, joinY));
                    connection->addPoint(QPointF(midX, joinY));
                } else {
                    connection->addPoint(QPointF(midX, frame.y() - 6));
                }
                connection->addPoint(QPointF(midX, frame.y() - 2));
                connection->addNewStartPoint();
            }
            x = qint64(double(x + frame.width() + 8));
            // Wraps when the next tile would pass the limit. At a width of 816 the tiles start at
            // 216, 413 and 610; after the third, x is 807, and 807 + 189 + 8 = 1004 exceeds 809.
            // Asking for a following child keeps a full last line from opening an empty one and
            // pushing the next row down.
            if (child + 1 < row.childs.size() && x + frame.width() + 8 > columns.rightLimit) {
                lineY = qint64(double(lineY + frame.height() + 8));
                x = childrenLeft;
                firstLine = false;
            }
        }
        // The next row has to clear both the partner and the last line of children. With tiles 40
        // high and one line, the partner asks for 22 + 40 + 8 = 70 and the children for 42 + 40 +
        // 8 = 90, so the next row starts at 90.
        y = std::max(qint64(partnerFrame.y() + partnerFrame.height() + 8), lineY + partnerHeight + 8);
        if (connection)
            connection->adjustFrameToPoints();
        if (m_partnerConnection) {
            // All pieces lie at 60 % of the partner's width, x = 128, and so read as one vertical
            // line. The first runs from y = 7 to 18, down to the first partner; each later one
            // fills the gap between two partners.
            const qreal lineX = partnerFrame.x() + 0.6 * partnerFrame.width();
            if (index == 0) {
                m_partnerConnection->addPoint(QPointF(lineX, partnerFrame.y() - 15));
                m_partnerConnection->addPoint(QPointF(lineX, partnerFrame.y() - 4));
            } else {
                m_partnerConnection->addPoint(
                    QPointF(lineX, previousPartnerFrame.y() + previousPartnerFrame.height() + 3));
                m_partnerConnection->addPoint(QPointF(lineX, partnerFrame.y() - 3));
            }
            m_partnerConnection->addNewStartPoint();
        }
        previousPartnerFrame = partnerFrame;
    }
    if (m_partnerConnection)
        m_partnerConnection->adjustFrameToPoints();
    if (m_youngestDescendantsButton) {
        // Centred on the whole bar: w is 16 less than the width, so w / 2 + 8 is its middle.
        const QSize size = m_youngestDescendantsButton->requiredSize();
        m_youngestDescendantsButton->setGeometry(
            QRectF(columns.w / 2.0 + 8 - size.width() / 2.0, 5, size.width(), size.height()).toAlignedRect());
    }
    // After the loop partnerFrame is that of the last row, so the button sits just below the last
    // partner. It exists only when there are families, hence at least one row.
    if (m_addFurtherPartnerButton) {
        const QSize size = m_addFurtherPartnerButton->requiredSize();
        m_addFurtherPartnerButton->setGeometry(QRectF(partnerFrame.center().x() - size.width() / 2.0,
            partnerFrame.y() + partnerFrame.height() + 4, size.width(), size.height())
                                                   .toAlignedRect());
    }
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::mouseEntered()
{
    for (QWidget *button : {static_cast<QWidget *>(m_youngestDescendantsButton.data()),
             static_cast<QWidget *>(m_addFurtherPartnerButton.data())})
        if (button)
            ViewAlpha::animateAlphaValue(button, 1);
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::mouseExited()
{
    // The two buttons rest differently: this one disappears, while the one for further partners
    // stays visible at half strength.
    if (m_youngestDescendantsButton)
        ViewAlpha::animateAlphaValue(m_youngestDescendantsButton, 0);
    if (m_addFurtherPartnerButton)
        ViewAlpha::animateAlphaValue(m_addFurtherPartnerButton, restingFurtherPartnerAlpha);
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::observedPersonFamilyDidChange()
{
    replaceBorderBars();
}

// Moving the editor

void EditPersonSheetPane_PartnersAndChildsBorderBarView::selectPerson(Person *person, const QRectF &barRect)
{
    // The target may be null, for instance when a creation gave no person, and the pane may
    // already be gone; in either case the editor stays put. The rectangle comes in the bar's
    // coordinates and is converted for the animation.
    if (person && person->isAlive() && m_editPersonSheetPane)
        m_editPersonSheetPane->selectPersonAndAnimateFromRect(person, rectInEditSheet(barRect));
}

// Finds where the move to another person starts. A tile of this bar gives its own frame; a menu
// item is no widget and so falls through to the button for further partners. Without that button
// it is a square of 48 in the middle: a bar of 816 by 100 gives x = 384, y = 26.
QRectF EditPersonSheetPane_PartnersAndChildsBorderBarView::rectOfSender(QObject *sender) const
{
    if (auto *widget = qobject_cast<QWidget *>(sender); widget && widget->parentWidget() == this)
        return QRectF(widget->geometry());
    if (m_addFurtherPartnerButton)
        return QRectF(m_addFurtherPartnerButton->geometry());
    return QRectF(width() / 2.0 - 24, height() / 2.0 - 24, 48, 48);
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::jumpToPerson(
    BasePersonConnectionBorderBarViewSubView *tile)
{
    auto *personTile = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile);
    if (personTile && personTile->person())
        selectPerson(personTile->person(), QRectF(personTile->geometry()));
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::actionsMenuEditFamily(QAction *item)
{
    if (Family *family = representedFamily(item))
        requestEditForObject(family);
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::showYoungestDescendants()
{
    if (!m_person || !m_person->isAlive() || !m_youngestDescendantsButton)
        return;
    // Closes the floating widget that is on top before the new one is created. The bar passes
    // itself as delegate, and a choice made in the popover comes back through
    // youngestDescendantsWidgetDidSelectPerson.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, Person *, YoungestDescendantsWidgetDelegateProtocol *>(
            QString::fromLatin1(youngestDescendantsWidgetName), m_person, this);
    if (widget)
        widget->showAttachedToView(m_youngestDescendantsButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::youngestDescendantsWidgetDidSelectPerson(
    BaseFloatingWidget *, Person *person)
{
    // The button may have gone while the popover was open, so there is a fallback for the starting
    // rectangle.
    selectPerson(person,
        m_youngestDescendantsButton ? QRectF(m_youngestDescendantsButton->geometry())
                                    : rectOfSender(nullptr));
}

// Adding relatives

Family *EditPersonSheetPane_PartnersAndChildsBorderBarView::familyOfSender(QObject *sender) const
{
    // A tile and a menu item keep their family in different places; any other sender, including
    // null, yields no family.
    if (auto *tile = qobject_cast<BasePersonConnectionBorderBarViewSubView *>(sender))
        return familyOfUserInfo(tile->userInfo());
    if (auto *item = qobject_cast<QAction *>(sender))
        return representedFamily(item);
    return nullptr;
}

// Called by a click on a placeholder with true and from the menus with false; the flag only
// decides whether the editor moves to the new person.
void EditPersonSheetPane_PartnersAndChildsBorderBarView::addNewPartner(
    QObject *sender, bool selectPartnerAfterCreation)
{
    if (!m_person || !m_person->isAlive())
        return;
    // Without a row the partner comes in a family of the couple's own.
    Family *family = familyOfSender(sender);
    if (!family)
        family = RelativeCreation::newFamilyWithPartner(m_person);
    const RelativeCreation::Result made =
        RelativeCreation::createRelative(m_person, RelativeCreation::Relative::Partner, family);
    if (selectPartnerAfterCreation)
        selectPerson(made.person, rectOfSender(sender));
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::addNewChild(
    QObject *sender, bool selectChildAfterCreation)
{
    if (!m_person || !m_person->isAlive())
        return;
    Family *family = familyOfSender(sender);
    // A child needs a family to belong to, so one is made around the person when the sender names
    // none. The same happens if the named family was deleted after the tile was built.
    if (!family)
        family = RelativeCreation::newFamilyWithPartner(m_person);
    const RelativeCreation::Result made =
        RelativeCreation::createRelative(m_person, RelativeCreation::Relative::Child, family);
    if (selectChildAfterCreation)
        selectPerson(made.person, rectOfSender(sender));
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::addExistingPersonAsPartner(QObject *sender)
{
    if (!m_person || !m_person->isAlive())
        return;
    Family *family = familyOfSender(sender);
    Person *person = m_person;
    // Called from the menu of the button for further partners, the sender is an action, the cast
    // gives null and the chooser is attached to the button instead.
    QWidget *anchor = qobject_cast<BasePersonConnectionBorderBarViewSubView *>(sender);
    if (!anchor)
        anchor = m_addFurtherPartnerButton;
    // Nobody is offered as their own partner.
    QList<Person *> leftOut = {m_person};
    leftOut += m_person->allDirectlyRelatedPersons();
    // The bars may be replaced while the popover is open: the commit works on the model alone.
    chooseExistingPerson(anchor, leftOut, [person, family](Person *chosen) {
        if (!person->isAlive() || !chosen || !chosen->isAlive() || chosen == person)
            return;
        // The family is checked again at the moment of choosing, since it may have been deleted
        // while the popover was open; the chosen person then joins a new family.
        Family *target =
            family && family->isAlive() ? family : RelativeCreation::newFamilyWithPartner(person);
        RelativeCreation::addExistingRelative(person, RelativeCreation::Relative::Partner, chosen, target);
    });
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::addExistingPersonAsChild(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder)
{
    if (!m_person || !m_person->isAlive() || !placeholder)
        return;
    // Partners and parents of the person are left out along with the person, as none of them can
    // sensibly become the person's child.
    QList<Person *> leftOut = {m_person};
    leftOut += m_person->allPartners();
    leftOut += m_person->allParents();
    Family *family = familyOfUserInfo(placeholder->userInfo());
    Person *person = m_person;
    chooseExistingPerson(placeholder, leftOut, [person, family](Person *chosen) {
        if (!person->isAlive() || !chosen || !chosen->isAlive() || chosen == person)
            return;
        Family *target =
            family && family->isAlive() ? family : RelativeCreation::newFamilyWithPartner(person);
        RelativeCreation::addExistingRelative(person, RelativeCreation::Relative::Child, chosen, target);
    });
}

// Children's relations, deleting and removing

void EditPersonSheetPane_PartnersAndChildsBorderBarView::actionsMenuAssignChildRelationType(QAction *item)
{
    auto *relation =
        kvcObjectAs<ChildRelation>(representedObjects(item).value(QStringLiteral("childRelation")));
    // For a child without a relation to the family the menu entry carries none, and choosing a
    // type then changes nothing.
    if (!relation || !item)
        return;
    relation->setType(item->property("kwTag").toInt());
    // A type is no change of the watched families: the bars show it at once.
    observedPersonFamilyDidChange();
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::actionsMenuDeletePerson(QAction *item)
{
    Person *relative = representedPerson(item);
    if (!relative)
        return;
    // The context is fetched while the relative still exists, because it is needed after the
    // removal. Pending changes are processed before the bars are replaced, so that the new ones
    // are built from a model without the deleted person.
    ManagedObjectContext *context = relative->managedObjectContext();
    context->removePerson(relative);
    context->processPendingChanges();
    replaceBorderBars();
}

void EditPersonSheetPane_PartnersAndChildsBorderBarView::actionsMenuRemovePersonFromFamily(QAction *item)
{
    Person *relative = representedPerson(item);
    Family *family = representedFamily(item);
    if (!relative || !family)
        return;
    // Takes the relative out of this one family and keeps the person, which is why the context can
    // still be asked for afterwards. Unlike deleting, this does not replace the bars itself but
    // leaves that to the observation of the families.
    family->removePersonFromFamily(relative);
    relative->managedObjectContext()->processPendingChanges();
}
