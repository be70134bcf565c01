/*
 * Computes the small images and texts that lists show for model objects, and registers most of
 * them as derived keys that can be read by name. Some functions load a named image, while others
 * paint one with QPainter and keep it in a cache. During static initialization the lambda at the
 * end hands ManagedObjectModel a getter for each key, mostly with the key paths whose changes
 * alter the value. An image that does not apply is null in the functions and an empty QVariant in
 * the getters.
 */
#include "KinweaveCore/Model/ListDisplayKeys.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Icons drawn here are 16 × 16 points at twice the pixels, like the named vector images.
constexpr qreal kRatio = 2.0;

// Makes a square canvas measured in points: side 16 gives 32 × 32 pixels, and because the pixel
// ratio is set, painters on it still draw in coordinates from 0 to 16.
QImage newIcon(int side = 16)
{
    QImage image(int(side * kRatio), int(side * kRatio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kRatio);
    // QImage leaves new pixels uninitialized, so without this fill stray data would show around
    // the shapes.
    image.fill(Qt::transparent);
    return image;
}

// Keeps each drawn icon once per key: lists ask for them on every paint.
template<class Draw>
QImage cachedIcon(const QString &key, Draw draw)
{
    // Every lambda has its own type, so each call site gets its own instantiation and its own map.
    // Keys therefore need to be unique only within one call site, but must cover everything the
    // lambda draws from.
    static QHash<QString, QImage> cache;
    auto it = cache.constFind(key);
    if (it != cache.cend())
        return *it;
    QImage image = draw();
    cache.insert(key, image);
    return image;
}

// Paints either the faint ring that marks an unlabelled object, in which case colors is ignored,
// or one dot for each label colour. An empty list without ring leaves the image transparent.
QImage dotsIcon(const QList<QColor> &colors, bool ring)
{
    QImage image = newIcon();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (ring) {
        painter.setPen(QPen(QColor(0, 0, 0, 70), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(4.5, 4.5, 7, 7));
        return image;
    }
    // Up to three labels overlap from left to right.
    const int count = int(std::min<qsizetype>(colors.size(), 3));
    // Dots are 9 points wide. One dot is centred at x = 3.5. Two use a step of (16 - 9 - 1) / 1 =
    // 6 and start at 0.5 and 6.5; three use a step of 3 and start at 0.5, 3.5 and 6.5. The last
    // dot thus ends at 15.5, which leaves half a point for its outline. The test on count also
    // avoids dividing by zero.
    const qreal d = 9.0;
    const qreal step = count > 1 ? (16.0 - d - 1.0) / (count - 1) : 0.0;
    const qreal x0 = count > 1 ? 0.5 : (16.0 - d) / 2;
    // Later dots are painted over earlier ones, so the rightmost is the one seen whole.
    for (int i = 0; i < count; ++i) {
        painter.setPen(QPen(colors[i].darker(130), 1.0));
        painter.setBrush(colors[i]);
        painter.drawEllipse(QRectF(x0 + i * step, (16.0 - d) / 2, d, d));
    }
    return image;
}

// The cast is unchecked, so use this only in getters registered for the Person entity.
const Person *pe(const ManagedObject *o)
{
    return static_cast<const Person *>(o);
}
} // namespace

QImage ListDisplayKeys::genderIcon(int gender)
{
    switch (gender) {
    case 0:
        return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GenderMaleIcon"));
    case 1:
        return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GenderFemaleIcon"));
    // Any other number, negative ones included, counts as unknown.
    default:
        return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GenderUnknownIcon"));
    }
}

// No person gives a null image, not the icon for an unknown gender.
QImage ListDisplayKeys::genderIconOfPerson(const Person *person)
{
    return person ? genderIcon(person->gender()) : QImage();
}

// Media objects supply their own icon; others are matched by entity against a table, with the
// document icon as the fallback.
QImage ListDisplayKeys::objectIcon(const ManagedObject *object)
{
    if (!object)
        return QImage();
    if (const auto *media = dynamic_cast<const BaseMedia *>(object))
        return media->icon();
    // The first matching row wins, so order matters for an object that is a kind of more than one
    // listed entity: put the narrower entity first.
    static const QList<std::pair<const char *, const char *>> icons = {{"Person", "Person"},
        {"Family", "Family"}, {"Place", "EditPlaceMaskIcon"}, {"Source", "Source"},
        {"ToDo", "EditToDoMaskIcon"}, {"BaseMedia", "Media"}, {"Event", "SmallCalendarIcon"},
        {"PersonFact", "SmallCalendarIcon"}, {"Note", "DocIcon"}, {"SourceRelation", "EditSourceMaskIcon"}};
    for (const auto &[entity, image] : icons) {
        if (object->isKindOfEntity(QLatin1String(entity)))
            return BRDrawing_ImagesHelper::imageNamed(QLatin1String(image));
    }
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("DocIcon"));
}

