/*
 * Shows a table of editable objects inside a sheet block, with one widget per object and light
 * cell controls that the row mostly paints itself. reloadData runs rebuild, which matches objects
 * to existing rows by key, and then layoutRows, which stacks the rows in sort order, starts the
 * slide and fade animation and shows the rows near the visible part of the scroll area. Hidden
 * rows take new values and buttons late, when showRow brings them up, and that can send layoutRows
 * round again. Edits travel the other way, from a cell through its row to setValueOfRow. Clearing
 * m_keyViewOrder whenever rows come or go keeps layout, stripes and Tab order in step. After
 * teardown rows and headers hold no list, and their methods return early.
 */
#include "app/EditSheets/BaseEditSheetListContentSubView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetGeometry.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "platform/Localization.h"

#include "platform/SoftCheck.h"
#include "platform/UserDefaults.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// At 25 ms a tick, animationStep moves a row a quarter of its remaining way (0.025 × 10), and a
// fading row gains 0.025 of alpha, so a full fade takes about a second.
constexpr int rowAnimationIntervalMs = 25;
// The fade of a row's buttons as the pointer comes and goes.
constexpr int buttonFadeMs = 250;

QColor blackWithAlpha(qreal alpha)
{
    QColor color(Qt::black);
    color.setAlphaF(float(alpha));
    return color;
}

// Comparing a value with itself finds out whether it can be ordered at all: a type without an
// ordering, or a NaN, comes back as unordered and counts as not comparable.
bool isComparable(const QVariant &value)
{
    return value.isValid() && !value.isNull()
        && QVariant::compare(value, value) == QPartialOrdering::Equivalent;
}

// Rounds one column's share of the table width, which leaves out the space for row buttons.
// Columns are rounded one by one, so their sum can differ from the table: four shares of 0.25 in
// 301 give 75 each, 300 together. Cells, headers and border lines use this same function, which
// keeps them aligned.
qint64 columnWidth(BaseEditSheetListContentSubView *list, qint64 column, qreal tableWidth)
{
    return EditSheetGeometry::rounded(
        tableWidth * list->columnWidthPercentageOfColumn(column, qint64(tableWidth)));
}

} // namespace

// ---- row

BaseEditSheetListContentSubViewRowView::BaseEditSheetListContentSubViewRowView(
    BaseEditSheetListContentSubView *list, const QVariant &representedObject)
    : m_list(list)
    , m_representedObject(representedObject)
{
    // Hover makes Qt repaint the row when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
    // Moves tell the painted cells when the pointer is over them.
    setMouseTracking(true);
}

BaseEditSheetListContentSubViewRowView::~BaseEditSheetListContentSubViewRowView()
{
    teardown();
}

void BaseEditSheetListContentSubViewRowView::buildControls()
{
    if (!m_list)
        return;
    const qint64 columns = m_list->numberOfColumns();
    for (qint64 column = 0; column < columns; ++column) {
        EditSheetListControlFactory factory = m_list->controlClassForRow(m_representedObject, column);
        BaseEditSheetListControl *control = factory ? factory(this) : nullptr;
        // A cell without a control still gets a null entry, so that an index in m_controls is the
        // column number. Layout, reloading and controlDidChangeValue rely on that, and loops over
        // the list have to test for null.
        m_controls.append(control);
        if (control)
            m_list->configureControl(control, m_representedObject, column);
    }
}

void BaseEditSheetListContentSubViewRowView::reloadValues()
{
    if (!m_list)
        return;
    for (qint64 column = 0; column < m_controls.size(); ++column) {
        BaseEditSheetListControl *control = m_controls.at(column);
        if (!control)
            continue;
        // The cell is set up again before it gets its value, so the hook still sees the control
        // holding the previous one.
        m_list->reconfigureControl(control, m_representedObject, column);
        control->setValue(m_list->valueForRow(m_representedObject, column));
    }
}

void BaseEditSheetListContentSubViewRowView::layoutControls()
{
    if (!m_list || width() <= 0 || m_controls.isEmpty())
        return;
    const qreal tableWidth = width() - m_list->spaceForRowButtonsAtRight();
    qint64 x = 0;
    for (qint64 column = 0; column < m_controls.size(); ++column) {
        const qint64 c = columnWidth(m_list, column, tableWidth);
        if (BaseEditSheetListControl *control = m_controls.at(column)) {
            control->setGeometry(QRect(int(x), 0, int(c), height()));
        }
        // The offset grows for an empty cell too, or the cells after it would slide left, out from
        // under their headers.
        x += c;
    }
    layoutButtons();
}

// The row is as high as its tallest cell, each measured at the width layoutControls will give it.
// A row without controls answers 0. The width passed in is that of the whole row, with the button
// space still in it.
qint64 BaseEditSheetListContentSubViewRowView::minimumRequiredHeightForWidth(qreal width) const
{
    if (!m_list)
        return 0;
    const qreal tableWidth = width - m_list->spaceForRowButtonsAtRight();
    qint64 height = 0;
    for (qint64 column = 0; column < m_controls.size(); ++column) {
        if (BaseEditSheetListControl *control = m_controls.at(column))
            height = std::max(
                height, control->minimumRequiredHeightForWidth(columnWidth(m_list, column, tableWidth)));
    }
    return height;
}

void BaseEditSheetListContentSubViewRowView::controlDidChangeValue(BaseEditSheetListControl *control)
{
    // A row on its way out may still have an editor that reports a value as it loses the keyboard;
    // that report is dropped here.
    if (m_rowIsAboutToBeRemoved || !m_list)
        return;
    const qint64 column = m_controls.indexOf(control);
    KW_CHECK(column >= 0, return );
    // Marking the rows as new before the value is passed on lets a reload started by setValueOfRow
    // slide them to their new places. Without it, a row whose sort position changes with the edit
    // would jump.
    m_list->setAllRowsToNewRows();
    m_list->setValueOfRow(control->value(), m_representedObject, column);
}

// Takes over the given buttons as children and deletes the earlier ones that are not among them.
// They start hidden, transparent and disabled; layoutButtons has to run afterwards to place them
// and to reveal them when the pointer is already on the row.
void BaseEditSheetListContentSubViewRowView::setButtons(const QList<QWidget *> &buttons)
{
    for (QWidget *button : std::as_const(m_buttons)) {
        if (!buttons.contains(button))
            delete button;
    }
    m_buttons = buttons;
    for (QWidget *button : std::as_const(m_buttons)) {
        button->setParent(this);
        // Installing an effect deletes the button's earlier one, and a fade still running goes
        // with it, since the animation is a child of the effect.
        button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
        static_cast<QGraphicsOpacityEffect *>(button->graphicsEffect())->setOpacity(0);
        button->hide();
        button->setEnabled(false);
    }
    m_buttonsRevealed = false;
}

// A hidden button counts as 0 whatever opacity its effect holds, and a visible one without an
// effect counts as 1.
qreal BaseEditSheetListContentSubViewRowView::buttonAlpha(QWidget *button)
{
    auto *effect = button ? qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect()) : nullptr;
    if (!effect)
        return button && button->isVisible() ? 1.0 : 0.0;
    return button->isVisible() ? effect->opacity() : 0.0;
}

