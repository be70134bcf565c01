/*
 * Shows and edits latitude and longitude as degrees, minutes, seconds and a hemisphere flag. Only
 * the two decimal values are written; the parts are worked out from them on each read. Setting one
 * part splits the current value, replaces that part, joins the parts again and writes the whole
 * value back.
 */
#include "KinweaveCore/Model/Entities/Coordinate.h"

#include "KinweaveCore/Model/Entities/Place.h"

#include "KinweaveCore/Model/EntityDescription.h"

#include <algorithm>
#include <cmath>

namespace {
QString readableDegrees(float degrees, float limit, const char *positive, const char *negative)
{
    // A value that is not finite or lies beyond the limit gives an empty text; the limit itself is
    // still accepted.
    if (!std::isfinite(degrees) || std::fabs(degrees) > limit)
        return QString();
    // Rounding the total before dividing keeps seconds and minutes below 60: 9.99999 becomes 36000
    // seconds and reads 10° 0' 0", not 9° 59' 60". Likewise -33.5 becomes 120600 seconds and reads
    // 33° 30' 0" with the negative letter.
    const long long totalSeconds = std::llround(std::fabs(double(degrees)) * 3600.0);
    return QStringLiteral("%1° %2' %3\" %4")
        .arg(totalSeconds / 3600)
        .arg((totalSeconds % 3600) / 60)
        .arg(totalSeconds % 60)
        .arg(QLatin1String(degrees < 0 ? negative : positive));
}
} // namespace

KW_MANAGED_OBJECT_CLASS(Coordinate)

Place *Coordinate::place() const
{
    return static_cast<Place *>(toOne(KW_RELATIONSHIP_INDEX("place")));
}

void Coordinate::setPlace(Place *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("place"), value);
}

QString Coordinate::userReadableLatitude(float degrees)
{
    return readableDegrees(degrees, 90.0f, "N", "S");
}

QString Coordinate::userReadableLongitude(float degrees)
{
    return readableDegrees(degrees, 180.0f, "E", "W");
}

namespace {

// The four derived key names of one axis, which setPart compares with the key it is given.
struct Axis
{
    bool latitude;
    const char *degrees;
    const char *minutes;
    const char *seconds;
    const char *negative;
};

// The key names must match those in registerDerivedKeys, or setPart will not find them.
const Axis axes[2] = {
    {true, "latitudeDegrees", "latitudeMinutes", "latitudeSeconds", "latitudeIsSouth"},
    {false, "longitudeDegrees", "longitudeMinutes", "longitudeSeconds", "longitudeIsWest"},
};

// The parts of one value without sign; the sign is kept apart because zero degrees could not carry
// it.
struct Split
{
    qint64 degrees = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    bool negative = false;
};

// Splits by whole seconds, so -0.5 gives 1800 seconds: 0 degrees, 30 minutes, 0 seconds and
// negative set.
Split split(double value)
{
    Split s;
    s.negative = value < 0;
    const long long total = std::llround(std::fabs(value) * 3600.0);
    s.degrees = total / 3600;
    s.minutes = (total % 3600) / 60;
    s.seconds = total % 60;
    return s;
}

QString partText(qint64 value)
{
    // Zero becomes an empty text, so 33.5 has the parts "33", "30" and "".
    return value > 0 ? QString::number(value) : QString();
}

// Reads a whole number from 0 up to the limit. Empty, negative or non-numeric text and fractions
// such as "12.5" give 0, and 75 minutes with a limit of 59 gives 59.
qint64 partValue(const QVariant &value, qint64 limit)
{
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok && number > 0 ? std::min(number, limit) : 0;
}

const Coordinate *co(const ManagedObject *o)
{
    return static_cast<const Coordinate *>(o);
}

} // namespace

// Axis 0 is latitude and any other number is longitude.
Coordinate::Parts Coordinate::partsOf(int axis) const
{
    const Split s = split(axis == 0 ? latitude() : longitude());
    return {partText(s.degrees), partText(s.minutes), partText(s.seconds), s.negative};
}

