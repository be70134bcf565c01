/*
 * Draws a picture behind a chart and manages the images on offer for it. The object keeps the
 * original image beside a tinted copy made from it; drawing uses the copy, the archive the
 * original, so whatever changes the image or the tint has to refresh the copy. The static
 * functions hold no state of their own: they read the user's folder afresh at each call and post a
 * notification after a successful change to it.
 */
#include "KinweaveCore/Charts/DiagramBackdropObject.h"

#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include "platform/NotificationCenter.h"

#include <QBuffer>
#include <QCborMap>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

KW_REGISTER_DIAGRAM_OBJECT_KIND("backdrop", DiagramBackdropObject)

namespace {
namespace A = DiagramObjectsContainerArchive;
// Writer and reader share these keys; changing one leaves that field of existing archives unread.
constexpr char ImageField[] = "image";
constexpr char OpacityField[] = "opacity";
constexpr char TintField[] = "tint";
constexpr char BorderModeField[] = "borderMode";

// The images that come with the program, in the order the list shows them.
const char *const builtInImages[] = {"Paper.png", "Parchment.png", "Sky.png", "Sage.png"};
constexpr char builtInFolder[] = ":/images/backdrops/";

bool isBuiltIn(const QString &identifier)
{
    return std::any_of(std::begin(builtInImages), std::end(builtInImages),
        [&](const char *name) { return identifier == QLatin1String(name); });
}

// A file name of the user's folder made from any text: nothing that could lead out of the folder or
// hide the file.
QString safeBaseName(const QString &name)
{
    // Takes what follows the last slash, without its last suffix: "trips/Summer.2020.jpg" gives
    // "Summer.2020", and ".png" gives nothing, which ends as "Backdrop".
    QString base = QFileInfo(name).completeBaseName();
    for (QChar &c : base) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    base = base.simplified();
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    // The cut at 100 characters can leave a blank at the end, so trimming comes after it.
    base = base.left(100).trimmed();
    return base.isEmpty() ? QStringLiteral("Backdrop") : base;
}

// A failed save is not reported here; addPlattformImageToAvailableBackdropImages takes empty data
// as the failure.
QByteArray pngData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}
} // namespace

DiagramBackdropObject::DiagramBackdropObject(const QRectF &frame, QObject *parent)
    : BaseDiagramObject(frame, parent)
{
}

QString DiagramBackdropObject::userBackdropsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Kinweave/Backdrops");
}

QList<QVariantMap> DiagramBackdropObject::availableBackdropImageDictionaries()
{
    QList<QVariantMap> list;
    for (const char *name : builtInImages)
        list << QVariantMap {{QLatin1String(DiagramBackdropKeys::ImagePathKey),
            QLatin1String(builtInFolder) + QLatin1String(name)}};
    // The folder may not exist before the first image is added; the listing is then simply empty.
    const QDir folder(userBackdropsFolder());
    const QStringList files = folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // A user's file named like a built-in image is left out, as its identifier would stand for
        // two images.
        if (!isBuiltIn(file))
            list << QVariantMap {{QLatin1String(DiagramBackdropKeys::ImagePathKey), folder.filePath(file)}};
    }
    return list;
}

QString DiagramBackdropObject::addPlattformImageToAvailableBackdropImages(
    const QImage &image, const QString &name)
{
    if (image.isNull())
        return QString();
    QImage kept = image;
    // Only shrinks, never enlarges: 4096 × 1024 becomes 2048 × 512.
    if (std::max(kept.width(), kept.height()) > largestUserImageSide)
        kept = kept.scaled(
            largestUserImageSide, largestUserImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QDir folder(userBackdropsFolder());
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    const QString base = safeBaseName(name);
    QString identifier = base + QStringLiteral(".png");
    // Counts up until the name is free in both lists. "Sky" clashes with the built-in Sky.png and
    // becomes "Sky 2.png", or "Sky 3.png" if that file exists too.
    for (int number = 2; isBuiltIn(identifier) || folder.exists(identifier); ++number)
        identifier = QStringLiteral("%1 %2.png").arg(base).arg(number);
    // QSaveFile puts the file under its final name only at commit, so a write that fails part way
    // leaves no broken PNG for the list to pick up.
    QSaveFile file(folder.filePath(identifier));
    const QByteArray data = pngData(kept);
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size()
        || !file.commit())
        return QString();
    // Posted after the commit, so that an observer reading the list again finds the new file.
    NotificationCenter::defaultCenter()->post(
        QString::fromLatin1(DiagramBackdropKeys::AvailableBackdropsChanged));
    return identifier;
}

