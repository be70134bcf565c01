/*
 * Puts a title line with an optional count badge above a block's content. After initialization the
 * block makes the title view, takes the line's height from it once and moves its content down by
 * that much. A new count, or a switch of the show-counts setting, goes to the title view and then
 * through layoutButtons, because the badge changes the title's width. Measuring and painting share
 * the fonts and the 8 point gap, so requiredSize and paintEvent have to change together.
 */
#include "app/EditSheets/BaseEditSheetTitledContentSubView.h"

#include "app/EditSheets/EditSheetSettings.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Title view

BaseEditSheetTitledContentSubViewTitleView::BaseEditSheetTitledContentSubViewTitleView(
    BaseEditSheetTitledContentSubView *subView)
    : QWidget(subView)
    , m_editSheetTitledContentView(subView)
{
    // Clicks on the title line go to the block beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BaseEditSheetTitledContentSubViewTitleView::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void BaseEditSheetTitledContentSubViewTitleView::setCount(const QString &count)
{
    // Qt compares a null and an empty string as equal, so the null check lets count() tell the two
    // apart.
    if (count == m_count && count.isNull() == m_count.isNull())
        return;
    m_count = count;
    update();
}

float BaseEditSheetTitledContentSubViewTitleView::scale() const
{
    // Falls back to 1 once teardown, or the block's destruction, has cleared the pointer.
    return m_editSheetTitledContentView ? m_editSheetTitledContentView->baseFontSize()
            / m_editSheetTitledContentView->unadjustedBaseFontSize()
                                        : 1.0f;
}

QFont BaseEditSheetTitledContentSubViewTitleView::titleFont() const
{
    // Rounded down to a whole size before the choice of font: a scale of 0.88 gives 17 and the
    // regular font, a scale of 1 gives 20 and the light one.
    const qreal size = std::floor(scale() * 20);
    return size < 18 ? BRDrawing_FontsHelper::defaultPlattformFontOfSize(size)
                     : BRDrawing_FontsHelper::defaultLightPlattformFontOfSize(size);
}

QFont BaseEditSheetTitledContentSubViewTitleView::countFont() const
{
    return BRDrawing_FontsHelper::defaultPlattformFontOfSize(scale() * 11);
}

qreal BaseEditSheetTitledContentSubViewTitleView::badgeWidth() const
{
    const QSizeF title = BRDrawing_StringDrawingHelper::sizeOfString(m_title, titleFont());
    const QSizeF count = BRDrawing_StringDrawingHelper::sizeOfString(m_count, countFont());
    // The minimum equals the badge's height in paintEvent, so a short count gets a circle at the
    // narrowest. With a title 20 high, a count 3 wide gives 14 and one 20 wide gives 30.
    return std::max(0.7 * title.height(), count.width() + 10);
}

bool BaseEditSheetTitledContentSubViewTitleView::showsBadge() const
{
    return !m_count.isEmpty() && EditSheetSettings::isOn(ApplicationKeys::EditSheetViewShowCountsKey);
}

QSizeF BaseEditSheetTitledContentSubViewTitleView::requiredSize() const
{
    const QSizeF title = BRDrawing_StringDrawingHelper::sizeOfString(m_title, titleFont());
    qreal width = title.width() + 1;
    if (showsBadge())
        width += badgeWidth() + 8;
    // The height follows the scale alone, so a longer title or a new badge never changes it.
    return QSizeF(width, scale() * 28);
}

void BaseEditSheetTitledContentSubViewTitleView::teardown()
{
    m_editSheetTitledContentView = nullptr;
    m_title.clear();
    m_count.clear();
}

void BaseEditSheetTitledContentSubViewTitleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF title = BRDrawing_StringDrawingHelper::sizeOfString(m_title, titleFont());
    const bool badge = showsBadge();
    const qreal bw = badge ? badgeWidth() : 0;
    // The title ends at t at the latest, which keeps the gap and the badge inside the widget. At a
    // width of 90 with a badge of 30, t is 52, so a longer title puts the badge at 60 to 90.
    const qreal t = badge ? width() - (8 + bw) : width();
    const QRectF titleRect(0, 0, std::ceil(std::min(t, title.width()) + 6), std::ceil(title.height()));
    BRDrawing_StringDrawingHelper::drawString(&painter, m_title, titleRect, titleFont(), Qt::black, 0, 5, 0);
    if (!m_count.isEmpty() && badge) {
        const QSizeF count = BRDrawing_StringDrawingHelper::sizeOfString(m_count, countFont());
        const qreal th = title.height();
        const QRectF badgeRect(std::min(t, title.width()) + 8, 0.2 * th, bw, 0.7 * th);
        QPainterPath path;
        path.addRoundedRect(badgeRect, badgeRect.height() / 2, badgeRect.height() / 2);
        painter.fillPath(path, QColor::fromRgbF(0.75f, 0.75f, 0.75f, 1.0f));
        // The badge starts at 0.2 of the title's height and is 0.7 high, so its middle lies at
        // 0.55; the count is centred there and moved up to a whole pixel.
        const QRectF countRect(
            badgeRect.x(), std::floor(0.35 * th + 0.2 * th - count.height() / 2), bw, count.height());
        BRDrawing_StringDrawingHelper::drawString(
            &painter, m_count, countRect, countFont(), Qt::white, 1, 2, 0);
    }
}

