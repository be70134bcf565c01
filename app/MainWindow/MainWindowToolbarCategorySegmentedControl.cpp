/*
 * Draws a row of coloured category segments and reports clicks on it, and hosts that row in a
 * toolbar item that keeps it under the middle of the window. Segment widths come from the category
 * titles, and the same geometry methods serve hit testing and preferred size. Mouse events only
 * update the pressed, hovered and selected indices, with -1 for no segment under the pointer, and
 * ask for a repaint, and painting derives the look from them. Releasing the left button is the
 * step that changes the selection and runs an action. The hosting view fits the control to its
 * titles once, then repositions it whenever its own geometry or the window's size changes.
 */
#include "app/MainWindow/MainWindowToolbarCategorySegmentedControl.h"

#include "app/MainWindow/PathPaneContainerWindow.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"

#include <QDialog>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// An opaque grey; v runs from 0 for black to 1 for white.
QColor grey(double v)
{
    return QColor::fromRgbF(float(v), float(v), float(v));
}

QColor blend(const QColor &a, double fraction, const QColor &b)
{
    return BRDrawing_ColorsHelper::blendedColorWithFraction(a, fraction, b);
}

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

// The gradient runs from the top edge to the bottom edge of this very rectangle, so segments of
// equal height shade alike wherever they stand in the row.
void fillGradient(QPainter &painter, const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect, gradient);
}
} // namespace

MainWindowToolbarCategorySegmentedControl::MainWindowToolbarCategorySegmentedControl(
    const QRect &frame, const PaneCategoryList &categories, QWidget *parent)
    : QWidget(parent)
    , m_paneCategories(categories)
{
    setObjectName(QStringLiteral("paneCategorySegmentedControl"));
    setGeometry(frame);
    // Without tracking, move events would arrive only while a button is held, and the hover
    // highlight could not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    for (const std::shared_ptr<PaneCategory> &category : m_paneCategories)
        connect(category.get(), &PaneCategory::colorChanged, this, qOverload<>(&QWidget::update));
}

MainWindowToolbarCategorySegmentedControl::~MainWindowToolbarCategorySegmentedControl() = default;

// Changes the selection without running an action; only a mouse release does that. An index
// outside the list is accepted and simply leaves no segment drawn as selected.
void MainWindowToolbarCategorySegmentedControl::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    update();
}

QFont MainWindowToolbarCategorySegmentedControl::fontForSegments()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

// The title's advance plus 32 for padding, cut to a whole number: an advance of 40.6 gives 72. An
// index outside the list gives 0.
int MainWindowToolbarCategorySegmentedControl::widthOfSegment(int index) const
{
    if (index < 0 || index >= m_paneCategories.size())
        return 0;
    return int(QFontMetricsF(fontForSegments()).horizontalAdvance(m_paneCategories.at(index)->title()) + 32);
}

// The left edge is the sum of the widths before it, so with widths 72, 80 and 90 segment 2 starts
// at 152. Painting advances its own x by the same widths; both must change together or clicks
// would land beside the drawn segments.
QRect MainWindowToolbarCategorySegmentedControl::rectOfSegment(int index) const
{
    if (index < 0 || index >= m_paneCategories.size())
        return QRect();
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += widthOfSegment(i);
    return QRect(x, 0, widthOfSegment(index), height());
}

// Gives -1 for a point beside the segments, which callers store directly as "no segment".
int MainWindowToolbarCategorySegmentedControl::indexOfSegmentAtPoint(const QPoint &point) const
{
    for (int i = 0; i < m_paneCategories.size(); ++i) {
        if (rectOfSegment(i).contains(point))
            return i;
    }
    return -1;
}

QSize MainWindowToolbarCategorySegmentedControl::sizeThatFits() const
{
    int width = 0;
    for (int i = 0; i < m_paneCategories.size(); ++i)
        width += widthOfSegment(i);
    return QSize(width, controlHeight);
}