bool DiagramBackdropObject::imageForNameCanBeRemovedFromAvailableBackdropImages(const QString &identifier)
{
    // An identifier is a bare file name; one with a slash could point into another folder.
    if (identifier.isEmpty() || isBuiltIn(identifier) || identifier.contains(QLatin1Char('/'))
        || identifier.startsWith(QLatin1Char('.')))
        return false;
    return QFileInfo(QDir(userBackdropsFolder()).filePath(identifier)).isFile();
}

bool DiagramBackdropObject::removeImageFromAvailableBackdropImages(const QString &identifier)
{
    // Repeats the test for callers that did not ask first: built-in images and missing files
    // answer false and post nothing.
    if (!imageForNameCanBeRemovedFromAvailableBackdropImages(identifier))
        return false;
    if (!QFile::remove(QDir(userBackdropsFolder()).filePath(identifier)))
        return false;
    NotificationCenter::defaultCenter()->post(
        QString::fromLatin1(DiagramBackdropKeys::AvailableBackdropsChanged));
    return true;
}

void DiagramBackdropObject::setBackdropImageRef(const QImage &image)
{
    // Made before the member changes and, being a local, still alive when
    // objectPropertiesDidChange runs; the other setters keep this order. They return early on an
    // equal value, whereas an image is not compared and setting the same one notifies again.
    const PropertyChange change(this);
    m_image = image;
    updateTintedImage();
    objectPropertiesDidChange();
}

void DiagramBackdropObject::setOpacity(double opacity)
{
    // Clamped before the comparison, so 1.4 on an object already at 1 counts as no change.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_opacity)
        return;
    const PropertyChange change(this);
    m_opacity = opacity;
    objectPropertiesDidChange();
}

void DiagramBackdropObject::setTintColor(const QColor &color)
{
    // An invalid colour means no tint, which is stored as white because multiplying by white
    // changes nothing.
    const QColor tint = color.isValid() ? color : QColor(Qt::white);
    if (tint == m_tintColor)
        return;
    const PropertyChange change(this);
    m_tintColor = tint;
    updateTintedImage();
    objectPropertiesDidChange();
}

void DiagramBackdropObject::setBorderMode(int mode)
{
    mode = std::clamp(mode, int(BorderNone), int(BorderDoubleLine));
    if (mode == m_borderMode)
        return;
    const PropertyChange change(this);
    m_borderMode = mode;
    objectPropertiesDidChange();
}

// Rebuilds the copy that is drawn from m_image and m_tintColor, so both have to be set before the
// call. Without an image, or with opaque white, the copy is the image itself.
void DiagramBackdropObject::updateTintedImage()
{
    // Made once per image and tint, not at every drawing of a large chart.
    if (m_image.isNull() || m_tintColor.rgba() == qRgba(255, 255, 255, 255)) {
        m_tintedImage = m_image;
        return;
    }
    m_tintedImage = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&m_tintedImage);
    // Multiplying darkens each channel by the tint's: 200 under a tint of 128 becomes about 100.
    // The fill is built from red, green and blue alone, so the tint's own alpha plays no part.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(
        m_tintedImage.rect(), QColor(m_tintColor.red(), m_tintColor.green(), m_tintColor.blue()));
    // The opaque fill has also covered the transparent parts of the image. Keeping the result only
    // where the original has alpha brings them back.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, m_image);
}