// Changes one part and keeps the others, to the whole second: with -33.5 stored, setting
// latitudeMinutes to 15 writes -33.25. Returns false, with nothing written, when the key belongs
// to neither axis.
bool Coordinate::setPart(const QString &key, const QVariant &value)
{
    for (int a = 0; a < 2; ++a) {
        const Axis &axis = axes[a];
        const double old = axis.latitude ? latitude() : longitude();
        Split s = split(old);
        const qint64 limit = axis.latitude ? 90 : 180;
        if (key == QLatin1String(axis.degrees))
            s.degrees = partValue(value, limit);
        else if (key == QLatin1String(axis.minutes))
            s.minutes = partValue(value, 59);
        else if (key == QLatin1String(axis.seconds))
            s.seconds = partValue(value, 59);
        else if (key == QLatin1String(axis.negative))
            s.negative = value.toBool();
        else
            continue;
        double magnitude = double(s.degrees) + double(s.minutes) / 60.0 + double(s.seconds) / 3600.0;
        // The parts are limited one by one, but their sum can still pass the end of the axis: 90
        // degrees and 30 minutes make 90.5, which is cut to 90.
        magnitude = std::min(magnitude, double(limit));
        const double result = s.negative ? -magnitude : magnitude;
        if (axis.latitude)
            setLatitude(result);
        else
            setLongitude(result);
        return true;
    }
    return false;
}

void Coordinate::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    // Each part depends on the whole value of its axis, so writing one part concerns all four keys
    // of that axis.
    const QStringList latitude {QStringLiteral("latitude")};
    const QStringList longitude {QStringLiteral("longitude")};
    using R = ManagedObjectModel;
    // The setters go through setPart, so a key set by a binding keeps the other parts.
    R::registerDerivedKey(
        e, QStringLiteral("latitudeDegrees"),
        [](const ManagedObject *o) { return QVariant(co(o)->partsOf(0).degrees); }, latitude,
        [](ManagedObject *o, const QVariant &v) {
            static_cast<Coordinate *>(o)->setPart(QStringLiteral("latitudeDegrees"), v);
        });
    R::registerDerivedKey(
        e, QStringLiteral("latitudeMinutes"),
        [](const ManagedObject *o) { return QVariant(co(o)->partsOf(0).minutes); }, latitude,
        [](ManagedObject *o, const QVariant &v) {
            static_cast<Coordinate *>(o)->setPart(QStringLiteral("latitudeMinutes"), v);
        });
    R::registerDerivedKey(
        e, QStringLiteral("latitudeSeconds"),
        [](const ManagedObject *o) { return QVariant(co(o)->partsOf(0).seconds); }, latitude,
        [](ManagedObject *o, const QVariant &v) {
            static_cast<Coordinate *>(o)->setPart(QStringLiteral("latitudeSeconds"), v);
        });
    R::registerDerivedKey(
        e, QStringLiteral("latitudeIsSouth"),
        [](const ManagedObject *o) { return QVariant(co(o)->partsOf(0).isNegative); }, latitude,
        [](ManagedObject *o, const QVariant &v) {
            static_cast<Coordinate *>(o)->setPart(QStringLiteral("latitudeIsSouth"), v);
        });
    R::registerDerivedKey(
        e, QStringLiteral("longitudeDegrees"),
        [](const ManagedObject *o) { return QVariant(co(o)->partsOf(1).degrees); }, longitude,
        [](ManagedObject *o, const QVariant &v) {
            static_cast<Coordinate *>(o)->setPart(QStringLiteral("longitudeDegrees"), v);
        });
    R::registerDerivedKey(
        e, QStringLiteral("longitudeMinutes"),
        [](const ManagedObject *o) { return QVariant(co(o)->partsOf(1).minutes); }, longitude,
        [](ManagedObject *o, const QVariant &v) {
            static_cast<Coordinate *>(o)->setPart(QStringLiteral("longitudeMinutes"), v);
        });
    R::registerDerivedKey(
        e, QStringLiteral("longitudeSeconds"),
        [](const ManagedObject *o) { return QVariant(co(o)->partsOf(1).seconds); }, longitude,
        [](ManagedObject *o, const QVariant &v) {
            static_cast<Coordinate *>(o)->setPart(QStringLiteral("longitudeSeconds"), v);
        });
    R::registerDerivedKey(
        e, QStringLiteral("longitudeIsWest"),
        [](const ManagedObject *o) { return QVariant(co(o)->partsOf(1).isNegative); }, longitude,
        [](ManagedObject *o, const QVariant &v) {
            static_cast<Coordinate *>(o)->setPart(QStringLiteral("longitudeIsWest"), v);
        });
    // Has no setter, unlike the part keys, and depends on both axes.
    R::registerDerivedKey(
        e, QStringLiteral("isEmpty"), [](const ManagedObject *o) { return QVariant(co(o)->isEmpty()); },
        latitude + longitude);
}
