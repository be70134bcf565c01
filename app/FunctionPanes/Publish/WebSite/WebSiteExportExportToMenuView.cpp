/*
 * Draws the export sheet's menu and the container for the chosen page. A click on an item goes to
 * the menu, which holds the selection, repaints itself and its items and then tells its delegate;
 * the items ask the menu whether they are the selected one. The menu stacks its items by the
 * height each reports. The container shows one page at a time and keeps it at its own size.
 * Neither connects itself to the other: the delegate picks the page.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportExportToMenuView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// Being a child of the menu doesn't list the item there; addMenuItemView() does that.
WebSiteExportExportToMenuItemView::WebSiteExportExportToMenuItemView(WebSiteExportExportToMenuView *menuView)
    : QWidget(menuView)
    , m_menuView(menuView)
{
    setGeometry(0, 0, 100, 100);
    m_localizedTitleFont = QApplication::font();
    m_localizedTitleFont.setBold(true);
    m_localizedTitleFont.setPixelSize(14);
    setCursor(Qt::PointingHandCursor);
}

void WebSiteExportExportToMenuItemView::setLocalizedTitle(const QString &title)
{
    m_localizedTitle = title;
    setAccessibleName(title);
}

// Measured with the font that paintEvent() draws with, so the reserved height and the drawn height
// agree.
QSizeF WebSiteExportExportToMenuItemView::titleSize() const
{
    const QFontMetricsF metrics(m_localizedTitleFont);
    return QSizeF(metrics.horizontalAdvance(m_localizedTitle), metrics.height());
}

// Border, icon, gap, title and border from top to bottom. With a 64 × 64 icon, borders and gap of
// 5 and a title of 80 × 17, the width is 80 + 10 = 90 and the height 64 + 17 + 5 + 10 = 96.
// Fractions are rounded up so that no part of the title is cut off.
QSize WebSiteExportExportToMenuItemView::requiredSize() const
{
    const QSizeF title = m_showTitle ? titleSize() : QSizeF();
    float width = float(m_iconSize.width());
    if (m_showTitle)
        width = std::max(width, float(title.width()));
    width += 2.0f * float(m_border.width());
    float height = float(m_iconSize.height());
    if (m_showTitle)
        height += float(title.height()) + m_iconToTitleSeparation;
    height += 2.0f * float(m_border.height());
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void WebSiteExportExportToMenuItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The widget's y grows downward: the title sits at the bottom edge, the icon above it.
    qreal iconBottom = 0;
    if (m_showTitle) {
        const QSizeF title = titleSize();
        const QRectF rect(m_border.width(), height() - m_border.height() - title.height(),
            width() - 2 * m_border.width(), title.height());
        painter.setFont(m_localizedTitleFont);
        // A title wider than the row loses its middle, so its beginning and end stay readable.
        const QString shown =
            QFontMetricsF(m_localizedTitleFont).elidedText(m_localizedTitle, Qt::ElideMiddle, rect.width());
        // Embossed: a light line below the dark text.
        painter.setPen(QColor(255, 255, 255, 160));
        painter.drawText(rect.translated(0, 1), Qt::AlignHCenter | Qt::AlignVCenter, shown);
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, shown);
        // For a title 17 high this is 5 + 17 + 5 = 27; in a row of 96 the icon's box then starts
        // at 96 - 27 - 64 = 5, just below the top border.
        iconBottom = m_border.height() + title.height() + m_iconToTitleSeparation;
    }
    const bool selected = m_menuView && m_menuView->selectedMenuItemView() == this;
    const QImage &image = selected ? m_selectedIcon : m_icon;
    if (image.isNull())
        return;
    const QRectF box((width() - m_iconSize.width()) / 2.0, height() - iconBottom - m_iconSize.height(),
        m_iconSize.width(), m_iconSize.height());
    // Pictures that aren't square keep their proportions and are centred in the icon's box.
    QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
        scaled.width(), scaled.height());
    painter.drawImage(target, image);
}

void WebSiteExportExportToMenuItemView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release decides, and only inside the item: dragging off before letting go leaves the
    // selection as it was.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_menuView)
        m_menuView->setSelectedMenuItemView(this);
}

WebSiteExportExportToMenuView::WebSiteExportExportToMenuView(QWidget *parent)
    : QWidget(parent)
{
    setGeometry(0, 0, 100, 100);
}

// Items deleted elsewhere have turned into null pointers in the list and are left out here, so
// layout, size and repainting never meet them.
QList<WebSiteExportExportToMenuItemView *> WebSiteExportExportToMenuView::menuItemViews() const
{
    QList<WebSiteExportExportToMenuItemView *> items;
    for (const auto &item : m_menuItemViews) {
        if (item)
            items.append(item);
    }
    return items;
}

void WebSiteExportExportToMenuView::addMenuItemView(WebSiteExportExportToMenuItemView *item)
{
    if (!item)
        return;
    m_menuItemViews.append(item);
    // A widget that changes its parent is hidden by Qt, as is a child made under a visible parent,
    // so show() comes last. The item gets its place only at the next layoutMenuItems().
    item->setParent(this);
    item->setMenuView(this);
    item->show();
}

void WebSiteExportExportToMenuView::removeMenuItemView(WebSiteExportExportToMenuItemView *item)
{
    m_menuItemViews.removeAll(item);
    // An item still belonging to the menu is released without a parent and from then on is the
    // caller's to delete; one that has already moved elsewhere keeps its parent. The delegate
    // isn't told when the selected item goes.
    if (item && item->parent() == this)
        item->setParent(nullptr);
    if (m_selectedMenuItemView == item)
        m_selectedMenuItemView = nullptr;
}

void WebSiteExportExportToMenuView::layoutMenuItems()
{
    // Stacked from the top down, the first item at the top.
    int top = int(m_padding);
    for (WebSiteExportExportToMenuItemView *item : menuItemViews()) {
        // With padding and separation of 5 and rows 96 high, the items start at 5, 106 and 207.
        const int h = item->requiredSize().height();
        item->setGeometry(int(m_padding), top, width() - 2 * int(m_padding), h);
        top += h + int(m_menuItemSeparation);
    }
}

QSize WebSiteExportExportToMenuView::requiredSize() const
{
    const QList<WebSiteExportExportToMenuItemView *> items = menuItemViews();
    // Leaving early also keeps the count of gaps below from becoming -1.
    if (items.isEmpty())
        return QSize(0, 0);
    int width = 0;
    int height = 0;
    for (WebSiteExportExportToMenuItemView *item : items) {
        const QSize size = item->requiredSize();
        width = std::max(width, size.width());
        height += size.height();
    }
    // Three items of 90 × 96 need 90 + 10 = 100 in width and 288 + 10 + 10 = 308 in height.
    return QSize(width + 2 * int(m_padding),
        height + int(items.size() - 1) * int(m_menuItemSeparation) + 2 * int(m_padding));
}

void WebSiteExportExportToMenuView::setSelectedMenuItemView(WebSiteExportExportToMenuItemView *item)
{
    if (item == m_selectedMenuItemView)
        return;
    // The new selection is stored before the repaints and the delegate's call, since both read it
    // back. The menu repaints for the plate, the items for their icons. Null clears the selection
    // and is reported as well.
    m_selectedMenuItemView = item;
    update();
    for (WebSiteExportExportToMenuItemView *view : menuItemViews())
        view->update();
    if (m_delegate)
        m_delegate->menuViewSelectionDidChange();
}

void WebSiteExportExportToMenuView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Without a second colour the fill is flat, and painting ends before the plate.
    if (!m_endingColor.isValid() || m_endingColor == m_startingColor) {
        painter.fillRect(rect(), m_startingColor);
        return;
    }
    // −90°: from the top (starting colour) to the bottom (ending colour).
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    if (m_gradientAngle != -90)
        gradient = QLinearGradient(rect().bottomLeft(), rect().topLeft());
    gradient.setColorAt(0, m_startingColor);
    gradient.setColorAt(1, m_endingColor);
    painter.fillRect(rect(), gradient);
    // The selected item stands on a light plate.
    if (m_selectedMenuItemView) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 110));
        painter.drawRoundedRect(QRectF(m_selectedMenuItemView->geometry()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void WebSiteExportExportToMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The rows take their width from the menu, so they are placed anew with each new size.
    layoutMenuItems();
}

WebSiteExportExportToContainerView::WebSiteExportExportToContainerView(QWidget *parent)
    : QWidget(parent)
{
    setGeometry(0, 0, 100, 100);
}

void WebSiteExportExportToContainerView::showPage(QWidget *page)
{
    // Only direct children are hidden, not the widgets inside a page. The other pages aren't
    // deleted and keep what was typed into them.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != page)
            child->hide();
    }
    // Stored before the null check, so that null leaves an empty container with no page to resize.
    m_page = page;
    if (!page)
        return;
    page->setParent(this);
    page->setGeometry(rect());
    page->show();
}

void WebSiteExportExportToContainerView::paintEvent(QPaintEvent *)
{
    // The menu's edge casts a soft shadow onto the page.
    QPainter painter(this);
    for (int x = 0; x < 4; ++x) {
        // The black fades over four columns with opacities of 60, 45, 30 and 15. The page is a
        // child and paints above them, so they show where it leaves its background unfilled.
        painter.setPen(QColor(0, 0, 0, 60 - x * 15));
        painter.drawLine(x, 0, x, height());
    }
}

void WebSiteExportExportToContainerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_page)
        m_page->setGeometry(rect());
}
