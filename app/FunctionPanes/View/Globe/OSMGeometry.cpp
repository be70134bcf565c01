/*
 * Turns angles into map tiles and back, points into polar or cartesian form, and vectors into the
 * globe's turned frames, with plain arithmetic and no stored state, so calls may come in any
 * order. Columns follow a linear formula and rows the Web Mercator one; the integer tile functions
 * floor the same value that the fractional ones split. The helpers for pairs of longitudes compare
 * the eastward sweep with half a turn, which lets them work across ±π. The view rotations share
 * one axis rotation, and shading and the far-side test rest on the dot product.
 */
#include "app/FunctionPanes/View/Globe/OSMGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr float piF = float(pi);

float tilesAtZoom(int zoom)
{
    return std::pow(2.0f, float(zoom));
}

// The row, still fractional. At the equator the logarithm is 0, which leaves half the grid:
// latitude 0 at zoom 1 gives 1.0, the edge between the two rows.
double rowFormula(int zoom, double theta)
{
    return (1.0 - std::log(std::tan(theta) + 1.0 / std::cos(theta)) / pi) * 0.5 * double(tilesAtZoom(zoom));
}

OSMVector3 yRotation(const OSMVector3 &v, float alpha)
{
    return OSMRotateVectorAroundAxis(v, {0, 1, 0}, alpha);
}

// The tilt axis lies in the equator's plane. Turning it about y by the same alpha brings it onto
// the view's +x, so the tilt stays about the screen's horizontal at any longitude.
OSMVector3 kRotation(const OSMVector3 &v, float alpha, float beta)
{
    return OSMRotateVectorAroundAxis(v, {std::cos(alpha), 0, std::sin(alpha)}, beta);
}

float radians(float degrees)
{
    return degrees * piF / 180.0f;
}
} // namespace

int OSMTileXForLongitude(int zoom, float phi)
{
    return int(std::floor((double(phi) + pi) / (2 * pi) * double(tilesAtZoom(zoom))));
}

int OSMTileYForLatitude(int zoom, float theta)
{
    return int(std::floor(rowFormula(zoom, theta)));
}

// At zoom 2 the longitude π/4 gives v = 2.5, hence tile 2 and fraction 0.5.
OSMTileAndFraction OSMTileXAndFractionForLongitude(int zoom, float phi)
{
    const float v = float((double(phi) + pi) / (2 * pi) * double(tilesAtZoom(zoom)));
    const float tile = std::floor(v);
    return {int(tile), v - tile};
}

OSMTileAndFraction OSMTileYAndFractionForLatitude(int zoom, float theta)
{
    const float v = float(rowFormula(zoom, theta));
    const float tile = std::floor(v);
    return {int(tile), v - tile};
}

float OSMLongitudeForTileX(int x, int zoom)
{
    return OSMLongitudeForFractionalTileX(zoom, float(x));
}

float OSMLatitudeForTileY(int y, int zoom)
{
    return OSMLatitudeForFractionalTileY(zoom, float(y));
}

float OSMLongitudeForFractionalTileX(int zoom, float x)
{
    return x / tilesAtZoom(zoom) * 2 * piF - piF;
}

// Inverse of rowFormula, the arc tangent of a hyperbolic sine: the middle row gives b = 0 and so
// the equator.
float OSMLatitudeForFractionalTileY(int zoom, float y)
{
    const float b = piF - 2 * piF * y / tilesAtZoom(zoom);
    return std::atan(0.5f * (std::exp(b) - std::exp(-b)));
}

OSMAngularBounds OSMTileAngularBounds(int x, int y, int zoom)
{
    return {OSMLongitudeForTileX(x, zoom), OSMLongitudeForTileX(x + 1, zoom), OSMLatitudeForTileY(y, zoom),
        OSMLatitudeForTileY(y + 1, zoom)};
}

OSMVector3 OSMCartesianFromPolar(float r, float phi, float theta)
{
    const float c = std::cos(theta);
    return {r * c * std::sin(phi), r * std::sin(theta), r * c * std::cos(phi)};
}

