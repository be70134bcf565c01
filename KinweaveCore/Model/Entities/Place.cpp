/*
 * Builds the display texts of a place from its four name parts and manages its link to a
 * coordinate. The text methods pass their parts to one joining helper, so blank parts and
 * separators are treated alike in each. A user setting, cached in atomics shared by the calling
 * threads, decides whether locationString gives the full text or the place name. The class is
 * registered at load time, and that step also publishes the computed values as derived keys.
 */
#include "KinweaveCore/Model/Entities/Place.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "platform/UserDefaults.h"

#include <atomic>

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
// The parts present, trimmed, joined by commas, in one allocation: lists make the location of
// every person's birth place when they sort by it.
QString joinParts(std::initializer_list<QString> parts)
{
    // The views point into the caller's strings, which live until the call returns, so no text is
    // copied here. There are four slots, so a call may pass at most four parts.
    QStringView present[4];
    const QString *source = nullptr;
    int count = 0;
    qsizetype length = 0;
    for (const QString &p : parts) {
        const QStringView trimmed = QStringView(p).trimmed();
        // A blank part takes no slot and so leaves no stray comma: "Bonn", " " and "Germany" give
        // "Bonn, Germany".
        if (trimmed.isEmpty())
            continue;
        source = &p;
        present[count++] = trimmed;
        length += trimmed.size();
    }
    if (count == 0)
        return QString();
    // One part without blanks around it is shared rather than copied.
    if (count == 1 && length == source->size())
        return *source;
    QString result;
    // Two characters are added for each separator: parts of 4, 3 and 7 characters need 14 + 2 * 2
    // = 18.
    result.reserve(length + 2 * std::max(0, count - 1));
    for (int i = 0; i < count; ++i) {
        if (i)
            result.append(QLatin1String(", "));
        result.append(present[i]);
    }
    return result;
}

// Lists compute location strings of many places on several threads: the setting is read once per
// change of the settings (never from the settings file on a worker thread), not once per place.
bool showsCompleteLocationString()
{
    // Starts at the largest value, which a change count does not reach in practice, so the first
    // call reads the setting.
    static std::atomic<quint64> readAt {~quint64(0)};
    static std::atomic<bool> complete {true};
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // The count is taken before the setting is read. A change in between leaves an older count in
    // readAt, and the next call reads again.
    const quint64 now = defaults->changeCount();
    if (readAt.load(std::memory_order_acquire) != now) {
        const QVariant stored =
            defaults->objectForKey(QLatin1String(ModelKeys::ShowCompleteLocationStringUserDefaultsKey));
        // An unset value counts as on. The value is stored before the count: the release store
        // below pairs with the acquire load above, so a thread that sees the new count also sees
        // this value or a later one.
        complete.store(!stored.isValid() || kvcBoolValue(stored), std::memory_order_relaxed);
        readAt.store(now, std::memory_order_release);
    }
    return complete.load(std::memory_order_relaxed);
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
    if (showsCompleteLocationString())
        return completeLocationString();
    const QString name = place().trimmed();
    // With a blank place name the remaining parts are joined: county "Kent" and country "England"
    // give "Kent, England".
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
    // Name parts made only of blanks count as empty, since joining trims them. Events are not
    // considered, so a place that events still refer to can be empty.
    return completeLocationString().isEmpty() && !coordinate() && !hasNote() && !hasMedia() && !hasSources();
}

namespace {
const Place *pl(const ManagedObject *o)
{
    // The cast is unchecked; it holds because the callers below are registered for this class's
    // entity only.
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
