/*
 * Builds the blocks of an edit sheet for one root object, stacks them in rows on a drawn sheet of
 * paper and keeps the widget as tall as they need. The delegate names the block classes;
 * resetContentViews replaces the old blocks with new ones, and adjustFrameToRequiredSizeAndLayout
 * then measures them, sets the height and places them. A suspend counter shared by these steps
 * holds back layout until a batch of changes is done. Viewport resizes lead to the same pass,
 * except during an animation. Focus requests and drops are handed on to the blocks, and teardown
 * ends the work before the widget is deleted.
 */
#include "app/EditSheets/EditSheetViewContentView.h"

#include "app/EditSheets/BaseEditSheetContentSubView.h"
#include "app/EditSheets/EditSheetGeometry.h"
#include "app/EditSheets/EditSheetSettings.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/MainWindow/PanesLogging.h"

#include "platform/ClassRegistry.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

namespace {

// Wait between a focus request and the moment the control gets the focus, in milliseconds.
constexpr int focusDelayMs = 100;

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

} // namespace

EditSheetViewContentView::EditSheetViewContentView(
    EditSheetView *sheet, ManagedObject *rootObject, const QString &rootIdentifier)
    : m_editSheetView(sheet)
    , m_rootObject(rootObject)
    , m_rootIdentifier(rootIdentifier)
{
    // With no scroll area to ask, the measuring pass takes the widget's own width, so it needs a
    // usable one before the blocks are built.
    resize(800, 800);
    resetContentViews();
    // A new size changes every measure: the blocks are built again.
    EditSheetSettings::observe(this, ApplicationKeys::EditSheetBaseFontSizeKey, [this] {
        // The widget can live on after teardown, when the root object is already null; blocks must
        // not be built again then.
        if (!m_didTearDown)
            resetContentViews();
    });
}

EditSheetViewContentView::~EditSheetViewContentView()
{
    // Does nothing if teardown has already run. The blocks are still child widgets at this point,
    // so the QWidget destructor deletes them afterwards.
    teardown();
}

EditSheetView *EditSheetViewContentView::editSheetView() const
{
    return m_editSheetView;
}

// Building

void EditSheetViewContentView::computeMargins()
{
    // The factor is 1 unless the delegate or the preference gives another base size. Margins, gaps
    // and padding are all scaled by it, so they keep their proportion to the text.
    const float f = baseFontSize() / unadjustedBaseFontSize();
    EditSheetViewDelegate *delegate = m_editSheetView ? m_editSheetView->editSheetViewDelegate() : nullptr;
    const qint64 margins = delegate ? delegate->sheetViewMargingsForEditSheetView(m_editSheetView) : 11;
    m_sheetMargins = EditSheetGeometry::scaled(f, float(margins));
    m_contentSubViewMargins = EditSheetGeometry::scaled(f, 32);
    m_innerSheetPadding = EditSheetGeometry::scaled(f, 16);
}

// Replaces all blocks while the root object stays the same. Layout is suspended in between, so a
// block that asks for a new height while it is being set up causes no pass over a half-filled
// list.
void EditSheetViewContentView::resetContentViews()
{
    teardownGlobalDragDrop();
    removeAllContentSubViews();
    suspendAdjustFrameToRequiredSizeAndLayout();
    computeMargins();
    EditSheetViewDelegate *delegate = m_editSheetView ? m_editSheetView->editSheetViewDelegate() : nullptr;
    if (delegate) {
        const QStringList names =
            delegate->contentSubViewClassNamesForEditSheetView(m_editSheetView, m_rootObject);
        for (const QString &name : names)
            addContentSubViewWithClass(name);
    }
    // Heights may be the same as before while every block is new: lay out once more below.
    m_lastAdjustFrameContentSubViewHeights.clear();
    reenableAdjustFrameToRequiredSizeAndLayout();
    // If a caller still holds a suspension of its own, the line above makes no pass, and this call
    // gives the new blocks their frames. Otherwise it finds most frames already right and leaves
    // those blocks alone.
    layoutContentSubViews();
    prepareGlobalDragDrop();
}

