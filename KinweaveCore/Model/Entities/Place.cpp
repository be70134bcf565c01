#include "KinweaveCore/Model/Entities/Place.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "platform/UserDefaults.h"

KW_MANAGED_OBJECT_CLASS(Place)

Coordinate *Place::coordinate() const
{
    return static_cast<Coordinate *>(toOne(KW_RELATIONSHIP_INDEX("coordinate")));
}

void Place::setCoordinate(Coordinate *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("coordinate"), value);
}

QList<Event *> Place::events() const
{
    return toManyAs<Event>(KW_RELATIONSHIP_INDEX("events"));
}

namespace {
QString joinParts(const QStringList &parts)
{
    QStringList present;
    for (const QString &p : parts) {
        if (!p.trimmed().isEmpty())
            present.append(p.trimmed());
    }
    return present.join(QStringLiteral(", "));
}
} // namespace

QString Place::completeLocationString() const
{
    return joinParts({place(), county(), state(), country()});
}

QString Place::locationStringWithoutPlaceName() const
{
    return joinParts({county(), state(), country()});
}

QString Place::locationString() const
{
    // One read of the settings' cache: lists compute location strings on several threads, and the
    // settings file itself may only be read from one.
    static const QString key = QLatin1String(ModelKeys::ShowCompleteLocationStringUserDefaultsKey);
    const QVariant stored = UserDefaults::standardUserDefaults()->objectForKey(key);
    const bool complete = !stored.isValid() || kvcBoolValue(stored);
    if (complete)
        return completeLocationString();
    const QString name = place().trimmed();
    return name.isEmpty() ? completeLocationString() : name;
}

Coordinate *Place::createCoordinate()
{
    if (Coordinate *existing = coordinate())
        return existing;
    return createChild<Coordinate, "place">();
}

void Place::removeCoordinate()
{
    removeChild<Coordinate, "place">(coordinate());
}

bool Place::isEmpty() const
{
    return completeLocationString().isEmpty() && !coordinate() && !hasNote() && !hasMedia() && !hasSources();
}

namespace {
const Place *pl(const ManagedObject *o)
{
    return static_cast<const Place *>(o);
}
} // namespace

void Place::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    const QStringList parts = {QStringLiteral("place"), QStringLiteral("county"), QStringLiteral("state"),
        QStringLiteral("country")};
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("locationString"),
        [](const ManagedObject *o) { return QVariant(pl(o)->locationString()); }, parts);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("locationStringWithoutPlaceName"),
        [](const ManagedObject *o) { return QVariant(pl(o)->locationStringWithoutPlaceName()); }, parts);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("completeLocationString"),
        [](const ManagedObject *o) { return QVariant(pl(o)->completeLocationString()); }, parts);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("objectDescription"),
        [](const ManagedObject *o) { return QVariant(pl(o)->objectDescription()); }, parts);
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("hasCoordinate"),
        [](const ManagedObject *o) { return QVariant(pl(o)->hasCoordinate()); },
        {QStringLiteral("coordinate")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("objectsCount"),
        [](const ManagedObject *o) { return QVariant(pl(o)->objectsCount()); }, {QStringLiteral("events")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("objectsCountString"),
        [](const ManagedObject *o) { return QVariant(QString::number(pl(o)->objectsCount())); },
        {QStringLiteral("events")});
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("isEmpty"), [](const ManagedObject *o) { return QVariant(pl(o)->isEmpty()); },
        parts + QStringList {QStringLiteral("coordinate"), QStringLiteral("notes")});
}
