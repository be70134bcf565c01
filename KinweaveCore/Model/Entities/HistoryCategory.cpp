/*
 * Gives a history category its localized name and a coloured badge drawn on demand.
 */
#include "KinweaveCore/Model/Entities/HistoryCategory.h"

#include "KinweaveCore/Model/Entities/HistoryEvent.h"

#include "platform/Localization.h"

#include <QColor>
#include <QHash>
#include <QPainter>

KW_MANAGED_OBJECT_CLASS(HistoryCategory)

QList<HistoryEvent *> HistoryCategory::historyEvents() const
{
    return toManyAs<HistoryEvent>(KW_RELATIONSHIP_INDEX("historyEvents"));
}

QString HistoryCategory::localizedName() const
{
    const QString text = L(QStringLiteral("CoreHistory"), name());
    return text.isEmpty() ? name() : text;
}

QImage HistoryCategory::icon() const
{
    // Keyed by the name, on which the picture alone depends: categories of equal name share an
    // image, and a renamed one gets another.
    static QHash<QString, QImage> cache;
    const QString key = name();
    if (const auto it = cache.constFind(key); it != cache.cend())
        return it.value();
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A steady hue per name, so a category keeps its colour from run to run.
    const QColor colour = QColor::fromHsv(int(qHash(key, 7u) % 360u), 150, 210);
    painter.setPen(colour.darker(130));
    painter.setBrush(colour);
    // The circle spans 1.5 to 12.5 in a 14 pixel image, which leaves room for the outline and its
    // smoothed edge.
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    // Painting ends before the image is copied into the cache and returned.
    painter.end();
    cache.insert(key, image);
    return image;
}

void HistoryCategory::registerDerivedKeys() { }
