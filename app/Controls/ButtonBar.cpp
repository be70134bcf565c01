/*
 * Arranges the items of a bar, moves groups that do not fit into an overflow menu, and holds the
 * drawing of the bar buttons. addView files an item in one of four lists of weak pointers;
 * alignViews measures the groups, places or hides their items and records the hidden ones in
 * m_collapsedViews. The menu is built from that record on request, so it shows the state of the
 * last layout. A refill runs from beginPopulating through addView to endPopulating, which lays out
 * first and then releases the bar's own items that were not added again. The static drawing
 * functions use no state of the bar.
 */
#include "app/Controls/ButtonBar.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarDelegate.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonBarSpacer.h"
#include "app/Controls/ButtonBarViewProtocol.h"
#include "app/Controls/ControlsLogging.h"
#include "app/Controls/TintColorAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_CGContextPathHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QAction>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

ButtonBar::ButtonBar(QWidget *parent)
    : Bar(parent)
{
}

// Defaulted here and not in the header, because deleting through the unique_ptr needs the complete
// QMenu type. Members are destroyed before the QWidget base deletes its children, so the overflow
// menu, which is also a child of the bar, is deleted once.
ButtonBar::~ButtonBar() = default;

// Items

void ButtonBar::takeItem(QWidget *view)
{
    // Only an item without a parent is entered as the bar's own. An owned item that is added again
    // in a refill already has the bar as parent, so it is not entered twice. Hidden here, it
    // appears when alignViews places it.
    if (!view->parent()) {
        view->setParent(this);
        view->hide();
        m_ownedItems.append(view);
    }
}

QList<QWidget *> ButtonBar::allGroupItems() const
{
    QList<QWidget *> items;
    for (const auto *group : {&m_leftViews, &m_centerViews, &m_rightViews, &m_customLayoutedViews})
        items += alive(*group);
    return items;
}

// An item is deleted only if it was in a group before, is in none now, is listed in m_ownedItems
// and still has the bar as parent; one that has moved to another parent is left alone. With own
// items A, B and C before, and B and D added since, A and C go.
void ButtonBar::releaseItemsNotAddedAgain()
{
    const QList<QWidget *> kept = allGroupItems();
    // The exchange empties the list before the loop, so the next refill starts without entries
    // from this one.
    for (const QPointer<QWidget> &item : std::exchange(m_itemsBeforePopulating, {})) {
        if (!item || kept.contains(item.data()))
            continue;
        const qsizetype owned = m_ownedItems.indexOf(item);
        if (owned < 0 || item->parent() != this)
            continue;
        m_ownedItems.removeAt(owned);
        // Out of the window at once, so its timers stop; deleted later, as it may be the button
        // whose click refilled the bar.
        item->hide();
        item->setParent(nullptr);
        item->deleteLater();
    }
    // Drops the entries of items destroyed elsewhere, whose QPointer is null by now.
    m_ownedItems.removeAll(nullptr);
}

// Right items are prepended, so that group fills from the edge inwards: after A and then B, A
// stands at the right edge and B to its left. Add an item once only, as a second entry would count
// its width twice.
void ButtonBar::addView(QWidget *view, bool andAdjustHeight, int atPosition)
{
    if (!view || atPosition < PositionCenter || atPosition > PositionCustom)
        return;
    // Takes the height the bar has now. Layouts work with the item's own height, so a later resize
    // of the bar does not stretch it.
    if (andAdjustHeight)
        view->setGeometry(view->x(), view->y(), view->width(), height());
    takeItem(view);
    switch (atPosition) {
    case PositionCenter:
        m_centerViews.append(view);
        break;
    case PositionLeft:
        m_leftViews.append(view);
        break;
    case PositionRight:
        m_rightViews.prepend(view);
        break;
    case PositionCustom:
        m_customLayoutedViews.append(view);
        break;
    }
}

ButtonBarSpacer *ButtonBar::addSpacerWithWidth(qint64 width, int atPosition)
{
    // Checked before the spacer is made, so a wrong position leaves no stray child behind.
    if (atPosition < PositionCenter || atPosition > PositionCustom)
        return nullptr;
    auto *spacer = new ButtonBarSpacer(width, this);
    spacer->hide();
    addView(spacer, true, atPosition);
    return spacer;
}

