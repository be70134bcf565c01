/*
 * Builds toolbar items, each pairing an identifier with a widget. The factories make and style a
 * button, wire its callbacks and wrap it in an item. The item only watches its view and does not
 * own it: the button starts without a parent and gets one when it is placed in a layout, as
 * newLabelledCell does. Enabled state is worked out when validate is called, so callers have to
 * call it again after the state behind the validator changes.
 */
#include "app/MainWindow/ToolbarItemCustomViewValidationToolbarItem.h"

#include "app/MainWindow/ToolbarLongpressNSButton.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {
void styleButton(
    QToolButton *button, const QString &identifier, const QImage &image, const QString &tooltip, int width)
{
    button->setObjectName(identifier);
    button->setIcon(QPixmap::fromImage(image));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tooltip);
    button->setFixedSize(width, ToolbarItemCustomViewValidationToolbarItem::itemHeight);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Clicking the button leaves keyboard focus where it was, so an action can still work on the
    // focused widget.
    button->setFocusPolicy(Qt::NoFocus);
}
} // namespace

ToolbarItemCustomViewValidationToolbarItem::ToolbarItemCustomViewValidationToolbarItem(
    const QString &identifier, QWidget *view, QObject *parent)
    : QObject(parent)
    , m_identifier(identifier)
    , m_view(view)
{
    setObjectName(identifier);
}

void ToolbarItemCustomViewValidationToolbarItem::validate()
{
    // The result is kept in the item even when the view is already gone.
    m_enabled = m_validator ? m_validator(this) : true;
    if (m_view)
        m_view->setEnabled(m_enabled);
}

QWidget *ToolbarItemCustomViewValidationToolbarItem::newLabelledCell(const QString &label) const
{
    auto *cell = new QWidget;
    cell->setObjectName(m_identifier + QStringLiteral("Cell"));
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    if (m_view) {
        // Adding the view to the layout makes the cell its parent. A second call for the same item
        // would therefore take the view out of the first cell, and deleting a cell deletes the
        // view in it.
        layout->addWidget(m_view, 0, Qt::AlignHCenter);
        m_view->setToolTip(label);
    }
    auto *text = new QLabel(label);
    text->setObjectName(m_identifier + QStringLiteral("Label"));
    QFont font = text->font();
    // The label is scaled from its own font, so a 10 point font becomes 8.5 points.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    text->setFont(font);
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    return cell;
}

ToolbarItemCustomViewValidationToolbarItem *ToolbarItemCustomViewValidationToolbarItem::toolbarButtonItem(
    const QString &identifier, const QImage &image, const QString &tooltip, std::function<void()> action,
    QObject *parent)
{
    auto *button = new QToolButton;
    styleButton(button, identifier, image, tooltip, buttonWidth);
    QObject::connect(button, &QToolButton::clicked, button, [action] {
        if (action)
            action();
    });
    return new ToolbarItemCustomViewValidationToolbarItem(identifier, button, parent);
}

ToolbarItemCustomViewValidationToolbarItem *
ToolbarItemCustomViewValidationToolbarItem::toolbarLongPressButtonItem(const QString &identifier,
    const QImage &image, const QString &tooltip, std::function<void()> action,
    std::function<QMenu *()> longPressMenu, QObject *parent)
{
    auto *button = new ToolbarLongpressNSButton;
    styleButton(button, identifier, image, tooltip, buttonWidth);
    button->setAction([action](ToolbarLongpressNSButton *) {
        if (action)
            action();
    });
    // Without a menu callback none is set on the button, so its press timer never starts and a
    // long hold still counts as a click.
    if (longPressMenu)
        button->setLongPressMenuReturnAction(
            [longPressMenu](ToolbarLongpressNSButton *) { return longPressMenu(); });
    return new ToolbarItemCustomViewValidationToolbarItem(identifier, button, parent);
}

ToolbarItemCustomViewValidationToolbarItem *ToolbarItemCustomViewValidationToolbarItem::toolbarPopupItem(
    const QString &identifier, const QImage &image, const QString &tooltip,
    std::function<QMenu *()> menuBuilder, QObject *parent)
{
    auto *button = new QToolButton;
    styleButton(button, identifier, image, tooltip, popupWidth);
    // InstantPopup opens the menu on press, so this kind takes no action callback.
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    button->setMenu(menu);
    // The menu shows what is there now: its items are made again each time it opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, menuBuilder] {
        // Clearing comes before the builder is checked, so a missing builder or a null result
        // leaves an empty menu rather than old items.
        menu->clear();
        if (!menuBuilder)
            return;
        // The built menu is deleted when this handler ends, so the builder has to return a new
        // menu each time and keep no hold on it.
        std::unique_ptr<QMenu> fresh(menuBuilder());
        if (!fresh)
            return;
        // Submenus are children of the built menu and would be deleted with it, so they move
        // first. Passing their window flags keeps them popups, since setParent without flags
        // resets them.
        for (QMenu *submenu : fresh->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
            submenu->setParent(menu, submenu->windowFlags());
        for (QAction *action : fresh->actions()) {
            // The action needs the lasting menu as parent for the same reason; adding it to a menu
            // does not transfer ownership.
            action->setParent(menu);
            menu->addAction(action);
        }
    });
    return new ToolbarItemCustomViewValidationToolbarItem(identifier, button, parent);
}