OSMPolarPoint OSMPolarFromCartesian(const OSMVector3 &v)
{
    const float r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The centre has no direction, and r divides below.
    if (r == 0)
        return {};
    // The two-argument arc tangent of x over z, but a negative zero x counts as 0 (π, not −π, behind).
    float phi = 0;
    // The arc tangent alone reaches only ±π/2, so points with negative z get half a turn more: x =
    // 1, z = −1 gives −π/4 + π = 3π/4.
    if (v.z > 0)
        phi = std::atan(v.x / v.z);
    else if (v.z == 0)
        phi = v.x > 0 ? piF / 2 : (v.x < 0 ? -piF / 2 : 0);
    else
        phi = std::atan(v.x / v.z) + (v.x >= 0 ? piF : -piF);
    return {r, phi, std::asin(v.y / r)};
}

float OSMEastwardAngleSpan(float a, float b)
{
    return b >= a ? b - a : b - a + 2 * piF;
}

float OSMShortestAngleDelta(float a, float b)
{
    // Longitudes on the same side of 0 are at most half a turn apart, so their plain difference is
    // already the short way.
    if (a * b >= 0)
        return b - a;
    float d = std::fabs(a) + std::fabs(b);
    // From 3 to −3 the sum is 6, more than π, so the short way is about 0.28 across the seam; the
    // eastward span, also 0.28, makes it positive.
    if (d > piF)
        d = 2 * piF - d;
    return OSMEastwardAngleSpan(a, b) < piF ? d : -d;
}

// The pair is taken as the ends of the arc shorter than half a turn: 3 and −3 give 3 in either
// order.
float OSMWesternLongitudeOfPair(float a, float b)
{
    return OSMEastwardAngleSpan(a, b) < piF ? a : b;
}

float OSMEasternLongitudeOfPair(float a, float b)
{
    return OSMEastwardAngleSpan(a, b) < piF ? b : a;
}

float OSMLongitudeSpan(float a, float b)
{
    return b >= a ? b - a : b + (piF - a + piF);
}

bool OSMAngleInWrappedRange(float a, float lower, float upper)
{
    if (upper >= lower)
        return lower <= a && a <= upper;
    return a >= lower || a <= upper;
}

bool OSMTileOverlapsVisibleRange(
    int x, int y, int zoom, int targetZoom, int minX, int maxX, int minY, int maxY)
{
    // A range across the seam becomes two plain ones, so for columns within the grid the recursion
    // goes one level deep.
    if (minX > maxX) {
        const int lastColumn = int(tilesAtZoom(targetZoom)) - 1;
        return OSMTileOverlapsVisibleRange(x, y, zoom, targetZoom, minX, lastColumn, minY, maxY)
            || OSMTileOverlapsVisibleRange(x, y, zoom, targetZoom, 0, maxX, minY, maxY);
    }
    // Target tiles along one side of this tile: from zoom 1 to 3 it is 4, so column 1 covers
    // columns 4 to 7.
    const int s = int(std::pow(2.0f, float(targetZoom - zoom)));
    if ((y + 1) * s <= minY || x * s > maxX || (x + 1) * s <= minX)
        return false;
    return y * s <= maxY;
}