// Calls may nest. Each one notes the items then in the groups, without duplicates, and empties the
// groups; the notes gather until the outermost endPopulating compares them with what was added.
// The items are only hidden, so the same ones can be added again.
void ButtonBar::beginPopulating()
{
    for (QWidget *item : allGroupItems()) {
        if (!m_itemsBeforePopulating.contains(item))
            m_itemsBeforePopulating.append(item);
    }
    for (const auto *group : {&m_leftViews, &m_centerViews, &m_rightViews, &m_customLayoutedViews})
        removeViewsFromBar(*group);
    m_leftViews.clear();
    m_centerViews.clear();
    m_rightViews.clear();
    m_customLayoutedViews.clear();
    ++m_beginEndBlockCount;
}

void ButtonBar::endPopulating()
{
    // An end without a begin does nothing.
    if (m_beginEndBlockCount <= 0)
        return;
    // Every end lays out, but only the one that brings the count to 0 releases items: an inner
    // refill must not delete what the outer one may still add again.
    alignViews();
    --m_beginEndBlockCount;
    if (m_beginEndBlockCount == 0)
        releaseItemsNotAddedAgain();
}

bool ButtonBar::hasItems() const
{
    return !alive(m_leftViews).isEmpty() || !alive(m_centerViews).isEmpty() || !alive(m_rightViews).isEmpty()
        || !alive(m_customLayoutedViews).isEmpty();
}

void ButtonBar::setSpaceBetweenViews(qint64 space)
{
    m_spaceBetweenViews = space;
}

// The groups hold weak pointers, so an item destroyed elsewhere leaves a null entry. Skipped here,
// it takes up neither width nor gap in the layout.
QList<QWidget *> ButtonBar::alive(const QList<QPointer<QWidget>> &views)
{
    QList<QWidget *> result;
    for (const QPointer<QWidget> &view : views) {
        if (view)
            result.append(view);
    }
    return result;
}

// A view destroyed since the layout is left out, so null stands for a separator and nothing else.
QList<QWidget *> ButtonBar::collapsedViews() const
{
    QList<QWidget *> result;
    for (const CollapsedEntry &entry : m_collapsedViews) {
        if (entry.separator)
            result.append(nullptr);
        else if (entry.view)
            result.append(entry.view);
    }
    return result;
}

// Layout

qint64 ButtonBar::widthOfViews(const QList<QPointer<QWidget>> &views) const
{
    const QList<QWidget *> items = alive(views);
    if (items.isEmpty())
        return 0;
    // An item with ButtonBarViewProtocol tells the width it needs; another counts with the width
    // it has. Gaps stand only between neighbours: 40, 50 and 30 with the default gap of 16 give
    // 120 + 32 = 152. alignViewsWithStartXPosition must step by the same widths, or groups would
    // end elsewhere than computed.
    qint64 width = 0;
    for (QWidget *view : items) {
        if (auto *item = dynamic_cast<ButtonBarViewProtocol *>(view))
            width += item->requiredWidth();
        else
            width = qint64(std::trunc(width + qreal(view->width())));
    }
    return width + m_spaceBetweenViews * (items.size() - 1);
}

void ButtonBar::alignViewsWithStartXPosition(const QList<QPointer<QWidget>> &views, qint64 startX)
{
    const qreal barHeight = height();
    qreal x = qreal(startX);
    for (QWidget *view : alive(views)) {
        // An item that got another parent since it was added comes back into the bar. setParent
        // hides it, so show() has to follow.
        if (view->parentWidget() != this)
            view->setParent(this);
        const auto *item = dynamic_cast<ButtonBarViewProtocol *>(view);
        const qreal w = item ? qreal(item->requiredWidth()) : std::trunc(qreal(view->width()));
        const qreal h = view->height();
        // A lower item is centred, a taller one starts at the top. toAlignedRect rounds outwards:
        // an item 20 high in a bar of 45 has y = 12.5 and so gets y 12 and height 21.
        const qreal y = h < barHeight ? barHeight / 2 - h / 2 : 0;
        view->setGeometry(QRectF(x, y, w, h).toAlignedRect());
        view->show();
        x = x + w + qreal(m_spaceBetweenViews);
    }
}

