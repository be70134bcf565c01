/*
 * Keeps the process-wide table from class names to factories, and a record of what was asked for.
 * The templates in the header wrap a constructor into a type-erased Entry and hand it to
 * registerEntry(); create() and canCreate() come back through findFactory(), which gives out a
 * factory if both the base and the constructor types match. Both tables sit behind one mutex that
 * each public function takes for itself, so none of them may call another while holding it.
 */
#include "platform/ClassRegistry.h"

#include "platform/Logging.h"

#include <QDebug>
#include <QHash>
#include <QMutex>

#include <algorithm>

namespace {
struct RegistryData
{
    QMutex mutex;
    // Held as const void because Entry is private to ClassRegistry; its member functions cast
    // back. Entries are replaced but not altered, so a saved registration can share one.
    QHash<QString, std::shared_ptr<const void>> entries; // ClassRegistry::Entry objects
    // Every name asked for, with the base and constructor it was asked with.
    QHash<QString, QList<std::pair<std::type_index, std::type_index>>> requests;
};

RegistryData &data()
{
    // Function-local so registrations from other libraries' static initialisers find it built.
    static RegistryData registry;
    return registry;
}
} // namespace

void ClassRegistry::registerEntry(const QString &name, Entry entry)
{
    if (name.isEmpty()) {
        qCWarning(lcPlatform) << "ClassRegistry: a class cannot be registered without a name";
        return;
    }
    RegistryData &registry = data();
    QMutexLocker lock(&registry.mutex);
    if (registry.entries.contains(name))
        qCWarning(lcPlatform).noquote() << "ClassRegistry: the class registered as" << name << "is replaced";
    // The map shares ownership of the entry, so replacing it here leaves a copy held by a
    // SavedRegistration intact.
    registry.entries.insert(name, std::make_shared<const Entry>(std::move(entry)));
}

// Answers null without a log for an unknown name, and with a warning for a mismatch unless warn is
// false, as canCreate() passes it. The lock ends on return, before create() runs the factory, so a
// constructor may use the registry itself.
std::shared_ptr<void> ClassRegistry::findFactory(
    const QString &name, const std::type_info &base, const std::type_info &signature, bool warn)
{
    RegistryData &registry = data();
    QMutexLocker lock(&registry.mutex);
    // Recorded before the lookup, so names that nothing registers show up in requests() too.
    auto &asked = registry.requests[name];
    const std::pair<std::type_index, std::type_index> request(base, signature);
    if (!asked.contains(request))
        asked.append(request);
    const auto found = registry.entries.constFind(name);
    if (found == registry.entries.cend())
        return nullptr;
    const auto *entry = static_cast<const Entry *>(found.value().get());
    // Both must match exactly, because create() casts the untyped factory to Factory<Base,
    // Args...>. A class registered under QWidget is refused when asked for as QObject.
    if (entry->base != std::type_index(base) || entry->signature != std::type_index(signature)) {
        if (warn)
            qCWarning(lcPlatform).noquote()
                << "ClassRegistry: class" << name
                << "is registered for another base class or other constructor arguments";
        return nullptr;
    }
    // A copy, so the factory outlives a replacement of the class during the call.
    return entry->factory;
}

bool ClassRegistry::isRegistered(const QString &name)
{
    RegistryData &registry = data();
    QMutexLocker lock(&registry.mutex);
    return registry.entries.contains(name);
}

void ClassRegistry::unregisterClass(const QString &name)
{
    RegistryData &registry = data();
    QMutexLocker lock(&registry.mutex);
    registry.entries.remove(name);
}

QStringList ClassRegistry::registeredNames()
{
    RegistryData &registry = data();
    QMutexLocker lock(&registry.mutex);
    // QHash has no fixed order, so the names are sorted to give the same list each time.
    QStringList names = registry.entries.keys();
    names.sort();
    return names;
}

QStringList ClassRegistry::registeredNamesForBase(const std::type_info &base)
{
    RegistryData &registry = data();
    QMutexLocker lock(&registry.mutex);
    QStringList names;
    for (auto it = registry.entries.cbegin(); it != registry.entries.cend(); ++it) {
        if (static_cast<const Entry *>(it.value().get())->base == std::type_index(base))
            names.append(it.key());
    }
    names.sort();
    return names;
}

ClassRegistry::SavedRegistration ClassRegistry::savedRegistration(const QString &name)
{
    RegistryData &registry = data();
    QMutexLocker lock(&registry.mutex);
    // An unknown name yields a null entry, which restoreRegistration() reads as "nothing was
    // registered".
    return SavedRegistration {name, registry.entries.value(name)};
}

void ClassRegistry::restoreRegistration(const SavedRegistration &saved)
{
    RegistryData &registry = data();
    QMutexLocker lock(&registry.mutex);
    // Puts back the same entry object, without the replacement warning registerEntry() would log.
    if (saved.entry)
        registry.entries.insert(saved.name, saved.entry);
    else
        registry.entries.remove(saved.name);
}

// Gives one row per name, base and constructor. A name asked for with two bases gives two rows, of
// which at most one is answered.
QList<ClassRegistry::Request> ClassRegistry::requests()
{
    RegistryData &registry = data();
    QMutexLocker lock(&registry.mutex);
    QList<Request> requests;
    for (auto it = registry.requests.cbegin(); it != registry.requests.cend(); ++it) {
        const auto found = registry.entries.constFind(it.key());
        const auto *entry =
            found == registry.entries.cend() ? nullptr : static_cast<const Entry *>(found.value().get());
        for (const auto &[base, signature] : it.value()) {
            requests.append({it.key(), QString::fromLatin1(base.name()),
                entry && entry->base == base && entry->signature == signature});
        }
    }
    // Compares names alone, so rows of the same name come in no promised order.
    std::sort(
        requests.begin(), requests.end(), [](const Request &a, const Request &b) { return a.name < b.name; });
    return requests;
}
