/*
 * Draws the layers of a page around its content and saves or restores their settings.
 * drawPageBackground derives a frame from the page format, then paints the watermark, the border
 * and the ornaments in that order. drawPageForeground places the number in the band below the
 * content, using the same halfway line as the frame's bottom edge. Ornaments come from a table of
 * half shapes that are mirrored once and cached for the whole process. The stream operators at the
 * end must read and write the same fields in the same order, and reading goes through the clamping
 * setters.
 */
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"

#include "KinweaveCore/Support/UntrustedStream.h"

#include "KinweaveCore/Dates/LocalizationManager.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Reports/BaseReportGeneratorBaseStyle.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "platform/Localization.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {
namespace K = ReportPageBackgroundKeys;

// Ornaments are drawn at most this wide and this tall, in points.
constexpr qreal ornamentWidth = 180;
// With the bands of a normal page this limit and the width limit both apply, and drawOrnament
// takes whichever gives the smaller scale.
constexpr qreal ornamentMaximumHeight = 18;
constexpr qreal pageNumberFontSize = 9;

// One row of the ornament table. The identifier is what a renderer stores and streams, so renaming
// one makes saved settings that use it draw no ornament. The shape is held as a function, so its
// geometry is built only when it is first asked for.
struct Ornament
{
    const char *identifier;
    const char *nameKey;
    QPainterPath (*half)();
};

