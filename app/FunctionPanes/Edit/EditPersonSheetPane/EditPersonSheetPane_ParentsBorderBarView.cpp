/*
 * Shows the parents of the edited person as two columns of tiles, fathers on the left and mothers
 * on the right, joined by connection lines. buildContentViews makes the tiles from the families
 * the person is a child in, with placeholders for missing parents when editing is allowed.
 * layoutSubviewsForWidth then places tiles and lines, and layoutButtons the two buttons that fade
 * in under the mouse. Clicks and menu items either create or link relatives through
 * RelativeCreation, delete or detach a parent, or move the editor to another person through
 * selectPerson. A change in the families leads to replaceBorderBars, so handlers that may run
 * later guard their tiles with QPointer and check model objects with isAlive.
 */
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_ParentsBorderBarView.h"

#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/ViewAlpha.h"
#include "app/EditSheets/BorderBarViewButton.h"
#include "app/EditSheets/BorderBarViewConfigurationPopUpButton.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/ConnectionPersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PlaceholderPersonConnectionBorderBarViewSubView.h"

#include "KinweaveCore/Merge/FamilyMerge.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/RelativeCreation.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QAction>
#include <QMenu>

#include <cmath>

// The types after the base class mirror the constructor's parameters, so a change to one has to be
// made in the other too.
KW_REGISTER_CLASS(EditPersonSheetPane_ParentsBorderBarView, BaseEditSheetBorderBarView, EditSheetView *,
    EditPersonSheetPane *, Person *)

namespace {
// Looked up by name at run time. If the name does not match a registered class, nothing fails to
// compile; the button is just not made.
constexpr char oldestAncestorsWidgetName[] = "OldestAncestorsWidget";

QString text(const char *key)
{
    return L(EditPersonKeys::TextTable, key);
}

// The value stored under "role" in a placeholder's user info. Readers compare it with "man" alone,
// so both places must keep this exact spelling.
QString role(bool mother)
{
    return mother ? QStringLiteral("woman") : QStringLiteral("man");
}

// Gives null when the user info has no family or the family is no longer alive. Callers pass that
// null on to RelativeCreation as "no particular family".
Family *familyOfUserInfo(const QVariant &userInfo)
{
    auto *family = kvcObjectAs<Family>(userInfo.toMap().value(QStringLiteral("family")));
    return family && family->isAlive() ? family : nullptr;
}
} // namespace

EditPersonSheetPane_ParentsBorderBarView::EditPersonSheetPane_ParentsBorderBarView(
    EditSheetView *sheet, EditPersonSheetPane *pane, Person *person)
    : PersonConnectionBorderBarView(sheet)
    , m_editPersonSheetPane(pane)
    , m_person(person)
{
    setObjectName(QStringLiteral("parentsBorderBarView"));
    setBottomSpacing(2);
    // The placeholder labels contain the person's name, so they are rewritten while the name is
    // being edited, without rebuilding the tiles.
    if (m_person)
        m_nameWatch =
            m_person->addObserver(QStringLiteral("fullName"), this, [this] { updatePlaceholderLabels(); });
    // Comes after m_person is set, because the build reads it. Called from a constructor, it
    // reaches the overrides of this class but not those of a class derived from it.
    buildContentViewsIfNeeded();
    observeAllFamiliesOfPersonForChanges(m_person);
}

EditPersonSheetPane_ParentsBorderBarView::~EditPersonSheetPane_ParentsBorderBarView()
{
    // Called here because a virtual call from the base destructor would no longer reach this
    // class's version, and the name observer would stay registered with a dead receiver.
    teardown();
}

void EditPersonSheetPane_ParentsBorderBarView::teardown()
{
    // Zero stands for "not observing". Resetting the handle lets teardown run a second time, as it
    // does when the destructor follows an explicit call, without removing the observer twice.
    if (m_nameWatch) {
        KeyValueCoding::removeObserver(m_nameWatch);
        m_nameWatch = 0;
    }
    m_fatherSubViews.clear();
    m_motherSubViews.clear();
    m_families.clear();
    PersonConnectionBorderBarView::teardown();
}

