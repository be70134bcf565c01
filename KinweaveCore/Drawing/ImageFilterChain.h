#pragma once

#include <QImage>

// The picture editor's adjustments, applied in this order: a rotation of every colour's hue, a
// gamma power on each channel, and noise reduction with sharpening. The default values change
// nothing. The work is spread over the framework's workers by bands of lines, so that the filters of
// a large photograph keep up with a slider.
class ImageFilterChain
{
public:
    // Radians; 0 keeps the colours.
    float hueAngle = 0;
    // Each channel c (0 to 1) becomes c^power: 1 keeps it, below 1 lightens, above darkens.
    float power = 1;
    // Differences from the neighbourhood smaller than this (a fraction of full scale) are smoothed.
    float noiseLevel = 0;
    // How much of the difference from the neighbourhood is added back: 0 leaves edges as they are.
    float sharpness = 0;

    bool isIdentity() const;
    // The filtered picture, of the same size (32 bits a pixel, alpha kept); a null image for a null
    // one. The identity answers the picture itself.
    QImage apply(const QImage &image) const;
};