// Turns a centre line into the outline of its stroke. drawOrnament fills paths without a pen, so a
// bare line would not show as a line, and this way its thickness scales along with the rest of the
// ornament.
QPainterPath stroked(const QPainterPath &path, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// Builds the leaf around the origin first, so that the rotation turns it about its own middle, and
// then moves it to the centre. The control points lie at the full width, but a quadratic curve
// reaches only half of that: a width of 2.8 gives 1.4 on each side of the axis.
QPainterPath leaf(const QPointF &centre, qreal length, qreal width, qreal angleDegrees)
{
    QPainterPath shape;
    shape.moveTo(-length / 2, 0);
    shape.quadTo(0, -width, length / 2, 0);
    shape.quadTo(0, width, -length / 2, 0);
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(angleDegrees);
    return transform.map(shape);
}

QPainterPath dot(const QPointF &centre, qreal radius)
{
    QPainterPath shape;
    shape.addEllipse(centre, radius, radius);
    return shape;
}

// Each ornament is drawn from its right half, from the central gap outwards, and mirrored.
QPainterPath flourishHalf()
{
    QPainterPath line;
    line.moveTo(14, 0);
    line.cubicTo(28, -8, 42, 8, 56, 0);
    line.cubicTo(64, -5, 73, -6, 79, -2);
    line.cubicTo(85, 2, 83, 8, 77, 7);
    line.cubicTo(72, 6, 72, 1, 76, 1);
    QPainterPath shape = stroked(line, 1.1);
    shape.addPath(dot(QPointF(88, 0), 1.6));
    return shape;
}

// Leaves stand at x = 24, 38, 52, 66 and 80 and alternate between the two sides of the stem.
// Negative y is up here, since a painter's y axis runs downwards.
QPainterPath vineHalf()
{
    QPainterPath stem;
    stem.moveTo(14, 0);
    stem.lineTo(86, 0);
    QPainterPath shape = stroked(stem, 0.8);
    bool up = true;
    for (qreal x = 24; x <= 80; x += 14) {
        shape.addPath(leaf(QPointF(x, up ? -2.6 : 2.6), 8, 2.8, up ? -32 : 32));
        up = !up;
    }
    shape.addPath(dot(QPointF(89, 0), 1.4));
    return shape;
}

QPainterPath diamondsHalf()
{
    QPainterPath line;
    line.moveTo(14, 0);
    line.lineTo(88, 0);
    QPainterPath shape = stroked(line, 0.7);
    // The x of each point is the place on the line, and its y is half the diamond's height. Half
    // the width is 1.4 times that, so (30, 4.2) spans from 24.12 to 35.88.
    for (const QPointF &diamond : {QPointF(30, 4.2), QPointF(52, 3.2), QPointF(72, 2.4)}) {
        QPainterPath rhombus;
        rhombus.moveTo(diamond.x() - diamond.y() * 1.4, 0);
        rhombus.lineTo(diamond.x(), -diamond.y());
        rhombus.lineTo(diamond.x() + diamond.y() * 1.4, 0);
        rhombus.lineTo(diamond.x(), diamond.y());
        rhombus.closeSubpath();
        shape.addPath(rhombus);
    }
    return shape;
}

QPainterPath wavesHalf()
{
    QPainterPath shape;
    // Two waves with opposite signs cross each other to form a braid. Each has six segments of 12
    // units, starting at 14 and ending at 86, just short of the closing dot.
    for (qreal phase : {0.0, 1.0}) {
        QPainterPath wave;
        const qreal sign = phase == 0 ? 1 : -1;
        wave.moveTo(14, 0);
        for (qreal x = 14; x < 86; x += 12)
            wave.cubicTo(x + 4, -3.2 * sign, x + 8, 3.2 * sign, x + 12, 0);
        shape.addPath(stroked(wave, 0.7));
    }
    shape.addPath(dot(QPointF(89, 0), 1.3));
    return shape;
}

QPainterPath laurelHalf()
{
    QPainterPath stem;
    stem.moveTo(14, 2);
    stem.quadTo(50, -3, 84, 2);
    QPainterPath shape = stroked(stem, 0.8);
    for (qreal x = 22; x <= 78; x += 8) {
        // Follows the height of the stem's curve: with end points at y = 2 and the control point
        // at -3, the curve is 2 - 10t(1 - t), which is -0.5 at the middle. Using x as a linear
        // measure of t is a close approximation because the control point's x of 50 is almost
        // midway between 14 and 84. Changing the stem means changing this formula too.
        const qreal t = (x - 14) / 70;
        const qreal y = 2 - 10 * t * (1 - t);
        shape.addPath(leaf(QPointF(x + 1.5, y - 2.6), 6.5, 2.2, -40));
        shape.addPath(leaf(QPointF(x + 1.5, y + 2.6), 6.5, 2.2, 40));
    }
    return shape;
}

// The order here is the order of the menu. A new ornament needs only a row here and a function for
// its right half.
const Ornament ornaments[] = {
    {"ornament.flourish", "_ReportOrnament_Flourish", flourishHalf},
    {"ornament.vine", "_ReportOrnament_Vine", vineHalf},
    {"ornament.diamonds", "_ReportOrnament_Diamonds", diamondsHalf},
    {"ornament.waves", "_ReportOrnament_Waves", wavesHalf},
    {"ornament.laurel", "_ReportOrnament_Laurel", laurelHalf},
};

QString text(const char *key)
{
    return L(ReportStyleKeys::TextTable, key);
}

// Tells whether the output has a fixed pixel grid worth scaling a picture for. PDF and recorded
// pictures may be enlarged later, so they count as not being a screen; a painter without an engine
// is treated as one.
bool drawsToScreen(QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    return !engine || (engine->type() != QPaintEngine::Pdf && engine->type() != QPaintEngine::Picture);
}
} // namespace

ReportPageBackgroundRenderer::ReportPageBackgroundRenderer() = default;

ReportPageBackgroundRenderer::~ReportPageBackgroundRenderer() = default;

QList<QVariantMap> ReportPageBackgroundRenderer::allAvailableOrnaments()
{
    QList<QVariantMap> all;
    for (const Ornament &ornament : ornaments)
        all << QVariantMap {{QString::fromLatin1(K::OrnamentNameKey), text(ornament.nameKey)},
            {QString::fromLatin1(K::OrnamentIdentifierKey), QString::fromLatin1(ornament.identifier)}};
    return all;
}