ManagedObjectContext *EditPersonSheetPane_ParentsBorderBarView::managedObjectContext() const
{
    return m_person && m_person->isAlive() ? m_person->managedObjectContext() : nullptr;
}

// Has three outcomes: a tile for a known parent, a placeholder for a missing one, or null for a
// missing one in a read-only sheet. Callers must therefore check the result.
BasePersonConnectionBorderBarViewSubView *EditPersonSheetPane_ParentsBorderBarView::parentTile(
    Family *family, bool mother)
{
    Person *parent = mother ? family->woman() : family->man();
    if (parent) {
        PersonConnectionBorderBarViewSubView *tile = newPersonTile(parent, 0);
        tile->setAction([this](BasePersonConnectionBorderBarViewSubView *clicked) { jumpToParent(clicked); });
        // A read-only sheet still lets the user jump to the parent, but offers no menu that
        // changes data.
        if (!isReadOnly())
            tile->setActionsMenuProvider([this, parent, family] {
                // Checked when the menu is asked for, not when the tile is built, as either object
                // may have been deleted in between.
                return parent->isAlive() && family->isAlive() ? actionsMenuForPerson(parent, family)
                                                              : nullptr;
            });
        return tile;
    }
    if (isReadOnly())
        return nullptr;
    // The text given here is provisional. updatePlaceholderLabels sets the real label for both
    // roles at the end of buildContentViews.
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder =
        newPlaceholderTile(mother ? text("_EditPersonSheetPane_ParentsBorderBarView_AddMother") : QString());
    placeholder->setAction(
        [this, mother](BasePersonConnectionBorderBarViewSubView *clicked) { addNewParent(mother, clicked); });
    // Carries the family with the gap, so that addNewParent fills this family and not some other
    // one. The role is read back by the placeholder's menu.
    placeholder->setUserInfo(
        QVariantMap {{QStringLiteral("family"), kvcVariant(family)}, {QStringLiteral("role"), role(mother)}});
    setPlaceholderMenu(placeholder);
    return placeholder;
}

