/*
 * Loads, recolours, scales, draws and encodes QImages. Decoding goes through readImage, which
 * checks the declared size first; named images come from the program's resources and stay in a
 * process-wide cache guarded by a mutex. The recolouring methods work on premultiplied 32-bit
 * pixels and return new images, leaving the source untouched. Encoding ends in encode, except that
 * large PNGs try the threaded encoder first. The device pixel ratio keeps layout size apart from
 * pixel size, and the preference methods carry it along as a text entry in the PNG.
 */
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include "KinweaveCore/Drawing/ParallelPngEncoder.h"
#include "KinweaveCore/Media/MediaPictureReading.h"

#include "KinweaveCore/Drawing/DrawingLogging.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Stored with the PNG of preference images, so high-density images keep their layout size.
const char *const devicePixelRatioTextKey = "KinweaveDevicePixelRatio";

struct NamedImageCache
{
    // Held for access to images, not while a file is read.
    QMutex mutex;
    QHash<QString, QImage> images; // null images remember names already reported missing
};

NamedImageCache &namedImageCache()
{
    static NamedImageCache cache;
    return cache;
}

qreal vectorRenderScale()
{
    // Vector images are drawn at twice their size or more, rounded up to a whole factor: a ratio
    // of 1.25 gives 2, one of 2.5 gives 3. Without a GUI application it is 2.
    const qreal screen = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return std::max<qreal>(2.0, std::ceil(screen));
}

// Lists where to look, best first. A bare "icon" tries the SVG, then the PNG, then the name as it
// stands; "icon.png" tries that very file before the SVG of the same stem. Both extensions have
// four characters, which is what the stem drops.
QStringList candidatePaths(const QString &name)
{
    const QString base = QStringLiteral(":/images/");
    QStringList paths;
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".png")) || lower.endsWith(QLatin1String(".svg"))) {
        const QString stem = name.left(name.size() - 4);
        paths << base + name << base + stem + QStringLiteral(".svg") << base + stem + QStringLiteral(".png");
    } else {
        paths << base + name + QStringLiteral(".svg") << base + name + QStringLiteral(".png") << base + name;
    }
    return paths;
}

QImage readImage(QImageReader &reader)
{
    // A file that declares more pixels than any picture has is refused before it is decoded.
    if (MediaPictureReading::isTooLarge(reader.size()))
        return QImage();
    // Applies the orientation stored in the file, so a photo taken sideways comes out upright.
    // This has to be set before the read.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    return image;
}

QImage loadNamedImage(const QString &path)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return QImage();
    if (reader.format() == "svg" || reader.format() == "svgz") {
        // An SVG that states no usable size can't be scaled and counts as unreadable.
        const QSize natural = reader.size();
        if (natural.isEmpty())
            return QImage();
        const qreal scale = vectorRenderScale();
        // Renders at the higher resolution while the layout size stays: a 16 by 16 icon at scale 2
        // becomes 32 by 32 pixels, and the ratio of 2 set below makes it measure 16 by 16 again.
        reader.setScaledSize(QSize(qRound(natural.width() * scale), qRound(natural.height() * scale)));
        QImage image = readImage(reader);
        if (image.isNull())
            return QImage();
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        return image;
    }
    return readImage(reader);
}

// Writes to memory in the given format. A negative quality leaves the writer's default in place; a
// null image or a failed write gives an empty array, and the failure is logged.
QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    if (image.isNull())
        return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        qCWarning(lcDrawing) << "Could not encode image as" << format << ":" << writer.errorString();
        return QByteArray();
    }
    return data;
}

QImage premultiplied(const QImage &image)
{
    // The image returned here still shares its pixels with the argument, so a caller that writes
    // to them takes a copy first.
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int clampChannel(qreal value, int maximum)
{
    // Rounds before clamping. Callers pass the pixel's alpha as maximum, because a premultiplied
    // channel must not exceed it.
    return std::clamp(int(std::lround(value)), 0, maximum);
}
} // namespace

