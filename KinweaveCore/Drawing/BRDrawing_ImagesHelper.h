#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>

class QPainter;

// Named images and image conversions.
//
// QImage stands for both the interface image and the bitmap image. An image's size for layout
// is its device-independent size (pixels divided by the device pixel ratio): named vector images
// are rendered at twice their natural size or more, with that ratio set, so they stay sharp on
// high-density screens and in scaled drawings while measuring like their natural size.
class BRDrawing_ImagesHelper
{
public:
    BRDrawing_ImagesHelper() = delete;

    // Compositing codes of drawPlattformImage.
    enum CompositeMode : int {
        CompositeClear = 0,
        CompositeCopy = 1,
        CompositeSourceOver = 2,
        CompositeSourceIn = 3,
        CompositeSourceOut = 4,
        CompositeSourceAtop = 5,
        CompositeDestinationOver = 6,
        CompositeDestinationIn = 7,
        CompositeDestinationOut = 8,
        CompositeDestinationAtop = 9,
        CompositeXOR = 10,
        CompositePlusDarker = 11,
        CompositePlusLighter = 13,
        CompositeMultiply = 14,
        CompositeScreen = 15,
        CompositeOverlay = 16,
        CompositeDarken = 17,
        CompositeLighten = 18,
        CompositeColorDodge = 19,
        CompositeColorBurn = 20,
        CompositeSoftLight = 21,
        CompositeHardLight = 22,
        CompositeDifference = 23,
        CompositeExclusion = 24,
    };

    // The program's image ":/images/<name>", found with or without the extension ".svg" or
    // ".png" ("LargeWarningSign.png" also finds LargeWarningSign.svg). Images are read once and
    // kept. A name that matches no image is logged once and answers a null image.
    static QImage imageNamed(const QString &name);

    // Bitmap and interface image are both QImage; the bitmap form is premultiplied ARGB.
    static QImage createImageRefFromPlattformImage(const QImage &image);
    static QImage platformImageFromCGImage(const QImage &image);
    // Reads an image file or image data of any supported format (EXIF orientation applied); a
    // null image when nothing readable is there.
    static QImage createImageRefFromFile(const QString &path);
    static QImage createImageRefFromData(const QByteArray &data);

    // A new image of the same size whose every pixel is color, with the source's alpha (times the
    // colour's alpha): a mask icon recoloured.
    static QImage createColorFilledImage(const QImage &image, const QColor &withPlattformColor);
    // The image with its hue rotated by angle radians (luminance kept); 0 answers an equal copy.
    static QImage createColorHueAdjustImage(const QImage &image, qreal withAngle);
    // The image with brightness (-1 to 1) added to each colour channel, alpha kept: 0.5 goes half way
    // to white; 0 answers an equal copy.
    static QImage createBrightnessAdjustedImage(const QImage &image, qreal brightness);
    // That rotation as a row-major 3 × 3 matrix on red, green and blue: about the grey axis, weighted
    // so that luminance stays (the common colour matrix of image filters).
    static std::array<qreal, 9> hueRotationMatrix(qreal angle);

    static QSizeF sizeOfPlattformImage(const QImage &image);
    // Draws the whole image into rect with the compositing code, at the painter's opacity times
    // opacity.
    static void drawPlattformImage(QPainter *context, const QImage &image, const QRectF &inRect,
        int withCompositeMode, qreal opacity = 1.0);
    static int compositionModeForCompositeMode(int compositeMode); // a QPainter::CompositionMode

    // A new image of size (device-independent), the whole source scaled into it smoothly.
    static QImage scalePlatformImage(const QImage &image, const QSizeF &toSize);

    // Encoded data; empty for a null image.
    static QByteArray pngDataFromPlatformImage(const QImage &image);
    static QByteArray pngDataFromCGImageRef(const QImage &image, int withDPIInformation);
    static QByteArray jpegDataFromPlatformImage(const QImage &image, int quality = 90);

    // Stored form of images in settings and preferences: PNG data that also keeps the device
    // pixel ratio. Reading accepts any image data; empty or unreadable data gives a null image.
    static QByteArray dataForPreferencesFromPlatformImage(const QImage &image);
    static QImage platformImageFromDataFromPreferences(const QByteArray &data);

    // Forgets the named images read so far (tests, and after the resources change).
    static void clearImageCache();
};
