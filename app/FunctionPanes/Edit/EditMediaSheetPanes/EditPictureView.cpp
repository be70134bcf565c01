/*
 * Shows a picture with a crop rectangle that can be dragged, and produces the turned, cropped and
 * filtered result. Turns are applied to the stored image at once, while crop and filters are only
 * kept as values and applied when painting or when croppedImage is called. For the screen, a
 * filtered copy at display size is cached and dropped whenever the image, a filter or the widget's
 * size changes. Crop arithmetic is done with y upwards, so mouse positions are flipped on the way
 * in and rectangles on the way out to the painter. A timer moves the dashes for as long as there
 * is a picture.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureView.h"

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/PictureEditingGeometry.h"
#include "app/FunctionPanes/Edit/MediaEditingUtilities.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

using namespace PictureEditingGeometry;

EditPictureView::EditPictureView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editPictureView"));
    // Moves are wanted only during a drag, so they arrive only while a button is held.
    setMouseTracking(false);
    m_redrawTimer.setInterval(dashInterval);
    connect(&m_redrawTimer, &QTimer::timeout, this, &EditPictureView::redraw);
}

// Also the last step of each turn, so turning resets the crop to the whole picture. The cached
// copy must go even if the shown size stays the same, since shownPicture compares sizes and not
// contents.
void EditPictureView::setImage(const QImage &image)
{
    m_redrawTimer.stop();
    m_image = image.isNull()
        ? QImage()
        : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    m_shownPicture = QImage();
    // Only the first call clears the turn count. Later calls come from the turns themselves, and
    // clearing it there would make a turned picture look unaltered.
    if (!m_receivedPicture) {
        m_receivedPicture = true;
        m_quarterTurns = 0;
    }
    if (!m_image.isNull()) {
        m_rectToCrop = QRectF(0, 0, m_image.width(), m_image.height());
        m_redrawTimer.start();
    } else {
        m_rectToCrop = QRectF();
    }
    update();
}

QImage EditPictureView::rotatedImage(bool left) const
{
    // A quarter turn to the left is counter-clockwise on screen, where y grows downwards.
    return m_image.transformed(QTransform().rotate(left ? -90 : 90));
}

void EditPictureView::rotateLeft()
{
    if (m_image.isNull())
        return;
    const QImage turned = rotatedImage(true);
    // The count is kept from 0 to 3, in turns to the left, so four turns the same way are back at
    // 0 and count as no change.
    m_quarterTurns = (m_quarterTurns + 1) % 4;
    setImage(turned);
}

void EditPictureView::rotateRight()
{
    if (m_image.isNull())
        return;
    const QImage turned = rotatedImage(false);
    // Adding 3 modulo 4 takes one away without going below zero: from 0 a right turn gives 3, and
    // a left turn then brings it back to 0.
    m_quarterTurns = (m_quarterTurns + 3) % 4;
    setImage(turned);
}

// Each filter setter ends here: the copy is dropped now and filtered again at the next paint, so
// several setters called in a row cost one filtering.
void EditPictureView::filtersChanged()
{
    m_shownPicture = QImage();
    update();
}

void EditPictureView::setHueAngle(float angle)
{
    m_filters.hueAngle = angle;
    filtersChanged();
}

void EditPictureView::setBrightness(float power)
{
    m_filters.power = power;
    filtersChanged();
}

void EditPictureView::setSharpness(float sharpness)
{
    m_filters.sharpness = sharpness;
    filtersChanged();
}

void EditPictureView::setNoiseReduction(float level)
{
    m_filters.noiseLevel = level;
    filtersChanged();
}

void EditPictureView::setRectToCrop(const QRectF &rect)
{
    m_rectToCrop = rect;
    update();
}

QRectF EditPictureView::pictureRect() const
{
    return cropPictureRect(QSizeF(size()), QSizeF(m_image.size()));
}

QRectF EditPictureView::cropRectOnScreen() const
{
    const QRectF picture = pictureRect();
    // The namespace has to be spelled out, because the member of the same name hides the free
    // function in here.
    return PictureEditingGeometry::cropRectOnScreen(
        picture, cropScaling(picture, QSizeF(m_image.size())), m_rectToCrop);
}

QRectF EditPictureView::cropRectInWidget() const
{
    return flipped(cropRectOnScreen(), height());
}

const QImage &EditPictureView::shownPicture() const
{
    // Counted in device pixels to stay sharp on dense screens: a picture shown at 300 by 200 with
    // a ratio of 2 is cached at 600 by 400. A move to a screen with another ratio changes this
    // size and so renews the copy.
    const QSize shown = pictureRect().size().toSize() * devicePixelRatioF();
    if (m_shownPicture.isNull() || m_shownPictureSize != shown) {
        m_shownPictureSize = shown;
        // Filtering the picture as large as it is shown keeps the sliders quick for big photographs.
        const QImage scaled = shown.isEmpty()
            ? QImage()
            : m_image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_shownPicture = m_filters.apply(scaled);
    }
    return m_shownPicture;
}

QImage EditPictureView::croppedImage() const
{
    if (m_image.isNull())
        return QImage();
    // The crop is kept with y upwards and in fractions of pixels; this gives the whole image lines
    // and columns that copy needs.
    const QRect lines = integralCropInImage(m_rectToCrop, m_image.size());
    if (lines.isEmpty())
        return QImage();
    // Cut first: the filters then only work on what is kept.
    return m_filters.apply(m_image.copy(lines));
}

bool EditPictureView::pictureHasBeenAltered() const
{
    if (m_image.isNull())
        return false;
    // The crop is compared as whole pixels, just as croppedImage would cut it, so a rectangle that
    // still comes out as the full image does not count as a change.
    return m_quarterTurns != 0 || !m_filters.isIdentity()
        || integralCropInImage(m_rectToCrop, m_image.size()) != m_image.rect();
}

void EditPictureView::redraw()
{
    // One step per timer tick. The pen is 3 wide and the offset is the phase divided by 3, so the
    // dashes move one pixel each time; a dash and a gap of 8 pixels each repeat after 16 ticks, or
    // 0.8 seconds at 50 milliseconds.
    ++m_selectionPhase;
    // Only the dashes move.
    update(flipped(cropRectOnScreen().adjusted(-10, -10, 10, 10), height()).toAlignedRect());
}

void EditPictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_shownPicture = QImage();
}

void EditPictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double h = height();
    // Grey at the bottom and white at the top; without a picture this background is all that is
    // painted.
    QLinearGradient gradient(0, h, 0, 0);
    gradient.setColorAt(0, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(rect(), gradient);
    if (m_image.isNull())
        return;

    const QRectF picture = flipped(pictureRect(), h);
    // The copy is in device pixels, so it is drawn into the target rectangle rather than at its
    // own size.
    painter.drawImage(picture, shownPicture());

    const QRectF crop = roundedUpForDrawing(cropRectOnScreen());
    const double W = width();
    const QColor shade(0, 0, 0, int(0.55 * 255));
    // Shades one strip given with y upwards. Strips without width or height, as when the crop
    // reaches the widget's edge, are skipped.
    const auto band = [&](double x, double y, double w, double bh) {
        const QRectF up(std::ceil(float(x)), std::ceil(float(y)), std::ceil(float(w)), std::ceil(float(bh)));
        if (up.width() > 0 && up.height() > 0)
            painter.fillRect(flipped(up, h), shade);
    };
    // Below and above the crop the bands take the full width, beside it only the crop's height, so
    // the translucent shade is not laid twice in the corners. In a widget 400 high, a crop at y 50
    // with height 200 leaves 50 below and 150 above.
    band(0, 0, W, crop.y());
    band(0, crop.y() + crop.height(), W, h - (crop.y() + crop.height()));
    band(0, crop.y(), crop.x(), crop.height());
    band(crop.x() + crop.width(), crop.y(), W - (crop.x() + crop.width()), crop.height());

    const QRectF outline = flipped(crop, h);
    QPen pen(Qt::white, 3);
    pen.setDashPattern({8.0 / 3, 8.0 / 3}); // the pattern counts in line widths
    pen.setDashOffset(double(m_selectionPhase) / 3);
    pen.setCapStyle(Qt::FlatCap);
    // The shadow falls one point right and down.
    QPen shadow = pen;
    shadow.setColor(QColor(0, 0, 0, int(0.4 * 255)));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(shadow);
    painter.drawRect(outline.translated(1, 1));
    painter.setPen(pen);
    painter.drawRect(outline);

    // The handles sit on the unrounded rectangle, the same one mousePressEvent passes to grabCrop,
    // so they are drawn where they can be grabbed.
    const QRectF c = cropRectOnScreen();
    for (const QPointF &corner : {QPointF(c.x(), c.y()), QPointF(c.x(), c.y() + c.height()),
             QPointF(c.x() + c.width(), c.y() + c.height()), QPointF(c.x() + c.width(), c.y())})
        MediaEditingUtilities::drawHandleAtPoint(&painter, flipped(corner, h));
}

void EditPictureView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_image.isNull()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Grab grab = grabCrop(cropRectOnScreen(), flipped(event->position(), height()));
    m_clickedSector = grab.sector;
    m_clickDelta = grab.delta;
}

void EditPictureView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_clickedSector == NoSector || m_image.isNull())
        return;
    const QRectF picture = pictureRect();
    // Each move starts from the crop the last one left. The scaling is worked out afresh, as it
    // depends on the widget's current size.
    m_rectToCrop =
        dragCrop({m_clickedSector, m_clickDelta}, m_rectToCrop, flipped(event->position(), height()), picture,
            cropScaling(picture, QSizeF(m_image.size())), QSizeF(m_image.size()));
    update();
}

void EditPictureView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of whichever button ends the drag.
    m_clickedSector = NoSector;
    QWidget::mouseReleaseEvent(event);
}