// Titled block

QString BaseEditSheetTitledContentSubView::title() const
{
    return QStringLiteral("No title from superclass");
}

QString BaseEditSheetTitledContentSubView::countDisplayString() const
{
    return QString();
}

void BaseEditSheetTitledContentSubView::buildContentViews()
{
    BaseEditSheetContentSubView::buildContentViews();
}

void BaseEditSheetTitledContentSubView::subViewDidInitialize()
{
    auto *titleView = new BaseEditSheetTitledContentSubViewTitleView(this);
    titleView->setTitle(title());
    titleView->show();
    // Has to be set before the count is noted below, which returns early without a title view.
    m_titleView = titleView;
    m_titleHeight = qint64(titleView->requiredSize().height());
    EditSheetSettings::observe(
        this, ApplicationKeys::EditSheetViewShowCountsKey, [this] { noteCountDisplayStringHasChanged(); });
    m_observersAdded = true;
    noteCountDisplayStringHasChanged();
}

void BaseEditSheetTitledContentSubView::noteCountDisplayStringHasChanged()
{
    if (!m_titleView)
        return;
    // A null count hides the badge; the layout then runs again because the title's required width
    // may have changed.
    m_titleView->setCount(EditSheetSettings::isOn(ApplicationKeys::EditSheetViewShowCountsKey)
            ? countDisplayString()
            : QString());
    layoutButtons();
}

qint64 BaseEditSheetTitledContentSubView::requiredHeightForWidth(qint64 width)
{
    return BaseEditSheetContentSubView::requiredHeightForWidth(width) + m_titleHeight;
}

QRect BaseEditSheetTitledContentSubView::rectForContent() const
{
    const QRect base = BaseEditSheetContentSubView::rectForContent();
    // Takes off the same height that requiredHeightForWidth adds, so the content keeps its full
    // height. With a title height of 28, a base of 0, 0, 300, 200 becomes 0, 28, 300, 172.
    return QRect(base.x(), base.y() + int(m_titleHeight), base.width(), base.height() - int(m_titleHeight));
}

float BaseEditSheetTitledContentSubView::widthForBoundsWidth(qint64 width) const
{
    return BaseEditSheetContentSubView::widthForBoundsWidth(width) - 6;
}

qint64 BaseEditSheetTitledContentSubView::proposedXStartForButtons()
{
    return m_titleView ? qint64(m_titleView->requiredSize().width() + 8) : 0;
}

void BaseEditSheetTitledContentSubView::layoutButtons()
{
    BaseEditSheetContentSubView::layoutButtons();
    if (!m_titleView)
        return;
    const QSizeF required = m_titleView->requiredSize();
    // Hidden buttons take no room. With a block 300 wide, a visible row of 120 and a title of 200,
    // 300 is less than 328, so the title shrinks to 172.
    const qint64 row = buttonsVisible() ? requiredWidthForAllButtons() : 0;
    qreal w = required.width();
    // On a narrow block the title yields room to a revealed button row.
    if (width() < row + required.width() + 8)
        w = width() - row - 8;
    // The width stops at 0 when the button row alone is wider than the block.
    m_titleView->setGeometry(0, 0, int(std::ceil(std::max<qreal>(0, w))), int(std::ceil(required.height())));
}

void BaseEditSheetTitledContentSubView::teardown()
{
    // The flag and the cleared pointer make a repeated call skip straight to the base teardown.
    // The member is emptied before the delete, so layoutButtons and
    // noteCountDisplayStringHasChanged find no title view from then on.
    if (m_observersAdded) {
        m_observersAdded = false;
        NotificationCenter::defaultCenter()->removeObserver(this);
    }
    if (BaseEditSheetTitledContentSubViewTitleView *titleView = m_titleView) {
        m_titleView = nullptr;
        titleView->teardown();
        delete titleView;
    }
    BaseEditSheetContentSubView::teardown();
}