// Looks in the cache first and builds the shape on a miss, with the lock held throughout so that
// two threads can't build or insert at the same time. Unknown identifiers are not cached, so they
// don't make the table grow.
QPainterPath ReportPageBackgroundRenderer::ornamentPathForIdentifier(const QString &identifier)
{
    // Built once: drawing a page must stay quick.
    static QMutex mutex;
    static QHash<QString, QPainterPath> built;
    QMutexLocker lock(&mutex);
    if (const auto found = built.constFind(identifier); found != built.cend())
        return found.value();
    for (const Ornament &ornament : ornaments) {
        if (identifier != QLatin1String(ornament.identifier))
            continue;
        const QPainterPath half = ornament.half();
        QPainterPath whole = half;
        // Scaling x by -1 mirrors the half at the origin. As each half starts near x = 14, a gap
        // of about 28 units stays open in the middle.
        whole.addPath(QTransform::fromScale(-1, 1).map(half));
        // The default odd-even rule would leave holes wherever a leaf or a diamond overlaps its
        // stem.
        whole.setFillRule(Qt::WindingFill);
        built.insert(identifier, whole);
        return whole;
    }
    return QPainterPath();
}

QList<QPair<int, QString>> ReportPageBackgroundRenderer::availablePageBorders()
{
    return {{NoBorder, text("_ReportPageBorder_None")}, {ThinLineBorder, text("_ReportPageBorder_ThinLine")},
        {DoubleLineBorder, text("_ReportPageBorder_DoubleLine")},
        {ThickAndThinBorder, text("_ReportPageBorder_ThickAndThin")},
        {RoundedBorder, text("_ReportPageBorder_Rounded")},
        {CornerBorder, text("_ReportPageBorder_Corners")}};
}

QList<QPair<int, QString>> ReportPageBackgroundRenderer::availablePageNumberAlignments()
{
    return {{PageNumberLeft, text("_ReportPageNumber_Left")},
        {PageNumberCentered, text("_ReportPageNumber_Centered")},
        {PageNumberRight, text("_ReportPageNumber_Right")},
        {PageNumberOutside, text("_ReportPageNumber_Outside")}};
}

// The code is the index plus one, and drawWatermark computes row and column from it. The keys must
// therefore stay in rows from top left to bottom right.
QList<QPair<int, QString>> ReportPageBackgroundRenderer::availableWatermarkPositions()
{
    static const char *const keys[] = {"_ReportWatermark_TopLeft", "_ReportWatermark_Top",
        "_ReportWatermark_TopRight", "_ReportWatermark_Left", "_ReportWatermark_Center",
        "_ReportWatermark_Right", "_ReportWatermark_BottomLeft", "_ReportWatermark_Bottom",
        "_ReportWatermark_BottomRight"};
    QList<QPair<int, QString>> positions;
    for (int i = 0; i < 9; ++i)
        positions << qMakePair(i + 1, text(keys[i]));
    return positions;
}

void ReportPageBackgroundRenderer::setLocalizationManager(std::shared_ptr<const LocalizationManager> manager)
{
    m_localizationManager = std::move(manager);
}

// Values outside the range are pulled to its nearer end, so 1.4 becomes 1. The other opacity
// setters do the same.
void ReportPageBackgroundRenderer::setTopOrnamentOpacity(qreal opacity)
{
    m_topOrnamentOpacity = std::clamp<qreal>(opacity, 0, 1);
}

void ReportPageBackgroundRenderer::setBottomOrnamentOpacity(qreal opacity)
{
    m_bottomOrnamentOpacity = std::clamp<qreal>(opacity, 0, 1);
}

void ReportPageBackgroundRenderer::setWatermarkOpacity(qreal opacity)
{
    m_watermarkOpacity = std::clamp<qreal>(opacity, 0, 1);
}

// The lower limit of 0.05 keeps the picture from shrinking to nothing; hiding it is done through
// the opacity or by having no image.
void ReportPageBackgroundRenderer::setWatermarkSize(qreal size)
{
    m_watermarkSize = std::clamp<qreal>(size, 0.05, 1);
}

