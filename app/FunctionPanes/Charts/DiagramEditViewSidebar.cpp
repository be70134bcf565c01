/*
 * Shows the chart editor's sidebar panes one at a time under a strip of segments. The sidebar
 * holds the ordered list of panes and the one in front; the strip keeps no copy and reads both
 * from the sidebar when it paints or is clicked. A click goes through segmentAt to
 * setFrontContentView, which swaps the visible pane and emits frontContentViewChanged, and that
 * signal repaints the strip. Drawing and hit testing share segmentRect, so the painted segment is
 * the one that is clicked.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewSidebar.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

// MARK: pane base

DiagramEditViewSidebarBaseContentView::DiagramEditViewSidebarBaseContentView(QWidget *parent)
    : QWidget(parent)
{
}

void DiagramEditViewSidebarBaseContentView::hasBeenAddedAsContentView() { }

QString DiagramEditViewSidebarBaseContentView::displayName() const
{
    // The class name comes through the virtual metaObject, so a subclass that declares Q_OBJECT
    // and does not override this shows its own name.
    return QString::fromLatin1(metaObject()->className());
}

// MARK: switch

DiagramEditViewSidebarPaneSwitchControl::DiagramEditViewSidebarPaneSwitchControl(
    DiagramEditViewSidebar *sidebar, QWidget *parent)
    : QWidget(parent)
    , m_sidebar(sidebar)
{
    setObjectName(QStringLiteral("paneSwitchControl"));
    setFixedHeight(height);
    if (m_sidebar)
        connect(
            m_sidebar, &DiagramEditViewSidebar::frontContentViewChanged, this, qOverload<>(&QWidget::update));
}

void DiagramEditViewSidebarPaneSwitchControl::teardown()
{
    if (m_sidebar)
        disconnect(m_sidebar, nullptr, this, nullptr);
    m_sidebar = nullptr;
}

QSize DiagramEditViewSidebarPaneSwitchControl::sizeHint() const
{
    return {200, height};
}

QRectF DiagramEditViewSidebarPaneSwitchControl::segmentRect(int index, int count, const QRectF &bounds)
{
    if (count <= 0 || index < 0 || index >= count)
        return {};
    // Widths are rounded down to whole units and the last segment takes the rest: three panes over
    // 200 give 66, 66 and 200 - 132 = 68.
    const double width = std::floor(bounds.width() / count);
    const double x = bounds.x() + index * width;
    const double w = index == count - 1 ? bounds.right() - x : width;
    return {x, bounds.y(), w, bounds.height()};
}

double DiagramEditViewSidebarPaneSwitchControl::separatorX(int index, int count, const QRectF &bounds)
{
    const double width = count > 0 ? std::floor(bounds.width() / count) : 0;
    // The half centres a line of width 1 on one pixel column: with three panes over 200 the first
    // line lies at 66.5 and covers 66 to 67.
    return bounds.x() + (index + 1) * width + 0.5;
}

int DiagramEditViewSidebarPaneSwitchControl::segmentAt(const QPointF &point, int count, const QRectF &bounds)
{
    for (int i = 0; i < count; ++i) {
        const QRectF segment = segmentRect(i, count, bounds);
        // Half-open, so that a point on the line between two segments picks the right-hand one.
        if (point.x() >= segment.left() && point.x() < segment.right() && point.y() >= segment.top()
            && point.y() < segment.bottom())
            return i;
    }
    return -1;
}

void DiagramEditViewSidebarPaneSwitchControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, QColor::fromRgbF(1, 1, 1, 0.25));
    const QColor lineColor = QColor::fromRgbF(0.667, 0.667, 0.667);
    painter.setPen(QPen(lineColor, 1));
    painter.drawLine(
        QPointF(bounds.left(), bounds.bottom() - 0.5), QPointF(bounds.right(), bounds.bottom() - 0.5));

    const QList<DiagramEditViewSidebarBaseContentView *> panes =
        m_sidebar ? m_sidebar->contentViews() : QList<DiagramEditViewSidebarBaseContentView *>();
    const int count = int(panes.size());
    // The list is also empty when the sidebar is gone, which is why the loop below can use
    // m_sidebar unchecked.
    if (count == 0)
        return;
    for (int k = 0; k < count - 1; ++k) {
        const double x = separatorX(k, count, bounds);
        painter.drawLine(QPointF(x, bounds.top()), QPointF(x, bounds.bottom()));
    }
    QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(11);
    painter.setFont(font);
    for (int i = 0; i < count; ++i) {
        const QRectF segment = segmentRect(i, count, bounds);
        const bool front = panes[i] == m_sidebar->frontContentView();
        if (front) {
            // One unit stays free at the bottom and, except in the first segment, on the left, so
            // the fill does not cover the base line and the separator drawn before it.
            QRectF fill = segment.adjusted(i > 0 ? 1 : 0, 0, 0, -1);
            QLinearGradient gradient(fill.bottomLeft(), fill.topLeft());
            gradient.setColorAt(0, QColor::fromRgbF(0.2f, 0.490196f, 1));
            gradient.setColorAt(1, QColor::fromRgbF(0.082353f, 0.372549f, 0.921569f));
            painter.fillRect(fill, gradient);
        }
        painter.setPen(front ? QColor(Qt::white) : palette().color(QPalette::WindowText));
        const QRectF text(segment.x(), segment.y() + segment.height() / 2 - 8, segment.width(), 16);
        painter.drawText(text, Qt::AlignCenter, panes[i]->displayName());
    }
}

void DiagramEditViewSidebarPaneSwitchControl::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so the press goes no further.
    event->accept();
}

void DiagramEditViewSidebarPaneSwitchControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_sidebar)
        return;
    const QList<DiagramEditViewSidebarBaseContentView *> panes = m_sidebar->contentViews();
    // The point of release decides, not that of the press: letting go outside the strip gives -1
    // and changes nothing.
    const int index = segmentAt(event->position(), int(panes.size()), rect());
    if (index >= 0)
        m_sidebar->setFrontContentView(panes[index]);
}

// MARK: sidebar

namespace {
// The area under the switch: the front pane fills it.
class SidebarContentArea : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Panes behind the front one are skipped; setFrontContentView gives them the current size
        // when they come forward.
        for (QObject *child : children()) {
            if (auto *pane = qobject_cast<DiagramEditViewSidebarBaseContentView *>(child);
                pane && pane->isVisible())
                pane->setGeometry(rect());
        }
    }
};
} // namespace

DiagramEditViewSidebar::DiagramEditViewSidebar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebarView"));
    m_paneSwitchControl = new DiagramEditViewSidebarPaneSwitchControl(this, this);
    m_containerViewForContentViews = new SidebarContentArea(this);
    m_containerViewForContentViews->setObjectName(QStringLiteral("containerViewForContentViews"));
    setMinimumWidth(240);
}

DiagramEditViewSidebar::~DiagramEditViewSidebar()
{
    // The strip is a child widget and is deleted only after this body has run, so it is cut off
    // before the panes go.
    m_paneSwitchControl->teardown();
    for (const auto &pane : std::as_const(m_contentViews))
        delete pane.data();
}

void DiagramEditViewSidebar::addContentView(DiagramEditViewSidebarBaseContentView *view)
{
    if (!view || m_contentViews.contains(view))
        return;
    m_contentViews.append(view);
    // Kept off screen until it comes to the front, but owned here.
    view->hide();
    view->setParent(m_containerViewForContentViews);
    // Called once the pane is listed and has its parent, so an override can rely on both. The pane
    // is not brought to the front here.
    view->hasBeenAddedAsContentView();
    m_paneSwitchControl->update();
}

void DiagramEditViewSidebar::setFrontContentView(DiagramEditViewSidebarBaseContentView *view)
{
    if (view == m_frontContentView)
        return;
    if (m_frontContentView)
        m_frontContentView->hide();
    m_frontContentView = view;
    if (view) {
        // Giving a widget a new parent hides it in Qt, so show comes last; the geometry is set
        // before it so that the pane does not appear at an old size.
        view->setParent(m_containerViewForContentViews);
        view->setGeometry(m_containerViewForContentViews->rect());
        view->show();
    }
    emit frontContentViewChanged();
}

QList<DiagramEditViewSidebarBaseContentView *> DiagramEditViewSidebar::contentViews() const
{
    // Panes destroyed elsewhere are left out, so a segment's index is a position in this list, not
    // in m_contentViews.
    QList<DiagramEditViewSidebarBaseContentView *> views;
    for (const auto &pane : m_contentViews) {
        if (pane)
            views.append(pane);
    }
    return views;
}

void DiagramEditViewSidebar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_paneSwitchControl->setGeometry(0, 0, width(), DiagramEditViewSidebarPaneSwitchControl::height);
    // In a sidebar lower than the strip the height stops at 0: 20 - 32 would give -12.
    m_containerViewForContentViews->setGeometry(0, DiagramEditViewSidebarPaneSwitchControl::height, width(),
        std::max(0, height() - DiagramEditViewSidebarPaneSwitchControl::height));
}