// Creates one block from its registered class name and appends it, without measuring or placing
// it. An unknown name gives null and the remaining names are still built.
BaseEditSheetContentSubView *EditSheetViewContentView::addContentSubViewWithClass(const QString &className)
{
    BaseEditSheetContentSubView *subView =
        ClassRegistry::canCreate<BaseEditSheetContentSubView, EditSheetView *, EditSheetViewContentView *>(
            className)
        ? ClassRegistry::create<BaseEditSheetContentSubView, EditSheetView *, EditSheetViewContentView *>(
            className, m_editSheetView.data(), this)
        : nullptr;
    if (!subView) {
        // Editors name blocks that may not exist yet; say so once, not on every rebuild.
        static QSet<QString> reported;
        if (!reported.contains(className)) {
            reported.insert(className);
            qCWarning(lcPanes) << "Edit sheet block class not registered, skipped:" << className;
        }
        return nullptr;
    }
    // The parent is set before initializeSubView, so the block can reach its surroundings from
    // there. It joins the list only afterwards: during its own initialization subViewWithClass
    // does not find it.
    subView->setParent(this);
    subView->initializeSubView();
    m_contentSubViews.append(subView);
    // Qt keeps a child hidden when it is added to a parent that is already visible, so it has to
    // be shown explicitly.
    subView->show();
    return subView;
}

// Takes one block out for good; null or a block not in the list is ignored. The block loses its
// links to the sheet before it is told of the removal, so it can't reach the sheet through them
// from contentSubViewWillBeRemoved or teardown.
void EditSheetViewContentView::removeContentSubView(BaseEditSheetContentSubView *subView)
{
    if (!subView || !m_contentSubViews.contains(subView))
        return;
    subView->setEditSheetView(nullptr);
    subView->setEditSheetViewContentView(nullptr);
    subView->contentSubViewWillBeRemoved();
    m_contentSubViews.removeOne(subView);
    subView->hide();
    subView->teardown();
    subView->setParent(nullptr);
    // Deletion waits for the event loop, because the removal may have been started from one of the
    // block's own event handlers.
    subView->deleteLater();
}

void EditSheetViewContentView::removeAllContentSubViews()
{
    // The loop ends because the list holds no null entries: removeContentSubView takes out exactly
    // the block it is given, but would return early for null.
    while (!m_contentSubViews.isEmpty())
        removeContentSubView(m_contentSubViews.last());
}

BaseEditSheetContentSubView *EditSheetViewContentView::subViewWithClass(const char *className) const
{
    // inherits also matches subclasses, so the first block of the class or of one derived from it
    // is returned.
    for (BaseEditSheetContentSubView *subView : m_contentSubViews)
        if (subView->inherits(className))
            return subView;
    return nullptr;
}

// Measuring and layout

float EditSheetViewContentView::percentageWithForContentSubView(
    BaseEditSheetContentSubView *subView, qint64 width) const
{
    if (EditSheetViewDelegate *delegate =
            m_editSheetView ? m_editSheetView->editSheetViewDelegate() : nullptr) {
        const float share = delegate->overridePercentageWithOfContentSubViewClass(
            QString::fromLatin1(subView->metaObject()->className()), width);
        // A negative share means the delegate has no opinion and the block decides; 0 counts as an
        // override.
        if (share >= 0)
            return share;
    }
    return subView->percentageOfContentViewWidth(width);
}

