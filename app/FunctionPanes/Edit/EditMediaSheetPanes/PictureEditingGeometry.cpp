/*
 * Works out what a click grabs and where a drag leads, for the crop rectangle and for tagged
 * regions alike. Both take the same path: a rectangle is put on screen, a hit test notes the
 * sector and the offset of the click from it, and the drag maps the new point back to the
 * rectangle's own units, takes that offset off and leaves edges and limits to dragRect(). No state
 * is kept between calls, so the caller passes the grab and the rectangle in again for each step.
 * Points must already be y-up; integralCropInImage() is where a y-down rectangle comes out.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/PictureEditingGeometry.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"

#include <algorithm>
#include <cmath>

namespace PictureEditingGeometry {

QPointF flipped(const QPointF &point, double height)
{
    return QPointF(point.x(), height - point.y());
}

// The far edge becomes the origin, hence the extra height: y 20 with height 40 in a view 100 high
// gives 100 - 20 - 40 = 40. Flipping again gives 20, so the same call serves both directions.
QRectF flipped(const QRectF &rect, double height)
{
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

QPointF cornerOfSector(const QRectF &rect, int sector, const QPointF &fallback)
{
    // y grows upwards: the rectangle's y is its lower edge.
    switch (sector) {
    case LowerLeft:
        return QPointF(rect.x(), rect.y());
    case LowerRight:
        return QPointF(rect.x() + rect.width(), rect.y());
    case UpperRight:
        return QPointF(rect.x() + rect.width(), rect.y() + rect.height());
    case UpperLeft:
        return QPointF(rect.x(), rect.y() + rect.height());
    default:
        return fallback;
    }
}

QRectF handleRectForSector(const QRectF &rect, int sector, const QPointF &fallback)
{
    // Half of the 32-point square lies on each side, so a corner at (0, 0) gives (-16, -16, 32,
    // 32).
    const QPointF centre = cornerOfSector(rect, sector, fallback);
    return QRectF(centre.x() - handleSquare / 2, centre.y() - handleSquare / 2, handleSquare, handleSquare);
}

QRectF dragRect(int sector, const QRectF &rect, const QPointF &point, const QSizeF &bounds, double minimum)
{
    double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double W = bounds.width(), H = bounds.height();
    const double gx = point.x(), gy = point.y();
    // The limits, each seeing what the steps before it left. A dragged left or lower edge that goes
    // below the minimum moves back, so the opposite edge stays.
    const auto leftInside = [&] {
        if (x < 0) {
            w += x;
            x = 0;
        }
    };
    const auto bottomInside = [&] {
        if (y < 0) {
            h += y;
            y = 0;
        }
    };
    const auto rightInside = [&] {
        if (x + w > W)
            w = W - x;
    };
    const auto topInside = [&] {
        if (y + h > H)
            h = H - y;
    };
    // The edge opposite the drag is held: x 100 and w 10 with a minimum of 32 become x 78 and w
    // 32, and the right edge stays at 110.
    const auto widthKeepingRight = [&] {
        if (w < minimum) {
            x -= minimum - w;
            w = minimum;
        }
    };
    const auto heightKeepingTop = [&] {
        if (h < minimum) {
            y -= minimum - h;
            h = minimum;
        }
    };
    switch (sector) {
    case WholeRect:
        x = std::max(0.0, gx);
        y = std::max(0.0, gy);
        // The size is left alone and the origin gives way: w 100 in a width of 300, dragged to
        // 250, ends at x 200.
        if (x + w > W)
            x = W - w;
        if (y + h > H)
            y = H - h;
        break;
    case LowerLeft:
        // The size must change before x and y are overwritten, as it needs the old origin. From x
        // 10 and w 100, a drag to -5 gives w 115, then leftInside() makes it x 0 and w 110: the
        // right edge is still 110.
        w += x - gx;
        h += y - gy;
        x = gx;
        y = gy;
        leftInside();
        bottomInside();
        widthKeepingRight();
        heightKeepingTop();
        break;
    case LowerRight:
        w = gx - x;
        h += y - gy;
        y = gy;
        rightInside();
        // A point dragged left past x gives a negative width; this turns it into the minimum
        // instead of letting the rectangle fold over.
        w = std::max(w, minimum);
        bottomInside();
        heightKeepingTop();
        break;
    case UpperRight:
        w = gx - x;
        h = gy - y;
        topInside();
        h = std::max(h, minimum);
        rightInside();
        w = std::max(w, minimum);
        break;
    case UpperLeft:
        w += x - gx;
        x = gx;
        h = gy - y;
        topInside();
        h = std::max(h, minimum);
        leftInside();
        bottomInside();
        widthKeepingRight();
        break;
    default:
        break;
    }
    return QRectF(x, y, w, h);
}

QRectF cropPictureRect(const QSizeF &viewSize, const QSizeF &pictureSize)
{
    // A view of 640 by 480 leaves (20, 20, 600, 440) for the picture.
    const QRectF inset = QRectF(QPointF(0, 0), viewSize)
                             .adjusted(cropViewInset, cropViewInset, -cropViewInset, -cropViewInset);
    return BRDrawing_GeometryHelper::fittedRectInBounds(inset, pictureSize);
}

// The width alone is enough because the shown picture keeps its proportions: 3000 pixels shown 600
// points wide give 0.2. The 0 for a picture without width makes dragCrop() return the crop
// unchanged.
float cropScaling(const QRectF &pictureRect, const QSizeF &pictureSize)
{
    return pictureSize.width() > 0 ? float(pictureRect.width() / pictureSize.width()) : 0.f;
}

QRectF cropRectOnScreen(const QRectF &pictureRect, float scaling, const QRectF &crop)
{
    return QRectF(pictureRect.x() + crop.x() * scaling, pictureRect.y() + crop.y() * scaling,
        crop.width() * scaling, crop.height() * scaling);
}

QRectF roundedUpForDrawing(const QRectF &rect)
{
    // Going through float first drops tiny excesses: 100.00000001 becomes 100 and not 101. Origin
    // and size are rounded separately, so x 10.2 and width 20.2 give 11 and 21.
    return QRectF(std::ceil(float(rect.x())), std::ceil(float(rect.y())), std::ceil(float(rect.width())),
        std::ceil(float(rect.height())));
}

Grab grabCrop(const QRectF &cropOnScreen, const QPointF &point)
{
    // The handles come before the interior, since each reaches 16 points into the rectangle. Where
    // handles of a small crop overlap, the lower sector number wins.
    for (int sector = LowerLeft; sector <= UpperLeft; ++sector) {
        if (handleRectForSector(cropOnScreen, sector).contains(point))
            return {sector, point - cornerOfSector(cropOnScreen, sector)};
    }
    if (cropOnScreen.contains(point))
        return {WholeRect, point - cropOnScreen.topLeft()};
    return {};
}

QRectF dragCrop(const Grab &grab, const QRectF &crop, const QPointF &point, const QRectF &pictureRect,
    float scaling, const QSizeF &pictureSize)
{
    if (scaling <= 0 || grab.sector == NoSector)
        return crop;
    // This undoes cropRectOnScreen(): a point at 220, a picture starting at 20 and an offset of 4
    // give 196 points, which at a scaling of 0.2 is about pixel 980. Without taking the offset
    // off, the corner would jump to the pointer at the first move.
    const QPointF grabbed = (point - pictureRect.topLeft() - grab.delta) / double(scaling);
    return dragRect(grab.sector, crop, grabbed, pictureSize, cropMinimumSide);
}

QRect integralCropInImage(const QRectF &crop, const QSize &pictureSize)
{
    // An edge within a thousandth of a pixel of a whole one is on it: it must not gain a line.
    const auto snapped = [](double value) {
        const double whole = std::round(value);
        return std::abs(value - whole) < 1e-3 ? whole : value;
    };
    const int left = std::max(0, int(std::floor(snapped(crop.x()))));
    const int bottom = std::max(0, int(std::floor(snapped(crop.y()))));
    const int right = std::min(pictureSize.width(), int(std::ceil(snapped(crop.x() + crop.width()))));
    const int top = std::min(pictureSize.height(), int(std::ceil(snapped(crop.y() + crop.height()))));
    if (right <= left || top <= bottom)
        return QRect();
    // The image's first line is the picture's top.
    return QRect(left, pictureSize.height() - top, right - left, top - bottom);
}

float brightnessPower(float sliderValue)
{
    return 2.f - sliderValue;
}

QRectF shownPictureRect(const QSizeF &viewSize, const QSizeF &pictureSize, double scaling)
{
    return BRDrawing_GeometryHelper::centerRect(
        QRectF(QPointF(0, 0), pictureSize * scaling), QRectF(QPointF(0, 0), viewSize));
}

QRectF regionRectOnScreen(const QRectF &shownPicture, const QRectF &region)
{
    // A drawn region has sides above 0, so the -1 cannot be mistaken for one; hasRectOnScreen()
    // tests for it.
    if (region.width() <= 0 || region.height() <= 0)
        return QRectF(-1, -1, -1, -1);
    return QRectF(shownPicture.x() + region.x() * shownPicture.width(),
        shownPicture.y() + region.y() * shownPicture.height(), region.width() * shownPicture.width(),
        region.height() * shownPicture.height());
}

bool hasRectOnScreen(const QRectF &regionOnScreen)
{
    return regionOnScreen.width() > -1 && regionOnScreen.height() > -1;
}

QRectF regionRedisplayRect(const QRectF &regionOnScreen)
{
    // The same 30 points are added below and above, so the result fits whether it is taken before
    // or after flipped().
    return regionOnScreen.adjusted(-10, -30, 10, 30);
}

RegionHit hitRegion(const QList<QRectF> &regionsOnScreen, const QRectF &shownPicture, const QPointF &point)
{
    const QSizeF size = shownPicture.size();
    // Guards the divisions in fraction(); the default result has index -1, meaning no hit.
    if (size.isEmpty())
        return {};
    const auto fraction = [&size](const QPointF &offset) {
        return QPointF(offset.x() / size.width(), offset.y() / size.height());
    };
    for (int index = 0; index < regionsOnScreen.size(); ++index) {
        const QRectF &region = regionsOnScreen.at(index);
        if (!hasRectOnScreen(region))
            continue;
        const QRectF margin = region.adjusted(
            -regionSelectionMargin, -regionSelectionMargin, regionSelectionMargin, regionSelectionMargin);
        if (!margin.contains(point))
            continue;
        // The whole rectangle is assumed until a handle matches. In the margin the offset may be
        // negative: 4 points left of the region in a picture 400 wide is -0.01.
        RegionHit hit {index, WholeRect, fraction(point - region.topLeft())};
        for (int sector = LowerLeft; sector <= UpperLeft; ++sector) {
            if (handleRectForSector(region, sector).contains(point)) {
                hit.sector = sector;
                hit.delta = fraction(point - cornerOfSector(region, sector));
                break;
            }
        }
        // The first region whose margin holds the point decides, even if a later one has a handle
        // right there.
        return hit;
    }
    return {};
}

QRectF dragRegion(
    const RegionHit &hit, const QRectF &region, const QPointF &point, const QRectF &shownPicture)
{
    if (shownPicture.isEmpty() || hit.sector == NoSector)
        return region;
    const QPointF offset = point - shownPicture.topLeft();
    const QPointF moved =
        QPointF(offset.x() / shownPicture.width(), offset.y() / shownPicture.height()) - hit.delta;
    // In fractions the picture itself is the 1 by 1 bounds, so a region keeps its place at any
    // scaling.
    return dragRect(hit.sector, region, moved, QSizeF(1, 1), regionMinimumSide);
}

float clampedScaling(double scaling)
{
    return float(std::max(minimumScaling, std::min(maximumScaling, scaling)));
}

float fittingScaling(const QSizeF &scrollViewSize, const QSizeF &pictureSize)
{
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0)
        return 1.f;
    // The tighter side decides and 5% stays free: 1600 by 800 in a view of 800 by 600 gives 0.475
    // against 0.7125, so 0.475. The limits of clampedScaling() are not applied here.
    return std::min(float(scrollViewSize.width()) / float(pictureSize.width()) * 0.95f,
        float(scrollViewSize.height()) / float(pictureSize.height()) * 0.95f);
}

} // namespace PictureEditingGeometry