// Only hides, and only what is still a child of the bar. The parent stays, so the next layout with
// enough room can show the item again.
void ButtonBar::removeViewsFromBar(const QList<QPointer<QWidget>> &views)
{
    for (QWidget *view : alive(views)) {
        if (view->parentWidget() == this)
            view->hide();
    }
}

void ButtonBar::appendCollapsed(const QList<QPointer<QWidget>> &views)
{
    for (QWidget *view : alive(views))
        m_collapsedViews.append(CollapsedEntry {view, false});
}

// With nothing collapsed yet no separator is added, so the menu does not begin with one. An empty
// centre group after a collapsed left one leaves two in a row, which QMenu shows as one by
// default.
void ButtonBar::appendSeparatorIfNotEmpty()
{
    if (!m_collapsedViews.isEmpty())
        m_collapsedViews.append(CollapsedEntry {nullptr, true});
}

void ButtonBar::alignViews()
{
    // The 12 is a margin of 6 at each end. With W = 300, L = 100, C = 120 and R = 90 the sum of
    // 310 exceeds 288, so the more button comes. If it is 30 wide, 258 remain: L + C = 220 fits
    // and only the right group collapses. At W = 240 only 198 remain, and the centre group goes
    // too.
    const qint64 W = width();
    const qint64 L = widthOfViews(m_leftViews);
    const qint64 C = widthOfViews(m_centerViews);
    const qint64 R = widthOfViews(m_rightViews);
    m_collapsedViews.clear();
    const qint64 total = L + C + R;
    const bool fits = total <= W - 12;
    // The button is made and sized before any group is placed, because its width decides which
    // groups still fit beside it.
    if (!fits) {
        createOrUpdateMorePopupButton();
        const qint64 m = m_morePopupButton->requiredWidth();
        m_morePopupButton->setGeometry(
            QRectF(qreal(W - m - 6), m_morePopupButton->y(), qreal(m), height()).toAlignedRect());
        m_morePopupButton->show();
        m_morePopupButton->raise();
    } else {
        removeMorePopupButtonIfNeccessary();
    }

    // With W = 400, L = 100, C = 80 and R = 60 the left group ends at 106 and the right one starts
    // at 334. The centre group starts at 200 − 40 + 20 = 180 and ends at 260, 74 away from both.
    if (fits) {
        alignViewsWithStartXPosition(m_leftViews, 6);
        alignViewsWithStartXPosition(m_rightViews, qint64(std::trunc(qreal(W - R - 6))));
        // Integer halves, cut toward zero: centred between the ends of the side groups.
        alignViewsWithStartXPosition(m_centerViews, qint64(std::trunc(W / 2.0 - C / 2 - (R - L) / 2)));
    } else {
        const qint64 M = m_morePopupButton->width();
        if (L + C <= W - M - 12) {
            alignViewsWithStartXPosition(m_leftViews, 6);
            // The same centring with the more button in place of the right group: W = 300, L =
            // 100, C = 120 and M = 30 give 150 − 60 + 35 = 125, which leaves 19 free on each side.
            alignViewsWithStartXPosition(m_centerViews, qint64(std::trunc(W / 2.0 - C / 2 - (M - L) / 2)));
            removeViewsFromBar(m_rightViews);
            appendCollapsed(m_rightViews);
        } else if (L <= W - M - 12) {
            alignViewsWithStartXPosition(m_leftViews, 6);
            removeViewsFromBar(m_centerViews);
            removeViewsFromBar(m_rightViews);
            appendCollapsed(m_centerViews);
            appendSeparatorIfNotEmpty();
            appendCollapsed(m_rightViews);
        } else {
            removeViewsFromBar(m_leftViews);
            removeViewsFromBar(m_centerViews);
            removeViewsFromBar(m_rightViews);
            appendCollapsed(m_leftViews);
            appendSeparatorIfNotEmpty();
            appendCollapsed(m_centerViews);
            appendSeparatorIfNotEmpty();
            appendCollapsed(m_rightViews);
        }
    }

    // Custom items are not measured, placed or collapsed here. The delegate gets them after each
    // layout, when the groups have their places; without a delegate they stay as they are.
    if (m_delegate)
        m_delegate->buttonBarWantsToLayoutCustomViews(this, alive(m_customLayoutedViews), rect());
}

