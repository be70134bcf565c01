/*
 * Shows one root object or root identifier at a time in a scroll area between two optional bars,
 * and animates the change to the next. A rebuild request only registers a run loop observer; when
 * it fires, delayedRebuildWithRootObject builds the new content, fetches new bars and passes the
 * old and new scroll areas on to be swapped. A timer then moves m_progress from 0 to 1, and
 * layoutSubviewsAndIsLastFrameOfAnimation places everything from start, target and progress.
 * Because of this, a layout pass may come at any moment, such as on a resize. After teardown no
 * rebuild runs.
 */
#include "app/EditSheets/EditSheetView.h"

#include "app/Controls/GUIAnimations.h"
#include "app/Controls/TintColorAdditions.h"
#include "app/EditSheets/BaseEditSheetBorderBarView.h"
#include "app/EditSheets/EditSheetBorderBarViewBackgroundView.h"
#include "app/EditSheets/EditSheetGeometry.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewContentViewSeparator.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/MainWindow/PathPaneBackgroundView.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "platform/Deferred.h"
#include "platform/UserDefaults.h"

#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

// A picture of content standing in for it while it moves.
class EditSheetViewSnapshotView : public QWidget
{
public:
    EditSheetViewSnapshotView(const QPixmap &pixmap, QWidget *parent)
        : QWidget(parent)
        , m_pixmap(pixmap)
    {
        // Clicks go through the picture to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setAlpha(float alpha)
    {
        m_alpha = alpha;
        update();
    }
    float alpha() const { return m_alpha; }
    // False from creation until the first tick of the clock delivers the picture; the timer uses
    // this to know that one is still owed.
    bool hasPicture() const { return !m_pixmap.isNull(); }
    void setPicture(const QPixmap &pixmap)
    {
        m_pixmap = pixmap;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_alpha);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is stretched to the widget, so changing the geometry alone makes it grow or
        // shrink. Without a picture nothing is drawn.
        painter.drawPixmap(rect(), m_pixmap);
    }

private:
    QPixmap m_pixmap;
    float m_alpha = 1.0f;
};

namespace {

constexpr int animationClockMs = 10;
constexpr int placeholderCheckDelayMs = 10;
const QString placeholderCheckName = QStringLiteral("delayedCheckIfPlaceholderNecessary");

// Blends each component on a straight line: e of 0 gives from, 1 gives to, and a width going from
// 100 to 200 is 125 at 0.25. Easing is the caller's part.
QRectF interpolated(const QRectF &from, const QRectF &to, float e)
{
    return QRectF(e * to.x() + (1 - e) * from.x(), e * to.y() + (1 - e) * from.y(),
        e * to.width() + (1 - e) * from.width(), e * to.height() + (1 - e) * from.height());
}

void toggleScrollers(QScrollArea *scrollView)
{
    // Makes the scroll bar re-evaluate after its content changed size behind its back.
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

} // namespace

EditSheetView::EditSheetView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_topBackground = new EditSheetBorderBarViewBackgroundView(this);
    m_bottomBackground = new EditSheetBorderBarViewBackgroundView(this);
    m_bottomBackground->setIsFlippedVertically(true);
    m_topSeparator = new EditSheetViewContentViewSeparator(this);
    m_bottomSeparator = new EditSheetViewContentViewSeparator(this);
    m_bottomSeparator->setIsFlippedVertically(true);
    m_topBackground->hide();
    m_bottomBackground->hide();
    m_topSeparator->hide();
    m_bottomSeparator->hide();
    m_firstRebuildProgressIndicator = new QProgressBar(this);
    // An empty range turns the progress bar into a busy indicator, as there is no measure of how
    // far the first rebuild is.
    m_firstRebuildProgressIndicator->setRange(0, 0);
    m_firstRebuildProgressIndicator->setTextVisible(false);
    m_firstRebuildProgressIndicator->setMaximumWidth(120);
}

EditSheetView::~EditSheetView()
{
    // Does little more than cancel again when the owner has already torn the sheet down.
    teardown();
}

QWidget *EditSheetView::firstRebuildProgressIndicator() const
{
    return m_firstRebuildProgressIndicator;
}

bool EditSheetView::isAnimationRunning() const
{
    return m_scrollViewAnimationTimer && m_scrollViewAnimationTimer->isActive();
}

ManagedObject *EditSheetView::currentRootObject() const
{
    return m_currentContentView ? m_currentContentView->rootObject() : nullptr;
}

QString EditSheetView::currentRootIdentifier() const
{
    return m_currentContentView ? m_currentContentView->rootIdentifier() : QString();
}

// Rebuilding