void BaseEditSheetListContentSubViewRowView::fadeButton(QWidget *button, qreal alpha)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(button);
        effect->setOpacity(button->isVisible() ? 1.0 : 0.0);
        button->setGraphicsEffect(effect);
    }
    // Buttons fade whatever the animation setting says.
    auto *running = effect->findChild<QPropertyAnimation *>();
    // A fade already heading for the same value is left to finish; starting it again at each
    // pointer event would stretch it.
    if (running && running->endValue().toReal() == alpha)
        return;
    // Deleting a fade-out before it ends also drops its connection to hide, so a button revealed
    // again halfway is not hidden afterwards.
    delete running;
    if (!button->isVisible() && alpha == 0)
        return;
    if (button->isVisible() && effect->opacity() == alpha)
        return;
    if (!button->isVisible()) {
        effect->setOpacity(0);
        button->show();
    }
    // No start value is set, so Qt starts from the current opacity: a fade-out caught at 0.4 and
    // reversed runs from 0.4 to 1 without a jump.
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(buttonFadeMs);
    animation->setEndValue(alpha);
    if (alpha == 0) {
        // A faded button is hidden, so that it costs nothing and takes no clicks.
        connect(animation, &QPropertyAnimation::finished, button, &QWidget::hide);
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BaseEditSheetListContentSubViewRowView::layoutButtons()
{
    // With a row 500 wide and 60 kept free, the first button starts at 500 - 60 + 5 = 445, and
    // after a button 20 wide the next starts at 469. In a row 30 high, a button 16 high sits at y
    // 7.
    if (!m_list || m_buttons.isEmpty())
        return;
    // Buttons sit in the space the list keeps free at the right of the row.
    qint64 x = qint64(width() - m_list->spaceForRowButtonsAtRight() + 5);
    for (QWidget *button : std::as_const(m_buttons)) {
        // A button that has no size yet gets its size hint; one that has been given a size keeps
        // it.
        const QSize size = button->size().isEmpty() ? button->sizeHint() : button->size();
        const int y = int(std::trunc(height() / 2.0 - size.height() / 2.0));
        button->setGeometry(int(x), y, size.width(), size.height());
        x = x + size.width() + 4;
    }
    // A row laid out under a resting pointer gets no enter event.
    if (underMouse())
        revealButtons();
    else
        hideButtons();
}

void BaseEditSheetListContentSubViewRowView::revealButtons()
{
    m_buttonsRevealed = true;
    for (QWidget *button : std::as_const(m_buttons)) {
        button->setEnabled(true);
        fadeButton(button, 1.0);
    }
}

void BaseEditSheetListContentSubViewRowView::hideButtons()
{
    m_buttonsRevealed = false;
    for (QWidget *button : std::as_const(m_buttons)) {
        // Disabling comes at once and the fade follows, so a click during the 250 ms fade does not
        // set the button off.
        button->setEnabled(false);
        fadeButton(button, 0.0);
    }
}

// Gives the first cell under a point in row coordinates, or null over an empty column or the
// button space.
BaseEditSheetListControl *BaseEditSheetListContentSubViewRowView::controlAt(const QPoint &point) const
{
    for (BaseEditSheetListControl *control : m_controls) {
        if (control && control->geometry().contains(point))
            return control;
    }
    return nullptr;
}

void BaseEditSheetListContentSubViewRowView::updateHoveredControl(const QPoint &point, bool inside)
{
    BaseEditSheetListControl *control = inside ? controlAt(point) : nullptr;
    if (control == m_hoveredControl)
        return;
    // The old cell is told before the new one, so no two cells are hovered at once. Passing inside
    // as false clears the hover, whatever the point.
    if (m_hoveredControl)
        m_hoveredControl->setHovered(false);
    m_hoveredControl = control;
    if (control)
        control->setHovered(true);
}

void BaseEditSheetListContentSubViewRowView::updateHoverFromCursor()
{
    const QPoint point = mapFromGlobal(QCursor::pos());
    updateHoveredControl(point, isVisible() && rect().contains(point));
}

void BaseEditSheetListContentSubViewRowView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    revealButtons();
    // Enter events that Qt makes up when widgets show or hide may carry an old position.
    updateHoverFromCursor();
}

void BaseEditSheetListContentSubViewRowView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hideButtons();
    updateHoveredControl(QPoint(), false);
}

void BaseEditSheetListContentSubViewRowView::mouseMoveEvent(QMouseEvent *event)
{
    updateHoveredControl(event->position().toPoint(), true);
    // While a button is held, moves go to the cell that took the press, even when the pointer has
    // left it, so a drag can go on outside. The position is turned into the cell's coordinates:
    // 130 in the row is 10 in a cell that starts at 120.
    if (m_pressedControl && event->buttons() != Qt::NoButton) {
        QMouseEvent local(event->type(), event->position() - QPointF(m_pressedControl->geometry().topLeft()),
            event->globalPosition(), event->button(), event->buttons(), event->modifiers());
        m_pressedControl->mouseMove(&local);
    }
    QWidget::mouseMoveEvent(event);
}

// A cell's answer to a mouse event given in the row's coordinates.
static bool sendToControl(BaseEditSheetListControl *control, QMouseEvent *event)
{
    QMouseEvent local(event->type(), event->position() - QPointF(control->geometry().topLeft()),
        event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    // Events other than a release, double clicks included, go to mousePress. The copied event
    // keeps its type, so a cell can still tell a double click from a press.
    return event->type() == QEvent::MouseButtonRelease ? control->mouseRelease(&local)
                                                       : control->mousePress(&local);
}

void BaseEditSheetListContentSubViewRowView::mousePressEvent(QMouseEvent *event)
{
    BaseEditSheetListControl *control = controlAt(event->position().toPoint());
    // The cell is remembered only if it took the press. Moves and the release are then passed to
    // that cell, and to none when the press was declined.
    m_pressedControl = control && sendToControl(control, event) ? control : nullptr;
    // A click on the row itself does nothing.
    event->accept();
}

void BaseEditSheetListContentSubViewRowView::mouseReleaseEvent(QMouseEvent *event)
{
    if (BaseEditSheetListControl *control = m_pressedControl) {
        // Cleared before the release is delivered, so that code run by the release finds no press
        // in progress.
        m_pressedControl = nullptr;
        sendToControl(control, event);
    }
    event->accept();
}

void BaseEditSheetListContentSubViewRowView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click on a cell that takes clicks is one more click for it.
    BaseEditSheetListControl *control = controlAt(event->position().toPoint());
    if (control && sendToControl(control, event)) {
        // The release that follows the double click must reach the same cell, as it does after a
        // single press.
        m_pressedControl = control;
        event->accept();
        return;
    }
    // The list hears of a double click only when no cell has taken it.
    if (m_list)
        m_list->rowHasBeenDoubleClicked(m_representedObject);
    event->accept();
}

void BaseEditSheetListContentSubViewRowView::prepareControlsForAnimation()
{
    // The flag makes repeated calls harmless: startRowAnimationsIfNecessary prepares the rows
    // again at each layout during an animation, while a cell must be prepared once and undone
    // once.
    if (m_controlsPreparedForAnimation)
        return;
    for (BaseEditSheetListControl *control : std::as_const(m_controls)) {
        if (control)
            control->prepareForAnimation();
    }
    m_controlsPreparedForAnimation = true;
}

void BaseEditSheetListContentSubViewRowView::unprepareControlsForAnimation()
{
    if (!m_controlsPreparedForAnimation)
        return;
    for (BaseEditSheetListControl *control : std::as_const(m_controls)) {
        if (control)
            control->unprepareForAnimation();
    }
    m_controlsPreparedForAnimation = false;
}

void BaseEditSheetListContentSubViewRowView::setRowIndex(qint64 index)
{
    // The stripe colour and the top border depend on the index, so a row that changes place has to
    // be painted again even when its content is the same.
    if (m_rowIndex == index)
        return;
    m_rowIndex = index;
    update();
}

QVariant BaseEditSheetListContentSubViewRowView::sortingValue() const
{
    return m_list ? m_list->sortingValueForRow(m_representedObject, m_list->sortedByColumn()) : QVariant();
}

void BaseEditSheetListContentSubViewRowView::setAlpha(qreal alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    // Besides the value, the effect's presence has to agree: a full alpha goes with no effect,
    // anything less with one. If they disagree, the method goes on, so that a row arriving at 1.0
    // sheds its effect.
    if (qFuzzyCompare(alpha, m_alpha) && (alpha >= 1.0) == (m_opacity == nullptr))
        return;
    m_alpha = alpha;
    // The effect costs a picture per paint, so a row carries it only while it fades.
    if (alpha >= 1.0) {
        if (m_opacity) {
            // Qt deletes the effect when it is replaced by null, so the pointer has to be cleared
            // along with it.
            setGraphicsEffect(nullptr);
            m_opacity = nullptr;
        }
        return;
    }
    if (!m_opacity) {
        m_opacity = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_opacity);
    }
    m_opacity->setOpacity(alpha);
}

void BaseEditSheetListContentSubViewRowView::teardown()
{
    // A removed row lives on until its deferred deletion. With no list, its painting, layout,
    // reloading and value reports return at the start instead of calling into a list that may be
    // gone.
    m_list = nullptr;
    m_controls.clear();
}

void BaseEditSheetListContentSubViewRowView::paintEvent(QPaintEvent *event)
{
    if (!m_list)
        return;
    QPainter painter(this);
    const QColor background = m_list->backgroundColorForRow(m_rowIndex);
    if (background.isValid())
        painter.fillRect(rect(), background);
    // The order matters: the background comes first so that the multiply tints have something to
    // darken, and the cells come last, over tints and lines.
    drawRowBorders(painter, rect(), m_rowIndex, m_list);
    // Idle cells are drawn here; a cell being edited shows its editing widget instead.
    const QRect dirty = event->rect();
    for (BaseEditSheetListControl *control : std::as_const(m_controls)) {
        if (!control || !control->isPainted() || !control->geometry().intersects(dirty))
            continue;
        painter.save();
        painter.translate(control->geometry().topLeft());
        // After the translation the clip is in the cell's own coordinates; it stops content wider
        // than the column from running into the next one.
        painter.setClipRect(control->rect());
        control->paint(painter);
        painter.restore();
    }
}