void ButtonBar::resizeEvent(QResizeEvent *event)
{
    Bar::resizeEvent(event);
    alignViews();
}

// The more button and its menu

ButtonBarPopUpButton *ButtonBar::morePopupButtonForCollapsedViews() const
{
    return m_morePopupButton;
}

void ButtonBar::createOrUpdateMorePopupButton()
{
    // A button that exists is kept, so repeated layouts of a narrow bar do not replace it while
    // its menu is open.
    if (m_morePopupButton)
        return;
    auto *button =
        new ButtonBarPopUpButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("MoreOptionsButton")),
            ApplicationTexts::mainTableText(QStringLiteral("_ButtonBar_MoreInformationButtonTitle")),
            QString(), nullptr, nullptr, false, this);
    button->setObjectName(QStringLiteral("ButtonBarMoreButton"));
    button->setDelegate(this);
    m_morePopupButton = button;
}

void ButtonBar::removeMorePopupButtonIfNeccessary()
{
    if (!m_morePopupButton)
        return;
    // With the pointer cleared first, a layout that needs the button again before the deletion
    // makes a new one, and menuForButtonBarPopUpButton no longer answers the old one.
    ButtonBarPopUpButton *button = m_morePopupButton;
    m_morePopupButton = nullptr;
    button->setDelegate(nullptr);
    button->hide();
    // Later: the layout may run while the button's own menu is open.
    button->deleteLater();
}

QMenu *ButtonBar::menuForButtonBarPopUpButton(ButtonBarPopUpButton *button)
{
    if (button != m_morePopupButton)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("ButtonBarOverflowMenu"));
    for (const CollapsedEntry &entry : std::as_const(m_collapsedViews)) {
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        QWidget *view = entry.view;
        if (!view)
            continue;
        // The class is compared exactly, which is what permits the static_casts. An object of a
        // subclass does not match and ends in the warning, unless it is a spacer.
        const QMetaObject *meta = view->metaObject();
        if (meta == &ButtonBarButton::staticMetaObject) {
            auto *barButton = static_cast<ButtonBarButton *>(view);
            QAction *item = menu->addAction(barButton->label());
            // The action carries its button, and menuItemSimulateButtonClick reads it back.
            // Whether it is enabled is taken once, as the button stands while the menu is built.
            item->setData(QVariant::fromValue<QObject *>(barButton));
            item->setEnabled(barButton->isEnabled());
            connect(item, &QAction::triggered, this, [this, item] { menuItemSimulateButtonClick(item); });
        } else if (meta == &ButtonBarPopUpButton::staticMetaObject) {
            auto *popUp = static_cast<ButtonBarPopUpButton *>(view);
            QAction *item = menu->addAction(popUp->label());
            item->setData(QVariant::fromValue<QObject *>(popUp));
            item->setEnabled(popUp->isEnabled());
            if (QMenu *own = popUp->menu()) {
                // A copy that shares the button menu's items.
                auto *copy = new QMenu(own->title(), menu.get());
                // addActions does not hand over ownership: the copy goes with the overflow menu,
                // the actions remain with their owner.
                copy->addActions(own->actions());
                item->setMenu(copy);
            }
        } else if (qobject_cast<ButtonBarSpacer *>(view)) {
            continue;
        } else {
            qCWarning(lcControls).noquote() << QStringLiteral("ButtonBar unhandled view class %1")
                                                   .arg(QString::fromUtf8(meta->className()));
        }
    }
    // The assignment deletes the menu of the previous request, so a pointer returned earlier must
    // not be used after this.
    m_overflowMenu = std::move(menu);
    return m_overflowMenu.get();
}