// An object without labels gets the ring, or a null image when excludingEmptyMark is set. A null
// object gives a null image in both cases.
QImage ListDisplayKeys::labelImage(const BaseObject *object, bool excludingEmptyMark)
{
    if (!object)
        return QImage();
    const QList<Label *> labels = object->assignedLabels();
    if (labels.isEmpty()) {
        if (excludingEmptyMark)
            return QImage();
        return cachedIcon(QStringLiteral("ring"), [] { return dotsIcon({}, true); });
    }
    // The cache key is the row of colours as hex text, for example "#ffff0000#ff0000ff" for red
    // then blue. Objects with the same colours in the same order share one image, and a recoloured
    // label leads to a new key, so no entry has to be dropped.
    QList<QColor> colors;
    QString key;
    for (const Label *label : labels) {
        colors.append(BRDrawing_ColorsHelper::plattformColorFromString(label->colorString()));
        key += colors.last().name(QColor::HexArgb);
    }
    return cachedIcon(key, [&] { return dotsIcon(colors, false); });
}

// Draws 0 as an empty grey circle, 1 as a grey circle with its left half filled, and 2 as a green
// circle with a tick. Other values give a null image.
QImage ListDisplayKeys::statusIcon(int status)
{
    if (status < 0 || status > 2)
        return QImage();
    return cachedIcon(QStringLiteral("status%1").arg(status), [status] {
        QImage image = newIcon();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = status == 2 ? QColor(60, 160, 80) : QColor(110, 110, 110);
        painter.setPen(QPen(color, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        if (status == 1) {
            // Half full: under way.
            QPainterPath half;
            // Qt measures arc angles counter-clockwise from three o'clock, so starting at 90 and
            // sweeping 180 runs from the top through the left side to the bottom. Starting the
            // path at the centre and closing it makes a solid half disc.
            half.moveTo(8, 8);
            half.arcTo(QRectF(3.5, 3.5, 9, 9), 90, 180);
            half.closeSubpath();
            painter.fillPath(half, color);
        } else if (status == 2) {
            QPainterPath tick;
            tick.moveTo(4.5, 8.2);
            tick.lineTo(7, 10.8);
            tick.lineTo(11.6, 5.2);
            painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(tick);
        }
        return image;
    });
}

// Priorities 0, 1 and 2 show one, two and three bars. The range check also keeps the index into
// the colour table below within its three entries.
QImage ListDisplayKeys::priorityIcon(int priority)
{
    if (priority < 0 || priority > 2)
        return QImage();
    return cachedIcon(QStringLiteral("priority%1").arg(priority), [priority] {
        QImage image = newIcon();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        static const QColor colors[] = {QColor(120, 160, 200), QColor(230, 160, 40), QColor(220, 60, 50)};
        // One to three bars, rising with the priority.
        for (int i = 0; i <= priority; ++i) {
            // Heights are 5, 9 and 13. Since y grows downwards, starting at 14 - h (9, 5 and 1)
            // stands every bar on the same base line at y = 14. All bars take the colour of the
            // priority, not one colour each.
            const qreal h = 5 + 4 * i;
            painter.fillRect(QRectF(2 + i * 4.5, 14 - h, 3, h), colors[priority]);
        }
        return image;
    });
}

// A null place counts as one without a coordinate and gets the outlined pin, not a null image.
QImage ListDisplayKeys::hasCoordinateIcon(const Place *place)
{
    return coordinatePinIcon(place && place->hasCoordinate());
}

// Draws a solid map pin when there is a coordinate and an outlined one when there is not. The flag
// is part of the cache key because both come from the same lambda.
QImage ListDisplayKeys::coordinatePinIcon(bool has)
{
    return cachedIcon(has ? QStringLiteral("pin1") : QStringLiteral("pin0"), [has] {
        QImage image = newIcon();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath pin;
        // The outline starts at the tip, curves up the left side to (3, 6), goes clockwise over
        // the top to (13, 6) because the sweep is negative, and curves back down to the tip.
        pin.moveTo(8, 15);
        pin.cubicTo(4, 10, 3, 8, 3, 6);
        pin.arcTo(QRectF(3, 1, 10, 10), 180, -180);
        pin.cubicTo(13, 8, 12, 10, 8, 15);
        pin.addEllipse(QRectF(6, 4, 4, 4));
        // Odd-even filling turns the small circle inside the outline into a hole in the solid pin.
        pin.setFillRule(Qt::OddEvenFill);
        if (has) {
            painter.fillPath(pin, Qt::black);
        } else {
            painter.setPen(QPen(Qt::black, 1.0));
            painter.drawPath(pin);
        }
        return image;
    });
}

QImage ListDisplayKeys::hasMediaIcon(const BaseObject *object)
{
    if (!object || !object->hasMedia())
        return QImage();
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("Media"));
}

// Goes through the media in their order and returns the first picture that yields a thumbnail,
// cropped to size. The size is in points, so the result has twice as many pixels each way. It is
// null when no picture serves, or when size is empty.
QImage ListDisplayKeys::bestThumbnailImageWithSize(const MediaContainer *container, const QSize &size)
{
    if (!container || size.isEmpty())
        return QImage();
    for (MediaRelation *relation : container->orderedMediaRelations()) {
        const auto *picture = dynamic_cast<const MediaPicture *>(relation->baseMedia());
        if (!picture)
            continue;
        // Pictures kept as files count as much as those in the database, turned upright alike.
        const QImage image = picture->thumbnailWithSize(size * kRatio);
        // A picture that yields no thumbnail is passed over, so that the next one can stand in for
        // it.
        if (image.isNull())
            continue;
        // Thumbnails fill their square: the middle of the picture, cut to the aspect of size.
        QImage scaled = image.scaled(size * kRatio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // For a size of 64 × 64 the target is 128 × 128 pixels. An image of 200 × 100 is first
        // expanded to 256 × 128, then the copy starts at x = (256 - 128) / 2 = 64 and y = 0, which
        // cuts the same amount from both sides.
        const QSize target = size * kRatio;
        scaled = scaled.copy((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
            target.width(), target.height());
        // Without the ratio the image would be drawn at twice the requested size in points.
        scaled.setDevicePixelRatio(kRatio);
        return scaled;
    }
    return QImage();
}

// An ID made only of spaces counts as no ID.
QImage ListDisplayKeys::isConnectedToFamilySearchIcon(const Person *person)
{
    if (!person || person->familySearchID().trimmed().isEmpty())
        return QImage();
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilySearchMaskIcon"));
}

QImage ListDisplayKeys::defaultSmallPersonPicture()
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("Person"));
}

// Chooses by entity alone: PDFs and URLs get the document icon, all other media the general one.
QImage ListDisplayKeys::mediaIcon(const BaseMedia *media)
{
    if (!media)
        return QImage();
    if (media->isKindOfEntity(QStringLiteral("MediaPDF"))
        || media->isKindOfEntity(QStringLiteral("MediaURL")))
        return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("MediaDocIcon"));
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("Media"));
}