// Draws column tints and grid lines for rows and for the header, which passes -1 as its row. The
// colour and width hooks are asked for indexes beyond the last column, up to n + 1, so an override
// has to accept them; an invalid colour means that nothing is drawn.
void BaseEditSheetListContentSubViewRowView::drawRowBorders(
    QPainter &painter, const QRect &rect, qint64 rowIndex, BaseEditSheetListContentSubView *list)
{
    const qint64 n = list->numberOfColumns();
    const qint64 totalRows = list->storedNumberOfRows();
    const qreal w = std::trunc(rect.width() - list->spaceForRowButtonsAtRight());
    const QRectF r(rect);

    qreal x = std::trunc(r.x());
    // Covers two strips past the last column. With declared columns the default share there is 0,
    // so those strips have no width unless a subclass answers otherwise.
    for (qint64 column = 0; column < n + 2; ++column) {
        const qreal x2 = std::trunc(x + columnWidth(list, column, w));
        const QColor multiply = list->multiplyColorForRow(rowIndex, column, totalRows, n);
        if (multiply.isValid()) {
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.fillRect(QRectF(x, r.y(), x2 - x, r.height()), multiply);
            painter.restore();
        }
        x = x2;
    }

    // Each row draws its bottom line, which also serves as the top of the next row. Only the
    // topmost one needs a line of its own: the header, or row 0 when there is no header. Its
    // colour is asked as the bottom of the row above, so the header asks for row -2 and a
    // headerless first row for -1.
    const bool drawsTopLine = rowIndex == -1 || (rowIndex == 0 && !list->headerRowView());
    const QColor topColor =
        drawsTopLine ? list->bottomBorderColorForRow(rowIndex - 1, totalRows, n) : QColor();
    // The vertical lines start half a point lower when there is a top line, since translucent
    // lines look darker where they overlap.
    const qreal topInset = topColor.isValid() ? 0.5 : 0.0;
    painter.setRenderHint(QPainter::Antialiasing, false);
    auto line = [&painter](const QColor &color, QPointF from, QPointF to) {
        if (!color.isValid())
            return;
        painter.setPen(QPen(color, 1.0));
        painter.drawLine(from, to);
    };

    const qreal maxX = std::trunc(r.x() + w - 1);
    qreal lineX = std::trunc(r.x());
    qreal previousX = -1e9;
    // There are n + 2 vertical lines: the left edge, the end of each column, and the widget's
    // right edge beyond the buttons. Two halves in a row 460 wide with 60 kept free give x = 0,
    // 200, 399 and 459; the third is 400 held back to maxX, so that it stays inside the table.
    for (qint64 index = 0; index < n + 2; ++index) {
        if (index == n + 1)
            lineX = std::trunc(r.x() + r.width() - 1);
        else if (index > 0)
            lineX = std::min(std::trunc(lineX + columnWidth(list, index - 1, w)), maxX);
        // Without button space the last column's end and the right edge fall on the same x.
        // Drawing the translucent line twice would darken it, so the repeat is skipped.
        if (lineX != previousX) {
            line(list->leftBorderColorForRow(rowIndex, index, totalRows, n),
                QPointF(lineX + 0.5, r.y() + topInset), QPointF(lineX + 0.5, r.y() + r.height() - 0.5));
        }
        previousX = lineX;
    }
    line(list->bottomBorderColorForRow(rowIndex, totalRows, n),
        QPointF(r.x() + 0.5, r.y() + r.height() - 0.5),
        QPointF(r.x() + r.width() + 0.5, r.y() + r.height() - 0.5));
    if (drawsTopLine)
        line(topColor, QPointF(r.x() + 0.5, r.y() + 0.5), QPointF(r.x() + r.width() + 0.5, r.y() + 0.5));
}

// ---- headers

BaseEditSheetListHeaderView::BaseEditSheetListHeaderView(BaseEditSheetListContentSubView *list)
    : m_list(list)
{
}

float BaseEditSheetListHeaderView::scale() const
{
    // How far the list's font has been changed from its unadjusted size; the fixed header measures
    // are multiplied by it. 15 over 12 gives 1.25.
    return m_list ? m_list->baseFontSize() / m_list->unadjustedBaseFontSize() : 1.0f;
}

bool BaseEditSheetListHeaderView::drawsArrow() const
{
    return m_list && m_list->sortedByColumn() == m_columnIndex;
}

// The area for the title or image, shortened at the right when this column carries the sort arrow.
// At scale 1 a header 100 wide has content 88 wide, or 75 with the arrow.
QRect BaseEditSheetListHeaderView::rectForContent() const
{
    QRect content = rect().adjusted(6, 1, -6, -1);
    if (drawsArrow()) {
        const float s = scale();
        if (content.width() > 20) {
            content.setWidth(content.width() - int(EditSheetGeometry::rounded(13 * s)));
        } else {
            // A narrow header gives up half of its left margin to the content: at 30 wide and
            // scale 1, the content goes from 18 at x 6 to 17 at x 3, ending before the arrow box
            // that begins at 23.
            const int w = content.width() + 6 - int(EditSheetGeometry::rounded(7 * s));
            content.moveLeft(content.x() - 3);
            content.setWidth(w);
        }
    }
    return content;
}

// The sort arrow's box, with y counted from the bottom. A header of 100 by 16 at scale 1 gives x
// 88, y 7.75, size 6 by 2, which widens to whole points as x 88, y 7, size 6 by 3. The width test
// (bounds less 12 above 20) is the one rectForContent makes, so both choose the same case; change
// them together.
QRectF BaseEditSheetListHeaderView::arrowBoxBottomUp() const
{
    const float s = scale();
    const QRectF bounds(rect());
    QRectF box;
    const qreal y = bounds.height() / 2 - 1.25 * s + 1;
    if (bounds.width() - 12 > 20)
        box = QRectF(bounds.x() + bounds.width() - 12 * s, y, 6 * s, 2 * s);
    else
        box = QRectF(bounds.x() + bounds.width() - 7 * s, y, 5 * s, 2 * s);
    // Integral: the smallest whole-point rectangle holding the box.
    const qreal left = std::floor(box.left());
    const qreal top = std::floor(box.top());
    return QRectF(left, top, std::ceil(box.right()) - left, std::ceil(box.bottom()) - top);
}

void BaseEditSheetListHeaderView::paintEvent(QPaintEvent *)
{
    if (!drawsArrow())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box is measured upward from the bottom; turn it into our downward y once.
    const QRectF box = EditSheetGeometry::toDownwardY(arrowBoxBottomUp(), height());
    QPainterPath path;
    // Ascending order has the tip of the arrow at the top, descending order at the bottom.
    if (m_list->sortedAscending()) {
        path.moveTo(box.left(), box.bottom());
        path.lineTo(box.center().x(), box.top());
        path.lineTo(box.right(), box.bottom());
    } else {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.center().x(), box.bottom());
        path.lineTo(box.right(), box.top());
    }
    QPen pen(QColor::fromRgbF(0.3f, 0.3f, 0.3f), 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(path);
}

void BaseEditSheetListHeaderView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Sorting starts on the press, not on the release.
    if (m_list)
        m_list->headerViewHasBeenClicked(this);
}

void EditSheetListTextHeaderView::setHeaderText(const QString &text)
{
    m_headerText = text;
    update();
}

