#include "KinweaveCore/Model/Entities/Coordinate.h"

#include "KinweaveCore/Model/Entities/Place.h"

#include <cmath>

namespace {
QString readableDegrees(float degrees, float limit, const char *positive, const char *negative)
{
    if (!std::isfinite(degrees) || std::fabs(degrees) > limit)
        return QString();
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

void Coordinate::registerDerivedKeys() { }
