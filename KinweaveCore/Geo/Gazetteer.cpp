/*
 * Keeps a list of places in memory and finds them by name, whatever their case or accents.
 * fromData parses the compressed list and indexes each entry under its folded name; find folds the
 * wanted name the same way, then narrows the hits by country, state and county. One shared copy is
 * loaded on a pool thread at the first request, and callers can poll for it, be called back or
 * wait. The state behind this is guarded by one mutex, while the loaded list itself is handed out
 * as const.
 */
#include "KinweaveCore/Geo/Gazetteer.h"

#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <mutex>

Q_LOGGING_CATEGORY(lcGazetteer, "kinweave.gazetteer")

namespace {

// Every access holds the mutex. loaded, once set, does not become null again, and waiters holds
// the callbacks that came before it was set.
struct SharedState
{
    QMutex mutex;
    std::shared_ptr<const Gazetteer> loaded;
    bool loading = false;
    QList<std::pair<QPointer<QObject>, std::function<void(std::shared_ptr<const Gazetteer>)>>> waiters;
};

SharedState &shared()
{
    static SharedState state;
    return state;
}

std::shared_ptr<const Gazetteer> readShipped()
{
    QFile file(QStringLiteral(":/data/Gazetteer.kwgaz"));
    QString error;
    std::shared_ptr<const Gazetteer> gazetteer;
    if (file.open(QIODevice::ReadOnly))
        gazetteer = Gazetteer::fromData(file.readAll(), &error);
    else
        error = file.errorString();
    if (!gazetteer) {
        qCWarning(lcGazetteer) << "The list of places cannot be read:" << error;
        // An empty list stands in for an unreadable one, so the result is not null: waiters still
        // get an answer, and the file is not tried again at each request.
        gazetteer = Gazetteer::fromData(QByteArray());
    }
    return gazetteer;
}

void deliver(std::shared_ptr<const Gazetteer> gazetteer)
{
    SharedState &state = shared();
    decltype(state.waiters) waiters;
    {
        // Setting loaded and taking the waiters under one lock means no callback is missed:
        // whenLoaded either adds to the list before this or finds loaded set.
        QMutexLocker lock(&state.mutex);
        state.loaded = gazetteer;
        state.loading = false;
        waiters.swap(state.waiters);
    }
    // Runs after the mutex is released, on a list no other thread sees. Each callback is queued to
    // its receiver's thread, and a receiver that is gone by then is passed over.
    for (auto &[receiver, done] : waiters) {
        if (!receiver)
            continue;
        QMetaObject::invokeMethod(
            receiver.data(),
            [receiver, done, gazetteer] {
                if (receiver)
                    done(gazetteer);
            },
            Qt::QueuedConnection);
    }
}

// The caller must hold the mutex, which is not recursive and so is not locked here. The loading
// flag keeps a second request from starting a second read.
void startLoadingLocked(SharedState &state)
{
    if (state.loaded || state.loading)
        return;
    state.loading = true;
    QThreadPool::globalInstance()->start([] { deliver(readShipped()); });
}

bool isMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// Names that carry a division's kind ("Bayern" against "Free State of Bavaria") match when one holds
// the other.
bool divisionMatches(const QString &wanted, const QString &have)
{
    if (wanted.isEmpty())
        return true;
    const QString a = Gazetteer::folded(wanted);
    const QString b = Gazetteer::folded(have);
    // An entry without a division must be ruled out first: every string contains the empty one, so
    // it would match whatever was asked.
    return !b.isEmpty() && (a == b || b.contains(a) || a.contains(b));
}

// Keeps the entries that pass, unless none does: then the list stays as it was and the result is
// false. A wrong or differently spelt detail thus does not empty the answer.
template<class Keep>
bool narrow(QList<Gazetteer::Entry> &entries, Keep keep)
{
    QList<Gazetteer::Entry> kept;
    for (const Gazetteer::Entry &entry : entries)
        if (keep(entry))
            kept.append(entry);
    if (kept.isEmpty())
        return false;
    entries.swap(kept);
    return true;
}

} // namespace

// Compatibility decomposition splits a letter from its accents, which are then dropped: "
// Österreich" becomes "osterreich". Inner spaces and hyphens stay, so "Saint-Denis" and "Saint
// Denis" differ. Index and queries must both use this form, or names would not be found.
QString Gazetteer::folded(const QString &text)
{
    const QString decomposed = text.trimmed().normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (!isMark(c))
            out.append(c.toCaseFolded());
    return out;
}