void EditSheetListTextHeaderView::paintEvent(QPaintEvent *event)
{
    // The base draws the arrow and ends its painter before this method opens another; Qt allows
    // one active painter on a widget at a time.
    BaseEditSheetListHeaderView::paintEvent(event);
    if (m_headerText.isEmpty() || !list())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = this->font();
    font.setPointSizeF(list()->baseFontSize());
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect content = rectForContent().adjusted(0, 0, 0, -1);
    const QString text = QFontMetrics(font).elidedText(m_headerText, Qt::ElideRight, content.width());
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void EditSheetListImageHeaderView::setHeaderImage(const QImage &image)
{
    m_headerImage = image;
    update();
}

void EditSheetListImageHeaderView::paintEvent(QPaintEvent *event)
{
    BaseEditSheetListHeaderView::paintEvent(event);
    if (m_headerImage.isNull())
        return;
    QPainter painter(this);
    const QRect content = rectForContent();
    // Scales up as well as down and keeps the proportions: an image of 32 by 16 in a content area
    // of 20 by 20 is drawn 20 by 10, centred.
    QSizeF fitted = QSizeF(m_headerImage.size()).scaled(content.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(QRectF(content).center());
    painter.drawImage(target, m_headerImage);
}

BaseEditSheetListHeaderViewRowView::BaseEditSheetListHeaderViewRowView(BaseEditSheetListContentSubView *list)
    : m_list(list)
{
}

qint64 BaseEditSheetListHeaderViewRowView::requiredHeightForHeaders() const
{
    if (!m_list || !m_list->shouldShowHeaders())
        return 0;
    const float s = m_list->baseFontSize() / m_list->unadjustedBaseFontSize();
    // The 16 points times the scale are the header height that layoutHeaders uses, and the spacing
    // is added above and below. The two methods have to change together, or headers will be cut
    // off or leave a gap.
    return qint64(std::trunc(2 * m_topAndBottomSpacing + std::ceil(16 * s)));
}

void BaseEditSheetListHeaderViewRowView::removeHeaders()
{
    for (BaseEditSheetListHeaderView *header : std::as_const(m_headerViews))
        delete header;
    m_headerViews.clear();
}

void BaseEditSheetListHeaderViewRowView::rebuildHeaders()
{
    removeHeaders();
    if (!m_list || !m_list->shouldShowHeaders())
        return;
    const qint64 columns = m_list->numberOfColumns();
    for (qint64 column = 0; column < columns; ++column) {
        BaseEditSheetListHeaderView *header = nullptr;
        const QString title = m_list->headerTitleForColumn(column);
        // The test is for null, not for empty: a title that is empty but not null still makes a
        // text header, which draws no text but can be clicked to sort. Only a null title leads on
        // to the image.
        if (!title.isNull()) {
            auto *textHeader = new EditSheetListTextHeaderView(m_list);
            textHeader->setHeaderText(title);
            header = textHeader;
        } else {
            const QImage image = m_list->headerImageForColumn(column);
            if (!image.isNull()) {
                auto *imageHeader = new EditSheetListImageHeaderView(m_list);
                imageHeader->setHeaderImage(image);
                header = imageHeader;
            }
        }
        if (header) {
            header->setColumnIndex(column);
            header->setParent(this);
            // A child added to a parent that is already visible stays hidden until it is shown.
            header->show();
        }
        // The null of a column without a header is kept too, because headerViewHasBeenClicked
        // takes the position in this list as the column to sort by.
        m_headerViews.append(header);
    }
}

void BaseEditSheetListHeaderViewRowView::updateHeaders()
{
    for (BaseEditSheetListHeaderView *header : std::as_const(m_headerViews)) {
        if (header)
            header->update();
    }
}

void BaseEditSheetListHeaderViewRowView::layoutHeaders()
{
    if (!m_list)
        return;
    const qreal tableWidth = width() - m_list->spaceForRowButtonsAtRight();
    const float s = m_list->baseFontSize() / m_list->unadjustedBaseFontSize();
    // Headers are children of the header row, so they are placed in its own coordinates.
    qint64 x = 0;
    for (qint64 column = 0; column < m_headerViews.size(); ++column) {
        const qint64 c = qint64(std::trunc(double(columnWidth(m_list, column, tableWidth))));
        if (BaseEditSheetListHeaderView *header = m_headerViews.at(column))
            header->setGeometry(int(x), int(m_topAndBottomSpacing), int(c), int(std::ceil(16 * s)));
        x += c;
    }
}

void BaseEditSheetListHeaderViewRowView::teardown()
{
    m_list = nullptr;
    // The headers are not deleted here; they are children of this row and go when it goes.
    m_headerViews.clear();
}

void BaseEditSheetListHeaderViewRowView::paintEvent(QPaintEvent *)
{
    if (!m_list)
        return;
    QPainter painter(this);
    const QColor background = m_list->backgroundColorForHeaders();
    if (background.isValid())
        painter.fillRect(rect(), background);
    BaseEditSheetListContentSubViewRowView::drawRowBorders(painter, rect(), -1, m_list);
}

// ---- list

BaseEditSheetListContentSubView::BaseEditSheetListContentSubView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetTitledContentSubView(sheet, contentView)
{
    // Tab comes to the list and goes on into its first cell that takes the keyboard.
    setFocusPolicy(Qt::TabFocus);
}

// A system font at the list's size, made at the first use.
static const QFont &cachedFont(std::optional<QFont> &cache, QFontDatabase::SystemFont kind, float points)
{
    // The size counts only when the cache is empty; a filled one gives back the font it already
    // has, whatever points says.
    if (!cache) {
        cache = QFontDatabase::systemFont(kind);
        cache->setPointSizeF(points);
    }
    return *cache;
}

const QFont &BaseEditSheetListContentSubView::cellFont()
{
    return cachedFont(m_cellFont, QFontDatabase::GeneralFont, baseFontSize());
}

const QFont &BaseEditSheetListContentSubView::cellMonospacedFont()
{
    return cachedFont(m_cellMonospacedFont, QFontDatabase::FixedFont, baseFontSize());
}

// Lists the cells that take the keyboard, row by row in sort order and by column within a row,
// which is the order Tab follows. Cells of rows hidden by scrolling are included. The order is
// empty after rows have come or gone and is sorted afresh here.
QList<BaseEditSheetListControl *> BaseEditSheetListContentSubView::keyboardStops()
{
    if (m_keyViewOrder.isEmpty())
        m_keyViewOrder = sortedRowViews();
    QList<BaseEditSheetListControl *> stops;
    for (auto *row : std::as_const(m_keyViewOrder)) {
        for (BaseEditSheetListControl *control : row->controls()) {
            if (control && control->hasKeyView())
                stops.append(control);
        }
    }
    return stops;
}

void BaseEditSheetListContentSubView::moveKeyboardFocus(BaseEditSheetListControl *from, bool forward)
{
    const QList<BaseEditSheetListControl *> stops = keyboardStops();
    const qsizetype index = stops.indexOf(from);
    // A cell that is not among the stops counts as standing outside, so Tab goes to the first stop
    // and Shift-Tab to the last. With five stops, Tab from index 4 gives 5, which is past the end
    // and leaves the list; an empty list is left in either direction.
    const qsizetype next = index < 0 ? (forward ? 0 : stops.size() - 1) : index + (forward ? 1 : -1);
    if (next >= 0 && next < stops.size())
        stops.at(next)->beginEditing(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else
        moveFocusOutOfList(forward);
}

void BaseEditSheetListContentSubView::moveFocusOutOfList(bool forward)
{
    // The next widget of the window's keyboard loop that is neither the list nor inside it.
    QWidget *candidate = this;
    // The walk ends when the chain comes back to the list, and the limit stops it if it never
    // does.
    for (int guard = 0; guard < 100000; ++guard) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == this)
            break;
        // The list's own descendants are passed over, since focusing one would lead straight back
        // in. The other tests leave out widgets that Tab could not use: hidden, disabled, without
        // Tab focus or in another window.
        if (isAncestorOf(candidate) || !(candidate->focusPolicy() & Qt::TabFocus) || !candidate->isVisible()
            || !candidate->isEnabled() || candidate->window() != window())
            continue;
        candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    // Nothing else takes the keyboard: go round the list.
    const QList<BaseEditSheetListControl *> stops = keyboardStops();
    if (!stops.isEmpty())
        (forward ? stops.first() : stops.last())
            ->beginEditing(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void BaseEditSheetListContentSubView::focusInEvent(QFocusEvent *event)
{
    BaseEditSheetTitledContentSubView::focusInEvent(event);
    // Focus given by a click or by code stays on the list itself; only Tab and Shift-Tab go on to
    // a cell, entering at the end they come from. A list with no cell to edit passes the focus on,
    // so that it does not become a dead stop.
    if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason)
        return;
    const bool forward = event->reason() == Qt::TabFocusReason;
    const QList<BaseEditSheetListControl *> stops = keyboardStops();
    if (stops.isEmpty())
        moveFocusOutOfList(forward);
    else
        (forward ? stops.first() : stops.last())->beginEditing(event->reason());
}

BaseEditSheetListContentSubView::~BaseEditSheetListContentSubView()
{
    teardown();
}

QString BaseEditSheetListContentSubView::keyForSavingSortOrderInUserDefaults() const
{
    // The key comes from the runtime class name, so lists of the same class share one saved order,
    // and renaming a class loses its saved order. A subclass needs Q_OBJECT to have a name of its
    // own here.
    return QStringLiteral("%1_sorting").arg(QString::fromLatin1(metaObject()->className()));
}

void BaseEditSheetListContentSubView::readSortOrder()
{
    // Virtual hooks answer for the subclass only once it is built, so the order is read at the start
    // of the first hook the content view runs, before any row exists.
    if (m_sortOrderRead)
        return;
    m_sortOrderRead = true;
    m_sortColumnIndex = initialSortingColumn();
    m_sortAscending = initialSortAscending();
    const QString base = keyForSavingSortOrderInUserDefaults();
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QVariant column = defaults->objectForKey(base + QStringLiteral("_sortColumnIndex"));
    // A stored value wins over the subclass's initial one, column and direction separately.
    if (column.isValid())
        m_sortColumnIndex = column.toLongLong();
    const QVariant ascending = defaults->objectForKey(base + QStringLiteral("_sortAscending"));
    if (ascending.isValid())
        m_sortAscending = ascending.toBool();
}

void BaseEditSheetListContentSubView::prepareForFirstBuild()
{
    // Resetting the flag makes the stored order be read again, and the first-layout flag makes the
    // next layout put rows straight in place, with no slide or fade.
    m_sortOrderRead = false;
    readSortOrder();
    m_isFirstLayout = true;
}

QVariant BaseEditSheetListContentSubView::representedObjectForRow(qint64)
{
    return QVariant();
}

const QList<EditSheetListColumn> &BaseEditSheetListContentSubView::listColumns() const
{
    // Static, because the returned reference has to outlive the call.
    static const QList<EditSheetListColumn> none;
    return none;
}

qint64 BaseEditSheetListContentSubView::columnOfKey(const char *key) const
{
    const QList<EditSheetListColumn> &columns = listColumns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Keys are compared by their text, not by address; a column without a key never matches,
        // and -1 means that there is none.
        if (columns.at(i).key && key && std::strcmp(columns.at(i).key, key) == 0)
            return i;
    }
    return -1;
}

namespace {
const EditSheetListColumn *columnAt(const QList<EditSheetListColumn> &columns, qint64 column)
{
    // Null for an index out of range. drawRowBorders asks for widths past the last column, so
    // those indexes do arrive here.
    return column >= 0 && column < columns.size() ? &columns.at(column) : nullptr;
}

template<class Control>
EditSheetListControlFactory factoryOf()
{
    return [](BaseEditSheetListContentSubViewRowView *row) {
        return new Control(row);
    };
}
} // namespace

EditSheetListControlFactory BaseEditSheetListContentSubView::controlClassForRow(
    const QVariant &, qint64 column)
{
    const EditSheetListColumn *declared = columnAt(listColumns(), column);
    // An undeclared column is treated like one declared without a cell: the empty factory makes
    // buildControls leave the place blank.
    switch (declared ? declared->cell : EditSheetListColumn::Cell::None) {
    case EditSheetListColumn::Cell::Image:
        return factoryOf<EditSheetListImageControl>();
    case EditSheetListColumn::Cell::Checkbox:
        return factoryOf<EditSheetListCheckboxControl>();
    case EditSheetListColumn::Cell::TextField:
        return factoryOf<EditSheetListTextFieldControl>();
    case EditSheetListColumn::Cell::Text:
        return factoryOf<EditSheetListTextControl>();
    case EditSheetListColumn::Cell::Date:
        // A date is checked by the parser as it is typed.
        return factoryOf<EditSheetListDateControl>();
    case EditSheetListColumn::Cell::Label:
        return factoryOf<EditSheetListLabelControl>();
    case EditSheetListColumn::Cell::None:
        break;
    }
    return {};
}

void BaseEditSheetListContentSubView::configureControl(BaseEditSheetListControl *, const QVariant &, qint64)
{
}

QList<QWidget *> BaseEditSheetListContentSubView::buttonsForRow(const QVariant &)
{
    return {};
}

void BaseEditSheetListContentSubView::reconfigureControl(BaseEditSheetListControl *, const QVariant &, qint64)
{
}

QVariant BaseEditSheetListContentSubView::valueForRow(const QVariant &, qint64)
{
    return QVariant();
}

QString BaseEditSheetListContentSubView::headerTitleForColumn(qint64 column)
{
    const EditSheetListColumn *declared = columnAt(listColumns(), column);
    // The null string tells rebuildHeaders to try the column's image instead.
    if (!declared || !declared->titleKey)
        return QString();
    return L(declared->titleTable, declared->titleKey);
}

QImage BaseEditSheetListContentSubView::headerImageForColumn(qint64 column)
{
    const EditSheetListColumn *declared = columnAt(listColumns(), column);
    if (!declared || !declared->image)
        return QImage();
    return BRDrawing_ImagesHelper::imageNamed(QLatin1String(declared->image));
}

qint64 BaseEditSheetListContentSubView::heightOfRow(const QVariant &object, qint64 width)
{
    return minimumRequiredHeightForRow(object, width);
}

// A column's part of the table, from its declared pixels or share; pixels win when both are set.
// In a table 400 wide with fixed columns of 40 and 60, a column with share 1.0 less the fixed ones
// gets 1 - 0.1 - 0.15 = 0.75, which is 300. A subclass that declares no columns gets 0.5 for each,
// and indexes past the declared ones get 0.
float BaseEditSheetListContentSubView::columnWidthPercentageOfColumn(qint64 column, qint64 tableWidth)
{
    const QList<EditSheetListColumn> &columns = listColumns();
    if (columns.isEmpty())
        return 0.5f;
    const EditSheetListColumn *declared = columnAt(columns, column);
    if (!declared)
        return 0.0f;
    auto shareOfPixels = [tableWidth](qint64 pixels) {
        // A table with no width yet gives 0, which avoids a division by zero.
        return tableWidth > 0 ? float(pixels) / float(tableWidth) : 0.0f;
    };
    if (declared->width.pixels > 0)
        return shareOfPixels(declared->width.pixels);
    float fixedColumns = 0.0f;
    if (declared->width.lessFixedColumns) {
        for (const EditSheetListColumn &other : columns) {
            if (other.width.pixels > 0)
                fixedColumns += shareOfPixels(other.width.pixels);
        }
    }
    return declared->width.share - fixedColumns;
}

QColor BaseEditSheetListContentSubView::backgroundColorForHeaders()
{
    return editSheetViewContentView() ? editSheetViewContentView()->backgroundColorForContent() : QColor();
}

QColor BaseEditSheetListContentSubView::backgroundColorForRow(qint64 row)
{
    // Even rows are darkened by 1.75 % and odd rows not at all: a white content colour becomes
    // 0.9825 on rows 0, 2 and 4. Without a content colour the same effect comes from a black of
    // that alpha.
    const qreal f = (1 - (row % 2)) * 0.0175;
    const QColor content =
        editSheetViewContentView() ? editSheetViewContentView()->backgroundColorForContent() : QColor();
    if (!content.isValid())
        return blackWithAlpha(f);
    return QColor::fromRgbF(float(content.redF() * (1 - f)), float(content.greenF() * (1 - f)),
        float(content.blueF() * (1 - f)), content.alphaF());
}

QColor BaseEditSheetListContentSubView::leftBorderColorForRow(qint64 row, qint64 column, qint64, qint64)
{
    // In the header row the two outer edges are darker. Their indexes are those of drawRowBorders:
    // 0 at the left and the number of columns plus 1 at the far right.
    if (row == -1 && (column == 0 || column == m_numberOfColumns + 1))
        return blackWithAlpha(0.2);
    return blackWithAlpha(0.075);
}

QColor BaseEditSheetListContentSubView::bottomBorderColorForRow(qint64 row, qint64, qint64)
{
    // Row -1 is the line under the header, or above row 0 when there is no header, and -2 is the
    // line above the header. These frame lines are darker than those between rows.
    return blackWithAlpha(row == -1 || row == -2 ? 0.2 : 0.075);
}

QColor BaseEditSheetListContentSubView::multiplyColorForRow(qint64, qint64, qint64, qint64)
{
    return QColor();
}

QVariant BaseEditSheetListContentSubView::sortingValueForRow(const QVariant &object, qint64 column)
{
    const EditSheetListColumn *declared = columnAt(listColumns(), column);
    if (declared && declared->sortValue)
        return declared->sortValue(object);
    return valueForRow(object, column);
}

bool BaseEditSheetListContentSubView::sortingEnabledForColumn(qint64 column)
{
    // One row with a comparable value is enough. An empty list has none, so clicking its headers
    // does nothing.
    return std::any_of(m_rowViews.cbegin(), m_rowViews.cend(), [this, column](auto *row) {
        return isComparable(sortingValueForRow(row->representedObject(), column));
    });
}

void BaseEditSheetListContentSubView::setValueOfRow(const QVariant &, const QVariant &, qint64) { }

void BaseEditSheetListContentSubView::rowHasBeenDoubleClicked(const QVariant &) { }

// Makes the text under which a row is found again at the next reload. The first letter keeps the
// kinds apart: the string 5 becomes s5 and the number 5 becomes v5. Pointers count by address, so
// an object keeps its row while its content changes; a plain value that changes gets a new row.
QString BaseEditSheetListContentSubView::keyForRepresentedObject(const QVariant &object)
{
    if (object.typeId() == QMetaType::QString)
        return QLatin1Char('s') + object.toString();
    if (object.metaType().flags() & QMetaType::IsPointer) {
        // For a pointer type the variant's data is the pointer itself, so constData is an address
        // of a pointer and needs one more step.
        const void *pointer = *static_cast<const void *const *>(object.constData());
        // The pointer's bytes as characters: reloads key every row, and formatting a number costs.
        const quintptr value = quintptr(pointer);
        // A QChar has two bytes, so an 8-byte pointer fills four characters after the p. The key
        // is for lookup only and is not readable text.
        QString key(1 + int(sizeof(value) / sizeof(QChar)), Qt::Uninitialized);
        key[0] = QLatin1Char('p');
        std::memcpy(static_cast<void *>(key.data() + 1), &value, sizeof(value));
        return key;
    }
    // Plain values have no identity of their own; they stand for themselves.
    return QLatin1Char('v') + object.toString();
}

bool BaseEditSheetListContentSubView::isSameObject(const QVariant &a, const QVariant &b)
{
    // If either side is a pointer, both the type and the address have to agree; other values are
    // compared by content.
    if ((a.metaType().flags() & QMetaType::IsPointer) || (b.metaType().flags() & QMetaType::IsPointer))
        return a.metaType() == b.metaType() && keyForRepresentedObject(a) == keyForRepresentedObject(b);
    return a == b;
}

BaseEditSheetListContentSubViewRowView *BaseEditSheetListContentSubView::findRowForRepresentedObject(
    const QVariant &object) const
{
    if (!object.isValid())
        return nullptr;
    return m_representedObjectToRowViewMap.value(keyForRepresentedObject(object));
}

BaseEditSheetListContentSubViewRowView *BaseEditSheetListContentSubView::findOrCreateRowForRepresentedObject(
    const QVariant &object)
{
    if (BaseEditSheetListContentSubViewRowView *row = findRowForRepresentedObject(object))
        return row;
    auto *row = new BaseEditSheetListContentSubViewRowView(this, object);
    // Hidden explicitly, so that it stays hidden when the list is shown. showRow brings it up
    // later, and it tests this hidden state to know that there is work to do.
    row->hide();
    row->setParent(this);
    row->buildControls();
    // The buttons come when the row first shows: most rows of a long list never do.
    row->setButtonsPending(true);
    row->setIsNewlyAddedRow(true);
    m_rowViews.append(row);
    // With the order emptied, the next layout or Tab sorts again and takes the new row in.
    m_keyViewOrder.clear();
    m_representedObjectToRowViewMap.insert(keyForRepresentedObject(object), row);
    // Rows that come after the first layout start transparent and are faded in by the animation
    // timer; those of the first layout appear at once.
    if (!m_isFirstLayout)
        row->setAlpha(0);
    return row;
}

void BaseEditSheetListContentSubView::removeRow(BaseEditSheetListContentSubViewRowView *row)
{
    m_keyViewOrder.clear();
    // The row has to know that it is going before its focus is cleared below, because an editor
    // may report its value when it loses the keyboard.
    row->rowWillBeRemoved();
    // A row going with the keyboard in one of its cells leaves it nowhere, rather than handing it on to
    // the next widget as hiding would.
    if (QWidget *focus = QApplication::focusWidget(); focus && row->isAncestorOf(focus))
        focus->clearFocus();
    m_rowViews.removeOne(row);
    const QString key = keyForRepresentedObject(row->representedObject());
    // The entry is taken out only if it still leads to this row, so that another row entered under
    // the same key stays findable.
    if (m_representedObjectToRowViewMap.value(key) == row)
        m_representedObjectToRowViewMap.remove(key);
    row->hide();
    row->teardown();
    // The deletion is put off because the removal can start inside the row itself, for instance
    // when an edit in a cell leads to a reload; the row's code still has to return. Taking it out
    // of the list also keeps it from being deleted again as a child.
    row->deleteLater();
    row->setParent(nullptr);
}

void BaseEditSheetListContentSubView::flushAllRows()
{
    while (!m_rowViews.isEmpty())
        removeRow(m_rowViews.last());
}

void BaseEditSheetListContentSubView::buildContentViews()
{
    readSortOrder();
    BaseEditSheetTitledContentSubView::buildContentViews();
}

void BaseEditSheetListContentSubView::reloadData()
{
    if (m_didTearDownList)
        return;
    readSortOrder();
    emit countDisplayStringWillChange();
    // The layout after the reload measures every row several times (the list's and the sheet's
    // passes); nothing else changes the cells meanwhile, so each row is measured once per width.
    ++m_heightGeneration;
    // The earlier setting is put back instead of false, so that a reload inside another one does
    // not switch off the outer one's cache.
    const bool cachedBefore = m_cachesRowHeights;
    m_cachesRowHeights = true;
    rebuild();
    layoutRows();
    m_cachesRowHeights = cachedBefore;
    update();
    emit countDisplayStringDidChange();
    noteCountDisplayStringHasChanged();
}

void BaseEditSheetListContentSubView::rebuild()
{
    m_numberOfRows = numberOfRows();
    const bool showHeaders = shouldShowHeaders();
    if (m_headerRowView && !showHeaders) {
        m_headerRowView->teardown();
        delete m_headerRowView;
    } else if (!m_headerRowView && showHeaders) {
        m_headerRowView = new BaseEditSheetListHeaderViewRowView(this);
        m_headerRowView->setParent(this);
        m_headerRowView->show();
    }
    const qint64 columns = numberOfColumns();
    // Rows build their cells once, when they are made, so a different number of columns means that
    // all of them have to be made again.
    if (columns != m_numberOfColumns) {
        m_numberOfColumns = columns;
        flushAllRows();
        if (m_headerRowView)
            m_headerRowView->rebuildHeaders();
    }
    QSet<BaseEditSheetListContentSubViewRowView *> collected;
    collected.reserve(m_numberOfRows);
    for (qint64 index = 0; index < m_numberOfRows; ++index) {
        // Objects with the same key get the same row, so a duplicate adds no second one; collected
        // is a set for the same reason.
        BaseEditSheetListContentSubViewRowView *row =
            findOrCreateRowForRepresentedObject(representedObjectForRow(index));
        // A hidden row takes its values when it shows: a reload of a long list costs what is shown.
        if (row->hasBeenPlaced() && row->isHidden()) {
            row->setValuesStale(true);
        } else {
            row->reloadValues();
            row->setValuesStale(false);
        }
        collected.insert(row);
    }
    // The index moves on only past a row that stays, since removeRow shortens the list and brings
    // the next row to the same index.
    for (qsizetype index = 0; index < m_rowViews.size();) {
        if (collected.contains(m_rowViews.at(index)))
            ++index;
        else
            removeRow(m_rowViews.at(index));
    }
    updateNextKeyViews();
    // An editor that only shows invites no click to add.
    EditSheetViewContentView *content = editSheetViewContentView();
    const bool readOnly = content && content->isInReadOnlyMode();
    setPlaceholderText(!m_rowViews.isEmpty() ? QString()
            : readOnly ? L("SharedEditSheetContentSubViews", "_EditSheet_ReadOnly_EmptyPlaceholder")
                       : placeholderStringForEmptyList());
}

// Gives the rows in display order and, as a side effect, numbers them for the stripes and borders.
// With sort column -1 they keep the order in which they were created.
QList<BaseEditSheetListContentSubViewRowView *> BaseEditSheetListContentSubView::sortedRowViews()
{
    QList<BaseEditSheetListContentSubViewRowView *> rows = m_rowViews;
    if (m_sortColumnIndex != -1) {
        // Each value is asked once, not once per comparison.
        QList<std::pair<QVariant, BaseEditSheetListContentSubViewRowView *>> keyed;
        keyed.reserve(rows.size());
        for (auto *row : std::as_const(rows))
            keyed.append({row->sortingValue(), row});
        const bool ascending = m_sortAscending;
        // The sort is stable, and descending order has its own comparison instead of a reversal,
        // so rows with equal values keep their order of creation in both directions.
        std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto &a, const auto &b) {
            const QPartialOrdering order = QVariant::compare(a.first, b.first);
            return ascending ? order == QPartialOrdering::Less : order == QPartialOrdering::Greater;
        });
        for (qsizetype index = 0; index < keyed.size(); ++index)
            rows[index] = keyed.at(index).second;
    }
    for (qsizetype index = 0; index < rows.size(); ++index)
        rows.at(index)->setRowIndex(index);
    return rows;
}