void EditSheetView::rebuildWithRootIdentifier(const QString &rootIdentifier)
{
    if (m_didTearDown)
        return;
    // A new request replaces the one still waiting, so of several in a row only the last is built.
    // The same member serves objects and identifiers, so either kind replaces the other.
    RunLoopObserver::invalidateAndRemoveObserver(m_rebuildObserverRef);
    m_rebuildObserverRef = RunLoopObserver::addObserver(
        this, [this, rootIdentifier] { delayedRebuildWithRootObject(nullptr, rootIdentifier); });
}

void EditSheetView::rebuildWithRootObject(ManagedObject *rootObject)
{
    if (m_didTearDown)
        return;
    // The lambda keeps the bare pointer, so rootObject has to exist until the observer has fired.
    RunLoopObserver::invalidateAndRemoveObserver(m_rebuildObserverRef);
    m_rebuildObserverRef =
        RunLoopObserver::addObserver(this, [this, rootObject] { delayedRebuildWithRootObject(rootObject); });
}

void EditSheetView::rebuildWithRootObjectAndAnimateContentViewFromRect(
    ManagedObject *rootObject, const QRectF &rect)
{
    // Kept for the coming rebuild, where orderContentViewScrollViewInAndOut takes it as the start
    // of the fly-in and resets it. A null rect means a swap without moving pictures.
    m_scrollRectPlaceholderAnimationStartRect = rect;
    rebuildWithRootObject(rootObject);
}

QScrollArea *EditSheetView::makeScrollView()
{
    auto *scrollView = new QScrollArea(this);
    scrollView->setGeometry(rect());
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content view sets its own size through adjustFrameToRequiredSizeAndLayout; a resizable
    // widget would be fitted to the viewport instead.
    scrollView->setWidgetResizable(false);
    // White needs both a margin of 0 and the standard background; in the other cases the area
    // stays transparent and shows what the sheet has painted behind it.
    const bool white = m_delegate && m_delegate->sheetViewMargingsForEditSheetView(this) == 0
        && m_delegate->editSheetViewShouldDrawStandardBackground(this);
    QPalette palette = scrollView->palette();
    palette.setColor(QPalette::Window, white ? QColor(Qt::white) : QColor(Qt::transparent));
    scrollView->setPalette(palette);
    scrollView->viewport()->setPalette(palette);
    scrollView->setAutoFillBackground(white);
    scrollView->viewport()->setAutoFillBackground(white);
    connect(scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &EditSheetView::scrollViewFrameChanged);
    // The separators depend on the length of the content as well as on the scroll position, so a
    // changed range updates them too.
    connect(scrollView->verticalScrollBar(), &QScrollBar::rangeChanged, this,
        &EditSheetView::scrollViewFrameChanged);
    return scrollView;
}

void EditSheetView::delayedRebuildWithRootObject(ManagedObject *rootObject, const QString &rootIdentifier)
{
    // The observer has fired, so its id no longer stands for a waiting rebuild.
    m_rebuildObserverRef = 0;
    if (m_didTearDown)
        return;
    // An object takes precedence: the identifier is dropped, so the comparison below is made on
    // one kind of root only.
    const QString identifier = rootObject ? QString() : rootIdentifier;
    // The same root again builds nothing, yet the placeholder check, the spinner's removal and a
    // waiting focus request below still take place.
    if (rootObject != currentRootObject() || identifier != currentRootIdentifier()) {
        // Content still waiting to slide out from an earlier swap is dropped now without a
        // picture, because the pending members hold only one.
        finishPendingOrderOut(false);
        QPointer<QScrollArea> oldScrollView = m_currentScrollView;
        QPointer<EditSheetViewContentView> oldContentView = m_currentContentView;
        m_startScrollViewRect = oldScrollView ? QRectF(oldScrollView->geometry()) : QRectF();
        m_previousRootObject = oldContentView ? oldContentView->rootObject() : nullptr;
        m_currentContentView = nullptr;
        if (oldScrollView) {
            // The old scroll bar may still report changes while it goes; these must not set the
            // separators of the new content.
            disconnect(oldScrollView->verticalScrollBar(), nullptr, this, nullptr);
            m_currentScrollView = nullptr;
        }
        if (rootObject || !identifier.isEmpty()) {
            removePlaceholder();
            QScrollArea *scrollView = makeScrollView();
            auto *contentView = new EditSheetViewContentView(this, rootObject, identifier);
            // Has to come before the background is switched off below, since
            // QScrollArea::setWidget turns auto fill on. It also makes the area the owner of the
            // content view.
            scrollView->setWidget(contentView);
            // The area fills what it holds; the content paints only its paper.
            contentView->setAutoFillBackground(false);
            contentView->observeScrollView(scrollView);
            m_currentScrollView = scrollView;
            m_currentContentView = contentView;
            scrollView->show();
            scrollViewFrameChanged();
        }
        // The bars belong to the root shown, so they are fetched again on each change, also when
        // the sheet becomes empty.
        resetBorderViews();
        m_topSeparator->raise();
        m_bottomSeparator->raise();
        reorderSubviews();
        // Needs the new bars in place, because the layout it runs measures them to find the target
        // rect of the scroll area.
        orderContentViewScrollViewInAndOut(m_currentScrollView, oldScrollView);
        if (oldContentView)
            oldContentView->contentViewWillBeRemoved();
        // While it slides out, the old content stays until its picture is taken on the first tick.
        if (oldScrollView != m_pendingOrderOutScrollView) {
            if (oldContentView)
                oldContentView->teardown();
            if (oldScrollView) {
                oldScrollView->hide();
                oldScrollView->deleteLater();
            }
        } else {
            // The content is torn down later by finishPendingOrderOut. With no old scroll area
            // both sides of the test are null, and this merely stores null.
            m_pendingOrderOutContentView = oldContentView;
        }
        m_isFirstRebuild = false;
    }
    checkIfPlaceholderNecessary();
    removeSpinner();
    // The request is used up even when there is no content to take the keyboard.
    if (std::exchange(m_makeFirstResponderAfterRebuild, false) && m_currentContentView)
        m_currentContentView->makeBestControlFirstResponder();
}