void MainWindowToolbarCategorySegmentedControl::sizeToFit()
{
    setGeometry(QRect(pos(), sizeThatFits()));
}

bool MainWindowToolbarCategorySegmentedControl::windowIsMain() const
{
    return window() && window()->isActiveWindow();
}

// A window of another class counts as having no sheet, since the cast then gives null.
bool MainWindowToolbarCategorySegmentedControl::windowHasSheet() const
{
    auto *pathWindow = qobject_cast<const PathPaneContainerWindow *>(window());
    return pathWindow && pathWindow->hasAttachedSheet();
}

void MainWindowToolbarCategorySegmentedControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_mouseDownIndex = indexOfSegmentAtPoint(event->position().toPoint());
    update();
}

void MainWindowToolbarCategorySegmentedControl::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexOfSegmentAtPoint(event->position().toPoint());
    // While the left button is held the pressed segment follows the pointer, and dragging off the
    // row clears it.
    if (event->buttons() & Qt::LeftButton)
        m_mouseDownIndex = index;
    m_mouseOverIndex = index;
    update();
}

void MainWindowToolbarCategorySegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The segment under the pointer at release counts, not the one where the press began;
    // releasing outside the segments cancels.
    const int index = indexOfSegmentAtPoint(event->position().toPoint());
    m_mouseDownIndex = -1;
    update();
    if (index == -1)
        return;
    const Action *action = &m_actionForDoubleSelect;
    // The new index is stored before the action runs, so the action can read it from the control.
    // Releasing on the segment already selected runs the double-select action instead.
    if (index != m_selectedIndex) {
        m_selectedIndex = index;
        action = &m_action;
    }
    // The action may close the window and this control with it.
    QPointer<MainWindowToolbarCategorySegmentedControl> guard = this;
    // The call runs on a temporary copy, because the member it came from would be destroyed
    // together with the control while still executing.
    if (*action)
        (Action(*action))(this);
}

void MainWindowToolbarCategorySegmentedControl::enterEvent(QEnterEvent *event)
{
    if (m_mouseInside)
        return;
    m_mouseOverIndex = indexOfSegmentAtPoint(event->position().toPoint());
    m_mouseInside = true;
    update();
}

void MainWindowToolbarCategorySegmentedControl::leaveEvent(QEvent *)
{
    if (!m_mouseInside)
        return;
    m_mouseInside = false;
    m_mouseOverIndex = -1;
    update();
}