// A code outside 1 to 9 becomes the centre, which keeps the row and column computed in
// drawWatermark between 0 and 2.
void ReportPageBackgroundRenderer::setWatermarkPositon(int position)
{
    m_watermarkPosition = position >= 1 && position <= 9 ? position : centeredWatermarkPosition;
}

// The scaled copy must be dropped here because drawWatermark recognises it by its pixel size
// alone. Otherwise a new picture drawn at the same size would still show the old one.
void ReportPageBackgroundRenderer::setWatermarkImage(const QImage &image)
{
    m_watermarkImage = image;
    m_scaledWatermark = QImage();
}

void ReportPageBackgroundRenderer::setPageNumberOpacity(qreal opacity)
{
    m_pageNumberOpacity = std::clamp<qreal>(opacity, 0, 1);
}

// Without a localization manager the text is just the digits.
QString ReportPageBackgroundRenderer::pageNumberText(int pageNumber) const
{
    if (m_localizationManager)
        return m_localizationManager->localizedStringWithFormat(
            QStringLiteral("_Output_Report_PageNumber"), pageNumber);
    return QString::number(pageNumber);
}

// Painter settings changed by the helpers are undone by the save and restore around them;
// drawBorder relies on this. The watermark comes first so that the border and ornaments lie on top
// of it.
void ReportPageBackgroundRenderer::drawPageBackground(
    QPainter *painter, const ReportPageFormat &format, int) const
{
    if (!painter)
        return;
    const QRectF page(QPointF(0, 0), format.pageSize());
    const QRectF content = format.contentRect();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    drawWatermark(painter, content);
    // The border runs halfway between the paper's edge and the content, inside what prints.
    const QRectF printable = format.printableRect();
    // Each side takes the halfway line unless that comes closer than 4 points to the unprintable
    // edge. On a 595 by 842 page without unprintable edges and with margins of 50 at the sides, 54
    // above and 58 below, the frame runs from (25, 27) to (570, 813).
    const QRectF frameRect(QPointF(std::max(printable.left() + 4, content.left() / 2),
                               std::max(printable.top() + 4, content.top() / 2)),
        QPointF(std::min(printable.right() - 4, (content.right() + page.right()) / 2),
            std::min(printable.bottom() - 4, (content.bottom() + page.bottom()) / 2)));
    // A continuous page has no usable bottom edge, so it gets neither a border nor a bottom
    // ornament.
    if (!format.isUnbounded())
        drawBorder(painter, frameRect);
    const qreal width = std::min(ornamentWidth, content.width() * 0.6);
    // The bands are the free strips between the frame and the content, and each ornament is
    // centred in its own. For the page above they are 27 and 29 points tall, which allows
    // ornaments 16.2 and 17.4 points tall. A band of 6 points or less is left empty.
    const qreal topBand = content.top() - frameRect.top();
    const qreal bottomBand = frameRect.bottom() - content.bottom();
    if (!m_topOrnamentIdentifier.isEmpty() && topBand > 6)
        drawOrnament(painter, m_topOrnamentIdentifier,
            QPointF(content.center().x(), frameRect.top() + topBand / 2), width,
            std::min(ornamentMaximumHeight, topBand * 0.6), m_topOrnamentOpacity, false);
    if (!m_bottomOrnamentIdentifier.isEmpty() && bottomBand > 6 && !format.isUnbounded())
        drawOrnament(painter, m_bottomOrnamentIdentifier,
            QPointF(content.center().x(), content.bottom() + bottomBand / 2), width,
            std::min(ornamentMaximumHeight, bottomBand * 0.6), m_bottomOrnamentOpacity, true);
    painter->restore();
}