void ButtonBar::menuItemSimulateButtonClick(QAction *menuItem)
{
    if (!menuItem)
        return;
    auto *button = qobject_cast<ButtonBarButton *>(menuItem->data().value<QObject *>());
    // If a layout has removed the more button since the menu was built, the bar is the sender, so
    // the action does not get null.
    if (button)
        button->performAction(m_morePopupButton ? static_cast<QWidget *>(m_morePopupButton) : this);
}

// Drawing of bar buttons

namespace {
QImage imageForMask(const QImage &mask, QRectF *maskRect)
{
    // For a 20 by 20 mask at ratio 2 the canvas has 24 by 24 units, which is 48 by 48 pixels, with
    // a margin of 2 units on each side of the mask. As the ratio is set on the image, a painter on
    // it works in units.
    const QSizeF size = BRDrawing_ImagesHelper::sizeOfPlattformImage(mask);
    const QSizeF outer(size.width() + 4, size.height() + 4);
    const qreal ratio = std::max<qreal>(1, mask.devicePixelRatio());
    QImage image((outer * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    *maskRect =
        BRDrawing_GeometryHelper::centerRect(QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), outer));
    return image;
}

// The mask's shape filled with a vertical gradient from bottomColor to topColor.
QImage colouredMask(const QImage &mask, qreal maskOpacity, const QColor &bottomColor, const QColor &topColor)
{
    if (mask.isNull())
        return QImage();
    QRectF maskRect;
    QImage image = imageForMask(mask, &maskRect);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Source writes the mask with its alpha scaled by maskOpacity; SourceIn then replaces the
    // colours with the gradient and keeps that alpha. At 0.725 an opaque mask pixel ends with
    // alpha 0.725, a half-opaque one with about 0.36.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(maskOpacity);
    painter.drawImage(maskRect, mask);
    // Back to 1, or the gradient would be mixed with the mask's own colours.
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    QLinearGradient gradient(maskRect.bottomLeft(), maskRect.topLeft());
    gradient.setColorAt(0, bottomColor);
    gradient.setColorAt(1, topColor);
    painter.fillRect(maskRect, gradient);
    return image;
}
} // namespace

QImage ButtonBar::buttonImageWithMaskImage(const QImage &mask)
{
    return colouredMask(mask, 0.725, QColor::fromRgbF(0, 0, 0, 1), QColor::fromRgbF(0.1f, 0.1f, 0.1f, 1));
}

QImage ButtonBar::invertedButtonImageWithMaskImage(const QImage &mask)
{
    return colouredMask(mask, 1.0, QColor::fromRgbF(1, 1, 1, 1), QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1));
}

QImage ButtonBar::glowButtonImageWithMaskImage(const QImage &mask)
{
    return colouredMask(
        mask, 1.0, QColor::fromRgbF(0.4f, 0.5f, 0.8f, 1), QColor::fromRgbF(0.6f, 0.7f, 1.0f, 1));
}

void ButtonBar::drawButtonBorderInRect(
    QPainter *painter, const QRectF &rect, bool isDown, bool, bool, bool andWindowIsKey, int)
{
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // One unit stays free at the bottom for the shadow, which is drawn 1 lower.
    const QRectF border(rect.x(), rect.y(), rect.width(), rect.height() - 1);
    if (andWindowIsKey) {
        const QPainterPath path = BRDrawing_CGContextPathHelper::roundRectPath(border, 3);
        QColor fill = QColor::fromRgbF(0.988f, 0.988f, 0.988f, 1);
        fill.setAlphaF(isDown ? 0.4f : 1.0f);
        // The shadow fades with the fill: for a pressed button its alpha is 0.175 × 0.4 = 0.07.
        BRDrawing_CGContextDrawingHelper::drawShadowForPath(
            painter, path, QPointF(0, 1), 0, QColor::fromRgbF(0, 0, 0, 0.175f * fill.alphaF()));
        painter->fillPath(path, fill);
    } else {
        // A pen 1 wide reaches half a unit to either side of its path, so the path is moved in by
        // 0.5 and the line stays inside the border.
        QPen pen(QColor::fromRgbF(0, 0, 0, 0.1f));
        pen.setWidthF(1);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(
            BRDrawing_CGContextPathHelper::roundRectPath(border.adjusted(0.5, 0.5, -0.5, -0.5), 3));
    }
    painter->restore();
}