QImage BRDrawing_ImagesHelper::imageNamed(const QString &name)
{
    if (name.isEmpty())
        return QImage();
    NamedImageCache &cache = namedImageCache();
    {
        // The lock is let go before loading, so a slow file doesn't hold up other threads. Two
        // threads may then load the same name at once; the later insert replaces the earlier
        // entry.
        QMutexLocker locker(&cache.mutex);
        const auto found = cache.images.constFind(name);
        if (found != cache.images.constEnd())
            return *found;
    }
    QImage image;
    // A file that exists but can't be read is logged and the next candidate tried; the loop ends
    // at the first image that loads.
    for (const QString &path : candidatePaths(name)) {
        if (!QFile::exists(path))
            continue;
        image = loadNamedImage(path);
        if (!image.isNull())
            break;
        qCWarning(lcDrawing) << "Image resource could not be read:" << path;
    }
    if (image.isNull())
        qCWarning(lcDrawing) << "No image named" << name;
    QMutexLocker locker(&cache.mutex);
    // A null image is stored too, so a missing name is searched for and logged once, not at every
    // call, until the cache is cleared.
    cache.images.insert(name, image);
    return image;
}

void BRDrawing_ImagesHelper::clearImageCache()
{
    NamedImageCache &cache = namedImageCache();
    QMutexLocker locker(&cache.mutex);
    // Names remembered as missing are forgotten as well, and the next call looks for them again.
    cache.images.clear();
}

QImage BRDrawing_ImagesHelper::createImageRefFromPlattformImage(const QImage &image)
{
    if (image.isNull())
        return QImage();
    return premultiplied(image);
}

QImage BRDrawing_ImagesHelper::platformImageFromCGImage(const QImage &image)
{
    // QImage shares its data implicitly, so this copies no pixels.
    return image;
}

QImage BRDrawing_ImagesHelper::createImageRefFromFile(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    return readImage(reader);
}

QImage BRDrawing_ImagesHelper::createImageRefFromData(const QByteArray &data)
{
    if (data.isEmpty())
        return QImage();
    // The buffer must outlive the reader, which reads from it; being declared first, it is
    // destroyed last.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readImage(reader);
}

QImage BRDrawing_ImagesHelper::createColorFilledImage(const QImage &image, const QColor &withPlattformColor)
{
    if (image.isNull() || !withPlattformColor.isValid())
        return QImage();
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    // The whole bitmap takes the colour, then DestinationIn multiplies it by the image's alpha.
    // The shape of image survives and its own colours are lost; a half-transparent colour over a
    // half-transparent pixel leaves about a quarter.
    result.fill(withPlattformColor);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // Pixel for pixel: the device pixel ratio of both images is the same.
    painter.drawImage(QRectF(QPointF(0, 0), image.deviceIndependentSize()), image);
    // Ends the painter before result is handed out, as an image should not be passed on while it
    // is painted on.
    painter.end();
    return result;
}

QImage BRDrawing_ImagesHelper::createColorHueAdjustImage(const QImage &image, qreal withAngle)
{
    if (image.isNull())
        return QImage();
    if (withAngle == 0)
        return image.copy();
    // premultiplied may return the caller's own pixels, hence the explicit copy. The format also
    // guarantees the 32-bit pixels that the QRgb pointer below relies on.
    QImage result = premultiplied(image).copy();
    // Linear, so the rotation applies to premultiplied pixels directly.
    const std::array<qreal, 9> m = hueRotationMatrix(withAngle);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            const qreal r = qRed(p), g = qGreen(p), b = qBlue(p);
            // Each result is limited to the pixel's alpha: with alpha 100 a computed 130 becomes
            // 100, since a larger channel would not be a valid premultiplied value. Alpha itself
            // stays the same.
            line[x] = qRgba(clampChannel(m[0] * r + m[1] * g + m[2] * b, a),
                clampChannel(m[3] * r + m[4] * g + m[5] * b, a),
                clampChannel(m[6] * r + m[7] * g + m[8] * b, a), a);
        }
    }
    return result;
}

QImage BRDrawing_ImagesHelper::createBrightnessAdjustedImage(const QImage &image, qreal brightness)
{
    if (image.isNull())
        return QImage();
    if (brightness == 0)
        return image.copy();
    QImage result = premultiplied(image).copy();
    // Premultiplied: the amount added to a channel is brightness times the pixel's alpha, and each
    // channel stays between 0 and its alpha.
    const int shift = int(std::lround(std::clamp<qreal>(brightness, -1, 1) * 256));
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            // The shift by 8 undoes the factor 256: brightness 0.5 gives shift 128, and alpha 200
            // then adds 100, so a channel of 50 becomes 150. Brightness 1 lifts the channels to
            // their alpha, which is white, and -1 brings them to 0, which is black.
            const int add = (shift * a) >> 8;
            line[x] = qRgba(std::clamp(qRed(p) + add, 0, a), std::clamp(qGreen(p) + add, 0, a),
                std::clamp(qBlue(p) + add, 0, a), a);
        }
    }
    return result;
}

