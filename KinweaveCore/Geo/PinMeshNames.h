#pragma once

#include <QString>
#include <QVector3D>

#include <cmath>

// The globe's pin meshes. Each look (plain or cluster, selected or not) has a whole mesh; the plain
// and the cluster pin also have copies for the directions most pins in view are seen from: each
// copy leaves out the facets that face away from every view in its cell of directions, which
// back-face culling would drop anyway after the software renderer had lit and set them up.
namespace PinMeshNames {
// The cells of view directions, by tilt off the pin's axis (the mesh's y axis) and azimuth around
// it (from the mesh's x axis towards its z axis), in degrees. Views within topTilt share one copy;
// beyond it, bands of bandTilt up to maxTilt, each cut into sectorCount sectors of azimuth. A pin
// seen from further off its axis is drawn with its whole mesh.
inline constexpr float topTilt = 10;
inline constexpr float bandTilt = 15;
inline constexpr int bandCount = 4;
inline constexpr int sectorCount = 8;
inline constexpr float maxTilt = topTilt + bandCount * bandTilt;
// The number of copies of a look (resources/CMakeLists.txt lists their files).
inline constexpr int viewCount = 1 + bandCount * sectorCount;
// A copy keeps a facet that faces away only by this much from a view in its cell: the views of a
// pin's facets differ a little from the view of its head.
inline constexpr float marginDegrees = 3;

// The pin's shape in the meshes' unit space: the needle's tip at y = −0.5 on the ground, a cone up to
// needleTop; the head a ball of headRadius about (0, headY, 0), or two side by side headApart from
// the axis for a pin that stands for several.
inline constexpr float needleTop = 0.2f;
inline constexpr float needleRadius = 0.05f;
inline constexpr float headY = 0.3f;
inline constexpr float headRadius = 0.2f;
inline constexpr float headApart = 0.12f;
// A ball's facets: rings from pole to pole, each cut into segments around the y axis from the x
// axis towards the z axis; the first and the last ring are fans of triangles about the poles.
// A head is 15-20 pixels across on screen, where six rings of ten facets look round.
inline constexpr int headRings = 6;
inline constexpr int headSegments = 10;

inline QVector3D headColor(bool cluster, bool selected)
{
    return selected ? QVector3D(1.0f, 0.85f, 0.1f)
        : cluster   ? QVector3D(0.95f, 0.5f, 0.05f)
                    : QVector3D(0.85f, 0.1f, 0.1f);
}
inline QVector3D needleColor()
{
    return {0.75f, 0.75f, 0.78f};
}

// The needle alone, for pins whose heads are drawn as balls by a shader.
inline QString needleName()
{
    return QStringLiteral("pin_needle");
}

struct ViewCell
{
    float tiltFrom, tiltTo, azimuthFrom, azimuthTo;
};

inline ViewCell viewCell(int view)
{
    if (view == 0)
        return {0, topTilt, 0, 360};
    const int band = (view - 1) / sectorCount, sector = (view - 1) % sectorCount;
    const float sectorDegrees = 360.0f / sectorCount;
    return {topTilt + band * bandTilt, topTilt + (band + 1) * bandTilt, sector * sectorDegrees,
        (sector + 1) * sectorDegrees};
}

// The copy for a view tilt degrees off the axis at azimuth degrees around it; −1 for none.
inline int viewFor(float tilt, float azimuth)
{
    if (!(tilt >= 0 && tilt <= maxTilt))
        return -1;
    if (tilt <= topTilt)
        return 0;
    const int band = std::min(bandCount - 1, int((tilt - topTilt) / bandTilt));
    float turned = std::fmod(azimuth, 360.0f);
    if (turned < 0)
        turned += 360;
    const int sector = std::min(sectorCount - 1, int(turned * sectorCount / 360));
    return 1 + band * sectorCount + sector;
}

// view is a copy's index (below viewCount), or −1 for the whole mesh; only the whole mesh is
// selected.
inline QString name(bool cluster, bool selected, int view = -1)
{
    QString name = QLatin1String(cluster ? "multiple_pin" : "single_pin");
    if (selected)
        name += QLatin1String("_selected");
    else if (view >= 0)
        name += QStringLiteral("_view_%1").arg(view);
    return name;
}
} // namespace PinMeshNames