void EditSheetView::orderContentViewScrollViewInAndOut(QScrollArea *in, QScrollArea *out)
{
    if (GUIAnimations::animateGUIElements() && m_animatesRebuilding) {
        // Progress 1 means finished, so the first content appears in place without any movement.
        m_progress = m_isFirstRebuild ? 1.0f : 0.0f;
    } else {
        // Dropping the start rect leads to the plain branch below, which shows one view and hides
        // the other.
        m_scrollRectPlaceholderAnimationStartRect = QRectF();
        m_progress = 1.0f;
    }
    // The scroll area moves from the old one's frame to its own target, so bars of another height
    // grow or shrink smoothly.
    m_startScrollViewRect = out ? QRectF(out->geometry()) : QRectF(rect());
    if (!isAnimationRunning() && !m_isFirstRebuild && m_progress < 1.0f)
        startAnimationTimerIfNeeded();
    // Also sets m_targetScrollViewRect for the new bars, which the fly-in below takes as its goal.
    layoutSubviewsAndIsLastFrameOfAnimation(true);
    if (m_scrollRectPlaceholderAnimationStartRect.isNull() || m_isFirstRebuild) {
        if (in)
            in->show();
        if (out)
            out->hide();
        if (m_currentContentView)
            m_currentContentView->setIsAnimating(false);
    } else {
        // The old content leaves to the right by its own width: 300 wide at x 0, it ends at x 300,
        // just outside its former frame.
        if (out)
            orderOutScrollView(out, out->geometry(), QRectF(out->geometry()).translated(out->width(), 0));
        if (in)
            animateScrollView(in, m_scrollRectPlaceholderAnimationStartRect, m_targetScrollViewRect);
        m_scrollRectPlaceholderAnimationStartRect = QRectF();
        if (m_currentContentView)
            m_currentContentView->setIsAnimating(true);
    }
    // Started after the building and layout above, so that the time they took does not count as
    // animation and skip its first part.
    if (!m_isFirstRebuild)
        m_lastFireDate.start();
}

void EditSheetView::orderOutScrollView(
    QScrollArea *scrollView, const QRectF &fromRect, const QRectF &finalRect)
{
    // Only one picture slides out at a time; deleting it also clears the guarded pointer.
    if (m_orderOutSnapshot)
        delete m_orderOutSnapshot;
    // Drawing the old content into a picture costs as much as painting it: that is left to the first
    // tick of the clock, and until then the old content, already on screen, stands in for its picture
    // (no longer taking clicks or keys).
    auto *snapshot = new EditSheetViewSnapshotView(QPixmap(), this);
    snapshot->setGeometry(EditSheetGeometry::integral(fromRect));
    // Hidden for now, as it has nothing to draw and the real content is still visible in its
    // place.
    snapshot->hide();
    m_orderOutSnapshot = snapshot;
    m_orderOutStartRect = fromRect;
    m_orderOutTargetRect = finalRect;
    scrollView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only a focus inside the outgoing content is cleared; a field elsewhere in the window keeps
    // the keyboard.
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr;
        focus && scrollView->isAncestorOf(focus))
        focus->clearFocus();
    // This is also the mark by which delayedRebuildWithRootObject sees that the old content must
    // not be torn down yet.
    m_pendingOrderOutScrollView = scrollView;
    reorderSubviews();
}

