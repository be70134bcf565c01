/*
 * Stacks the top views from the upper edge and hands the rectangle left below them to
 * layoutSubViewsInRect(), which a subclass fills. The first willAppear() calls addSubviews(), and
 * every willAppear() lays out again; resizes before the views are added are ignored. Top views are
 * held by guarded pointers, so a destroyed bar drops out of both layout and painting.
 */
#include "app/Lists/SegmentedInspectorContentView.h"

#include "app/Lists/SectionedListSearchView.h"
#include "app/Lists/SegmentedInspectorView.h"

#include <QPainter>

#include <cmath>

SegmentedInspectorContentView::SegmentedInspectorContentView(
    const QRect &frame, SegmentedInspectorView *inspector, QWidget *parent)
    : QWidget(parent)
    , m_inspector(inspector)
{
    setGeometry(frame);
}

SegmentedInspectorContentView::~SegmentedInspectorContentView()
{
    // At this point the subclass part is gone and only this version can run; a subclass with its
    // own teardown() has to call it from its own destructor.
    SegmentedInspectorContentView::teardown();
}

void SegmentedInspectorContentView::addTopView(QWidget *view)
{
    if (!view)
        return;
    m_topViews.append(view);
    // Changing the parent hides a widget in Qt, so show() must follow. The view keeps the height
    // it has, so the caller sizes it first.
    view->setParent(this);
    view->show();
    update();
}

// Two bars 28 high start at y = 4 and y = 39 and take 4 + 56 + 7 + 4 = 71. Without a live view the
// answer is 0, with no border counted.
double SegmentedInspectorContentView::layoutTopViews()
{
    QList<QWidget *> views;
    for (const QPointer<QWidget> &view : m_topViews) {
        if (view)
            views.append(view);
    }
    if (views.isEmpty())
        return 0;
    const QSize border = topViewsBorder();
    int y = border.height();
    int sum = 0;
    for (int i = 0; i < views.size(); ++i) {
        QWidget *view = views.at(i);
        view->setGeometry(border.width(), y, width() - 2 * border.width(), view->height());
        y += view->height();
        sum += view->height();
        if (i + 1 < views.size())
            y += topViewsSpacing().height();
    }
    return border.height() + sum + topViewsSpacing().height() * (views.size() - 1) + border.height();
}

void SegmentedInspectorContentView::layoutSegmentedInspectorContentViewSubViews()
{
    const int used = int(layoutTopViews());
    layoutSubViewsInRect(QRect(0, used, width(), std::max(0, height() - used)));
}

void SegmentedInspectorContentView::setSearchView(SectionedListSearchView *view)
{
    m_searchView = view;
}

void SegmentedInspectorContentView::addSubviews()
{
    // Overrides call this first, so a resize while they are still building already triggers a
    // layout; layoutSubViewsInRect() must cope with views that do not exist yet.
    m_subViewsAdded = true;
}

void SegmentedInspectorContentView::layoutSubViewsInRect(const QRect &) { }

void SegmentedInspectorContentView::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    // Drops only the references: the bars remain children of this widget and are deleted with it.
    m_topViews.clear();
    if (m_searchView)
        m_searchView->teardown();
    m_searchView = nullptr;
}

void SegmentedInspectorContentView::selectObjects(const QVariantList &) { }

QVariantList SegmentedInspectorContentView::selectedObjects() const
{
    return {};
}

QString SegmentedInspectorContentView::title() const
{
    return QString();
}

QString SegmentedInspectorContentView::identifier() const
{
    // metaObject() is virtual, so a subclass with Q_OBJECT answers its own class name.
    return QString::fromLatin1(metaObject()->className());
}

void SegmentedInspectorContentView::didAddToSegmentedInspectorView(SegmentedInspectorView *) { }

void SegmentedInspectorContentView::willAppear()
{
    if (!m_subViewsAdded)
        addSubviews();
    layoutSegmentedInspectorContentViewSubViews();
}

void SegmentedInspectorContentView::paintEvent(QPaintEvent *)
{
    QList<QWidget *> views;
    for (const QPointer<QWidget> &view : m_topViews) {
        if (view)
            views.append(view);
    }
    if (views.size() < 2)
        return;
    QPainter painter(this);
    painter.setPen(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.1f));
    // A faint line halfway in the gap below every top view but the last.
    for (int i = 0; i + 1 < views.size(); ++i) {
        // A bar at y = 4 with height 28 ends at 32, and the gap covers rows 32 to 38. 32 + 3.5
        // rounds down to 35, and the added half puts the line at the centre of row 35.
        const double y = std::floor(views.at(i)->geometry().bottom() + 1 + 3.5) + 0.5;
        painter.drawLine(
            QPointF(topViewsBorder().width(), y), QPointF(width() - topViewsBorder().width(), y));
    }
}

void SegmentedInspectorContentView::resizeEvent(QResizeEvent *)
{
    if (m_subViewsAdded)
        layoutSegmentedInspectorContentViewSubViews();
}