// Draws nothing on a continuous page, which has no bottom margin to hold a number. The number
// passed in decides both the text and the outside placement, not the index within the report.
void ReportPageBackgroundRenderer::drawPageForeground(
    QPainter *painter, const ReportPageFormat &format, int pageNumber) const
{
    if (!painter || !m_showPageNumber || format.isUnbounded())
        return;
    const QRectF page(QPointF(0, 0), format.pageSize());
    const QRectF content = format.contentRect();
    const QRectF printable = format.printableRect();
    // This is the same formula as the bottom of the frame in drawPageBackground. Keep the two
    // alike, or the number will no longer sit between the content and the border, level with the
    // bottom ornament.
    const qreal bandBottom = std::min(printable.bottom() - 4, (content.bottom() + page.bottom()) / 2);
    // The band is at least 12 points tall so that the 9 point text has room even when the bottom
    // margin is very small.
    const QRectF band(content.left(), content.bottom(), content.width(),
        std::max<qreal>(12, bandBottom - content.bottom()));
    QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(pageNumberFontSize);
    // Without hinting, glyph widths scale evenly, so the text takes the same space at every zoom
    // level.
    font.setHintingPreference(QFont::PreferNoHinting);
    int alignment = m_pageNumberAlignment;
    // Even numbers go left and odd ones right, as on the facing pages of a book whose page 1 is a
    // right-hand page.
    if (alignment == PageNumberOutside)
        alignment = pageNumber % 2 == 0 ? PageNumberLeft : PageNumberRight;
    Qt::Alignment flags = Qt::AlignVCenter;
    if (alignment == PageNumberLeft)
        flags |= Qt::AlignLeft;
    else if (alignment == PageNumberRight)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignHCenter;
    painter->save();
    painter->setFont(font);
    QColor color(Qt::black);
    color.setAlphaF(float(std::clamp<qreal>(m_pageNumberOpacity, 0, 1)));
    painter->setPen(color);
    painter->drawText(band, int(flags), pageNumberText(pageNumber));
    painter->restore();
}