void EditSheetView::animateScrollView(
    QScrollArea *scrollView, const QRectF &fromRect, const QRectF &finalRect)
{
    // The view gets its final frame and is laid out once before it is hidden again below, so the
    // picture taken later shows the finished layout.
    scrollView->setGeometry(EditSheetGeometry::integral(finalRect));
    scrollView->show();
    if (m_currentContentView)
        m_currentContentView->adjustFrameToRequiredSizeAndLayout();
    if (m_flyInSnapshot)
        delete m_flyInSnapshot;
    // The picture is taken on the first tick of the clock (it starts invisible), so that building the
    // content and drawing it do not fall into the same pass of the event loop.
    auto *snapshot = new EditSheetViewSnapshotView(QPixmap(), this);
    snapshot->setAlpha(0.0f);
    m_flyInStartRect = BRDrawing_GeometryHelper::fittedRectInBounds(fromRect, finalRect.size());
    m_flyInTargetRect = finalRect;
    snapshot->setGeometry(EditSheetGeometry::integral(m_flyInStartRect));
    snapshot->show();
    m_flyInSnapshot = snapshot;
    // Stays hidden until the fly-in has ended; the layout pass that removes the picture shows it
    // again.
    scrollView->hide();
    reorderSubviews();
}

// Animation clock

void EditSheetView::startAnimationTimerIfNeeded()
{
    // Made on first use and then kept, so later animations only start it again.
    if (!m_scrollViewAnimationTimer) {
        m_scrollViewAnimationTimer = new QTimer(this);
        m_scrollViewAnimationTimer->setInterval(animationClockMs);
        connect(m_scrollViewAnimationTimer, &QTimer::timeout, this,
            &EditSheetView::scrollViewAnimationTimerFired);
    }
    if (!m_scrollViewAnimationTimer->isActive())
        m_scrollViewAnimationTimer->start();
}

// Ends the wait of the old content, with a picture for the animation or without one. With nothing
// pending it does nothing, so it can be called at any time.
void EditSheetView::finishPendingOrderOut(bool takePicture)
{
    QScrollArea *scrollView = m_pendingOrderOutScrollView;
    m_pendingOrderOutScrollView = nullptr;
    if (takePicture && scrollView && m_orderOutSnapshot) {
        // Taken while the content is still whole: the lines below tear it down and hide the scroll
        // area.
        m_orderOutSnapshot->setPicture(scrollView->grab());
        m_orderOutSnapshot->show();
        reorderSubviews();
    }
    if (EditSheetViewContentView *contentView = m_pendingOrderOutContentView) {
        m_pendingOrderOutContentView = nullptr;
        contentView->teardown();
    }
    if (scrollView) {
        scrollView->hide();
        // Takes the content view along, since the scroll area owns it.
        scrollView->deleteLater();
    }
}

void EditSheetView::scrollViewAnimationTimerFired()
{
    // One picture per tick, the old content's first.
    if (m_pendingOrderOutScrollView)
        finishPendingOrderOut(true);
    else if (m_flyInSnapshot && !m_flyInSnapshot->hasPicture() && m_currentScrollView)
        m_flyInSnapshot->setPicture(m_currentScrollView->grab());
    // Progress follows the time passed, at 3 per second, so a run takes a third of a second: 10 ms
    // add 0.03, and a late tick makes a larger step. With an invalid clock the tick adds nothing.
    if (m_lastFireDate.isValid())
        m_progress += 3.0f * float(m_lastFireDate.nsecsElapsed()) / 1e9f;
    if (m_progress >= 1.0f) {
        m_progress = 1.0f;
        if (m_scrollViewAnimationTimer)
            m_scrollViewAnimationTimer->stop();
        // Leaves no old start time behind that a later animation could count from.
        m_lastFireDate.invalidate();
        layoutSubviewsAndIsLastFrameOfAnimation(true);
    } else {
        m_lastFireDate.start();
        layoutSubviewsAndIsLastFrameOfAnimation(false);
    }
}

void EditSheetView::animateForChangedBorderBarViews()
{
    m_progress = 0.0f;
    // Starting from the present frame lets a change in the middle of an animation go on from where
    // the scroll area is.
    m_startScrollViewRect = m_currentScrollView ? QRectF(m_currentScrollView->geometry()) : QRectF(rect());
    // The first tick only starts the clock.
    m_lastFireDate.invalidate();
    // At progress 0 this leaves a visible scroll area where it is but works out its new target.
    layoutSubviewsAndIsLastFrameOfAnimation(false);
    startAnimationTimerIfNeeded();
}

