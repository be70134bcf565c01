/*
 * Draws one titled section of the library and keeps its tiles in a grid that follows the width.
 * The column count comes first, and both heightForWidth() and frameOfItemAtIndex() build on it, so
 * height and frames agree for the same width. Adding a tile does not place it: layoutItems() sets
 * the frames, on each resize or when called directly.
 */
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionView.h"

#include "app/Controls/BezierPathAdditions.h"
#include "app/FunctionPanes/Publish/Books/BooksStartView.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionItemView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

BooksStartViewSectionView::BooksStartViewSectionView(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
{
    setFocusPolicy(Qt::ClickFocus);
}

BooksStartViewSectionView::~BooksStartViewSectionView() = default;

// The title is painted, not held by a child label, so a repaint is enough to show the new one.
void BooksStartViewSectionView::setTitle(const QString &title)
{
    m_title = title;
    update();
}

// A tile deleted elsewhere leaves a null QPointer behind; skipping it here closes the gap, so
// counts and indexes refer to living tiles.
QList<BooksStartViewSectionItemView *> BooksStartViewSectionView::sectionItemViews() const
{
    QList<BooksStartViewSectionItemView *> views;
    for (const QPointer<BooksStartViewSectionItemView> &view : m_sectionItemViews) {
        if (view)
            views << view;
    }
    return views;
}

void BooksStartViewSectionView::addSectionItemView(BooksStartViewSectionItemView *view)
{
    if (!view)
        return;
    view->setSectionView(this);
    m_sectionItemViews << view;
    // setParent() hides a widget, so show() has to come after it.
    view->setParent(this);
    view->show();
}

int BooksStartViewSectionView::numberOfColumnsForWidth(qreal width)
{
    const qreal step = BooksStartViewSectionItemView::itemSize().width() + minimalHorizontalSpacing;
    // A section narrower than one tile and its spacing still shows one column.
    return std::max(1, int(std::floor((width - 2 * inset) / step)));
}

qreal BooksStartViewSectionView::heightForWidth(qreal width) const
{
    const qsizetype count = sectionItemViews().size();
    const int columns = numberOfColumnsForWidth(width);
    // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows. No tiles give 0 rows, which
    // leaves the title and the insets.
    const qsizetype rows = (count + columns - 1) / columns;
    qreal height = 2 * inset + titleHeight + rows * BooksStartViewSectionItemView::itemSize().height();
    if (rows > 0)
        height += (rows - 1) * verticalSpacing;
    return height;
}

QRectF BooksStartViewSectionView::frameOfItemAtIndex(int index, qreal width)
{
    const QSizeF tile = BooksStartViewSectionItemView::itemSize();
    const qreal usable = width - 2 * inset;
    const int columns = numberOfColumnsForWidth(width);
    // For tiles 100 wide and a width of 400, usable is 380, which holds 3 columns and leaves a gap
    // of 80 / 3, about 26.7. Half of it stands before the first tile, at x = 23. A section
    // narrower than one tile gets a gap of 0, not a negative one.
    const qreal gap = std::max<qreal>(0, (usable - columns * tile.width()) / columns);
    const int column = index % columns;
    const int row = index / columns;
    // Rows go downward from under the title.
    // On whole points, every tile of the same size.
    return QRectF(std::round(inset + gap / 2 + column * (tile.width() + gap)),
        std::round(inset + titleHeight + row * (tile.height() + verticalSpacing)), tile.width(),
        tile.height());
}

void BooksStartViewSectionView::layoutItems()
{
    const QList<BooksStartViewSectionItemView *> views = sectionItemViews();
    for (int index = 0; index < views.size(); ++index)
        views.at(index)->setGeometry(frameOfItemAtIndex(index, width()).toRect());
}

void BooksStartViewSectionView::resizeEvent(QResizeEvent *)
{
    layoutItems();
}

void BooksStartViewSectionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor color(102, 102, 108);
    const qreal lineWidth = width() - 2 * inset;
    BRDrawing_StringDrawingHelper::drawString(&painter, m_title, QRectF(inset, inset, lineWidth, 25),
        BRDrawing_FontsHelper::plattformFontWithName(QStringLiteral("HelveticaNeue-Medium"), 18), color,
        BRDrawing_StringDrawingHelper::AlignmentLeft,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
    QPainterPath line;
    // The rule ends 40 below the top, clear of the first row of tiles at 65.
    line.addRect(QRectF(inset, inset + 29, lineWidth, 1));
    QColor faded = color;
    faded.setAlphaF(0.5f);
    QColor gone = color;
    gone.setAlphaF(0);
    BezierPathAdditions::fillPath(&painter, line, faded, gone, true);
}

void BooksStartViewSectionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_booksStartView)
        m_booksStartView->setSelectedSectionItemView(nullptr);
    // Accepted so that the release does not travel on to the parent widget.
    event->accept();
}
