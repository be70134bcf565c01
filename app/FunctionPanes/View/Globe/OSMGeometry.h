#pragma once

#include <QList>
#include <QPointF>
#include <QRect>

// Geometry of the globe: the tile grid of the Web Mercator tiling (2^z × 2^z square tiles at zoom
// level z, columns eastward from longitude −π, rows southward from about 85.05° north), polar and
// cartesian coordinates, longitudes across the ±π seam, visibility, day and night shading, the
// globe's two view rotations and the easing of its animations. Pure functions, no state.
//
// Angles are radians unless a name says degrees: phi is the longitude in (−π, π], positive
// eastward; theta the latitude in [−π/2, π/2], positive northward. The globe's frame: y runs from
// the centre through the north pole, longitude 0 at latitude 0 lies on +z, 90° east on +x.

struct OSMPolarPoint
{
    float r = 0;
    float phi = 0;
    float theta = 0;
};

struct OSMVector3
{
    float x = 0;
    float y = 0;
    float z = 0;
};

struct OSMShadeColor
{
    float red = 0;
    float green = 0;
    float blue = 0;
};

struct OSMTileAndFraction
{
    int tile = 0;
    float fraction = 0;
};

struct OSMAngularBounds
{
    float west = 0;
    float east = 0;
    float north = 0;
    float south = 0;
};

// Tiles and angles.
int OSMTileXForLongitude(int zoom, float phi);
int OSMTileYForLatitude(int zoom, float theta);
OSMTileAndFraction OSMTileXAndFractionForLongitude(int zoom, float phi);
OSMTileAndFraction OSMTileYAndFractionForLatitude(int zoom, float theta);
// The western edge of a column and the northern edge of a row.
float OSMLongitudeForTileX(int x, int zoom);
float OSMLatitudeForTileY(int y, int zoom);
float OSMLongitudeForFractionalTileX(int zoom, float x);
float OSMLatitudeForFractionalTileY(int zoom, float y);
OSMAngularBounds OSMTileAngularBounds(int x, int y, int zoom);

// Polar and cartesian.
OSMVector3 OSMCartesianFromPolar(float r, float phi, float theta);
inline OSMVector3 OSMCartesianFromPolar(const OSMPolarPoint &p)
{
    return OSMCartesianFromPolar(p.r, p.phi, p.theta);
}
OSMPolarPoint OSMPolarFromCartesian(const OSMVector3 &v);

// Longitudes across the seam.
// The angle swept going east from a to b, in [0, 2π).
float OSMEastwardAngleSpan(float a, float b);
// The signed angle to turn from a to b the short way (positive eastward).
float OSMShortestAngleDelta(float a, float b);
float OSMWesternLongitudeOfPair(float a, float b);
float OSMEasternLongitudeOfPair(float a, float b);
float OSMLongitudeSpan(float a, float b);
// lower ≤ a ≤ upper, where upper < lower means the range crosses ±π.
bool OSMAngleInWrappedRange(float a, float lower, float upper);
// Whether tile (x, y) of zoom z covers any tile of the inclusive range (in tiles of target zoom t);
// minX > maxX means the range crosses the seam.
bool OSMTileOverlapsVisibleRange(
    int x, int y, int zoom, int targetZoom, int minX, int maxX, int minY, int maxY);

// Vectors.
float OSMDot3(const OSMVector3 &a, const OSMVector3 &b);
OSMVector3 OSMNormalize3(const OSMVector3 &v);

// Shading: white toward the sun, grey blue at the terminator, dark blue opposite (channels may
// leave 0 … 1; OpenGL saturates them).
OSMShadeColor OSMShadeColorForSunAngle(const OSMVector3 &unitNormal, const OSMVector3 &unitSun);
OSMShadeColor OSMShadeColorForVertex(const OSMVector3 &position, const OSMVector3 &sun, float radius);
OSMShadeColor OSMShadeColorForCosine(float c);
OSMShadeColor OSMDefaultShadeColor();

// Rotations.
OSMVector3 OSMRotateVectorAroundAxis(const OSMVector3 &v, const OSMVector3 &axis, float angle);
// Globe frame → view frame, as the globe's model-view matrix turns it (degrees).
OSMVector3 OSMSunDirectionInViewSpace(const OSMVector3 &v, float xRotDegrees, float yRotDegrees);
// View frame → globe frame, the inverse; (0, 0, 1) gives the direction toward the viewer.
OSMVector3 OSMViewDirectionOnGlobe(const OSMVector3 &v, float xRotDegrees, float yRotDegrees);
bool OSMIsOnFarSide(const OSMPolarPoint &p, float xRotDegrees, float yRotDegrees);
bool OSMIsInsideAngularBox(
    const OSMPolarPoint &p, float phiMin, float phiMax, float thetaMin, float thetaMax);

// Eases from a to b over duration T: b once t has passed T.
// Rectangles of a width × height view in window pixels (rows counted from the bottom, as glScissor
// takes them), none overlapping another, that together hold every pixel not wholly inside the disk
// of radius about centre. Each band of bandHeight rows leaves out the disk's width at its row
// farthest from the centre.
QList<QRect> OSMRectsOutsideDisk(int width, int height, QPointF centre, double radius, int bandHeight);

float OSMSmoothstepInterpolate(float a, float b, double t, double T);