float EditSheetView::easedProgress(float progress)
{
    // Half a sine wave, slow at both ends: 0 gives 0, 0.25 about 0.15, 0.5 gives 0.5 and 1 gives
    // 1.
    return (std::sin(progress * float(M_PI) - float(M_PI) / 2.0f) + 1.0f) * 0.5f;
}

qint64 EditSheetView::borderBarAllowance(qint64 requiredHeight, qint64 sheetHeight)
{
    // A bar gets at most a third of the sheet, so two bars leave at least a third for the content:
    // 250 wanted in a sheet of 600 becomes 200, and layoutBorderBar then lets the bar scroll.
    return std::min(requiredHeight, sheetHeight / 3);
}

// Layout

void EditSheetView::layoutSubviewsAndIsLastFrameOfAnimation(bool isLastFrame)
{
    const QRect bounds = rect();
    // A sheet without an area has no frames to work out; only the spinner below is placed.
    if (bounds.width() > 0 && bounds.height() > 0) {
        const float e = easedProgress(m_progress);
        QPointer<EditSheetViewContentView> contentView = m_currentContentView;
        // Holds back the content's own measuring while frames still change. The local contentView
        // makes sure that the call at the end goes to the same view, as the two have to match.
        if (isLastFrame && contentView)
            contentView->suspendAdjustFrameToRequiredSizeAndLayout();

        const qint64 width = bounds.width();
        qint64 topRequired = 0;
        qint64 bottomRequired = 0;
        if (m_topBorderView) {
            // Each bar is laid out for the width first and asked for its height at that same width
            // afterwards.
            m_topBorderView->layoutSubviewsForWidth(width);
            topRequired = m_topBorderView->requiredHeightForWidth(width);
        }
        if (m_bottomBorderView) {
            m_bottomBorderView->layoutSubviewsForWidth(width);
            bottomRequired = m_bottomBorderView->requiredHeightForWidth(width);
        }
        const qint64 top = borderBarAllowance(topRequired, bounds.height());
        const qint64 bottom = borderBarAllowance(bottomRequired, bounds.height());
        // Worked out on each pass, so a resize during the animation moves the goal with it. In a
        // sheet 600 high, bars of 40 and 30 give y 40 and height 530.
        m_targetScrollViewRect = QRectF(0, top, width, bounds.height() - top - bottom);
        const QRect scrollFrame =
            EditSheetGeometry::integral(interpolated(m_startScrollViewRect, m_targetScrollViewRect, e));
        // A visible area follows the animation. A hidden one waits behind its fly-in picture,
        // which is grabbed from it, so it takes the final frame at once.
        if (m_currentScrollView && !m_currentScrollView->isHidden())
            m_currentScrollView->setGeometry(scrollFrame);
        else if (m_currentScrollView)
            m_currentScrollView->setGeometry(EditSheetGeometry::integral(m_targetScrollViewRect));

        // The bars get the moving scroll frame, not the target, so their backgrounds stay joined
        // to the content's edges throughout.
        layoutBorderBar(true, top, topRequired, scrollFrame);
        layoutBorderBar(false, bottom, bottomRequired, scrollFrame);
        // Each separator is 6 high and reaches 1 beyond the content: for a frame from 40 to 570
        // the upper one starts at 39 and the lower one ends at 571.
        m_topSeparator->setGeometry(scrollFrame.x(), scrollFrame.y() - 1, scrollFrame.width(), 6);
        m_bottomSeparator->setGeometry(
            scrollFrame.x(), scrollFrame.y() + scrollFrame.height() - 5, scrollFrame.width(), 6);

        // Should the animation be over before a tick took the picture, the old content goes here
        // without one.
        if (m_progress >= 1.0f)
            finishPendingOrderOut(false);
        if (m_orderOutSnapshot) {
            m_orderOutSnapshot->setGeometry(
                EditSheetGeometry::integral(interpolated(m_orderOutStartRect, m_orderOutTargetRect, e)));
            // Fades with the plain progress while the position uses the eased one.
            m_orderOutSnapshot->setAlpha(1.0f - m_progress);
            if (m_progress >= 1.0f)
                delete m_orderOutSnapshot;
        }
        bool flyInFinished = false;
        if (m_flyInSnapshot) {
            m_flyInSnapshot->setGeometry(
                EditSheetGeometry::integral(interpolated(m_flyInStartRect, m_flyInTargetRect, e)));
            m_flyInSnapshot->setAlpha(m_progress);
            if (m_progress >= 1.0f) {
                delete m_flyInSnapshot;
                // This branch has already shown and measured the content, so the nudge further
                // down is left out for this pass.
                flyInFinished = true;
                if (m_currentScrollView) {
                    m_currentScrollView->setGeometry(EditSheetGeometry::integral(m_targetScrollViewRect));
                    m_currentScrollView->show();
                    toggleScrollers(m_currentScrollView);
                }
                if (contentView) {
                    contentView->setIsAnimating(false);
                    contentView->adjustFrameToRequiredSizeAndLayout();
                }
                reorderSubviews();
            }
        }
        if (m_currentPlaceholderView)
            m_currentPlaceholderView->setGeometry(bounds.adjusted(32, 32, -32, -32));
        if (isLastFrame && !flyInFinished && m_currentScrollView) {
            // Nudging the frame makes the content measure itself once, now that every frame is final.
            const QRect frame = m_currentScrollView->geometry();
            // Setting an unchanged geometry would send no resize event, so the frame is first made
            // smaller by 1 on each side and then put back.
            m_currentScrollView->setGeometry(frame.adjusted(1, 1, -1, -1));
            m_currentScrollView->setGeometry(frame);
            reorderSubviews();
            scrollViewFrameChanged();
        }
        if (isLastFrame && contentView)
            contentView->reenableAdjustFrameToRequiredSizeAndLayout();
    }
    // The spinner exists only until the first rebuild; it is centred even in a pass that had no
    // other layout to do.
    if (m_firstRebuildProgressIndicator) {
        const QSize size = m_firstRebuildProgressIndicator->sizeHint().boundedTo(QSize(120, 40));
        m_firstRebuildProgressIndicator->setGeometry(QRect(bounds.center().x() - size.width() / 2,
            bounds.center().y() - size.height() / 2, size.width(), size.height()));
    }
}

