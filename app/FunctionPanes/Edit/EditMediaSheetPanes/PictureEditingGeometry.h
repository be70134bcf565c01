#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

// The arithmetic of cropping a picture in the picture editor and of the regions tagged on a picture
// in its pane, in one place and free of widgets, so that drawing, hit tests and drags agree.
//
// Everything here is in the picture's own orientation: y grows upwards, from the lower-left corner,
// in view points, in picture pixels and in fractions of the picture alike. The views turn their
// y-down widget coordinates with flipped() on the way in and out.
namespace PictureEditingGeometry {

// What a click grabbed: a corner handle or the whole rectangle.
enum Sector : int {
    NoSector = -1,
    LowerLeft = 0,
    LowerRight = 1,
    UpperRight = 2,
    UpperLeft = 3,
    WholeRect = 10,
};

// The side of a handle's square, centred on its corner, in view points.
inline constexpr double handleSquare = 32;

// A point or rectangle between y-up and y-down coordinates of a view of that height.
QPointF flipped(const QPointF &point, double height);
QRectF flipped(const QRectF &rect, double height);

// The corner of rect that sector names; other sectors give fallback.
QPointF cornerOfSector(const QRectF &rect, int sector, const QPointF &fallback = QPointF());
// The handle square centred on that corner (on fallback for other sectors).
QRectF handleRectForSector(const QRectF &rect, int sector, const QPointF &fallback = QPointF());

// A drag of sector to the grabbed point's new position point, inside (0, 0, bounds), each side at
// least minimum. The corner opposite the dragged one stays, also when the minimum applies; the
// whole rectangle moves without changing its size and stops at the sides.
QRectF dragRect(int sector, const QRectF &rect, const QPointF &point, const QSizeF &bounds, double minimum);

// --- The picture editor ---

inline constexpr double cropViewInset = 20;
inline constexpr double cropMinimumSide = 32;

// Where the picture of pictureSize pixels is shown in a view of viewSize: the largest rectangle of
// its proportions inside the view less the inset.
QRectF cropPictureRect(const QSizeF &viewSize, const QSizeF &pictureSize);
// View points per picture pixel.
float cropScaling(const QRectF &pictureRect, const QSizeF &pictureSize);
// The crop rectangle (picture pixels) on screen, unrounded.
QRectF cropRectOnScreen(const QRectF &pictureRect, float scaling, const QRectF &crop);
// A rectangle for drawing: origin and size rounded up after computing in single precision.
QRectF roundedUpForDrawing(const QRectF &rect);
// What a mouse-down at point grabs of the crop rectangle on screen, and the offset from the grabbed
// point (a corner, or the rectangle's origin) to the click.
struct Grab
{
    int sector = NoSector;
    QPointF delta;
};
Grab grabCrop(const QRectF &cropOnScreen, const QPointF &point);
// The crop rectangle after a drag to point (view points) of what grab holds.
QRectF dragCrop(const Grab &grab, const QRectF &crop, const QPointF &point, const QRectF &pictureRect,
    float scaling, const QSizeF &pictureSize);
// The crop rectangle widened outwards to whole pixels, within the picture, as a y-down rectangle of
// the picture's lines.
QRect integralCropInImage(const QRectF &crop, const QSize &pictureSize);
// The brightness slider's value as the gamma power: 1 keeps, 0 darkens most, 2 lightens most.
float brightnessPower(float sliderValue);

// --- Regions on a picture ---

inline constexpr double regionMinimumSide = 0.01;
inline constexpr double regionSelectionMargin = 10;
// Regions this wide on screen or narrower carry no name.
inline constexpr double regionLabelMinimumWidth = 32;
inline constexpr double minimumScaling = 0.05;
inline constexpr double maximumScaling = 10;

// The shown picture: the picture of pictureSize points at scaling, centred in a view of viewSize.
QRectF shownPictureRect(const QSizeF &viewSize, const QSizeF &pictureSize, double scaling);
// A region (fractions) on screen; (-1, -1, -1, -1) for one without area, which is neither drawn
// nor hit.
QRectF regionRectOnScreen(const QRectF &shownPicture, const QRectF &region);
bool hasRectOnScreen(const QRectF &regionOnScreen);
// What needs redrawing around a region: its label above and its handles.
QRectF regionRedisplayRect(const QRectF &regionOnScreen);
// The first region (in order) within the selection margin of point, and what of it the click
// grabs; the offset is in fractions of the shown picture.
struct RegionHit
{
    int index = -1;
    int sector = NoSector;
    QPointF delta;
};
RegionHit hitRegion(const QList<QRectF> &regionsOnScreen, const QRectF &shownPicture, const QPointF &point);
// The region (fractions) after a drag to point (view points) of what hit holds.
QRectF dragRegion(
    const RegionHit &hit, const QRectF &region, const QPointF &point, const QRectF &shownPicture);

// The scaling kept within its limits, and the one that fits the picture into the scroll view.
float clampedScaling(double scaling);
float fittingScaling(const QSizeF &scrollViewSize, const QSizeF &pictureSize);

} // namespace PictureEditingGeometry