// Gives the 3 by 3 matrix row by row, for red, green and blue results in turn; the angle is in
// radians. Each row sums to 1 at any angle, so greys keep their value apart from rounding, and
// angle 0 gives the identity. The numbers 0.213, 0.715 and 0.072 are the luminance weights of the
// three channels.
std::array<qreal, 9> BRDrawing_ImagesHelper::hueRotationMatrix(qreal angle)
{
    const qreal c = std::cos(angle);
    const qreal s = std::sin(angle);
    return {0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715, 0.072 - c * 0.072 + s * 0.928,
        0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.140, 0.072 - c * 0.072 - s * 0.283,
        0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715, 0.072 + c * 0.928 + s * 0.072};
}

QSizeF BRDrawing_ImagesHelper::sizeOfPlattformImage(const QImage &image)
{
    // In layout units: 200 by 100 pixels at ratio 2 measure 100 by 50.
    return image.isNull() ? QSizeF(0, 0) : image.deviceIndependentSize();
}

// Translates the program's composite modes to those of QPainter, returned as an int that
// drawPlattformImage casts back. Values without a case of their own, unknown ones included, draw
// as plain source-over.
int BRDrawing_ImagesHelper::compositionModeForCompositeMode(int compositeMode)
{
    switch (compositeMode) {
    case CompositeClear:
        return QPainter::CompositionMode_Clear;
    case CompositeCopy:
        return QPainter::CompositionMode_Source;
    case CompositeSourceIn:
        return QPainter::CompositionMode_SourceIn;
    case CompositeSourceOut:
        return QPainter::CompositionMode_SourceOut;
    case CompositeSourceAtop:
        return QPainter::CompositionMode_SourceAtop;
    case CompositeDestinationOver:
        return QPainter::CompositionMode_DestinationOver;
    case CompositeDestinationIn:
        return QPainter::CompositionMode_DestinationIn;
    case CompositeDestinationOut:
        return QPainter::CompositionMode_DestinationOut;
    case CompositeDestinationAtop:
        return QPainter::CompositionMode_DestinationAtop;
    case CompositeXOR:
        return QPainter::CompositionMode_Xor;
    // QPainter has no mode of this kind, so it shares Darken with CompositeDarken; the mapping
    // can't be reversed.
    case CompositePlusDarker:
        return QPainter::CompositionMode_Darken;
    case CompositePlusLighter:
        return QPainter::CompositionMode_Plus;
    case CompositeMultiply:
        return QPainter::CompositionMode_Multiply;
    case CompositeScreen:
        return QPainter::CompositionMode_Screen;
    case CompositeOverlay:
        return QPainter::CompositionMode_Overlay;
    case CompositeDarken:
        return QPainter::CompositionMode_Darken;
    case CompositeLighten:
        return QPainter::CompositionMode_Lighten;
    case CompositeColorDodge:
        return QPainter::CompositionMode_ColorDodge;
    case CompositeColorBurn:
        return QPainter::CompositionMode_ColorBurn;
    case CompositeSoftLight:
        return QPainter::CompositionMode_SoftLight;
    case CompositeHardLight:
        return QPainter::CompositionMode_HardLight;
    case CompositeDifference:
        return QPainter::CompositionMode_Difference;
    case CompositeExclusion:
        return QPainter::CompositionMode_Exclusion;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

void BRDrawing_ImagesHelper::drawPlattformImage(
    QPainter *context, const QImage &image, const QRectF &inRect, int withCompositeMode, qreal opacity)
{
    if (!context || image.isNull() || inRect.isEmpty())
        return;
    // The hints, mode and opacity set below belong to this image alone, and restore gives the
    // caller's state back.
    context->save();
    context->setRenderHint(QPainter::SmoothPixmapTransform, true);
    context->setCompositionMode(
        QPainter::CompositionMode(compositionModeForCompositeMode(withCompositeMode)));
    // Multiplied with the opacity already set, so nested fading adds up: 0.5 inside 0.5 draws at
    // 0.25.
    context->setOpacity(context->opacity() * std::clamp<qreal>(opacity, 0, 1));
    // The source rectangle counts in pixels, so it takes size() and not the layout size, which
    // would cut out a part of a high-density image.
    context->drawImage(inRect, image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    context->restore();
}

QImage BRDrawing_ImagesHelper::scalePlatformImage(const QImage &image, const QSizeF &toSize)
{
    if (image.isNull() || toSize.width() <= 0 || toSize.height() <= 0)
        return QImage();
    // toSize is in layout units: 100 by 50 at ratio 2 makes 200 by 100 pixels, and setting the
    // ratio on the result gives it the size asked for. Tiny sizes still get one pixel, and
    // proportions are not kept.
    const qreal ratio = image.devicePixelRatio();
    const QSize pixels(
        std::max(1, qRound(toSize.width() * ratio)), std::max(1, qRound(toSize.height() * ratio)));
    QImage result = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.setDevicePixelRatio(ratio);
    return result;
}

QByteArray BRDrawing_ImagesHelper::pngDataFromPlatformImage(const QImage &image)
{
    return encode(image, "png");
}

QByteArray BRDrawing_ImagesHelper::pngDataFromCGImageRef(const QImage &image, int withDPIInformation)
{
    if (image.isNull())
        return QByteArray();
    QImage copy = image;
    if (withDPIInformation > 0) {
        // PNG stores its density per metre, and an inch is 0.0254 metres: 300 dpi becomes 11811.
        // Setting it detaches copy, so the caller's image keeps its own density.
        const int dotsPerMeter = qRound(withDPIInformation / 0.0254);
        copy.setDotsPerMeterX(dotsPerMeter);
        copy.setDotsPerMeterY(dotsPerMeter);
    }
    // Large images (a chart at print resolution) are compressed lightly and on several threads:
    // many times quicker to write for a somewhat larger file. 80 is the general writer's quality for
    // the lightest compression, for the formats the threaded writer does not take.
    constexpr qint64 largeImagePixels = 4'000'000;
    // Multiplied in 64 bits, since the product of two ints could overflow. A page of 2480 by 3508
    // has about 8.7 million pixels and counts as large.
    const bool large = qint64(copy.width()) * copy.height() > largeImagePixels;
    // A format the threaded encoder refuses, or an empty result from it, falls through to the
    // general writer below.
    if (large && ParallelPngEncoder::canEncode(copy)) {
        const QByteArray data = ParallelPngEncoder::encode(copy, 1);
        if (!data.isEmpty())
            return data;
    }
    return encode(copy, "png", large ? 80 : -1);
}

QByteArray BRDrawing_ImagesHelper::jpegDataFromPlatformImage(const QImage &image, int quality)
{
    if (image.isNull())
        return QByteArray();
    // JPEG has no alpha: transparent parts become white, as on a page.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QImage pixels = image;
    // With its ratio left at 2, the image would be drawn at half size into the corner of flat,
    // which has a ratio of 1.
    pixels.setDevicePixelRatio(1.0); // pixel for pixel
    QPainter painter(&flat);
    painter.drawImage(QPoint(0, 0), pixels);
    painter.end();
    // flat is a new image, so the density has to be carried over by hand.
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    return encode(flat, "jpeg", std::clamp(quality, 0, 100));
}

QByteArray BRDrawing_ImagesHelper::dataForPreferencesFromPlatformImage(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    QImage copy = image;
    // A ratio of 1 is what a reader assumes without the entry, so it isn't written.
    if (image.devicePixelRatio() != 1.0)
        copy.setText(QLatin1String(devicePixelRatioTextKey), QString::number(image.devicePixelRatio()));
    return encode(copy, "png");
}

QImage BRDrawing_ImagesHelper::platformImageFromDataFromPreferences(const QByteArray &data)
{
    QImage image = createImageRefFromData(data);
    if (image.isNull())
        return image;
    bool ok = false;
    const qreal ratio = image.text(QLatin1String(devicePixelRatioTextKey)).toDouble(&ok);
    if (ok && ratio > 0 && std::isfinite(ratio))
        image.setDevicePixelRatio(ratio);
    return image;
}