// Appends additional names in brackets as the user's setting asks: 0 or less adds none, 1 adds
// only married names, and higher values add all kinds. A full name "Anna Berg" with the additional
// name "Anna Lind" becomes "Anna Berg (Anna Lind)". The setting is read on each call.
QString ListDisplayKeys::fullNameWithAllConfiguredAdditionalNames(const Person *person)
{
    if (!person)
        return QString();
    const QString name = person->cached_fullName();
    const int mode = UserDefaults::standardUserDefaults()
                         ->valueForKey(QLatin1String(
                             ModelKeys::personAdditionalNamePreferenceConfigurationUserDefaultsKey))
                         .toInt();
    // toInt() gives 0 for a value that is not a number, so such a setting also means the plain
    // name.
    if (mode <= 0)
        return name;
    QStringList extra;
    for (const AdditionalName *additional : person->additionalNames()) {
        // 3 is the married name.
        if (mode == 1 && additional->type() != 3)
            continue;
        const QString text = additional->fullAdditionalName();
        // Leaves out empty names, repeats of the main name and names already collected, so nothing
        // appears twice in the brackets.
        if (!text.isEmpty() && text != name && !extra.contains(text))
            extra.append(text);
    }
    if (extra.isEmpty())
        return name;
    return name + QStringLiteral(" (") + extra.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString ListDisplayKeys::firstMarriageDate(const Family *family)
{
    return family ? family->cached_marriageDate() : QString();
}

// Joins the children's first names with commas, oldest child first. The sort works on a local list
// and leaves the family's own order alone.
QString ListDisplayKeys::stringWithAllChildNamesSortedByBirthDate(const Family *family)
{
    if (!family)
        return QString();
    QList<Person *> children = family->allChildsInFamily();
    // Children without a birth date come last, in their order in the family.
    std::stable_sort(children.begin(), children.end(), [](const Person *a, const Person *b) {
        const QDateTime da = a->cached_birthDateAsDate(), db = b->cached_birthDateAsDate();
        // When just one of the two has a date, that one goes first.
        if (da.isValid() != db.isValid())
            return da.isValid();
        // Two children without dates compare as equal in both directions, which the sort needs for
        // a consistent order and which lets stable_sort keep their sequence.
        return da.isValid() && da < db;
    });
    QStringList names;
    for (const Person *child : std::as_const(children)) {
        const QString first = child->firstName().trimmed();
        // A child without a first name is shown by the cached full name instead.
        names.append(first.isEmpty() ? child->cached_fullName() : first);
    }
    // QString() equals any empty string, so this drops children with no name at all; it must come
    // before the join, or they would leave stray commas.
    names.removeAll(QString());
    return names.join(QStringLiteral(", "));
}

namespace {
// Turns a null image into an empty QVariant, so a reader of the key sees no value instead of a
// blank picture.
QVariant image(const QImage &i)
{
    return i.isNull() ? QVariant() : QVariant(i);
}

// The constant exists only to run this lambda during static initialization, since derived keys
// have to be registered before the model is first used.
const bool kwRegisteredListDisplayKeys = [] {
    using M = ManagedObjectModel;
    // One path for each way the dots can change: a relation is added or removed, a relation points
    // to another label, or a label gets another colour.
    const QStringList labels = {QStringLiteral("labelRelations"), QStringLiteral("labelRelations.label"),
        QStringLiteral("labelRelations.label.colorString")};
    // The getters cast without a check, so each key must stay registered on the entity whose class
    // its getter casts to; change the two together.
    M::registerDerivedKey(
        QStringLiteral("BaseObject"), QStringLiteral("labelImage"),
        [](const ManagedObject *o) {
            return image(ListDisplayKeys::labelImage(static_cast<const BaseObject *>(o)));
        },
        labels);
    M::registerDerivedKey(
        QStringLiteral("BaseObject"), QStringLiteral("labelImageExcludingEmptyMark"),
        [](const ManagedObject *o) {
            return image(ListDisplayKeys::labelImage(static_cast<const BaseObject *>(o), true));
        },
        labels);
    // Registered without dependencies, so no key is listed as changing this icon.
    M::registerDerivedKey(QStringLiteral("BaseObject"), QStringLiteral("objectIcon"),
        [](const ManagedObject *o) { return image(ListDisplayKeys::objectIcon(o)); });
    M::registerDerivedKey(QStringLiteral("BaseObject"), QStringLiteral("hasMediaIcon"),
        [](const ManagedObject *o) {
            return image(ListDisplayKeys::hasMediaIcon(static_cast<const BaseObject *>(o)));
        },
        {QStringLiteral("hasMedia")});
    // The key has a fixed size of 64 × 64 points, or 128 × 128 pixels. The order is a dependency
    // because the first usable picture wins, so moving media around can change the result.
    M::registerDerivedKey(QStringLiteral("MediaContainer"), QStringLiteral("bestThumbnailImage"),
        [](const ManagedObject *o) {
            return image(ListDisplayKeys::bestThumbnailImageWithSize(
                static_cast<const MediaContainer *>(o), QSize(64, 64)));
        },
        {QStringLiteral("mediaRelations"), QStringLiteral("mediaRelations.order"),
            QStringLiteral("mediaRelations.baseMedia")});
    M::registerDerivedKey(QStringLiteral("Person"), QStringLiteral("genderIcon"),
        [](const ManagedObject *o) { return image(ListDisplayKeys::genderIconOfPerson(pe(o))); },
        {QStringLiteral("gender")});
    // The type is listed beside the name parts because the setting for married names filters on
    // it.
    M::registerDerivedKey(QStringLiteral("Person"),
        QStringLiteral("fullNameWithAllConfiguredAdditionalNames"),
        [](const ManagedObject *o) {
            return QVariant(ListDisplayKeys::fullNameWithAllConfiguredAdditionalNames(pe(o)));
        },
        {QStringLiteral("cached_fullName"), QStringLiteral("additionalNames"),
            QStringLiteral("additionalNames.type"), QStringLiteral("additionalNames.firstName"),
            QStringLiteral("additionalNames.lastName"), QStringLiteral("additionalNames.nameMiddle"),
            QStringLiteral("additionalNames.namePrefix"), QStringLiteral("additionalNames.nameSuffix")});
    M::registerDerivedKey(QStringLiteral("Person"), QStringLiteral("isConnectedToFamilySearchIcon"),
        [](const ManagedObject *o) { return image(ListDisplayKeys::isConnectedToFamilySearchIcon(pe(o))); },
        {QStringLiteral("familySearchID")});
    M::registerDerivedKey(QStringLiteral("Place"), QStringLiteral("hasCoordinateIcon"),
        [](const ManagedObject *o) {
            return image(ListDisplayKeys::hasCoordinateIcon(static_cast<const Place *>(o)));
        },
        {QStringLiteral("coordinate")});
    M::registerDerivedKey(QStringLiteral("ToDo"), QStringLiteral("statusIcon"),
        [](const ManagedObject *o) {
            return image(ListDisplayKeys::statusIcon(static_cast<const ToDo *>(o)->status()));
        },
        {QStringLiteral("status")});
    M::registerDerivedKey(QStringLiteral("ToDo"), QStringLiteral("priorityIcon"),
        [](const ManagedObject *o) {
            return image(ListDisplayKeys::priorityIcon(static_cast<const ToDo *>(o)->priority()));
        },
        {QStringLiteral("priority")});
    // The image follows from the object's entity alone, so there are no dependencies to list.
    M::registerDerivedKey(QStringLiteral("BaseMedia"), QStringLiteral("icon"), [](const ManagedObject *o) {
        return image(ListDisplayKeys::mediaIcon(static_cast<const BaseMedia *>(o)));
    });
    M::registerDerivedKey(QStringLiteral("Family"), QStringLiteral("firstMarriageDate"),
        [](const ManagedObject *o) {
            return QVariant(ListDisplayKeys::firstMarriageDate(static_cast<const Family *>(o)));
        },
        {QStringLiteral("cached_marriageDate")});
    // The birth date never appears in the text but is a dependency because it decides the order of
    // the names.
    M::registerDerivedKey(QStringLiteral("Family"),
        QStringLiteral("stringWithAllChildNamesSortedByBirthDate"),
        [](const ManagedObject *o) {
            return QVariant(
                ListDisplayKeys::stringWithAllChildNamesSortedByBirthDate(static_cast<const Family *>(o)));
        },
        {QStringLiteral("childRelations"), QStringLiteral("childRelations.child"),
            QStringLiteral("childRelations.child.firstName"),
            QStringLiteral("childRelations.child.cached_birthDateAsDate")});
    return true;
}();
} // namespace