void BaseEditSheetListContentSubView::updateNextKeyViews()
{
    // Editing widgets come and go with the keyboard, so Tab follows this order itself
    // (moveKeyboardFocus) rather than the window's chain.
    m_keyViewOrder = sortedRowViews();
}

// Gives each row a target frame and either puts it there or leaves it on its way for the timer. It
// then shows the rows near the visible area, reports a changed total height, and begins editing in
// a row that was asked for.
void BaseEditSheetListContentSubView::layoutRows()
{
    const QRect content = rectForContent();
    const qint64 headerHeight = m_headerRowView ? m_headerRowView->requiredHeightForHeaders() : 0;
    if (m_headerRowView) {
        const QRect frame(content.x(), content.y(), content.width(), int(headerHeight));
        if (m_headerRowView->geometry() != frame)
            m_headerRowView->setGeometry(frame);
    }
    // Rows stack downward from below the header. The remembered order counts as current when it
    // has as many rows as the list; that holds because creating or removing a row empties it.
    qint64 y = headerHeight;
    // The rebuild just sorted the rows; a layout without one keeps that order.
    const QList<BaseEditSheetListContentSubViewRowView *> rows =
        m_keyViewOrder.size() == m_rowViews.size() ? m_keyViewOrder : sortedRowViews();
    for (auto *row : rows) {
        const qint64 h = heightOfRowView(row, content.width());
        const QRect target(content.x(), int(content.y() + y), content.width(), int(h));
        row->setTargetAnimationFrame(target);
        QRect frame = target;
        // A row marked as new, whether just created or sorted to another place, takes its final
        // size at once but keeps its position, from which the timer slides it. Other rows go
        // straight to the target.
        if (row->isNewlyAddedRow() && !m_isFirstLayout)
            frame = QRect(row->geometry().topLeft(), target.size());
        if (row->geometry() != frame)
            row->setGeometry(frame);
        if (row->geometry() == target)
            row->setIsNewlyAddedRow(false);
        if (!row->hasBeenPlaced()) {
            row->setHasBeenPlaced(true);
            // A row placed for the first time starts one row width further left, at its target
            // height, and slides in from there: at 400 wide, from x -400 to 0.
            if (!m_isFirstLayout)
                row->setGeometry(QRect(row->x() - row->width(), target.y(), row->width(), row->height()));
        }
        row->layoutControls();
        y += h;
    }
    m_isFirstLayout = false;
    // During this call updateShownRows must not start a layout of its own; it leaves the height
    // flag set, and it is handled just below.
    m_layingOutRows = true;
    updateShownRows();
    m_layingOutRows = false;
    if (m_shownRowChangedHeight) {
        // Rows that just took their values are placed again with their heights.
        m_shownRowChangedHeight = false;
        // This comes to an end: a row takes waiting values only once, and only a rebuild can mark
        // it again, so each further round has fewer rows whose height can change.
        layoutRows();
        return;
    }
    // The sheet is told only when the total differs from the last one. Telling it at each layout
    // could start another layout without end.
    if (y != m_previousHeightForAllRows) {
        m_previousHeightForAllRows = y;
        requiredHeightDidChange();
    }
    if (m_headerRowView)
        m_headerRowView->layoutHeaders();
    startRowAnimationsIfNecessary();

    if (m_rowToFocus.isValid()) {
        // The request is cleared before editing begins, so a layout set off by that does not take
        // the keyboard again. The first cell that takes the keyboard is chosen, and a request for
        // an object without a row is dropped.
        const QVariant wanted = m_rowToFocus;
        m_rowToFocus = QVariant();
        for (auto *row : std::as_const(m_rowViews)) {
            if (row->representedObject() != wanted && !isSameObject(row->representedObject(), wanted))
                continue;
            for (BaseEditSheetListControl *control : row->controls()) {
                if (control && control->hasKeyView()) {
                    control->beginEditing(Qt::OtherFocusReason);
                    break;
                }
            }
            break;
        }
    }
}