void DiagramBackdropObject::drawObjectWithMode(int, float, QPainter *context)
{
    const QRectF area(QPointF(), frame().size());
    if (area.isEmpty())
        return;
    context->save();
    // Multiplied into the painter's opacity rather than replacing it: 0.5 on a painter at 0.5
    // draws at 0.25. The border is faded along with the image.
    context->setOpacity(context->opacity() * m_opacity);
    if (!m_tintedImage.isNull()) {
        // Fill the area, cropping the image rather than stretching it.
        const QSizeF imageSize = m_tintedImage.size();
        // The larger ratio makes the image cover both sides. A 1000 × 500 image in a 400 × 300
        // area has ratios 0.4 and 0.6; at 0.6 about 667 × 500 of it is shown, with some 167 cut
        // off left and right.
        const double scale = std::max(area.width() / imageSize.width(), area.height() / imageSize.height());
        const QSizeF shown(area.width() / scale, area.height() / scale);
        const QRectF source(
            QPointF((imageSize.width() - shown.width()) / 2, (imageSize.height() - shown.height()) / 2),
            shown);
        context->setRenderHint(QPainter::SmoothPixmapTransform, true);
        context->drawImage(area, m_tintedImage, source);
    }
    if (m_borderMode != BorderNone) {
        context->setRenderHint(QPainter::Antialiasing, true);
        const QColor line(60, 50, 40);
        context->setPen(QPen(line, 2));
        context->setBrush(Qt::NoBrush);
        context->drawRect(area.adjusted(6, 6, -6, -6));
        if (m_borderMode == BorderDoubleLine) {
            context->setPen(QPen(line, 0.75));
            context->drawRect(area.adjusted(11, 11, -11, -11));
        }
    }
    context->restore();
}

// Stores the untinted image beside the tint; storing the tinted copy would apply the tint a second
// time after reading. Without an image the field is left out.
void DiagramBackdropObject::writeArchiveFields(QCborMap &record) const
{
    BaseDiagramObject::writeArchiveFields(record);
    if (!m_image.isNull())
        record.insert(QLatin1String(ImageField), pngData(m_image));
    record.insert(QLatin1String(OpacityField), m_opacity);
    record.insert(QLatin1String(TintField), A::valueOfColor(m_tintColor));
    record.insert(QLatin1String(BorderModeField), m_borderMode);
}

// Reads into locals and assigns only once all checks have passed, so a refused record leaves this
// class's members as they were.
bool DiagramBackdropObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *context)
{
    bool ok = true;
    const QCborValue imageValue = record.value(QLatin1String(ImageField));
    QImage image;
    if (imageValue.isByteArray()) {
        image = QImage::fromData(imageValue.toByteArray(), "PNG");
        // A missing image is valid and clears the present one, but data that does not decode
        // refuses the record.
        ok = !image.isNull();
    } else if (!imageValue.isUndefined()) {
        ok = false;
    }
    const double opacity = A::numberOfValue(record.value(QLatin1String(OpacityField)), m_opacity, &ok);
    const QColor tint = A::colorOfValue(record.value(QLatin1String(TintField)), m_tintColor, &ok);
    const qint64 border = A::integerOfValue(record.value(QLatin1String(BorderModeField)), m_borderMode, &ok);
    // Unlike the setters, reading refuses values out of range instead of clamping them. The
    // negated form refuses NaN too, and the base class reads its fields last, once those here are
    // known to be good.
    if (!ok || !(opacity >= 0 && opacity <= 1) || border < BorderNone || border > BorderDoubleLine
        || !BaseDiagramObject::readArchiveFields(record, context))
        return false;
    m_image = image;
    m_opacity = opacity;
    m_tintColor = tint.isValid() ? tint : QColor(Qt::white);
    m_borderMode = int(border);
    // Needs the new image and tint in place, and has to precede the notification so that a redraw
    // finds the right copy.
    updateTintedImage();
    objectPropertiesDidChange();
    return true;
}