// Walks the blocks in order and fills rows from left to right, returning the height of all rows
// without padding. With place false it only measures; with place true it also sets frames. Both
// uses share this code so that measured and placed rows break at the same points.
qint64 EditSheetViewContentView::flowContentSubViews(bool place, QHash<QString, qint64> *heights)
{
    const QRect r = rectForContent();
    const float w = float(r.width());
    const float m = float(m_contentSubViewMargins);
    // Half a gap as a share of the width. With a width of 1000 and a gap of 32 it is 0.016: two
    // blocks of one half each shrink to 0.484, the first covers 0 to 484, the second starts at 516
    // and ends at 1000.
    const float halfGapShare = w > 0 ? m / (2 * w) : 0;
    float remaining = 1.0f;
    qint64 rowY = 0;
    qint64 rowMax = 0;
    for (BaseEditSheetContentSubView *subView : std::as_const(m_contentSubViews)) {
        float p = percentageWithForContentSubView(subView, qint64(w));
        if (p < 1.0f)
            p -= halfGapShare; // each of two neighbours gives up half a gap
        // The small tolerance absorbs float rounding; without it a block that fits its row exactly
        // could slip to the next one.
        if (remaining - p < -0.0001f) {
            rowY += rowMax + m_contentSubViewMargins;
            remaining = 1.0f;
            rowMax = 0;
        }
        const qint64 width = EditSheetGeometry::rounded(w * p);
        const qint64 h = subView->requiredHeightForWidth(width);
        rowMax = std::max(rowMax, h);
        if (heights)
            heights->insert(QString::fromLatin1(subView->metaObject()->className()), h);
        if (place) {
            const QRect frame(int(EditSheetGeometry::rounded((1 - remaining) * w + float(r.x()))),
                int(EditSheetGeometry::rounded(float(rowY + r.y()))), int(width), int(h));
            // A block whose frame stays the same gets no layoutContentViews call, so one that
            // changes inside without changing its size has to lay itself out.
            if (frame != subView->geometry()) {
                subView->setGeometry(frame);
                subView->layoutContentViews();
            }
        }
        // Uses up the block and a whole gap. After a full-width block the rest is negative, so the
        // next block starts a new row.
        remaining -= p + 2 * halfGapShare;
    }
    return rowMax + rowY;
}

qint64 EditSheetViewContentView::requiredHeightAndFillHeightDictionary(QHash<QString, qint64> *heights)
{
    return flowContentSubViews(false, heights) + 2 * m_innerSheetPadding;
}

void EditSheetViewContentView::layoutContentSubViews()
{
    const QRect r = rectForContent();
    // Without a positive area the flow would hand the blocks empty or negative frames.
    if (r.width() <= 0 || r.height() <= 0 || m_contentSubViews.isEmpty())
        return;
    flowContentSubViews(true, nullptr);
}

// Measures the blocks at the visible width and resizes the sheet to fit. It does nothing while
// suspended or after teardown.
void EditSheetViewContentView::adjustFrameToRequiredSizeAndLayout()
{
    if (m_suspendAdjustFrameToRequiredSizeAndLayoutCounter > 0 || m_didTearDown)
        return;
    // Guards against re-entry: resizing the sheet can show or hide a scroll bar, which resizes the
    // viewport and leads back here through eventFilter. Blocks that ask for a new height during
    // the pass are turned away as well.
    m_suspendAdjustFrameToRequiredSizeAndLayoutCounter = 1;
    m_calculatedTopMargin = 0;
    const QRect before = geometry();
    // The viewport's width already leaves out a visible scroll bar, unlike that of the scroll
    // area.
    const int visibleWidth = m_scrollView ? m_scrollView->viewport()->width() : width();
    const int visibleHeight = m_scrollView ? m_scrollView->viewport()->height() : 0;
    // The scroll area scrolls by moving the sheet: its place is the scroll position and stays.
    const QPoint scrolled = m_scrollView ? before.topLeft() : QPoint(0, 0);
    // The width has to be set before measuring, since rectForContent derives the content width
    // from the widget's current size. The old height is kept until the new one is known.
    setGeometry(scrolled.x(), scrolled.y(), visibleWidth, before.height());
    if (visibleWidth > 0) {
        QHash<QString, qint64> heights;
        const qint64 measured = requiredHeightAndFillHeightDictionary(&heights);
        // The measured height includes the inner padding but not the outer margins. With blocks of
        // 500, padding of 16 and margins of 11 it is 532, and the sheet becomes 554 tall. A taller
        // viewport wins, so the paper fills it.
        const qint64 height =
            std::max<qint64>(measured + m_calculatedTopMargin + 2 * m_sheetMargins, visibleHeight);
        const QRect frame(scrolled.x(), scrolled.y(), visibleWidth, int(height));
        if (frame != before)
            setGeometry(frame);
        if (visibleWidth != before.width() || heights != m_lastAdjustFrameContentSubViewHeights)
            layoutContentSubViews();
        m_lastAdjustFrameContentSubViewHeights = heights;
    }
    --m_suspendAdjustFrameToRequiredSizeAndLayoutCounter;
}

