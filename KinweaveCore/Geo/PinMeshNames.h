#pragma once

#include <QString>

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