// Places one bar in one of two ways: directly in its background when it gets all the height it
// needs, or inside a scroll area when the allowance is smaller. A bar can change between the two
// as the sheet is resized.
void EditSheetView::layoutBorderBar(bool top, qint64 allowance, qint64 required, const QRect &scrollFrame)
{
    EditSheetBorderBarViewBackgroundView *background = top ? m_topBackground : m_bottomBackground;
    EditSheetViewContentViewSeparator *separator = top ? m_topSeparator : m_bottomSeparator;
    BaseEditSheetBorderBarView *bar = top ? m_topBorderView : m_bottomBorderView;
    QPointer<QScrollArea> &barScrollView = top ? m_topBorderViewScrollView : m_bottomBorderViewScrollView;
    if (allowance < 1 || !bar) {
        separator->hide();
        background->hide();
        return;
    }
    const int width = this->width();
    // The background fills the space between the sheet's edge and the scroll frame. QRect::bottom
    // is the last row inside, hence the 1 added for the first row below.
    const QRect backgroundFrame = top
        ? QRect(0, 0, width, scrollFrame.y())
        : QRect(0, scrollFrame.bottom() + 1, width, height() - (scrollFrame.bottom() + 1));
    background->setGeometry(backgroundFrame);
    background->show();
    // Keeps the lower bar against the sheet's bottom edge while the background is still growing:
    // at 20 high with an allowance of 30 the bar starts at -10.
    const int barY = top ? 0 : int(backgroundFrame.height() - allowance);
    if (allowance == required) {
        if (barScrollView) {
            // The bar is taken out first, because a scroll area deletes the widget it holds.
            if (barScrollView->widget() == bar)
                barScrollView->takeWidget();
            delete barScrollView;
        }
        if (bar->parentWidget() != background)
            bar->setParent(background);
        bar->setGeometry(0, barY, width, int(allowance));
        // Changing a widget's parent hides it, so it has to be shown again.
        bar->show();
    } else {
        if (!barScrollView) {
            auto *scrollView = new QScrollArea(background);
            scrollView->setFrameShape(QFrame::NoFrame);
            scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scrollView->setWidgetResizable(false);
            QPalette palette = scrollView->palette();
            palette.setColor(QPalette::Window, Qt::transparent);
            scrollView->setPalette(palette);
            scrollView->viewport()->setAutoFillBackground(false);
            barScrollView = scrollView;
        } else {
            toggleScrollers(barScrollView);
        }
        if (barScrollView->widget() != bar) {
            barScrollView->setWidget(bar);
            // Repeats what was set for the area, as setWidget has just turned the bar's auto fill
            // on.
            bar->setAutoFillBackground(false);
        }
        barScrollView->setGeometry(0, barY, width, int(allowance));
        barScrollView->show();
        // The bar keeps its full required height and scrolls within the allowance; a visible
        // scroll bar takes its width from it.
        bar->resize(width
                - (barScrollView->verticalScrollBar()->isVisible()
                        ? barScrollView->verticalScrollBar()->width()
                        : 0),
            int(required));
        bar->show();
    }
    separator->show();
}