void ButtonBar::drawButtonInRect(QPainter *painter, const QRectF &rect, const QImage &withImage,
    const QImage &andInvertedImage, const QString &andLabel, const QFont &andLabelFont, bool andIsHighlighted,
    float andAlpha, const QImage &andGlowImage, float andGlowStrength, int andBorderStyle,
    float andImageInset, const QPointF &andImageOffset, QWidget *inView)
{
    if (!painter)
        return;
    painter->save();
    if (andIsHighlighted && andBorderStyle == 1 && rect.width() > 0) {
        QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(inView);
        if (!tint.isValid())
            tint = TintColorAdditions::fallbackDefaultTintColor();
        painter->fillRect(rect, BRDrawing_ColorsHelper::blendedColorWithFraction(tint, 0.75f, Qt::black));
        QLinearGradient edges(rect.topLeft(), rect.topRight());
        // The dark edges fade over 5 units: at a width of 100 the inner stops are at 0.05 and
        // 0.95. Below a width of 10 the limit of 0.5 keeps the two stops from crossing.
        const qreal edge = std::min<qreal>(0.5, 5 / rect.width());
        edges.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.1f));
        edges.setColorAt(edge, QColor::fromRgbF(0, 0, 0, 0));
        edges.setColorAt(1 - edge, QColor::fromRgbF(0, 0, 0, 0));
        edges.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.1f));
        painter->fillRect(rect, edges);
    }
    // Up to style 1 a highlighted button takes the inverted icon, matching the light label colour
    // below. From style 2 on it keeps the normal icon and the dark label.
    const QImage icon = (andIsHighlighted && andBorderStyle <= 1 && !andInvertedImage.isNull())
        ? andInvertedImage
        : withImage;
    if (!icon.isNull()) {
        // A label takes 15 off the icon's height. In a button 60 high the icon has 0 to 45 and the
        // label strip runs from 44 to 58; without an icon the strip is centred instead.
        QRectF area = rect;
        if (!andLabel.isEmpty())
            area.setHeight(area.height() - 15);
        area.adjust(andImageInset, andImageInset, -andImageInset, -andImageInset);
        QRectF fitted = BRDrawing_GeometryHelper::fittedRectInBounds(
            area, BRDrawing_ImagesHelper::sizeOfPlattformImage(icon));
        fitted.translate(andImageOffset.x(), andImageOffset.y() + 1);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        BRDrawing_ImagesHelper::drawPlattformImage(painter, icon, QRectF(fitted.toAlignedRect()),
            BRDrawing_ImagesHelper::CompositeSourceOver, andAlpha);
        // The glow lies over the icon and dims with the button: strength 0.5 at alpha 0.3 gives
        // 0.15.
        if (!andIsHighlighted && !andGlowImage.isNull() && andGlowStrength != 0) {
            BRDrawing_ImagesHelper::drawPlattformImage(painter, andGlowImage, fitted,
                BRDrawing_ImagesHelper::CompositeSourceOver, andGlowStrength * andAlpha);
        }
    }
    if (!andLabel.isEmpty()) {
        const QRectF strip = icon.isNull()
            ? QRectF(rect.x(), rect.y() + rect.height() / 2 - 7, rect.width(), 14)
            : QRectF(rect.x(), rect.y() + rect.height() - 16, rect.width(), 14);
        const QColor color = (andIsHighlighted && andBorderStyle < 2)
            ? QColor::fromRgbF(1, 1, 1, 0.8f * andAlpha)
            : QColor::fromRgbF(0, 0, 0, 0.9f * andAlpha);
        BRDrawing_StringDrawingHelper::drawString(painter, andLabel, strip, andLabelFont, color,
            BRDrawing_StringDrawingHelper::AlignmentCenter,
            BRDrawing_StringDrawingHelper::LineBreakByClipping);
    }
    painter->restore();
}