void MainWindowToolbarCategorySegmentedControl::changeEvent(QEvent *event)
{
    // The look depends on whether the window is the active one.
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

void MainWindowToolbarCategorySegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One device pixel in logical units: 1 at ratio 1, 0.5 at ratio 2. Insets and hairlines are
    // multiples of it, which keeps them one physical pixel thick.
    const double s = 1.0 / qMax(1.0, devicePixelRatioF());
    const double w = width();
    const double h = height();
    const bool main = windowIsMain();
    const QRectF frame(s, s, w - 2 * s, h - 2 * s);
    QPainterPath framePath;
    framePath.addRoundedRect(frame, 4, 4);

    // The order of the fills matters: the white body goes last and covers the shadow and the outer
    // shape except for their rims, which remain as the border.
    if (main) {
        QPainterPath shadow;
        shadow.addRoundedRect(frame.translated(0, s), 4, 4);
        painter.fillPath(shadow, black(0.15));
        QPainterPath outer;
        outer.addRoundedRect(QRectF(rect()), 4 + s, 4 + s);
        painter.fillPath(outer, black(0.1));
        painter.fillPath(framePath, Qt::white);
    } else {
        // The outline is moved out by half a pen width, so the stroke covers the outermost pixel
        // of the widget, from 0 to s. Nothing is filled here, so unselected segments show the
        // background.
        painter.setPen(QPen(black(0.1), s));
        painter.drawRoundedRect(frame.adjusted(-s / 2, -s / 2, s / 2, s / 2), 4, 4);
    }

    struct Separator
    {
        double x;
        bool selectedNext;
        bool sameGroup;
    };
    QList<Separator> separators;
    painter.save();
    // Segment fills are plain rectangles; the clip rounds the outer corners of the first and last.
    painter.setClipPath(framePath);
    const bool sheet = windowHasSheet();
    int x = 0;
    for (int i = 0; i < m_paneCategories.size(); ++i) {
        const PaneCategory *category = m_paneCategories.at(i).get();
        const int width = widthOfSegment(i);
        const QRectF segment(x, s, width, h - 2 * s);
        const QColor color = category->color();
        QColor text = black(main ? 0.9 : 0.5);
        const bool selected = i == m_selectedIndex;
        // The order of the cases sets their priority: selected, pressed, hovered, plain. Hover
        // shows only in the active window and while no sheet is attached.
        if (selected) {
            text = Qt::white;
            // The fill begins one unit further left to cover the boundary with the previous
            // segment, where no separator line is drawn beside a selection.
            const QRectF fill(x - 1, s, width + 1, h - 2 * s);
            if (main)
                fillGradient(painter, fill, blend(color, 0.7, grey(0.7)), blend(color, 0.75, grey(0.4)));
            else
                fillGradient(painter, fill, blend(color, 0.8, grey(0.9)), blend(color, 0.8, grey(0.8)));
        } else if (i == m_mouseDownIndex) {
            fillGradient(painter, segment, blend(color, 0.9, Qt::white), blend(color, 0.8, Qt::white));
        } else if (i == m_mouseOverIndex && main && !sheet) {
            fillGradient(painter, segment, blend(grey(0.985), 0.05, color), blend(grey(0.93), 0.15, color));
        } else if (main) {
            fillGradient(painter, segment, grey(0.985), grey(0.93));
        }
        // An 18 high box centred vertically: with a height of 24 it runs from 3 to 21.
        const QRectF titleRect(x, (h - 2) / 2 + 1 - 9, width, 18);
        const QString title =
            QFontMetricsF(fontForSegments()).elidedText(category->title(), Qt::ElideMiddle, width);
        painter.setFont(fontForSegments());
        if (selected) {
            // A sharp shadow under the white title.
            painter.setPen(black(main ? 0.6 : 0.125));
            painter.drawText(titleRect.translated(0, 1), Qt::AlignCenter, title);
        }
        painter.setPen(text);
        painter.drawText(titleRect, Qt::AlignCenter, title);
        const bool last = i == m_paneCategories.size() - 1;
        if (!last) {
            const bool selectedNext = selected || i + 1 == m_selectedIndex;
            const bool sameGroup = m_paneCategories.at(i + 1)->group() == category->group();
            // Separators are only collected here and drawn after the loop, since the next
            // segment's fill would paint over the part that reaches across the boundary.
            separators.append({double(x + width), selectedNext, sameGroup});
        }
        x += width;
    }
    painter.restore();

    const double y0 = int(s) + (devicePixelRatioF() > 1 ? s : 0);
    const double height = int(h - 2 * s);
    for (const Separator &separator : separators) {
        // Centres the stroke on the last pixel column before the boundary: for a boundary at 100
        // and ratio 2, xl is 99.75 and the line covers 99.5 to 100.
        const double xl = separator.x - s / 2;
        if (!separator.selectedNext) {
            painter.setPen(QPen(black(separator.sameGroup ? (main ? 0.075 : 0.05) : 0.1), s));
            // Within a group the line is only a 4 unit stub at each end, leaving the middle for
            // the pill; between groups it runs the full height.
            if (separator.sameGroup) {
                painter.drawLine(QPointF(xl, y0), QPointF(xl, y0 + 4));
                painter.drawLine(QPointF(xl, y0 + height), QPointF(xl, y0 + height - 4));
            } else {
                painter.drawLine(QPointF(xl, y0), QPointF(xl, y0 + height));
            }
        }
        // The pill joins neighbours of one group and is drawn even beside the selected segment,
        // where the line is left out. It is centred on the same xl as the line.
        if (separator.sameGroup) {
            QPainterPath pill;
            const QRectF pillRect(separator.x - 2 - s / 2, y0 + 4, 4, height - 8);
            pill.addRoundedRect(pillRect, 2, 2);
            if (main) {
                QLinearGradient gradient(pillRect.topLeft(), pillRect.topRight());
                gradient.setColorAt(0, grey(0.95));
                gradient.setColorAt(1, grey(0.85));
                painter.fillPath(pill, gradient);
                painter.strokePath(pill, QPen(black(0.075), s));
            } else {
                painter.fillPath(pill, black(0.025));
                painter.strokePath(pill, QPen(black(0.05), s));
            }
        }
    }
}