void EditSheetView::scrollViewFrameChanged()
{
    if (!m_currentScrollView || !m_currentContentView)
        return;
    // The distances hidden above and below set the two separators: content of 900 scrolled by 100
    // in a view of 500 gives 100 above and 300 below.
    const float offset = float(m_currentScrollView->verticalScrollBar()->value());
    const float visible = float(m_currentScrollView->viewport()->height());
    const float document = float(m_currentContentView->height());
    m_topSeparator->setAlpha(EditSheetViewContentViewSeparator::alphaForScrolledDistance(offset));
    m_bottomSeparator->setAlpha(
        EditSheetViewContentViewSeparator::alphaForScrolledDistance(document - (offset + visible)));
}

void EditSheetView::reorderSubviews()
{
    // Back to front: everything else, the separators, the moving pictures.
    m_topSeparator->raise();
    m_bottomSeparator->raise();
    // Each raise puts its widget in front of those before it, so the order of these calls is the
    // stacking order.
    if (m_orderOutSnapshot)
        m_orderOutSnapshot->raise();
    if (m_flyInSnapshot)
        m_flyInSnapshot->raise();
}

// Placeholder and spinner

void EditSheetView::checkIfPlaceholderNecessary()
{
    Deferred::call(this, placeholderCheckName, placeholderCheckDelayMs,
        [this] { delayedCheckIfPlaceholderNecessary(); });
}

void EditSheetView::delayedCheckIfPlaceholderNecessary()
{
    // Tested again here because content or a placeholder may have arrived, or the sheet been torn
    // down, during the delay.
    if (m_didTearDown || m_currentContentView || m_currentPlaceholderView || !m_delegate)
        return;
    QWidget *placeholder = m_delegate->placeholderViewForNoRootObject();
    if (!placeholder)
        return;
    placeholder->setParent(this);
    m_currentPlaceholderView = placeholder;
    placeholder->show();
    // Called for the placeholder's frame, which is set in the common layout pass and inset by 32
    // on each side.
    layoutSubviewsAndIsLastFrameOfAnimation(false);
    if (m_delegate->shouldMakeSelfFirstResponderIfPlaceholderIsShown())
        setFocus(Qt::OtherFocusReason);
}

void EditSheetView::removePlaceholder()
{
    if (m_currentPlaceholderView) {
        QWidget *placeholder = m_currentPlaceholderView;
        // With the member empty, layout passes leave the outgoing view alone and a later check can
        // ask for a new one.
        m_currentPlaceholderView = nullptr;
        placeholder->hide();
        placeholder->deleteLater();
    }
}

void EditSheetView::removeSpinner()
{
    if (m_firstRebuildProgressIndicator) {
        QProgressBar *spinner = m_firstRebuildProgressIndicator;
        // Stays null from here on, which the layout pass tests for; the spinner is not made again.
        m_firstRebuildProgressIndicator = nullptr;
        spinner->hide();
        spinner->deleteLater();
    }
}

// Bars