bool BaseEditSheetListContentSubView::allRowAnimationsDone() const
{
    // A row is done when it is at its target and fully opaque; either one alone keeps the timer
    // going.
    return std::all_of(m_rowViews.cbegin(), m_rowViews.cend(),
        [](auto *row) { return row->geometry() == row->targetAnimationFrame() && row->alpha() >= 1.0; });
}

void BaseEditSheetListContentSubView::startRowAnimationsIfNecessary()
{
    if (allRowAnimationsDone())
        return;
    if (!m_rowAnimationsTimer) {
        // A plain timer keeps firing while the user scrolls or drags.
        m_rowAnimationsTimer = new QTimer(this);
        m_rowAnimationsTimer->setInterval(rowAnimationIntervalMs);
        connect(m_rowAnimationsTimer, &QTimer::timeout, this,
            &BaseEditSheetListContentSubView::rowAnimationTimerFired);
        m_rowAnimationsTimer->start();
        // -1 means that no tick has come yet: the first one then counts 0 seconds and only sets
        // the clock.
        m_rowAnimationsTimerLastFire = -1;
    }
    // Also done when the timer is already running, because rows may have joined since; those
    // already prepared return at once.
    for (auto *row : std::as_const(m_rowViews))
        row->prepareControlsForAnimation();
}