void EditSheetViewContentView::suspendAdjustFrameToRequiredSizeAndLayout()
{
    ++m_suspendAdjustFrameToRequiredSizeAndLayoutCounter;
}

// Must pair with a suspend call. Pairs can be nested, and only the outermost one runs the pass;
// requests made in between are not queued but covered by it. A surplus call does nothing.
void EditSheetViewContentView::reenableAdjustFrameToRequiredSizeAndLayout()
{
    if (m_suspendAdjustFrameToRequiredSizeAndLayoutCounter > 0
        && --m_suspendAdjustFrameToRequiredSizeAndLayoutCounter == 0)
        adjustFrameToRequiredSizeAndLayout();
}

QRect EditSheetViewContentView::rectForContent() const
{
    const int inset = int(m_sheetMargins + m_innerSheetPadding);
    return rect().adjusted(inset, inset, -inset, -inset).translated(0, int(m_calculatedTopMargin));
}

QColor EditSheetViewContentView::backgroundColorForContent() const
{
    if (EditSheetViewDelegate *delegate =
            m_editSheetView ? m_editSheetView->editSheetViewDelegate() : nullptr)
        return delegate->editSheetViewContentStandardBackgroundColor(m_editSheetView);
    return QColor(Qt::white);
}

// Takes the first positive size from the delegate, then from the preference, then the built-in
// default. Zero or negative values count as not set, which also keeps the scale factor in
// computeMargins positive.
float EditSheetViewContentView::baseFontSize() const
{
    if (EditSheetViewDelegate *delegate =
            m_editSheetView ? m_editSheetView->editSheetViewDelegate() : nullptr) {
        const float size = delegate->baseFontSizeForEditSheetView(m_editSheetView);
        if (size > 0)
            return size;
    }
    const QString key = QString::fromLatin1(ApplicationKeys::EditSheetBaseFontSizeKey);
    if (defaults()->hasKey(key)) {
        const qint64 size = defaults()->integerForKey(key);
        if (size > 0)
            return float(size);
    }
    return unadjustedBaseFontSize();
}

float EditSheetViewContentView::unadjustedBaseFontSize()
{
    return EditSheetGeometry::unadjustedBaseFontSize;
}

bool EditSheetViewContentView::isInReadOnlyMode()
{
    // The sheet is asked once and the answer is kept; resetContentViews does not ask again.
    if (!m_didAskDelegateForReadOnlyMode) {
        m_didAskDelegateForReadOnlyMode = true;
        m_isInReadOnlyMode = m_editSheetView && m_editSheetView->isInReadOnlyMode();
    }
    return m_isInReadOnlyMode;
}

// Focus

void EditSheetViewContentView::makeBestControlFirstResponder()
{
    if (m_isAnimating || isFocusRequestPending() || m_didTearDown)
        return;
    const QString key = QString::fromLatin1(ApplicationKeys::EditSheetViewAutomaticallySetFirstResponderKey);
    // Only a stored false turns this off; a missing preference counts as on.
    if (defaults()->hasKey(key) && !defaults()->boolForKey(key))
        return;
    QWidget *candidate = nullptr;
    for (BaseEditSheetContentSubView *subView : std::as_const(m_contentSubViews))
        if ((candidate = subView->firstRespondsView()))
            break;
    if (!candidate)
        return;
    m_focusCandidate = candidate;
    if (!m_makeFirstResponderTimer) {
        m_makeFirstResponderTimer = new QTimer(this);
        m_makeFirstResponderTimer->setSingleShot(true);
        m_makeFirstResponderTimer->setInterval(focusDelayMs);
        connect(
            m_makeFirstResponderTimer, &QTimer::timeout, this, &EditSheetViewContentView::focusTimerFired);
    }
    m_makeFirstResponderTimer->start();
}

