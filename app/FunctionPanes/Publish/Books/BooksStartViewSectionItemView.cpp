/*
 * Paints a tile as a picture with a shadow, a title and an optional second line, and hands left
 * clicks to the library as a selection. Subclasses supply the contents by overriding thumbnail,
 * title and additionalInformation. The tile reaches the library through its section and stores no
 * selected state itself. sizeForImage fixes the picture area, and both imageRect and the text
 * positions in paintEvent are built on it.
 */
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionItemView.h"

#include "app/FunctionPanes/Publish/Books/BooksStartView.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionView.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
const QColor textColor(102, 102, 108);
const QColor selectionColor(26, 80, 207);
constexpr char placeholderImageName[] = "BooksStartViewSectionItemViewPlaceholder";
} // namespace

BooksStartViewSectionItemView::BooksStartViewSectionItemView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    // Tiles take the focus by click but are no stops for the Tab key.
    setFocusPolicy(Qt::ClickFocus);
}

BooksStartViewSectionItemView::~BooksStartViewSectionItemView() = default;

// Null for a tile that has no section yet or whose section has been detached from the library, so
// callers must check the result.
BooksStartView *BooksStartViewSectionItemView::booksStartView() const
{
    return m_sectionView ? m_sectionView->booksStartView() : nullptr;
}

// What the two text lines, the gap and the insets leave over: a tile of 200 by 240 gives 196 by
// 240 - 15 - 20 - 10 - 4 = 191. A very small tile gives an empty size, which imageRect catches.
QSizeF BooksStartViewSectionItemView::sizeForImage() const
{
    return QSizeF(width() - 2 * inset,
        height() - additionalInformationHeight - titleHeight - verticalSpacing - 2 * inset);
}

// The library holds a single selected tile, so two tiles are never selected at once.
bool BooksStartViewSectionItemView::isSelected() const
{
    BooksStartView *library = booksStartView();
    return library && library->selectedSectionItemView() == this;
}

// The result can still be null if the placeholder cannot be loaded; paintEvent therefore tests it
// before drawing.
QImage BooksStartViewSectionItemView::shownImage()
{
    QImage image = thumbnail();
    if (image.isNull())
        image = BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(placeholderImageName));
    return image;
}

QRectF BooksStartViewSectionItemView::imageRect()
{
    const QSizeF area = sizeForImage();
    const QImage image = shownImage();
    const QSizeF size = BRDrawing_ImagesHelper::sizeOfPlattformImage(image);
    // Guards the divisions below against an empty picture or area.
    if (size.isEmpty() || area.isEmpty())
        return QRectF(inset, inset, 0, 0);
    // Fits the area and fills it in one dimension; small pictures are enlarged.
    const qreal scale = std::max(size.width() / area.width(), size.height() / area.height());
    const QSizeF drawn = size / scale;
    const QRectF rect(inset + (area.width() - drawn.width()) / 2,
        inset + (area.height() - drawn.height()) / 2, drawn.width(), drawn.height());
    // Grows the rectangle to whole pixels, so the picture's edges and the selection frame do not
    // fall between pixels.
    return rect.toAlignedRect();
}

void BooksStartViewSectionItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage image = shownImage();
    const QRectF rect = imageRect();
    QPainterPath outline;
    outline.addRect(rect);
    const QColor shadow(0, 0, 0, 102);
    // The shadow falls one point right and one down.
    BRDrawing_CGContextDrawingHelper::drawShadowForPath(
        &painter, outline, QPointF(1, 1), m_shadowBlurRadius, shadow);
    if (!image.isNull())
        painter.drawImage(rect, image);
    if (isSelected()) {
        QPainterPath selection;
        selection.addRoundedRect(rect, 2, 2);
        QPainterPathStroker stroker;
        stroker.setWidth(2);
        // The shadow is cast by the stroked outline, as wide as the pen below, and not by the
        // filled rectangle, so it belongs to the frame alone and not to the whole picture.
        BRDrawing_CGContextDrawingHelper::drawShadowForPath(
            &painter, stroker.createStroke(selection), QPointF(1, 1), m_shadowBlurRadius, shadow);
        painter.setPen(QPen(selectionColor, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(selection);
    }
    const QSizeF area = sizeForImage();
    const qreal textWidth = width() - 2 * inset;
    BRDrawing_StringDrawingHelper::drawString(&painter, title(),
        QRectF(inset, area.height() + inset + verticalSpacing, textWidth, titleHeight),
        BRDrawing_FontsHelper::plattformFontWithName(QStringLiteral("HelveticaNeue-Medium"), 11), textColor,
        BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
    const QString second = additionalInformation();
    if (!second.isEmpty())
        BRDrawing_StringDrawingHelper::drawString(&painter, second,
            QRectF(inset, area.height() + inset + titleHeight + verticalSpacing, textWidth,
                additionalInformationHeight),
            BRDrawing_FontsHelper::plattformFontWithName(QStringLiteral("HelveticaNeue-Light"), 9),
            QColor::fromRgbF(0.15f, 0.15f, 0.15f, 0.5f), BRDrawing_StringDrawingHelper::AlignmentCenter,
            BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
}

void BooksStartViewSectionItemView::mouseReleaseEvent(QMouseEvent *event)
{
    // A template tile selects nothing, so a click on it clears the selection.
    if (event->button() == Qt::LeftButton) {
        if (BooksStartView *library = booksStartView())
            library->setSelectedSectionItemView(this);
    }
    // Accepted for every button: a left release passed on to the library would clear the selection
    // just made.
    event->accept();
}