// Moves a frame towards its target by ten times the elapsed seconds of the remaining way, so it
// slows as it nears. From x 0 to 100 with 0.025 s, the steps give 25, then 43.75, rounded to 44.
QRect BaseEditSheetListContentSubView::animationStep(const QRect &current, const QRect &target, double dt)
{
    auto move = [dt](double from, double to) {
        const double moved = from + (to - from) * dt * 10;
        // A late tick must not overshoot: 0.2 s would make the factor 2 and carry 0 to 200, so the
        // value is held at 100.
        return from < to ? std::min(moved, to) : std::max(moved, to);
    };
    const double x = move(current.x(), target.x());
    const double y = move(current.y(), target.y());
    const double w = move(current.width(), target.width());
    const double h = move(current.height(), target.height());
    const double left = std::abs(target.x() - x) + std::abs(target.y() - y) + std::abs(target.width() - w)
        + std::abs(target.height() - h);
    // The last bit is jumped, because rounding to whole points could stall it: from 12 to 10 a
    // quarter step gives 11.5, which rounds back to 12. The 1.5 left over is within the limit, so
    // the target is returned.
    if (left <= 1.5)
        return target;
    return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h)));
}

// One tick moves and fades the rows by the time that really passed, so a slow machine gets fewer
// steps rather than a longer animation. When no row is left to move, it settles everything and
// gets rid of the timer.
void BaseEditSheetListContentSubView::rowAnimationTimerFired()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const double dt = m_rowAnimationsTimerLastFire < 0 ? 0.0 : (now - m_rowAnimationsTimerLastFire) / 1000.0;
    m_rowAnimationsTimerLastFire = now;
    for (auto *row : std::as_const(m_rowViews)) {
        if (row->geometry() != row->targetAnimationFrame()) {
            row->setGeometry(animationStep(row->geometry(), row->targetAnimationFrame(), dt));
            // Size and position can change during the slide, so the cells and buttons are placed
            // again at each step.
            row->layoutControls();
        }
        if (row->alpha() < 1.0)
            row->setAlpha(row->alpha() + dt);
    }
    updateShownRows();
    if (!allRowAnimationsDone())
        return;
    for (auto *row : std::as_const(m_rowViews))
        row->unprepareControlsForAnimation();
    // This also lifts the new-row marks, so that the next ordinary layout puts the rows in place
    // without sliding.
    assignAllRowFramesToTargetFrames();
    m_rowAnimationsTimer->stop();
    // The timer's own signal is being handled here, so it is deleted later. With the pointer
    // cleared, the next animation makes a new one.
    m_rowAnimationsTimer->deleteLater();
    m_rowAnimationsTimer = nullptr;
    m_rowAnimationsTimerLastFire = -1;
}

void BaseEditSheetListContentSubView::assignAllRowFramesToTargetFrames()
{
    for (auto *row : std::as_const(m_rowViews)) {
        if (row->geometry() != row->targetAnimationFrame()) {
            row->setGeometry(row->targetAnimationFrame());
            row->layoutControls();
        }
        row->setIsNewlyAddedRow(false);
        if (row->alpha() < 1.0)
            row->setAlpha(1.0);
    }
    updateShownRows();
}

// Follows the nearest enclosing scroll area. It is looked up at each update because the list can
// be moved under another parent, and on a change the old area is let go first, so that it no
// longer calls this list.
void BaseEditSheetListContentSubView::watchScrollArea()
{
    QAbstractScrollArea *area = nullptr;
    for (QWidget *ancestor = parentWidget(); ancestor && !area; ancestor = ancestor->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(ancestor);
    if (area == m_scrollArea)
        return;
    if (m_scrollArea) {
        m_scrollArea->viewport()->removeEventFilter(this);
        m_scrollArea->verticalScrollBar()->disconnect(this);
    }
    m_scrollArea = area;
    if (!area)
        return;
    area->viewport()->installEventFilter(this);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &BaseEditSheetListContentSubView::updateShownRows);
}