bool EditSheetViewContentView::isFocusRequestPending() const
{
    return m_makeFirstResponderTimer && m_makeFirstResponderTimer->isActive();
}

void EditSheetViewContentView::focusTimerFired()
{
    QWidget *control = m_focusCandidate;
    m_focusCandidate = nullptr;
    QWidget *window = this->window();
    // The control may have been hidden or moved to another window during the wait. The sheet must
    // also sit inside a window rather than be one itself.
    if (!control || !window || window == this || !control->isVisible() || control->window() != window)
        return;
    // Only a window where nobody is typing: a control the user went to keeps the focus.
    QWidget *focus = window->focusWidget();
    const bool free =
        !focus || focus == window || focus == m_editSheetView || focus == this || !focus->isVisible();
    if (free)
        control->setFocus(Qt::OtherFocusReason);
}

// Starting an animation makes the focus call below return at once; ending it lets the request
// through. Viewport resizes skipped during the animation are not caught up on here.
void EditSheetViewContentView::setIsAnimating(bool animating)
{
    m_isAnimating = animating;
    makeBestControlFirstResponder();
}

void EditSheetViewContentView::scrollViewToVisible(QWidget *view)
{
    if (!view || !m_scrollView)
        return;
    // ensureVisible takes a point and margins around it, so the rectangle is passed as its centre
    // and half its size. A view of 200 by 40 at (50, 300) grows to 220 by 60, giving the point
    // (149, 319) with margins of 110 and 30. The view must be a descendant of this widget, as
    // mapTo requires.
    const QRect rect = QRect(view->mapTo(this, QPoint(0, 0)), view->size()).adjusted(-10, -10, 10, 10);
    m_scrollView->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2, rect.height() / 2);
}

// Scroll area

void EditSheetViewContentView::observeScrollView(QScrollArea *scrollView)
{
    // Only one viewport is watched at a time, so the old filter goes first. Passing null just
    // stops watching.
    if (m_scrollView)
        m_scrollView->viewport()->removeEventFilter(this);
    m_scrollView = scrollView;
    if (scrollView)
        scrollView->viewport()->installEventFilter(this);
}

bool EditSheetViewContentView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scrollView && watched == m_scrollView->viewport() && event->type() == QEvent::Resize
        && !m_isAnimating)
        adjustFrameToRequiredSizeAndLayout();
    // The event is only observed here; the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// Removal

void EditSheetViewContentView::contentViewWillBeRemoved()
{
    // Cuts the blocks' links and tells them, but leaves them in the list so that teardown can
    // still reach them.
    for (BaseEditSheetContentSubView *subView : std::as_const(m_contentSubViews)) {
        subView->setEditSheetView(nullptr);
        subView->setEditSheetViewContentView(nullptr);
        subView->contentSubViewWillBeRemoved();
    }
}

void EditSheetViewContentView::teardown()
{
    if (m_didTearDown)
        return;
    m_didTearDown = true;
    NotificationCenter::defaultCenter()->removeObserver(this);
    m_lastAdjustFrameContentSubViewHeights.clear();
    m_rootObject = nullptr;
    // The list is emptied before the blocks are torn down, so a block that calls back into this
    // view finds no half-dismantled neighbours. Unlike removeContentSubView, this does not delete
    // the blocks.
    const QList<BaseEditSheetContentSubView *> subViews = m_contentSubViews;
    m_contentSubViews.clear();
    for (BaseEditSheetContentSubView *subView : subViews)
        subView->teardown();
    if (m_makeFirstResponderTimer)
        m_makeFirstResponderTimer->stop();
    observeScrollView(nullptr);
}

