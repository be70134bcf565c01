#pragma once

#include <QString>

// The globe's pin meshes. Each look (plain or cluster, selected or not) has a whole mesh; the plain
// and the cluster pin also have copies for views close to the pin's axis, as most pins in view are
// seen from above: they leave out the facets that face away from every such view, which back-face
// culling would drop anyway after the software renderer had lit and set them up.
namespace PinMeshNames {
// The copies are for views within these angles (degrees) of a pin's axis, widest first.
inline constexpr float viewAngles[] = {70, 40, 10};
inline constexpr int viewAngleCount = int(sizeof(viewAngles) / sizeof(viewAngles[0]));
// A copy keeps a facet that faces away only by this much from a view at its angle: the views of a
// pin's facets differ a little from the view of its head.
inline constexpr float marginDegrees = 3;

// viewAngle is an index into viewAngles, or −1 for the whole mesh; only the whole mesh is selected.
inline QString name(bool cluster, bool selected, int viewAngle = -1)
{
    QString name = QLatin1String(cluster ? "multiple_pin" : "single_pin");
    if (selected)
        name += QLatin1String("_selected");
    else if (viewAngle >= 0)
        name += QStringLiteral("_within_%1").arg(int(viewAngles[viewAngle]));
    return name;
}
} // namespace PinMeshNames