void EditSheetView::tearDownBorderViews()
{
    for (QPointer<BaseEditSheetBorderBarView> *bar : {&m_topBorderView, &m_bottomBorderView}) {
        if (BaseEditSheetBorderBarView *old = *bar) {
            *bar = nullptr;
            // The bar loses its link to the sheet before its teardown, so that nothing it does
            // there reaches the sheet through it.
            old->setEditSheetView(nullptr);
            old->teardown();
            for (QScrollArea *scrollView :
                {m_topBorderViewScrollView.data(), m_bottomBorderViewScrollView.data()})
                if (scrollView && scrollView->widget() == old)
                    scrollView->takeWidget();
            old->hide();
            // Freed from the background, the bar's end depends on its deferred deletion alone.
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
}

void EditSheetView::resetBorderViews()
{
    // The old bars go first, even without a delegate, so a sheet that has lost its host shows
    // none.
    tearDownBorderViews();
    if (!m_delegate)
        return;
    if (BaseEditSheetBorderBarView *top = m_delegate->topBorderViewForEditSheetView(this)) {
        top->setParent(m_topBackground);
        // The link to the sheet is set before the bar builds its content, which may need it.
        top->setEditSheetView(this);
        top->buildContentViewsIfNeeded();
        m_topBorderView = top;
    }
    if (BaseEditSheetBorderBarView *bottom = m_delegate->bottomBorderViewForEditSheetView(this)) {
        bottom->setParent(m_bottomBackground);
        bottom->setEditSheetView(this);
        bottom->buildContentViewsIfNeeded();
        m_bottomBorderView = bottom;
    }
}

// Host services

bool EditSheetView::isInReadOnlyMode() const
{
    // Without a delegate the sheet counts as editable. The cast is needed because the delegate
    // takes a sheet that is not const.
    return m_delegate && m_delegate->isEditSheetViewInReadOnlyMode(const_cast<EditSheetView *>(this));
}

KeyValueCoding *EditSheetView::objectForPreferences() const
{
    // The delegate may offer an object of its own for preferences; with no delegate or no object
    // the user defaults are used, so the result does not depend on a host.
    if (m_delegate)
        if (KeyValueCoding *object = m_delegate->objectForSavingPreferences())
            return object;
    return UserDefaults::standardUserDefaults();
}

void EditSheetView::makeBestControlFirstResponder()
{
    // The sheet about to show another object: its first field takes the keyboard once it is there.
    if (isRebuildPending()) {
        // Read and cleared at the end of delayedRebuildWithRootObject; giving the keyboard to the
        // present content would lose it again when that is replaced.
        m_makeFirstResponderAfterRebuild = true;
        return;
    }
    if (m_currentContentView)
        m_currentContentView->makeBestControlFirstResponder();
}

void EditSheetView::currentRootObjectHasBecomeInvalid()
{
    // Takes the keyboard from whatever holds it in this window, inside the sheet or not, so that a
    // field in use gets its focus-out event.
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
}

void EditSheetView::teardown()
{
    RunLoopObserver::invalidateAndRemoveObserver(m_rebuildObserverRef);
    if (m_didTearDown)
        return;
    // Set before the steps below, so that rebuild requests and placeholder checks they may cause
    // return at once.
    m_didTearDown = true;
    Deferred::cancelAll(this);
    finishPendingOrderOut(false);
    if (m_scrollViewAnimationTimer)
        m_scrollViewAnimationTimer->stop();
    if (m_tintWindow)
        TintColorAdditions::unregisterForTintColorDidChangeNotification(m_tintWindow, this);
    if (EditSheetViewContentView *contentView = m_currentContentView) {
        // Cleared before the content is told, so that calls coming back into the sheet find no
        // current content.
        m_currentContentView = nullptr;
        contentView->contentViewWillBeRemoved();
        contentView->teardown();
    }
    if (QScrollArea *scrollView = m_currentScrollView) {
        m_currentScrollView = nullptr;
        // Deleting the content changes the scroll range, which must not reach the sheet any more.
        disconnect(scrollView->verticalScrollBar(), nullptr, this, nullptr);
        // The content is taken out and deleted first and its scroll area after it, both at once
        // and not deferred.
        delete scrollView->takeWidget();
        delete scrollView;
    }
    tearDownBorderViews();
    // Stays set until the content and the bars have been taken down.
    m_delegate = nullptr;
}

// View behaviour

void EditSheetView::paintEvent(QPaintEvent *)
{
    if (m_delegate && m_delegate->editSheetViewShouldDrawStandardBackground(this)) {
        QPainter painter(this);
        PathPaneBackgroundView::drawEditSheetViewBackgroundInRect(
            &painter, rect(), TintColorAdditions::tintColorIfAvailableOrDefaultColor(this));
    }
}

void EditSheetView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At rest progress is 1, so the new size applies directly; during an animation the pass keeps
    // the progress and only moves the goal.
    layoutSubviewsAndIsLastFrameOfAnimation(false);
}

void EditSheetView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        currentRootObjectHasBecomeInvalid();
        // Escape ends here and does not travel on to the parent widgets.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool EditSheetView::event(QEvent *event)
{
    // The window can change when the sheet itself gets a new parent, or when a parent further up
    // does, which is noticed at the next show.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        followWindowTint();
    return QWidget::event(event);
}

void EditSheetView::followWindowTint()
{
    QWidget *newWindow = window();
    // The same window again needs no new registration, and after teardown none may be made, as
    // nothing would remove it.
    if (newWindow == m_tintWindow || m_didTearDown)
        return;
    if (m_tintWindow)
        TintColorAdditions::unregisterForTintColorDidChangeNotification(m_tintWindow, this);
    m_tintWindow = newWindow;
    if (newWindow)
        TintColorAdditions::registerForTintColorDidChangeNotification(
            newWindow, this, [this] { tintColorDidChange(); });
}

void EditSheetView::tintColorDidChange()
{
    // A repaint is enough, because paintEvent asks for the tint colour each time it draws the
    // background.
    update();
}