// Paper

void EditSheetViewContentView::paintEvent(QPaintEvent *)
{
    const QColor color = backgroundColorForContent();
    // An invalid colour means no paper at all, neither fill nor shadow.
    if (!color.isValid())
        return;
    const int m = int(m_sheetMargins);
    const QRect paper = rect().adjusted(m, m, -m, -m);
    QPainter painter(this);
    // Without a margin there is no room for a shadow. The three rectangles have alphas of 4, 8 and
    // 12 from the outermost in, and since they overlap the shadow darkens towards the paper, which
    // is painted last and covers their middle.
    if (m > 0) {
        // A faint shadow of about three points around the paper.
        for (int i = 3; i >= 1; --i)
            painter.fillRect(paper.adjusted(-i, -i, i, i), QColor(0, 0, 0, int(255 * 0.1 / 3 * (4 - i) / 2)));
    }
    painter.fillRect(paper, color);
}

void EditSheetViewContentView::mousePressEvent(QMouseEvent *event)
{
    // A click on the paper ends any editing.
    setFocus(Qt::MouseFocusReason);
    // The base handler ignores the press, so it goes on to the parent widget.
    QWidget::mousePressEvent(event);
}

// Drops anywhere on the sheet

void EditSheetViewContentView::prepareGlobalDragDrop()
{
    // Qt sends drag events only to widgets that accept drops, so this is switched on only if some
    // block names a type it wants.
    bool any = false;
    for (BaseEditSheetContentSubView *subView : std::as_const(m_contentSubViews))
        any = any || !subView->draggingTypesToForwardForGlobalDragDrop().isEmpty();
    setAcceptDrops(any);
}

void EditSheetViewContentView::teardownGlobalDragDrop()
{
    setAcceptDrops(false);
}

// Returns the blocks in sheet order that want at least one format of the data. Stopping at the
// first matching type keeps a block from being listed twice.
QList<BaseEditSheetContentSubView *> EditSheetViewContentView::findSubViewsForMimeData(
    const QMimeData *mimeData) const
{
    QList<BaseEditSheetContentSubView *> found;
    if (!mimeData)
        return found;
    for (BaseEditSheetContentSubView *subView : m_contentSubViews) {
        const QStringList types = subView->draggingTypesToForwardForGlobalDragDrop();
        for (const QString &type : types)
            if (mimeData->hasFormat(type)) {
                found.append(subView);
                break;
            }
    }
    return found;
}

void EditSheetViewContentView::dragEnterEvent(QDragEnterEvent *event)
{
    // The first block to answer with a real action decides the action shown for the whole sheet.
    for (BaseEditSheetContentSubView *subView : findSubViewsForMimeData(event->mimeData())) {
        const Qt::DropAction action = subView->draggingEntered(event->mimeData(), event->possibleActions());
        if (action != Qt::IgnoreAction) {
            event->setDropAction(action);
            event->accept();
            return;
        }
    }
    event->ignore();
}

void EditSheetViewContentView::dragMoveEvent(QDragMoveEvent *event)
{
    // Checks only the formats while the pointer moves; the blocks are not asked for an action
    // again.
    event->setAccepted(!findSubViewsForMimeData(event->mimeData()).isEmpty());
}

void EditSheetViewContentView::dropEvent(QDropEvent *event)
{
    const QList<BaseEditSheetContentSubView *> subViews = findSubViewsForMimeData(event->mimeData());
    bool prepared = false;
    for (BaseEditSheetContentSubView *subView : subViews)
        if ((prepared = subView->prepareForDragOperation(event->mimeData())))
            break;
    if (prepared) {
        for (BaseEditSheetContentSubView *subView : subViews) {
            // The first block to report success ends the drop and is scrolled into view, so the
            // user sees where the data went.
            if (subView->performDragOperation(event->mimeData(), event->dropAction())) {
                scrollViewToVisible(subView);
                event->acceptProposedAction();
                return;
            }
        }
    }
    event->ignore();
}