void EditPersonSheetPane_ParentsBorderBarView::buildContentViews()
{
    PersonConnectionBorderBarView::buildContentViews();
    // The lists are filled by appending, so a second build without clearing them would keep the
    // tiles and families of the first.
    m_fatherSubViews.clear();
    m_motherSubViews.clear();
    m_families.clear();
    if (!m_person || !m_person->isAlive())
        return;
    const bool readOnly = isReadOnly();
    bool madePersonTile = false;
    // Each family adds its father to the left column and its mother to the right. A family with
    // only a father gives a person tile on the left and, when editing is allowed, a placeholder on
    // the right.
    for (Family *family : m_person->familiesWithPersonAsChild()) {
        for (bool mother : {false, true}) {
            BasePersonConnectionBorderBarViewSubView *tile = parentTile(family, mother);
            if (!tile)
                continue;
            // Only tiles of real parents count. A bar made up of placeholders has no ancestors to
            // show and gets neither button.
            madePersonTile = madePersonTile || qobject_cast<PersonConnectionBorderBarViewSubView *>(tile);
            (mother ? m_motherSubViews : m_fatherSubViews).append(tile);
        }
        m_families.append(family);
    }
    // Without any family there is still one placeholder for each parent. Their user info has no
    // family, so familyOfUserInfo gives null when they are clicked.
    if (m_families.isEmpty() && !readOnly) {
        for (bool mother : {false, true}) {
            PlaceholderPersonConnectionBorderBarViewSubView *placeholder = newPlaceholderTile(
                mother ? text("_EditPersonSheetPane_ParentsBorderBarView_AddMother") : QString());
            placeholder->setAction([this, mother](BasePersonConnectionBorderBarViewSubView *clicked) {
                addNewParent(mother, clicked);
            });
            placeholder->setUserInfo(QVariantMap {{QStringLiteral("role"), role(mother)}});
            setPlaceholderMenu(placeholder);
            (mother ? m_motherSubViews : m_fatherSubViews).append(placeholder);
        }
    }
    if (madePersonTile) {
        // The ancestors' popover comes with its own part of the program; without it, no button.
        if (ClassRegistry::canCreate<BaseFloatingWidget, Person *, OldestAncestorsWidgetDelegateProtocol *>(
                QString::fromLatin1(oldestAncestorsWidgetName))) {
            auto *button = new BorderBarViewButton(this);
            button->setObjectName(QStringLiteral("oldestAncestorsButton"));
            button->setTitle(text("_OldestAncestorsButton"));
            button->setAction([this](BorderBarViewButton *) { showOldestAncestors(); });
            button->resize(button->requiredSize());
            // Starts invisible but in place; mouseEntered fades it in. The options button below
            // does the same.
            ViewAlpha::setAlphaValue(button, 0);
            m_oldestAncestorsButton = button;
        }
        if (!readOnly) {
            auto *popUp = new BorderBarViewConfigurationPopUpButton(this);
            popUp->setObjectName(QStringLiteral("parentsOptionsPopUpButton"));
            popUp->setGeometry(0, 0, 18, 18);
            // Must come after the loop over the families, since the menu has one submenu for each
            // entry in m_families.
            m_optionsMenu = makeOptionsMenu();
            popUp->setMenu(m_optionsMenu);
            ViewAlpha::setAlphaValue(popUp, 0);
            m_parentsOptionsPopUpButton = popUp;
        }
    }
    if (!m_fatherSubViews.isEmpty() || !m_motherSubViews.isEmpty()) {
        m_bottomToTopConnection = newConnectionTile();
        m_fatherToMotherConnection = newConnectionTile();
    }
    // Comes last because it walks both tile lists and sets the labels the placeholders were made
    // without.
    updatePlaceholderLabels();
}