float OSMDot3(const OSMVector3 &a, const OSMVector3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

OSMVector3 OSMNormalize3(const OSMVector3 &v)
{
    const float length = std::sqrt(OSMDot3(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// Cosine 1 gives 1.16 grey and 1.24 blue, 0 gives 0.48 and 0.6, and −1 gives −0.04 and 0.2.
OSMShadeColor OSMShadeColorForCosine(float c)
{
    const float u = 1 - c;
    const float e = std::pow(2.0f, u);
    const float grey = 0.8f * (c - 0.05f * u + 0.2f * e) + 0.2f;
    return {grey, grey, 0.8f * (c - 0.1f * u + 0.3f * e) + 0.2f};
}

OSMShadeColor OSMShadeColorForSunAngle(const OSMVector3 &unitNormal, const OSMVector3 &unitSun)
{
    return OSMShadeColorForCosine(OSMDot3(unitNormal, unitSun));
}

OSMShadeColor OSMShadeColorForVertex(const OSMVector3 &position, const OSMVector3 &sun, float radius)
{
    return OSMShadeColorForCosine(OSMDot3(position, sun) / radius);
}

OSMShadeColor OSMDefaultShadeColor()
{
    return {0.3f, 0.6f, 0.9f};
}

// The axis may have any length but zero. Positive angles turn right-handed: a quarter turn about y
// takes +z to +x.
OSMVector3 OSMRotateVectorAroundAxis(const OSMVector3 &v, const OSMVector3 &axis, float angle)
{
    const OSMVector3 n = OSMNormalize3(axis);
    const float x = n.x, y = n.y, z = n.z;
    const float s = std::sin(angle), k = std::cos(angle), t = 1 - k;
    return {(x * x * t + k) * v.x + (x * y * t - z * s) * v.y + (x * z * t + y * s) * v.z,
        (x * y * t + z * s) * v.x + (y * y * t + k) * v.y + (y * z * t - x * s) * v.z,
        (x * z * t - y * s) * v.x + (y * z * t + x * s) * v.y + (z * z * t + k) * v.z};
}

OSMVector3 OSMSunDirectionInViewSpace(const OSMVector3 &v, float xRotDegrees, float yRotDegrees)
{
    const float rx = radians(xRotDegrees), ry = radians(yRotDegrees);
    return yRotation(kRotation(v, rx, -ry), rx);
}

// Undoes OSMSunDirectionInViewSpace with the opposite turns in the opposite order. (0, 0, 1) comes
// out at longitude −xRot and latitude −yRot.
OSMVector3 OSMViewDirectionOnGlobe(const OSMVector3 &v, float xRotDegrees, float yRotDegrees)
{
    const float rx = radians(xRotDegrees), ry = radians(yRotDegrees);
    return kRotation(yRotation(v, -rx), rx, ry);
}

bool OSMIsOnFarSide(const OSMPolarPoint &p, float xRotDegrees, float yRotDegrees)
{
    const OSMVector3 toViewer = OSMViewDirectionOnGlobe({0, 0, 1}, xRotDegrees, yRotDegrees);
    return OSMDot3(OSMCartesianFromPolar(p), toViewer) < 0;
}

bool OSMIsInsideAngularBox(const OSMPolarPoint &p, float phiMin, float phiMax, float thetaMin, float thetaMax)
{
    const bool longitude =
        phiMax > phiMin ? (phiMin <= p.phi && p.phi <= phiMax) : (p.phi >= phiMin || p.phi <= phiMax);
    return longitude && thetaMin <= p.theta && p.theta <= thetaMax;
}

float OSMSmoothstepInterpolate(float a, float b, double t, double T)
{
    if (t > T)
        return b;
    // The curve is flat at both ends: a quarter of the time covers about 0.16 of the way, half the
    // time covers half.
    const double u = t / T;
    return float(double(a) + (double(b) - double(a)) * (3 * u * u - 2 * u * u * u));
}

QList<QRect> OSMRectsOutsideDisk(int width, int height, QPointF centre, double radius, int bandHeight)
{
    QList<QRect> rects;
    // With a height of 0 the loop would not advance.
    bandHeight = std::max(1, bandHeight);
    for (int y0 = 0; y0 < height; y0 += bandHeight) {
        const int y1 = std::min(height, y0 + bandHeight);
        const double dy = std::max(std::fabs(y0 - centre.y()), std::fabs(y1 - centre.y()));
        // With centre 50, radius 50 and width 100, the band of rows 25 to 50 has dy = 25 and a
        // half width of 43.3, so pixels 7 to 93 are left out. The band from 0 to 25 has dy = 50
        // and is kept whole.
        const double halfWidth = dy < radius ? std::sqrt(radius * radius - dy * dy) : 0;
        // The pixels from left to right lie inside the disk with all their corners.
        const int left = int(std::clamp(std::ceil(centre.x() - halfWidth), 0.0, double(width)));
        const int right = int(std::clamp(std::floor(centre.x() + halfWidth), 0.0, double(width)));
        if (right <= left) {
            // A band wholly outside joins the one below when that is whole too.
            if (!rects.isEmpty() && rects.last().width() == width && rects.last().bottom() + 1 == y0)
                rects.last().setBottom(y1 - 1);
            else
                rects << QRect(0, y0, width, y1 - y0);
            continue;
        }
        if (left > 0)
            rects << QRect(0, y0, left, y1 - y0);
        if (right < width)
            rects << QRect(right, y0, width - right, y1 - y0);
    }
    return rects;
}
