// What the list of databases shows of a package without opening it.

#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

QDateTime CoreDataPackageController::changeDateOfDatabaseFileOfPackageAtURL(const QString &path)
{
    return DatabasesManagerDatabaseInfo::modificationDateOfDatabaseAtPath(path);
}

// A package folder is walked file by file and the sizes are added up. The result is the sum of
// file lengths, not the disk space taken.
qint64 CoreDataPackageController::byteSizeOfPackageAtURL(const QString &path)
{
    const QFileInfo info(path);
    // A single file, a link or a missing path never reaches the walk below. A missing path counts
    // as 0.
    if (!info.isDir() || info.isSymLink())
        return info.exists() ? info.size() : 0;
    qint64 bytes = 0;
    // Hidden files are counted too. Without the FollowSymlinks flag the iterator does not descend
    // into linked folders, so a link cannot lead the sum out of the package or into a loop.
    QDirIterator it(
        path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo file = it.fileInfo();
        if (!file.isSymLink())
            bytes += file.size();
    }
    return bytes;
}

QImage CoreDataPackageController::generateIconForPackageControllerForDatabaseInfo(
    const DatabasesManagerDatabaseInfo *info, const QSize &size)
{
    // QSize::isEmpty is true as soon as one side is zero or less.
    if (size.isEmpty())
        return QImage();
    QImage icon(size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QImageReader reader(QStringLiteral(":/images/DocIcon.svg"));
    const QSize natural = reader.size();
    // If the page image cannot be read, the canvas stays transparent, and the padlock can still be
    // drawn on it.
    if (natural.isValid()) {
        // Room around the page, as document icons have.
        reader.setScaledSize(natural.scaled(size * 0.84, Qt::KeepAspectRatio));
        const QImage document = reader.read();
        QPainter painter(&icon);
        // Centred across and resting on the lower edge: a page of 80 by 108 in a 128 by 128 icon
        // lands at (24, 20).
        painter.drawImage(
            QPoint((size.width() - document.width()) / 2, size.height() - document.height()), document);
    }
    if (info && info->isReadOnlyDatabase()) {
        // A padlock in the lower right corner: the database opens for reading only.
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        // The padlock is laid out on a grid of 128 units. For a 64 pixel icon the unit is 0.5, so
        // the body starts at (39, 42) and measures 18 by 14.
        const qreal unit = qMin(size.width(), size.height()) / 128.0;
        const QRectF body(78 * unit, 84 * unit, 36 * unit, 28 * unit);
        painter.setPen(QPen(QColor(60, 60, 60), 5 * unit));
        painter.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree, so 180 * 16 draws the upper half of the
        // ellipse as the shackle.
        painter.drawArc(QRectF(85 * unit, 66 * unit, 22 * unit, 30 * unit), 0, 180 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(70, 70, 70));
        painter.drawRoundedRect(body, 4 * unit, 4 * unit);
    }
    return icon;
}