// The stretch of the list, in its own coordinates, whose rows should be shown. With a viewport 600
// high scrolled to 1000, it runs from 400 to 2200. No value means that there is no scroll area to
// go by.
std::optional<std::pair<int, int>> BaseEditSheetListContentSubView::shownBand() const
{
    QWidget *viewport = m_scrollArea ? m_scrollArea->viewport() : nullptr;
    if (!viewport || !viewport->isAncestorOf(this))
        return std::nullopt;
    // One screenful above and below is ready, so that scrolling shows no empty rows.
    const int top = mapFrom(viewport, QPoint(0, 0)).y();
    // The lower limit of 200 keeps the band useful while the viewport is still very small.
    const int height = std::max(viewport->height(), 200);
    return std::pair<int, int>(top - height, top + 2 * height);
}

void BaseEditSheetListContentSubView::updateShownRows()
{
    if (m_didTearDownList)
        return;
    watchScrollArea();
    const std::optional<std::pair<int, int>> band = shownBand();
    // Outside a scroll area every row shows, once the list itself does.
    if (!band && !isVisible())
        return;
    QWidget *focus = QApplication::focusWidget();
    for (auto *row : std::as_const(m_rowViews)) {
        // A row without a place has no meaningful geometry to compare with the band; layoutRows
        // places it first and then calls here.
        if (!row->hasBeenPlaced())
            continue;
        const QRect frame = row->geometry();
        const bool near = !band || (frame.bottom() >= band->first && frame.top() <= band->second);
        // The row with the keyboard stays shown however far it is scrolled away; hiding it would
        // make Qt move the focus elsewhere in the middle of an edit.
        if (near || (focus && row->isAncestorOf(focus))) {
            showRow(row);
        } else if (!row->isHidden()) {
            row->hide();
        }
    }
    // When scrolling or a resize brought the update, nobody else would act on the changed heights,
    // so the layout is run from here.
    if (m_shownRowChangedHeight && !m_layingOutRows) {
        m_shownRowChangedHeight = false;
        layoutRows();
    }
}

// Completes a hidden row before it appears: first the waiting values, then the buttons if they
// have not been made. Rows that are already shown, not yet placed or of another list are left
// alone.
void BaseEditSheetListContentSubView::showRow(BaseEditSheetListContentSubViewRowView *row)
{
    if (!row || !row->isHidden() || !row->hasBeenPlaced() || row->listContentSubView() != this)
        return;
    if (row->valuesStale()) {
        row->setValuesStale(false);
        const qint64 width = rectForContent().width();
        // The height is measured before and after the new values, past the cache. The cached
        // height belongs to the old values and is forgotten in between, or the next layout would
        // use it again.
        const qint64 before = heightOfRow(row->representedObject(), width);
        row->reloadValues();
        row->forgetHeight();
        if (heightOfRow(row->representedObject(), width) != before)
            m_shownRowChangedHeight = true;
    }
    if (row->buttonsPending()) {
        row->setButtonsPending(false);
        row->setButtons(buttonsForRow(row->representedObject()));
        // The layout so far ran without buttons, so they need placing now.
        row->layoutButtons();
    }
    row->show();
}

void BaseEditSheetListContentSubView::showEvent(QShowEvent *event)
{
    BaseEditSheetTitledContentSubView::showEvent(event);
    updateShownRows();
}

void BaseEditSheetListContentSubView::moveEvent(QMoveEvent *event)
{
    BaseEditSheetTitledContentSubView::moveEvent(event);
    // The list moves when blocks above it change height, and that changes which rows are near the
    // viewport even without scrolling.
    updateShownRows();
}

bool BaseEditSheetListContentSubView::eventFilter(QObject *watched, QEvent *event)
{
    // Scrolling arrives through the scroll bar, but a viewport that is resized or shown can
    // uncover rows with no change of the scroll value. The event is still passed on to the base.
    if (m_scrollArea && watched == m_scrollArea->viewport()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        updateShownRows();
    return BaseEditSheetTitledContentSubView::eventFilter(watched, event);
}

// Marks the existing rows so that the next layout lets them slide instead of jump. Their alpha is
// left alone, so they do not fade.
void BaseEditSheetListContentSubView::setAllRowsToNewRows()
{
    for (auto *row : std::as_const(m_rowViews))
        row->setIsNewlyAddedRow(true);
}

void BaseEditSheetListContentSubView::headerViewHasBeenClicked(BaseEditSheetListHeaderView *header)
{
    if (!m_headerRowView)
        return;
    const qint64 column = m_headerRowView->headerViews().indexOf(header);
    if (column < 0 || !sortingEnabledForColumn(column))
        return;
    // A click on the sorted column turns the direction round; another column starts ascending.
    const bool ascending = column == m_sortColumnIndex ? !m_sortAscending : true;
    sortByColumn(column, ascending);
}

void BaseEditSheetListContentSubView::sortByColumn(qint64 column, bool ascending)
{
    // The stored order is read first, so that a later first read cannot overwrite the one given
    // here.
    readSortOrder();
    if (column == m_sortColumnIndex && ascending == m_sortAscending)
        return;
    m_sortColumnIndex = column;
    m_sortAscending = ascending;
    // This has to come before the reload, whose layout looks at the marks to decide between
    // sliding and jumping.
    setAllRowsToNewRows();
    reloadData();
    if (m_headerRowView)
        m_headerRowView->updateHeaders();
    // Going back to unsorted is not saved, so the defaults keep the last real column and
    // direction.
    if (column != -1) {
        const QString base = keyForSavingSortOrderInUserDefaults();
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        defaults->setIntegerForKey(column, base + QStringLiteral("_sortColumnIndex"));
        defaults->setBoolForKey(ascending, base + QStringLiteral("_sortAscending"));
    }
}

qint64 BaseEditSheetListContentSubView::minimumRequiredHeightForRow(const QVariant &object, qint64 width)
{
    BaseEditSheetListContentSubViewRowView *row = findRowForRepresentedObject(object);
    // An object that has no row in the list takes no height.
    return row ? row->minimumRequiredHeightForWidth(width) : 0;
}

qint64 BaseEditSheetListContentSubView::heightOfRowView(
    BaseEditSheetListContentSubViewRowView *row, qint64 width)
{
    // Heights are remembered only during reloadData. Each reload raises the generation, so a
    // height from an earlier one, or for another width, is not found and gets measured again.
    if (!m_cachesRowHeights)
        return heightOfRow(row->representedObject(), width);
    if (std::optional<qint64> known = row->knownHeight(m_heightGeneration, width))
        return *known;
    const qint64 height = heightOfRow(row->representedObject(), width);
    row->setKnownHeight(m_heightGeneration, width, height);
    return height;
}

qint64 BaseEditSheetListContentSubView::requiredHeightForRowsForWidth(qint64 width)
{
    qint64 height = 0;
    // Asks for 2 points per row beyond its height: three rows of 20 ask for 66.
    for (auto *row : std::as_const(m_rowViews))
        height += heightOfRowView(row, width) + 2;
    return height;
}

qint64 BaseEditSheetListContentSubView::requiredHeightForWidth(qint64 width)
{
    const qint64 base = BaseEditSheetTitledContentSubView::requiredHeightForWidth(width);
    // With neither rows nor a header, the base's height is enough. Otherwise the rows are measured
    // at the content width, as in layoutRows, not at the full width of the block.
    if (m_numberOfRows <= 0 && !m_headerRowView)
        return base;
    return base + requiredHeightForRowsForWidth(qint64(widthForBoundsWidth(width)))
        + (m_headerRowView ? m_headerRowView->requiredHeightForHeaders() : 0);
}

void BaseEditSheetListContentSubView::layoutContentViews()
{
    BaseEditSheetTitledContentSubView::layoutContentViews();
    layoutRows();
}

void BaseEditSheetListContentSubView::teardown()
{
    // Runs once, although both the sheet and the destructor may call it. The flag is set first, so
    // that a reload or scroll update arriving meanwhile returns at once.
    if (!m_didTearDownList) {
        m_didTearDownList = true;
        m_representedObjectToRowViewMap.clear();
        // The rows are cut off from the list but not deleted here; as its children they go when it
        // is destroyed.
        for (auto *row : std::as_const(m_rowViews)) {
            row->rowWillBeRemoved();
            row->teardown();
        }
        m_rowViews.clear();
        if (m_headerRowView)
            m_headerRowView->teardown();
        if (m_rowAnimationsTimer) {
            m_rowAnimationsTimer->stop();
            delete m_rowAnimationsTimer;
            m_rowAnimationsTimer = nullptr;
        }
        m_rowToFocus = QVariant();
    }
    BaseEditSheetTitledContentSubView::teardown();
}
