/*
 * Represents one dividing line between parts: its stored data, its rectangle for drawing and hit
 * tests, and the resize cursor. The container sets position and rays during a layout and then asks
 * for the rectangle, which comes from an attached part's view if there is one and from position
 * and rays otherwise. Pushed cursors are counted, so each splitter gives back as many as it took.
 */
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneSubViewContainerView.h"

#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QPainter>

FunctionPaneContainerViewSplitterView::FunctionPaneContainerViewSplitterView(
    const QString &identifier, int orientation, BaseFunctionPaneController *functionPaneController)
    : m_identifier(identifier)
    , m_orientation(orientation)
    , m_functionPaneController(functionPaneController)
{
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The class name is kept: the key must not change when the pane goes first.
    if (functionPaneController)
        m_paneClassName = QString::fromLatin1(functionPaneController->metaObject()->className());
    // Must come after the pane class name is set, since the key is built from it.
    m_userInfo = UserDefaults::standardUserDefaults()->objectForKey(keyForUserInfoInUserDefaults());
}

FunctionPaneContainerViewSplitterView::~FunctionPaneContainerViewSplitterView()
{
    // Override cursors form a stack for the whole application, so one left behind would outlive
    // the splitter.
    while (m_pushedCursors > 0)
        popCursorForSplitter();
}

BaseFunctionPaneContainerSubViewController *
FunctionPaneContainerViewSplitterView::attachedSubViewControllerForVisualization() const
{
    return m_attachedController ? m_attachedControllerRaw : nullptr;
}

void FunctionPaneContainerViewSplitterView::setAttachedSubViewControllerForVisualization(
    BaseFunctionPaneContainerSubViewController *controller)
{
    // The two members must be set together: one tells whether a part is attached, the other is
    // what the getter returns.
    m_attachedController = controller;
    m_attachedControllerRaw = controller;
}

void FunctionPaneContainerViewSplitterView::setUserInfo(const QVariant &userInfo)
{
    m_userInfo = userInfo;
    // Written through at once, because splitters are replaced on every rebuild and the successor
    // with the same pane class and identifier reads this value in its constructor.
    UserDefaults::standardUserDefaults()->setObjectForKey(userInfo, keyForUserInfoInUserDefaults());
}

QString FunctionPaneContainerViewSplitterView::keyForUserInfoInUserDefaults() const
{
    return QString::fromLatin1(MainWindowKeys::SplitterUserInfoKeyFormat).arg(m_paneClassName, m_identifier);
}

QRect FunctionPaneContainerViewSplitterView::rectOfSplitterWithThreshold(int threshold) const
{
    const int t = threshold;
    // The line itself plus the threshold on both sides: 0 gives 1, 3 gives 7.
    const int w = 2 * t + 1;
    if (BaseFunctionPaneContainerSubViewController *attached = attachedSubViewControllerForVisualization()) {
        // Without a view the rectangle has no length along the edge, so no point can hit it.
        const QRect f = attached->view() ? attached->view()->geometry() : QRect();
        // Minimum edges lie one point outside the part, maximum edges on its last line.
        const int maxX = f.x() + f.width();
        const int maxY = f.y() + f.height();
        switch (m_attachedEdge) {
        case MinXEdge:
            // For a part at x 100 with width 50 and threshold 0, this edge lies at x 99 and the
            // maximum edge at x 150. With threshold 3 they start at 96 and 147, both 7 wide.
            return QRect(f.x() - t - 1, f.y(), w, f.height());
        case MinYEdge:
            return QRect(f.x(), f.y() - t - 1, f.width(), w);
        case MaxXEdge:
            return QRect(maxX - t, f.y(), w, f.height());
        case MaxYEdge:
            return QRect(f.x(), maxY - t, f.width(), w);
        default:
            return QRect();
        }
    }
    // A vertical splitter at position 200 with rays 0 to 600 and threshold 3 gives x 197, y 0,
    // width 7 and height 600.
    if (m_orientation == Vertical)
        return QRect(int(m_position - t), int(m_minimumRay), w, int(m_maximumRay - m_minimumRay));
    return QRect(int(m_minimumRay), int(m_position - t), int(m_maximumRay - m_minimumRay), w);
}

void FunctionPaneContainerViewSplitterView::pushCursorForSplitter()
{
    QGuiApplication::setOverrideCursor(m_orientation == Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    ++m_pushedCursors;
}

void FunctionPaneContainerViewSplitterView::popCursorForSplitter()
{
    // Without this guard an extra pop would remove a cursor that someone else had set.
    if (m_pushedCursors <= 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --m_pushedCursors;
}

void FunctionPaneContainerViewSplitterView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the whole widget, as the opaque paint attribute set in the constructor requires.
    painter.fillRect(rect(), QColor::fromRgbF(0.75f, 0.75f, 0.75f, 1));
}

BaseFunctionPaneController *FunctionPaneContainerViewSplitterView::functionPaneController() const
{
    return m_functionPaneController;
}
