/*
 * Paints a table in three layers: a white ground with stripes and selected rows, then Qt's own
 * cells, then an overlay for subclasses. paintEvent sets that order, and drawBackgroundInClipRect
 * asks visibleRows which rows meet the repainted area, so the work grows with what is shown and
 * not with the model. A focus change repaints the whole viewport, and a double click or a key
 * accepted by runDoubleActionForKey runs the double action.
 */
#include "app/Controls/AquaSelectionTableView.h"

#include "app/Controls/AquaSelectionDrawing.h"
#include "app/Controls/AquaSelectionItemDelegate.h"
#include "app/Controls/TintColorAdditions.h"

#include "platform/ClassRegistry.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

AquaSelectionTableView::AquaSelectionTableView(QWidget *parent)
    : QTableView(parent)
{
    setItemDelegate(new AquaSelectionItemDelegate(this));
    AquaSelectionDrawing::neutralizeStylePalette(this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    // Rows all have one height: the view then never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Comes before the default size, because a header raises smaller sizes to its minimum, which
    // otherwise depends on the style.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(19);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { runDoubleAction(); });
}

void AquaSelectionTableView::setUseAlternateColorIfNotFirstResponder(bool use)
{
    m_useAlternateColorIfNotFirstResponder = use;
}

QColor AquaSelectionTableView::alternateBackgroundColor() const
{
    return AquaSelectionDrawing::alternateBackgroundColor(this);
}

bool AquaSelectionTableView::isRowDrawnSelected(int row) const
{
    // One selected cell is enough to draw the whole row as selected.
    return selectionModel() && model() && selectionModel()->rowIntersectsSelection(row, rootIndex());
}

std::pair<int, int> AquaSelectionTableView::visibleRows(int top, int bottom) const
{
    if (!model() || model()->rowCount(rootIndex()) == 0)
        return {-1, -1};
    int first = rowAt(top);
    // No row lies at top: either the band starts above row 0, or it starts past the last row and
    // holds none.
    if (first < 0)
        first = rowViewportPosition(0) >= top ? 0 : -1;
    if (first < 0)
        return {-1, -1};
    int last = rowAt(bottom - 1);
    // The band runs past the last row. With three rows of 19 the list ends at 57: [40, 80) gives
    // rows 2 to 2, while [60, 80) has already returned -1, -1 above.
    if (last < 0)
        last = model()->rowCount(rootIndex()) - 1;
    return {first, last};
}

void AquaSelectionTableView::drawBackgroundInClipRect(QPainter *painter, const QRect &clip)
{
    painter->fillRect(clip, Qt::white);
    const int rowCount = model() ? model()->rowCount(rootIndex()) : 0;
    const int width = viewport()->width();
    if (alternatingRowColors()) {
        const QColor stripe = alternateBackgroundColor();
        // QRect::bottom() is inclusive while visibleRows wants an exclusive end: a clip 57 high
        // from 0 has bottom 56 and asks for [0, 57).
        const auto [first, last] = visibleRows(clip.top(), clip.bottom() + 1);
        for (int row = first; row >= 0 && row <= last; ++row) {
            // Parity goes by model row, so hiding row 1 leaves the white rows 0 and 2 side by
            // side.
            if (row % 2 != 0 && !isRowHidden(row))
                painter->fillRect(
                    QRect(clip.x(), rowViewportPosition(row), clip.width(), rowHeight(row)), stripe);
        }
        const int h = verticalHeader()->defaultSectionSize();
        const int lastBottom = rowCount > 0 ? rowViewportPosition(rowCount - 1) + rowHeight(rowCount - 1) : 0;
        for (const QRect &r : AquaSelectionDrawing::stripesBelowLastRow(rowCount, lastBottom, clip, h))
            painter->fillRect(r, stripe);
        const int firstTop = rowCount > 0 ? rowViewportPosition(0) : 0;
        for (const QRect &r : AquaSelectionDrawing::stripesAboveFirstRow(firstTop, clip, h))
            painter->fillRect(r, stripe);
    }
    const QColor tint = TintColorAdditions::tintColorIfAvailableOrNull(this);
    const bool key = AquaSelectionDrawing::isKeyView(this, m_useAlternateColorIfNotFirstResponder);
    // Worked out again outside the block above, since the selection is drawn with stripes off too.
    const auto [first, last] = visibleRows(clip.top(), clip.bottom() + 1);
    for (int row = first; row >= 0 && row <= last; ++row) {
        if (!isRowHidden(row) && isRowDrawnSelected(row))
            AquaSelectionDrawing::drawSelectionInRect(
                painter, QRect(0, rowViewportPosition(row), width, rowHeight(row)), tint, key);
    }
}

void AquaSelectionTableView::paintEvent(QPaintEvent *event)
{
    const QRect clip = event->rect();
    {
        // This painter must end before the base class opens its own on the same viewport; Qt
        // allows one active painter per device.
        QPainter painter(viewport());
        drawBackgroundInClipRect(&painter, clip);
    }
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    drawOverlayInClipRect(&painter, clip);
}

void AquaSelectionTableView::keyPressEvent(QKeyEvent *event)
{
    if (!runDoubleActionForKey(event))
        QTableView::keyPressEvent(event);
}

void AquaSelectionTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The selection changes colour with the focus.
    viewport()->update();
}

void AquaSelectionTableView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

KW_REGISTER_CLASS(AquaSelectionTableView, QWidget, QWidget *)
