/*
 * Picks the icon of an event or fact type and stores the user's own one. Stored data comes first,
 * then an image resource named after the identifier.
 */
#include "KinweaveCore/Model/Entities/ConclusionType.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QFile>

QImage ConclusionType::platformIcon() const
{
    const QByteArray data = iconPNGData();
    if (!data.isEmpty()) {
        // Data that cannot be decoded does not end the search; the standard icon is tried next.
        const QImage image = BRDrawing_ImagesHelper::createImageRefFromData(data);
        if (!image.isNull())
            return image;
    }
    const QString name = identifier();
    for (const char *extension : {".svg", ".png"}) {
        // The extension serves only to test that a resource exists; imageNamed gets the bare
        // identifier.
        if (!name.isEmpty() && QFile::exists(QStringLiteral(":/images/") + name + QLatin1String(extension)))
            return BRDrawing_ImagesHelper::imageNamed(name);
    }
    return QImage();
}

void ConclusionType::setIconPNGDataFromPlatformImageAndScaleIfNecessary(const QImage &image)
{
    if (image.isNull()) {
        setIconPNGData(QByteArray());
        return;
    }
    QImage scaled = image;
    // Keeps the proportions, so 200 by 100 becomes 64 by 32. Smaller images are never enlarged.
    if (image.width() > maxIconSide || image.height() > maxIconSide)
        scaled = image.scaled(maxIconSide, maxIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setIconPNGData(BRDrawing_ImagesHelper::pngDataFromPlatformImage(scaled));
}
