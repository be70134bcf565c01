#pragma once

#include <QImage>
#include <QSizeF>

// New images made from images.
class ImageAdditions
{
public:
    ImageAdditions() = delete;

    // A new image of size (device-independent, at the source's pixel ratio) holding the whole source
    // scaled into it; what is transparent in the source stays transparent.
    static QImage scaledImageWithSize(const QImage &image, const QSizeF &size);
    // The image with its hue rotated by angle (radians); 0 answers an equal copy.
    static QImage imageByApplyingHue(const QImage &image, float angle);
};