// Changes the painter's pen and brush and leaves them so; the caller restores them. Frames under
// 20 points in either direction are skipped, as the inner lines and corner pieces would have no
// room.
void ReportPageBackgroundRenderer::drawBorder(QPainter *painter, const QRectF &frame) const
{
    if (m_pageBorder == NoBorder || frame.width() < 20 || frame.height() < 20)
        return;
    // An invalid colour falls back to a grey that matches the default border colour. drawOrnament
    // uses the same fallback, so border and ornaments agree.
    const QColor color = m_pageBorderColor.isValid() ? m_pageBorderColor : QColor(89, 89, 89);
    painter->setBrush(Qt::NoBrush);
    auto frameLine = [painter, &color](const QRectF &rect, qreal width, qreal radius = 0) {
        painter->setPen(QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        if (radius > 0)
            painter->drawRoundedRect(rect, radius, radius);
        else
            painter->drawRect(rect);
    };
    switch (m_pageBorder) {
    case ThinLineBorder:
        frameLine(frame, 0.75);
        break;
    case DoubleLineBorder:
        frameLine(frame, 0.6);
        frameLine(frame.adjusted(3, 3, -3, -3), 0.6);
        break;
    case ThickAndThinBorder:
        frameLine(frame, 2.2);
        // The thick line reaches 1.1 points inwards from the frame and the thin one 0.3 points
        // outwards from its own place, which leaves 2.6 points clear between them.
        frameLine(frame.adjusted(4, 4, -4, -4), 0.6);
        break;
    case RoundedBorder:
        frameLine(frame, 1.0, 10);
        break;
    case CornerBorder: {
        painter->setPen(QPen(color, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The arms are a quarter of the shorter side but at most 40 points: a frame 100 points
        // wide gets arms of 25, so pieces from neighbouring corners never meet.
        const qreal arm = std::min<qreal>(40, std::min(frame.width(), frame.height()) / 4);
        const QPointF corners[] = {
            frame.topLeft(), frame.topRight(), frame.bottomRight(), frame.bottomLeft()};
        // Each direction points from the corner with the same index into the page, so both arrays
        // must keep the same order.
        const QPointF directions[] = {QPointF(1, 1), QPointF(-1, 1), QPointF(-1, -1), QPointF(1, -1)};
        for (int i = 0; i < 4; ++i) {
            const QPointF c = corners[i];
            const QPointF d = directions[i];
            QPainterPath path;
            path.moveTo(c + QPointF(arm * d.x(), 0));
            path.lineTo(c);
            path.lineTo(c + QPointF(0, arm * d.y()));
            painter->drawPath(path);
            QPainterPath curl;
            curl.moveTo(c + QPointF(5 * d.x(), 5 * d.y()) + QPointF(arm * 0.6 * d.x(), 0));
            curl.quadTo(c + QPointF(5 * d.x(), 5 * d.y()),
                c + QPointF(5 * d.x(), 5 * d.y()) + QPointF(0, arm * 0.6 * d.y()));
            painter->drawPath(curl);
            painter->setBrush(color);
            painter->drawEllipse(c + QPointF(9 * d.x(), 9 * d.y()), 1.5, 1.5);
            // The brush was set only to fill the dot. If it stayed, the open paths of the next
            // corner would be filled too.
            painter->setBrush(Qt::NoBrush);
        }
        break;
    }
    default:
        break;
    }
}

// Fits the shape into the given width and height with one scale for both directions, so its
// proportions hold. An unknown identifier gives an empty path and ends here.
void ReportPageBackgroundRenderer::drawOrnament(QPainter *painter, const QString &identifier,
    const QPointF &centre, qreal width, qreal height, qreal opacity, bool flipped) const
{
    const QPainterPath path = ornamentPathForIdentifier(identifier);
    if (path.isEmpty() || opacity <= 0 || width <= 0 || height <= 0)
        return;
    const QRectF bounds = path.boundingRect();
    // Bounds below 1 count as 1, which avoids a division by zero for a flat shape.
    const qreal scale =
        std::min(width / std::max<qreal>(1, bounds.width()), height / std::max<qreal>(1, bounds.height()));
    painter->save();
    painter->translate(centre);
    // A negative vertical scale turns the bottom ornament upside down, so that it mirrors the top
    // one across the page.
    painter->scale(scale, flipped ? -scale : scale);
    painter->setPen(Qt::NoPen);
    QColor color = m_pageBorderColor.isValid() ? m_pageBorderColor : QColor(89, 89, 89);
    // The ornament's opacity multiplies the alpha of the border colour, so a half transparent
    // colour at opacity 0.5 ends up at a quarter.
    color.setAlphaF(float(std::clamp<qreal>(opacity * color.alphaF(), 0, 1)));
    painter->setBrush(color);
    painter->drawPath(path);
    painter->restore();
}

void ReportPageBackgroundRenderer::drawWatermark(QPainter *painter, const QRectF &content) const
{
    if (m_watermarkImage.isNull() || m_watermarkOpacity <= 0)
        return;
    const QSizeF imageSize = BRDrawing_ImagesHelper::sizeOfPlattformImage(m_watermarkImage);
    if (imageSize.isEmpty())
        return;
    // The width is a share of the content's width and the height follows from the picture. In a
    // content area of 495 by 730, a share of 0.5 and a 400 by 200 picture give 247.5 by 123.75. A
    // picture that would be too tall is shrunk to the content's height, with its width reduced in
    // proportion.
    QSizeF size(content.width() * m_watermarkSize,
        content.width() * m_watermarkSize * imageSize.height() / imageSize.width());
    if (size.height() > content.height())
        size = QSizeF(size.width() * content.height() / size.height(), content.height());
    const int index = m_watermarkPosition - 1;
    const int column = index % 3;
    const int row = index / 3;
    // Column and row 0, 1 and 2 give none, half and all of the free space. For position 5 the
    // index is 4, so both are 1; with the sizes above and content starting at (50, 54), the
    // picture lands at (173.75, 357.125).
    const qreal x = content.left() + (content.width() - size.width()) * column / 2;
    const qreal y = content.top() + (content.height() - size.height()) * row / 2;
    const QRectF target(QPointF(x, y), size);
    painter->save();
    painter->setOpacity(painter->opacity() * m_watermarkOpacity);
    if (drawsToScreen(painter)) {
        // The length of the transformed horizontal unit gives the zoom even when the painter is
        // rotated. Multiplied by the device's pixel ratio, it yields real pixels: 247.5 points at
        // a scale of 2 become 495.
        const qreal scale = std::hypot(painter->transform().m11(), painter->transform().m12())
            * (painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
        const QSize pixels = (target.size() * scale).toSize().expandedTo(QSize(1, 1));
        // Smooth scaling is slow, so the result is kept and made again only when the pixel size
        // changes, for instance after zooming.
        if (m_scaledWatermark.size() != pixels)
            m_scaledWatermark =
                m_watermarkImage.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter->drawImage(target, m_scaledWatermark);
    } else {
        // The full picture goes into PDF and recorded output, so that printing or enlarging it
        // keeps the detail.
        painter->drawImage(target, m_watermarkImage);
    }
    painter->restore();
}

// The sequence of fields is the storage format. The picture is stored as PNG data and the language
// by its identifier; the scaled watermark and the page index are working state and are left out.
QDataStream &operator<<(QDataStream &stream, const ReportPageBackgroundRenderer &renderer)
{
    stream << qint32(renderer.m_pageBorder) << renderer.m_pageBorderColor << renderer.m_topOrnamentIdentifier
           << renderer.m_bottomOrnamentIdentifier << double(renderer.m_topOrnamentOpacity)
           << double(renderer.m_bottomOrnamentOpacity) << double(renderer.m_watermarkOpacity)
           << double(renderer.m_watermarkSize) << qint32(renderer.m_watermarkPosition)
           << BRDrawing_ImagesHelper::pngDataFromPlatformImage(renderer.m_watermarkImage)
           << renderer.m_showPageNumber << double(renderer.m_pageNumberOpacity)
           << qint32(renderer.m_pageNumberAlignment)
           << (renderer.m_localizationManager ? renderer.m_localizationManager->localizationIdentifier()
                                              : QString());
    return stream;
}

// Reads into local values first where a check or a setter follows, but the colour, the ornament
// identifiers and the page number switch go straight into the renderer. After a failed read it may
// hold a mix of old and new settings, so callers need to look at the stream's status.
QDataStream &operator>>(QDataStream &stream, ReportPageBackgroundRenderer &renderer)
{
    qint32 border = 0;
    double top = 0;
    double bottom = 0;
    double watermarkOpacity = 0;
    double watermarkSize = 0;
    qint32 position = 0;
    QByteArray png;
    double numberOpacity = 0;
    qint32 alignment = 0;
    QString language;
    stream >> border;
    if (!UntrustedStream::readColor(stream, renderer.m_pageBorderColor))
        return stream;
    stream >> renderer.m_topOrnamentIdentifier >> renderer.m_bottomOrnamentIdentifier >> top >> bottom
        >> watermarkOpacity >> watermarkSize >> position >> png >> renderer.m_showPageNumber >> numberOpacity
        >> alignment >> language;
    for (const double value : {top, bottom, watermarkOpacity, watermarkSize, numberOpacity}) {
        if (!UntrustedStream::isWithin(value, 0, 1)) {
            stream.setStatus(QDataStream::ReadCorruptData);
            return stream;
        }
    }
    // Border and alignment codes are taken as they are, because drawing copes with unknown ones:
    // no border, and a centred number. The watermark's place is corrected by its setter, and a
    // stored size below 0.05 is raised to that.
    renderer.m_pageBorder = border;
    renderer.setTopOrnamentOpacity(top);
    renderer.setBottomOrnamentOpacity(bottom);
    renderer.setWatermarkOpacity(watermarkOpacity);
    renderer.setWatermarkSize(watermarkSize);
    renderer.setWatermarkPositon(position);
    renderer.setWatermarkImage(BRDrawing_ImagesHelper::createImageRefFromData(png));
    renderer.setPageNumberOpacity(numberOpacity);
    renderer.m_pageNumberAlignment = alignment;
    renderer.m_localizationManager =
        language.isEmpty() ? nullptr : LocalizationManager::localizationManagerForIdentifier(language);
    return stream;
}