std::shared_ptr<const Gazetteer> Gazetteer::fromData(const QByteArray &compressed, QString *error)
{
    auto gazetteer = std::make_shared<Gazetteer>();
    // No data is a valid, empty list; data that does not unpack gives an empty text and fails at
    // the first line instead.
    if (compressed.isEmpty())
        return gazetteer;
    const QByteArray text = qUncompress(compressed);
    qsizetype at = 0;
    const auto nextLine = [&text, &at](QByteArrayView &line) {
        if (at >= text.size())
            return false;
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        line = QByteArrayView(text).sliced(at, end - at);
        at = end + 1;
        return true;
    };
    QByteArrayView line;
    if (!nextLine(line) || line != "KWGAZ1") {
        if (error)
            *error = QStringLiteral("not a list of places");
        return nullptr;
    }
    bool ok = false;
    const int nameCount = nextLine(line) ? line.toInt(&ok) : -1;
    if (!ok || nameCount < 0) {
        if (error)
            *error = QStringLiteral("the division names are missing");
        return nullptr;
    }
    // Index 0 is an empty name, so division numbers in the file count from 1 and 0 means none.
    // With 2 names the list has 3 items, and number 2 is the last.
    QStringList names {QString()};
    names.reserve(nameCount + 1);
    for (int i = 0; i < nameCount && nextLine(line); ++i)
        names.append(QString::fromUtf8(line));
    // The loop stops early when the lines run out, which shows as too few names.
    if (names.size() != nameCount + 1) {
        if (error)
            *error = QStringLiteral("the list is cut short");
        return nullptr;
    }
    gazetteer->m_entries.reserve(180000);
    while (nextLine(line)) {
        QByteArrayView fields[6];
        int count = 0;
        qsizetype start = 0;
        // Running i up to and including the line's size closes the last field, which has no tab
        // after it. Lines with fewer than six fields are skipped; anything after the sixth is
        // ignored.
        for (qsizetype i = 0; i <= line.size() && count < 6; ++i) {
            if (i == line.size() || line[i] == '\t') {
                fields[count++] = line.sliced(start, i - start);
                start = i + 1;
            }
        }
        if (count != 6)
            continue;
        Entry entry;
        bool latOk = false;
        bool lngOk = false;
        entry.name = QString::fromUtf8(fields[0]);
        entry.latitude = fields[1].toDouble(&latOk);
        entry.longitude = fields[2].toDouble(&lngOk);
        entry.countryCode = QString::fromLatin1(fields[3]);
        // Text that is not a number reads as 0, so the place is kept without that division,
        // whereas a bad coordinate or an empty name drops it.
        const int state = fields[4].toInt();
        const int county = fields[5].toInt();
        if (!latOk || !lngOk || entry.name.isEmpty())
            continue;
        if (state > 0 && state < names.size())
            entry.state = names.at(state);
        if (county > 0 && county < names.size())
            entry.county = names.at(county);
        // Taken before the entry is added, so it is the entry's position. Places sharing a name
        // collect under one key in file order.
        const int index = int(gazetteer->m_entries.size());
        gazetteer->m_byName[folded(entry.name)].push_back(index);
        gazetteer->m_entries.push_back(std::move(entry));
    }
    return gazetteer;
}

// Does not wait: returns null until the load it starts has finished.
std::shared_ptr<const Gazetteer> Gazetteer::sharedIfLoaded()
{
    SharedState &state = shared();
    QMutexLocker lock(&state.mutex);
    startLoadingLocked(state);
    return state.loaded;
}

void Gazetteer::whenLoaded(QObject *receiver, std::function<void(std::shared_ptr<const Gazetteer>)> done)
{
    SharedState &state = shared();
    QMutexLocker lock(&state.mutex);
    if (state.loaded) {
        std::shared_ptr<const Gazetteer> gazetteer = state.loaded;
        QPointer<QObject> guard(receiver);
        // Queued even though the list is there, so done does not run inside this call and callers
        // meet the same order of events in both cases.
        QMetaObject::invokeMethod(
            receiver,
            [guard, done, gazetteer] {
                if (guard)
                    done(gazetteer);
            },
            Qt::QueuedConnection);
        return;
    }
    state.waiters.append({QPointer<QObject>(receiver), std::move(done)});
    startLoadingLocked(state);
}