QMenu *EditPersonSheetPane_ParentsBorderBarView::makeOptionsMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("parentsOptionsMenu"));
    // No family is attached to this item or the next, so they ask for a further parent and do not
    // fill a gap in a known family.
    addMenuItem(menu, text("_AddFurtherFatherButton"), "addNewFather", {},
        [this](QAction *item) { addNewFather(item); });
    addMenuItem(menu, text("_AddFurtherMotherButton"), "addNewMother", {},
        [this](QAction *item) { addNewMother(item); });
    menu->addSeparator();
    QAction *header = menu->addAction(
        LF(EditPersonKeys::TextTable, "_BrotherOrSisterOfFamilyMenuItem", m_person->fullName()));
    // Disabled because it serves only as a heading for the family submenus below.
    header->setEnabled(false);
    // Siblings are grouped by family, so half-siblings from another family of the person appear in
    // that family's submenu, and a new sibling is added to the family whose submenu was used.
    for (Family *family : std::as_const(m_families)) {
        QMenu *siblings = menu->addMenu(family->familyName());
        siblings->setObjectName(QStringLiteral("siblingsMenu"));
        bool any = false;
        for (Person *child : family->allChildsInFamily()) {
            // The edited person is one of the family's children too and would otherwise be listed
            // as their own sibling.
            if (child == m_person)
                continue;
            QAction *item =
                addMenuItem(siblings, child->fullNameWithBirthDateIfAvailable(), "showSiblingFromMenu",
                    {{"person", child}}, [this](QAction *chosen) { showSiblingFromMenu(chosen); });
            const QImage icon = ListDisplayKeys::genderIcon(child->gender());
            if (!icon.isNull())
                item->setIcon(QIcon(
                    QPixmap::fromImage(icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
            any = true;
        }
        // An only child gets no separator, as it would stand at the top of the submenu with
        // nothing above it.
        if (any)
            siblings->addSeparator();
        addMenuItem(siblings, text("_AddBrotherMenuItem"), "addBrotherFromMenu", {{"family", family}},
            [this](QAction *item) { addBrotherFromMenu(item); });
        addMenuItem(siblings, text("_AddSisterMenuItem"), "addSisterFromMenu", {{"family", family}},
            [this](QAction *item) { addSisterFromMenu(item); });
    }
    return menu;
}

void EditPersonSheetPane_ParentsBorderBarView::setPlaceholderMenu(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder)
{
    // The provider holds a guarded pointer, which turns null when the tile is deleted, and then
    // gives no menu. The menu is built anew for each request.
    QPointer<PlaceholderPersonConnectionBorderBarViewSubView> tile = placeholder;
    placeholder->setActionsMenuProvider(
        [this, tile] { return tile ? actionsMenuForPlaceholder(tile) : nullptr; });
}

QMenu *EditPersonSheetPane_ParentsBorderBarView::actionsMenuForPlaceholder(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder)
{
    if (isReadOnly() || !placeholder)
        return nullptr;
    const QVariantMap info = placeholder->userInfo().toMap();
    const bool mother = info.value(QStringLiteral("role")).toString() != QLatin1String("man");
    // Parented to the bar and not to the tile, so the menu does not go away with the tile it was
    // opened on.
    auto *menu = new QMenu(this);
    QPointer<PlaceholderPersonConnectionBorderBarViewSubView> tile = placeholder;
    // The item carries the placeholder's family. addNewParent gets the item as sender, so it takes
    // the family from there and the starting rectangle from optionsRect.
    addMenuItem(menu, text("_ActionsMenuAddNewPersonAsParent"), mother ? "addNewMother" : "addNewFather",
        {{"family", familyOfUserInfo(info)}}, [this, mother](QAction *item) { addNewParent(mother, item); });
    addMenuItem(menu, text("_ActionsMenuAddExistingPersonAsParent"), "actionsMenuAddExistingPerson", {},
        [this, tile](QAction *) {
            if (tile)
                actionsMenuAddExistingPerson(tile);
        });
    return menu;
}

QMenu *EditPersonSheetPane_ParentsBorderBarView::actionsMenuForPerson(Person *parent, Family *family)
{
    if (isReadOnly())
        return nullptr;
    auto *menu = new QMenu(this);
    // Shared by all three items; each handler reads back the objects it needs by these names.
    const QList<std::pair<const char *, ManagedObject *>> objects = {{"person", parent}, {"family", family}};
    QAction *edit = addMenuItem(menu, text("_ActionsMenuEditFamily"), "actionsMenuEditFamily", objects,
        [this](QAction *item) { actionsMenuEditFamily(item); });
    // The item stays visible but disabled when the family can't be edited.
    edit->setEnabled(canEditFamily(family));
    menu->addSeparator();
    addMenuItem(menu, text("_ActionsMenuDeletePerson"), "actionsMenuDeletePerson", objects,
        [this](QAction *item) { actionsMenuDeletePerson(item); });
    // Takes the parent out of this one family and keeps the person, whereas the item above removes
    // the person altogether.
    addMenuItem(menu, text("_ActionsMenuRemovePersonFromFamily"), "actionsMenuRemovePersonFromFamily",
        objects, [this](QAction *item) { actionsMenuRemovePersonFromFamily(item); });
    return menu;
}

// Uses the wording with the person's name when there is one and the plain wording when the name is
// empty or the person is gone.
void EditPersonSheetPane_ParentsBorderBarView::updatePlaceholderLabels()
{
    const QString name = m_person && m_person->isAlive() ? m_person->fullName() : QString();
    for (bool mother : {false, true}) {
        const QString label = name.isEmpty()
            ? text(mother ? "_EditPersonSheetPane_ParentsBorderBarView_AddMother"
                          : "_EditPersonSheetPane_ParentsBorderBarView_AddFather")
            : LF(EditPersonKeys::TextTable,
                mother ? "_EditPersonSheetPane_ParentsBorderBarView_AddMotherWithName"
                       : "_EditPersonSheetPane_ParentsBorderBarView_AddFatherWithName",
                name);
        for (const QPointer<BasePersonConnectionBorderBarViewSubView> &tile :
            mother ? m_motherSubViews : m_fatherSubViews)
            if (auto *placeholder =
                    qobject_cast<PlaceholderPersonConnectionBorderBarViewSubView *>(tile.data()))
                placeholder->setText(label);
    }
}

void EditPersonSheetPane_ParentsBorderBarView::layoutSubviewsForWidth(qint64 width)
{
    PersonConnectionBorderBarView::layoutSubviewsForWidth(width);
    // Kept for layoutButtons, which also runs on resizes that bring no new layout width.
    m_lastLayoutWidth = width;
    // Leaves a margin of 8 on each side and splits the rest into thirds. A width of 616 gives w =
    // 600: fathers from 8 to 208, mothers from 408 to 608, and the middle third for the lines and
    // buttons.
    const double w = double(width - 16);
    // Drops the points of the previous layout, as the loop below only ever adds to them.
    if (m_bottomToTopConnection)
        m_bottomToTopConnection->flushAllPoints();
    QList<QRectF> columns[2];
    for (int column = 0; column < 2; ++column) {
        const double x = column == 0 ? 8 : 2 * (w / 3) + 8;
        double y = 8;
        for (const QPointer<BasePersonConnectionBorderBarViewSubView> &tile :
            column == 0 ? m_fatherSubViews : m_motherSubViews) {
            if (!tile)
                continue;
            const QRect frame = QRectF(x, y, w / 3, double(tile->defaultHeight())).toAlignedRect();
            // Skips tiles that already sit right, so that a repeated layout causes no needless
            // resize.
            if (tile->geometry() != frame)
                tile->setGeometry(frame);
            columns[column].append(QRectF(frame));
            // The gap of 14 leaves room for the short line under each tile. A tile 50 high at y =
            // 8 ends at 58, its line runs from 69 up to 61, and the next tile starts at 72.
            y = std::trunc(y + frame.height() + 14);
            if (m_bottomToTopConnection) {
                const double midX = frame.x() + frame.width() / 2.0;
                const double bottom = frame.y() + frame.height();
                m_bottomToTopConnection->addPoint(QPointF(midX, bottom + 11));
                m_bottomToTopConnection->addPoint(QPointF(midX, bottom + 3));
                // Ends the current stroke, so the line under this tile is not joined to the one
                // under the next.
                m_bottomToTopConnection->addNewStartPoint();
            }
        }
    }
    // Has to wait until both columns are placed, because each line needs the frames of a left and
    // a right tile.
    if (m_fatherToMotherConnection) {
        m_fatherToMotherConnection->flushAllPoints();
        // Rows pair by their place in the two columns.
        for (qsizetype row = 0; row < std::min(columns[0].size(), columns[1].size()); ++row) {
            const QRectF left = columns[0].at(row);
            const QRectF right = columns[1].at(row);
            // Stops 2 short of each tile. In the 616 wide example the line runs from 210 to 406.
            m_fatherToMotherConnection->addPoint(QPointF(left.x() + left.width() + 2, left.center().y()));
            m_fatherToMotherConnection->addPoint(QPointF(right.x() - 2, right.center().y()));
            m_fatherToMotherConnection->addNewStartPoint();
        }
        m_fatherToMotherConnection->adjustFrameToPoints();
    }
    // Only now are all points of both columns added, so the frame can be fitted around them.
    if (m_bottomToTopConnection)
        m_bottomToTopConnection->adjustFrameToPoints();
    layoutButtons();
}

void EditPersonSheetPane_ParentsBorderBarView::layoutButtons()
{
    // A negative width means there has been no layout yet. A resize may come before the first one,
    // and then there is nothing to position by.
    if (m_lastLayoutWidth < 0)
        return;
    const double w = double(m_lastLayoutWidth - 16);
    const double h = height();
    // Centred over the middle of the bar, at its bottom; the pop-up beside the button, or in its
    // place without one.
    QSizeF button(0, 0);
    if (m_oldestAncestorsButton)
        button = QSizeF(m_oldestAncestorsButton->requiredSize());
    const double x = w / 2 - button.width() / 2 - 8;
    const double y = h - button.height() - 5;
    if (m_oldestAncestorsButton)
        m_oldestAncestorsButton->setGeometry(QRectF(x, y, button.width(), button.height()).toAlignedRect());
    if (m_parentsOptionsPopUpButton) {
        const double ph = m_parentsOptionsPopUpButton->height();
        // For a layout width of 616, a height of 120 and a button of 100 by 20, the button lands
        // at 242, 95. A pop-up 18 high goes to 350, 96, centred on the button's height.
        const QRectF frame = m_oldestAncestorsButton
            ? QRectF(x + button.width() + 8, y + button.height() / 2 - ph / 2, 18, ph)
            : QRectF(w / 2 - 9 - 8, h - ph - 5, 18, ph);
        m_parentsOptionsPopUpButton->setGeometry(frame.toAlignedRect());
    }
}

void EditPersonSheetPane_ParentsBorderBarView::resizeEvent(QResizeEvent *event)
{
    PersonConnectionBorderBarView::resizeEvent(event);
    // The buttons keep their distance to the bottom edge.
    layoutButtons();
}

// Either button may be missing: the ancestors button when its widget is not registered, the
// options button in a read-only sheet, and both when no parent is known.
void EditPersonSheetPane_ParentsBorderBarView::mouseEntered()
{
    for (QWidget *button : {static_cast<QWidget *>(m_oldestAncestorsButton.data()),
             static_cast<QWidget *>(m_parentsOptionsPopUpButton.data())})
        if (button)
            ViewAlpha::animateAlphaValue(button, 1);
}

void EditPersonSheetPane_ParentsBorderBarView::mouseExited()
{
    for (QWidget *button : {static_cast<QWidget *>(m_oldestAncestorsButton.data()),
             static_cast<QWidget *>(m_parentsOptionsPopUpButton.data())})
        if (button)
            ViewAlpha::animateAlphaValue(button, 0);
}

void EditPersonSheetPane_ParentsBorderBarView::observedPersonFamilyDidChange()
{
    // Replaces the bars instead of patching single tiles, since a change in the families can add
    // or remove whole rows, buttons and menu entries.
    replaceBorderBars();
}

// Moving the editor

void EditPersonSheetPane_ParentsBorderBarView::selectPerson(Person *person, const QRectF &barRect)
{
    if (person && person->isAlive() && m_editPersonSheetPane)
        m_editPersonSheetPane->selectPersonAndAnimateFromRect(person, rectInEditSheet(barRect));
}

QRectF EditPersonSheetPane_ParentsBorderBarView::optionsRect() const
{
    if (m_parentsOptionsPopUpButton)
        return QRectF(m_parentsOptionsPopUpButton->geometry());
    // Without the options button the animation starts from a 48 by 48 square in the middle of the
    // bar: in a bar of 616 by 120, at 284, 36.
    return QRectF(width() / 2.0 - 24, height() / 2.0 - 24, 48, 48);
}

void EditPersonSheetPane_ParentsBorderBarView::jumpToParent(BasePersonConnectionBorderBarViewSubView *tile)
{
    auto *personTile = qobject_cast<PersonConnectionBorderBarViewSubView *>(tile);
    // A placeholder fails the cast, so a jump happens only from a tile with a person.
    if (personTile && personTile->person())
        selectPerson(personTile->person(), QRectF(personTile->geometry()));
}

void EditPersonSheetPane_ParentsBorderBarView::showSiblingFromMenu(QAction *item)
{
    selectPerson(representedPerson(item), optionsRect());
}

void EditPersonSheetPane_ParentsBorderBarView::actionsMenuEditFamily(QAction *item)
{
    if (Family *family = representedFamily(item))
        requestEditForObject(family);
}

void EditPersonSheetPane_ParentsBorderBarView::showOldestAncestors()
{
    if (!m_person || !m_person->isAlive() || !m_oldestAncestorsButton)
        return;
    // Closes whatever floating widget is on top first, so the ancestors do not open over another
    // popover.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // The template arguments must match those of the canCreate call in buildContentViews, or the
    // check and the creation would ask for different constructors. The bar passes itself as
    // delegate and gets the choice back in oldestAncestorsWidgetDidSelectPerson.
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, Person *, OldestAncestorsWidgetDelegateProtocol *>(
            QString::fromLatin1(oldestAncestorsWidgetName), m_person, this);
    if (widget)
        widget->showAttachedToView(m_oldestAncestorsButton, QSizeF(), BaseFloatingWidget::MaxYEdge);
}

void EditPersonSheetPane_ParentsBorderBarView::oldestAncestorsWidgetDidSelectPerson(
    BaseFloatingWidget *, Person *person)
{
    selectPerson(
        person, m_oldestAncestorsButton ? QRectF(m_oldestAncestorsButton->geometry()) : optionsRect());
}

// Adding relatives

void EditPersonSheetPane_ParentsBorderBarView::addNewFather(QObject *sender)
{
    addNewParent(false, sender);
}

void EditPersonSheetPane_ParentsBorderBarView::addNewMother(QObject *sender)
{
    addNewParent(true, sender);
}

// The kind of sender decides which family is used and where the animation starts. A tile supplies
// both, a menu item only the family, and any other widget only the position.
void EditPersonSheetPane_ParentsBorderBarView::addNewParent(bool mother, QObject *sender)
{
    if (!m_person || !m_person->isAlive())
        return;
    Family *family = nullptr;
    QRectF from = optionsRect();
    // Tiles have to be tested before plain widgets: they are widgets too, and the last branch
    // would lose their family.
    if (auto *tile = qobject_cast<BasePersonConnectionBorderBarViewSubView *>(sender)) {
        family = familyOfUserInfo(tile->userInfo());
        from = QRectF(tile->geometry());
    } else if (auto *item = qobject_cast<QAction *>(sender)) {
        family = representedFamily(item);
    } else if (auto *widget = qobject_cast<QWidget *>(sender)) {
        // A widget's geometry is relative to its parent, so it is usable here only for direct
        // children of the bar.
        if (widget->parentWidget() == this)
            from = QRectF(widget->geometry());
    }
    // By now the rectangle has been copied out of the sender. Creating the parent changes the
    // person's families, which can replace the bar's tiles, the clicked one included.
    const RelativeCreation::Result made = RelativeCreation::createRelative(
        m_person, mother ? RelativeCreation::Relative::Mother : RelativeCreation::Relative::Father, family);
    selectPerson(made.person, from);
}

void EditPersonSheetPane_ParentsBorderBarView::addBrotherFromMenu(QAction *item)
{
    addSibling(false, item);
}

void EditPersonSheetPane_ParentsBorderBarView::addSisterFromMenu(QAction *item)
{
    addSibling(true, item);
}

void EditPersonSheetPane_ParentsBorderBarView::addSibling(bool sister, QAction *item)
{
    Family *family = representedFamily(item);
    // Unlike a new parent, a sibling needs a family: it says which parents the two share. Without
    // one nothing is created.
    if (!family || !m_person || !m_person->isAlive())
        return;
    const RelativeCreation::Result made = RelativeCreation::createRelative(
        m_person, sister ? RelativeCreation::Relative::Sister : RelativeCreation::Relative::Brother, family);
    selectPerson(made.person, optionsRect());
}

void EditPersonSheetPane_ParentsBorderBarView::actionsMenuAddExistingPerson(
    PlaceholderPersonConnectionBorderBarViewSubView *placeholder)
{
    if (!placeholder || !m_person || !m_person->isAlive())
        return;
    // The person, their children and their partners are not offered as a parent. Choosing a child,
    // for example, would make the person their own grandparent.
    QList<Person *> leftOut = {m_person};
    leftOut += m_person->allChildren();
    leftOut += m_person->allPartners();
    const QVariantMap info = placeholder->userInfo().toMap();
    const bool mother = info.value(QStringLiteral("role")).toString() != QLatin1String("man");
    Family *family = familyOfUserInfo(info);
    Person *person = m_person;
    QPointer<QWidget> window = this->window();
    // The bars may be replaced while the popover is open: the commit works on the model alone.
    chooseExistingPerson(placeholder, leftOut, [person, family, mother, window](Person *chosen) {
        if (!person->isAlive())
            return;
        // The family is checked again at the time of the choice. If it was deleted while the
        // popover was open, the parent is added without a given family.
        Family *joined = RelativeCreation::addExistingRelative(person,
            mother ? RelativeCreation::Relative::Mother : RelativeCreation::Relative::Father, chosen,
            family && family->isAlive() ? family : nullptr);
        // Runs after the parent has joined, because only then can the family have both partners
        // and match another family of the same couple.
        checkForDuplicateFamiliesWithEditedFamily(joined, window);
    });
}

void EditPersonSheetPane_ParentsBorderBarView::checkForDuplicateFamiliesWithEditedFamily(
    Family *family, QWidget *window)
{
    // A family with one parent missing has no couple to compare, so it is never reported as a
    // duplicate.
    if (!family || !family->isAlive() || !family->man() || !family->woman())
        return;
    Person *man = family->man();
    Person *woman = family->woman();
    ManagedObjectContext *context = family->managedObjectContext();
    const QList<Family *> families = context->allFamiliesWithManAndWoman(man, woman);
    // Only one other family of the couple is a plain duplicate; with more the user sorts them out.
    if (families.size() != 2)
        return;
    // Picks the entry that is not the edited family, whichever order the two come in.
    Family *preexisting = families.at(0) == family ? families.at(1) : families.at(0);
    // The question may be answered after the data has been closed. The guarded pointer is null by
    // then, and the answer is dropped.
    QPointer<ManagedObjectContext> guardedContext = context;
    askChoiceQuestion(window, text("_EditPersonSheetPane_ParentsBorderBarView_DuplicateFamilyInformative"),
        LF(EditPersonKeys::TextTable, "_EditPersonSheetPane_ParentsBorderBarView_DuplicateFamilyMessage",
            man->fullName(), woman->fullName()),
        {text("_EditPersonSheetPane_ParentsBorderBarView_DuplicateFamilyMergeButton"),
            L("CoreCommon", "_Common_CancelButton")},
        [guardedContext, family, preexisting](int answer) {
            // The answer is the index of the chosen button: 0 is merge, 1 is cancel.
            if (answer != 0 || !guardedContext)
                return;
            // The order of the arguments sets the direction: the edited family is merged into the
            // one that existed before.
            FamilyMerge::mergeFamilyIntoFamily(family, preexisting);
        });
}

// Deleting and removing

void EditPersonSheetPane_ParentsBorderBarView::actionsMenuDeletePerson(QAction *item)
{
    Person *parent = representedPerson(item);
    if (!parent)
        return;
    // Fetched before the removal, since the context is still needed afterwards and a removed
    // person should not be asked for it.
    ManagedObjectContext *context = parent->managedObjectContext();
    context->removePerson(parent);
    context->processPendingChanges();
}

void EditPersonSheetPane_ParentsBorderBarView::actionsMenuRemovePersonFromFamily(QAction *item)
{
    Person *parent = representedPerson(item);
    Family *family = representedFamily(item);
    if (!parent || !family)
        return;
    family->removePersonFromFamily(parent);
    // The parent is only detached from the family and still exists, so the context can be taken
    // from it after the change.
    parent->managedObjectContext()->processPendingChanges();
}