MainWindowToolbarCategorySegmentedControlToolbarItemContentView::
    MainWindowToolbarCategorySegmentedControlToolbarItemContentView(
        MainWindowToolbarCategorySegmentedControl *control, QWidget *parent)
    : QWidget(parent)
    , m_segmentedControl(control)
{
    setObjectName(QStringLiteral("PaneCategorySegmentedControlItem"));
    // Reparenting gives this view ownership of the control under Qt's parent rules.
    control->setParent(this);
    control->sizeToFit();
    // Expanding lets the toolbar hand over its spare width, which is the room the control is
    // centred in.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MainWindowToolbarCategorySegmentedControlToolbarItemContentView::sizeHint() const
{
    return m_segmentedControl ? QSize(m_segmentedControl->width(), 32) : QSize(0, 32);
}

QSize MainWindowToolbarCategorySegmentedControlToolbarItemContentView::minimumSizeHint() const
{
    return sizeHint();
}

// Centres the control on the window rather than on the space, then keeps it from passing the
// space's edges. With spaceX 200, window 1000 and control 400, x is 500 - 200 - 200 = 100. A space
// 700 wide keeps that; one 450 wide would be overrun, so the control moves to its right edge at
// 50. A negative result in the other branch becomes 0.
int MainWindowToolbarCategorySegmentedControlToolbarItemContentView::centredControlX(
    int spaceX, int spaceWidth, int windowWidth, int controlWidth)
{
    const int half = int(windowWidth * 0.5);
    int x = int(int(half - spaceX) - controlWidth * 0.5);
    if (x + controlWidth > spaceWidth)
        x = int(spaceWidth - controlWidth);
    else
        x = qMax(x, 0);
    return x;
}

void MainWindowToolbarCategorySegmentedControlToolbarItemContentView::frameDidChange()
{
    if (!m_segmentedControl)
        return;
    QWidget *top = window();
    // The space's offset is measured in window coordinates, because the centre being aimed at is
    // the window's.
    const int spaceX = top ? mapTo(top, QPoint(0, 0)).x() : 0;
    const int windowWidth = top ? top->width() : width();
    const int x = centredControlX(spaceX, width(), windowWidth, m_segmentedControl->width());
    m_segmentedControl->move(x, (height() - m_segmentedControl->height()) / 2);
}

void MainWindowToolbarCategorySegmentedControlToolbarItemContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    frameDidChange();
}

void MainWindowToolbarCategorySegmentedControlToolbarItemContentView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    frameDidChange();
}

void MainWindowToolbarCategorySegmentedControlToolbarItemContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window may differ from the one at the last showing, so the filter moves along with it;
    // an unchanged window keeps its filter.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        if (m_watchedWindow)
            m_watchedWindow->installEventFilter(this);
    }
    frameDidChange();
}

bool MainWindowToolbarCategorySegmentedControlToolbarItemContentView::eventFilter(
    QObject *watched, QEvent *event)
{
    // A window can change width while this view keeps its size and place, so its own resize and
    // move events are not enough to keep the control centred. The event is only observed and still
    // reaches the window.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        frameDidChange();
    return QWidget::eventFilter(watched, event);
}