// Blocks until the list is there. It must not be called from a task of the global thread pool,
// which would then wait for itself.
std::shared_ptr<const Gazetteer> Gazetteer::sharedWaitingForLoad()
{
    SharedState &state = shared();
    {
        QMutexLocker lock(&state.mutex);
        if (state.loaded)
            return state.loaded;
    }
    // The mutex is free during the wait because the loading task needs it to deliver. This waits
    // for all the pool's tasks, not just the load.
    QThreadPool::globalInstance()->waitForDone();
    {
        QMutexLocker lock(&state.mutex);
        if (state.loaded)
            return state.loaded;
    }
    // Reached when no load had been started; the list is read on this thread, and deliver also
    // answers callbacks added meanwhile.
    deliver(readShipped());
    QMutexLocker lock(&state.mutex);
    return state.loaded;
}

Gazetteer::Answer Gazetteer::find(const Query &query, int limit) const
{
    Answer answer;
    QString name = query.place.trimmed();
    QString county = query.county.trimmed();
    QString state = query.state.trimmed();
    // The most precise part given becomes the name and is cleared as a filter. With no place,
    // county "Kent" and state "England", "Kent" is looked up and only the state narrows it.
    if (name.isEmpty()) {
        name = county;
        county.clear();
    }
    if (name.isEmpty()) {
        name = state;
        state.clear();
    }
    if (name.isEmpty())
        return answer;
    const auto found = m_byName.constFind(folded(name));
    if (found == m_byName.cend())
        return answer;
    for (int index : *found)
        answer.entries.append(m_entries[size_t(index)]);
    const QString code = countryCodeForName(query.country);
    // An unknown country gives an empty code and no narrowing. Each step works on what the one
    // before left: 5 hits may become 3 by country, stay 3 when no state fits, and end as 1 by
    // county.
    if (!code.isEmpty())
        answer.didMatchCountry =
            narrow(answer.entries, [&code](const Entry &e) { return e.countryCode == code; });
    if (!state.isEmpty())
        narrow(answer.entries, [&state](const Entry &e) { return divisionMatches(state, e.state); });
    if (!county.isEmpty())
        narrow(answer.entries, [&county](const Entry &e) { return divisionMatches(county, e.county); });
    // Cut only after narrowing, so the limit cannot drop the entries that fit best in favour of
    // earlier ones in the file.
    if (answer.entries.size() > limit)
        answer.entries.resize(limit);
    return answer;
}

namespace {
// Names in English and in every language Qt has a locale for ("Deutschland", "Österreich").
const QHash<QString, QString> &countryCodesByName()
{
    // Built at the first call and kept, since it goes through all of Qt's locales; C++ lets one
    // thread build it while others wait.
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> map;
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (int t = 1; t <= int(QLocale::LastTerritory); ++t) {
            const auto territory = QLocale::Territory(t);
            const QString code = QLocale::territoryToCode(territory);
            // Only two-letter codes are kept, which leaves out territories such as world regions
            // that have numeric codes.
            if (code.size() != 2)
                continue;
            map.insert(Gazetteer::folded(QLocale::territoryToString(territory)), code);
            map.insert(Gazetteer::folded(code), code);
        }
        // Native names go in last, so where a folded name is already there, the native one's code
        // replaces it.
        for (const QLocale &locale : locales) {
            const QString code = QLocale::territoryToCode(locale.territory());
            if (code.size() == 2 && !locale.nativeTerritoryName().isEmpty())
                map.insert(Gazetteer::folded(locale.nativeTerritoryName()), code);
        }
        return map;
    }();
    return codes;
}
} // namespace

// Takes a name or a two-letter code in any case; an unknown one gives an empty string.
QString Gazetteer::countryCodeForName(const QString &country)
{
    if (country.trimmed().isEmpty())
        return QString();
    return countryCodesByName().value(folded(country));
}

// Gives the English name, or the code itself when Qt does not know it.
QString Gazetteer::countryNameForCode(const QString &code)
{
    const QLocale::Territory territory = QLocale::codeToTerritory(code);
    return territory == QLocale::AnyTerritory ? code : QLocale::territoryToString(territory);
}
