/*
 * Collects coordinates for a place name from up to three sources, in this order: the places of the
 * given context, the gazetteer and, when an address and an account are configured, a web service
 * answering in JSON. Each step adds to the shared m_answer and skips rows whose key is already
 * present, so earlier sources win. Steps can complete after the search was replaced, so they carry
 * a generation number and drop out when it no longer matches. A search that is not cancelled ends
 * in finish(), which hands over the answer; a cancelled one never calls its callback.
 */
#include "KinweaveCore/Geo/FindCoordinatesWrapper.h"

#include "KinweaveCore/Geo/Gazetteer.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QUrlQuery>

namespace {

constexpr int serviceTimeoutMs = 20000;
// A longer body is cut here, no longer parses as JSON and ends as an unreadable answer instead of
// filling memory.
constexpr qint64 largestServiceAnswer = 4 * 1024 * 1024;
constexpr int serviceRows = 50;

QString text(const char *key)
{
    return L("CoreMaps", key);
}

QString keyOf(const FoundCoordinate &found)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(Gazetteer::folded(found.place), Gazetteer::folded(found.county), Gazetteer::folded(found.state),
            Gazetteer::folded(found.country))
        .arg(found.latitude, 0, 'f', 4)
        .arg(found.longitude, 0, 'f', 4);
}

// The service gives numbers as texts or numbers.
bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

// Names compared as the shipped list compares them; plain ASCII names without the decomposition,
// which costs most of a pass over a large database.
bool sameName(const QString &name, const QString &wanted, const QString &wantedFolded, bool wantedIsAscii)
{
    // The short way needs both names to be ASCII; otherwise both must be compared in folded form.
    // The wanted name arrives already trimmed, so only the stored one is trimmed here.
    if (wantedIsAscii && isAscii(name))
        return name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    return Gazetteer::folded(name) == wantedFolded;
}

// Accepts 48.1 as well as "48.1", read with a decimal point whatever the user's locale. A missing
// value becomes an empty text, which fails to convert and sets ok to false.
double numberOf(const QJsonValue &value, bool *ok)
{
    if (value.isDouble()) {
        *ok = true;
        return value.toDouble();
    }
    return value.toString().trimmed().toDouble(ok);
}

} // namespace

FindCoordinatesWrapper::FindCoordinatesWrapper(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

FindCoordinatesWrapper::~FindCoordinatesWrapper()
{
    cancelFindCoordinates();
}

bool FindCoordinatesWrapper::isUsableServiceAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    // Empty is accepted because it means that no service is wanted; configuredServiceAddress()
    // tests for it separately.
    if (trimmed.isEmpty())
        return true;
    const QUrl url(trimmed, QUrl::StrictMode);
    // A query in the address would be lost, since askService() sets its own, and a fragment is
    // never sent to a server.
    return ServiceAddress::isPermitted(url) && !url.hasQuery() && !url.hasFragment();
}

// An empty URL means that the service is not to be asked. The settings are read on each call, so a
// change takes effect without creating this object again.
QUrl FindCoordinatesWrapper::configuredServiceAddress()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString address = defaults->stringForKey(QLatin1String(serviceAddressKey)).trimmed();
    const QString account = defaults->stringForKey(QLatin1String(serviceAccountNameKey)).trimmed();
    if (address.isEmpty() || account.isEmpty() || !isUsableServiceAddress(address))
        return QUrl();
    return QUrl(address, QUrl::StrictMode);
}

QList<FoundCoordinate> FindCoordinatesWrapper::localResults(
    ManagedObjectContext *context, const QString &placeName, const QString &countryName)
{
    QList<FoundCoordinate> results;
    const QString wanted = Gazetteer::folded(placeName);
    // Without this test an empty name would equal that of every place stored without one.
    if (!context || wanted.isEmpty())
        return results;
    const QString typed = placeName.trimmed();
    const bool typedIsAscii = isAscii(typed);
    const QString country = Gazetteer::folded(countryName);
    QList<FoundCoordinate> otherCountries;
    QSet<QString> seen;
    for (Place *place : context->objectsOfEntityAs<Place>(Place::entityNameOfClass())) {
        Coordinate *coordinate = place->coordinate();
        // The coordinate is tested first, so names are compared only for places that could give a
        // result.
        if (!coordinate || coordinate->isEmpty() || !sameName(place->place(), typed, wanted, typedIsAscii))
            continue;
        FoundCoordinate found;
        found.place = place->place();
        found.county = place->county();
        found.state = place->state();
        found.country = place->country();
        found.latitude = coordinate->latitude();
        found.longitude = coordinate->longitude();
        found.isFromLocalDatabase = true;
        // Several places with the same names and nearly the same position give one row, the first
        // one met.
        if (seen.contains(keyOf(found)))
            continue;
        seen.insert(keyOf(found));
        // The same country first; places elsewhere of that name still help.
        if (country.isEmpty() || Gazetteer::folded(found.country) == country)
            results.append(found);
        else
            otherCountries.append(found);
    }
    return results + otherCountries;
}

void FindCoordinatesWrapper::findCoordinates(const QString &placeName, const QString &countryName,
    const QString &countyName, const QString &stateName, Callback callback, int searchMode)
{
    Q_UNUSED(searchMode);
    // Must come before the fields are filled: it clears m_callback and stops a request still
    // running for the previous search.
    cancelFindCoordinates();
    m_place = placeName.trimmed();
    m_country = countryName.trimmed();
    m_county = countyName.trimmed();
    m_state = stateName.trimmed();
    m_callback = std::move(callback);
    m_answer = FoundCoordinates();
    m_answer.searchedPlaceName = m_place;
    m_answer.searchedCountryName = m_country;
    m_answer.results = localResults(m_context, m_place, m_country);
    const quint64 generation = ++m_generation;
    Gazetteer::whenLoaded(this, [this, generation](std::shared_ptr<const Gazetteer> gazetteer) {
        answerFromGazetteer(generation, std::move(gazetteer));
    });
}

void FindCoordinatesWrapper::answerFromGazetteer(
    quint64 generation, std::shared_ptr<const Gazetteer> gazetteer)
{
    if (generation != m_generation || !m_callback)
        return;
    const Gazetteer::Answer found = gazetteer->find({m_place, m_county, m_state, m_country});
    m_answer.didMatchCountryName = found.didMatchCountry;
    QSet<QString> seen;
    // Seeding the set with the local rows lets them win over equal gazetteer rows and keep their
    // local mark.
    for (const FoundCoordinate &local : std::as_const(m_answer.results))
        seen.insert(keyOf(local));
    for (const Gazetteer::Entry &entry : found.entries) {
        FoundCoordinate row;
        row.place = entry.name;
        row.county = entry.county;
        row.state = entry.state;
        // The name is needed rather than the code because keyOf() compares country names.
        row.country = Gazetteer::countryNameForCode(entry.countryCode);
        row.latitude = entry.latitude;
        row.longitude = entry.longitude;
        if (!seen.contains(keyOf(row))) {
            seen.insert(keyOf(row));
            m_answer.results.append(row);
        }
    }
    // A country alone is not sent to the service, as askService() needs a place, county or state
    // for its name parameter.
    if (!configuredServiceAddress().isEmpty()
        && !(m_place.isEmpty() && m_county.isEmpty() && m_state.isEmpty()))
        askService(generation);
    else
        finish();
}

void FindCoordinatesWrapper::askService(quint64 generation)
{
    QUrl url = configuredServiceAddress();
    // "/api", "/api/" and "/api/searchJSON" all end as "/api/searchJSON".
    if (!url.path().endsWith(QLatin1String("/searchJSON")))
        url.setPath(url.path().endsWith(QLatin1Char('/')) ? url.path() + QLatin1String("searchJSON")
                                                          : url.path() + QLatin1String("/searchJSON"));
    // The most precise name given is searched for. A county is therefore sent only when the place
    // is empty.
    const QString name = !m_place.isEmpty() ? m_place : !m_county.isEmpty() ? m_county : m_state;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), name);
    // A country without a known code still narrows the search, as free text.
    const QString code = Gazetteer::countryCodeForName(m_country);
    if (!code.isEmpty())
        query.addQueryItem(QStringLiteral("country"), code);
    else if (!m_country.isEmpty())
        query.addQueryItem(QStringLiteral("q"), m_country);
    if (!m_state.isEmpty() && name != m_state)
        query.addQueryItem(QStringLiteral("adminName1"), m_state);
    query.addQueryItem(QStringLiteral("featureClass"), QStringLiteral("P"));
    query.addQueryItem(QStringLiteral("style"), QStringLiteral("FULL"));
    query.addQueryItem(QStringLiteral("maxRows"), QString::number(serviceRows));
    query.addQueryItem(QStringLiteral("username"),
        UserDefaults::standardUserDefaults()->stringForKey(QLatin1String(serviceAccountNameKey)).trimmed());
    url.setQuery(query);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(serviceTimeoutMs);
    // Redirects are not followed, so the account name goes only to the configured address. A 3xx
    // answer is then reported as a failure by its status.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    // The reply is captured because m_reply may already belong to a newer search when this one
    // finishes.
    connect(reply, &QNetworkReply::finished, this,
        [this, generation, reply] { serviceAnswered(generation, reply); });
}

void FindCoordinatesWrapper::serviceAnswered(quint64 generation, QNetworkReply *reply)
{
    // Deletion is deferred because this runs inside the reply's own signal.
    reply->deleteLater();
    if (m_reply == reply)
        m_reply = nullptr;
    if (generation != m_generation || !m_callback)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->read(largestServiceAnswer);
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    // The service tells its refusals in "status" (a wrong account, a spent allowance), with any
    // HTTP status.
    const QString refusal =
        root.value(QLatin1String("status")).toObject().value(QLatin1String("message")).toString();
    // Tested before the HTTP status so that the service's own explanation is shown even when the
    // request also counts as failed.
    if (!refusal.isEmpty()) {
        m_answer.serviceFailure = text("_FindCoordinates_ServiceRefused").arg(refusal);
    } else if (reply->error() != QNetworkReply::NoError || status >= 300) {
        // Status 0 means no HTTP answer came, as after a timeout, so the network error text is
        // used. The rows found earlier are still delivered along with the failure.
        m_answer.serviceFailure =
            text("_FindCoordinates_ServiceFailed")
                .arg(status > 0 ? QStringLiteral("HTTP %1").arg(status) : reply->errorString());
    } else if (!root.value(QLatin1String("geonames")).isArray()) {
        m_answer.serviceFailure = text("_FindCoordinates_ServiceUnreadable");
    } else {
        QSet<QString> seen;
        for (const FoundCoordinate &earlier : std::as_const(m_answer.results))
            seen.insert(keyOf(earlier));
        const QJsonArray rows = root.value(QLatin1String("geonames")).toArray();
        for (const QJsonValue &value : rows) {
            const QJsonObject row = value.toObject();
            bool latOk = false;
            bool lngOk = false;
            FoundCoordinate found;
            found.latitude = numberOf(row.value(QLatin1String("lat")), &latOk);
            found.longitude = numberOf(row.value(QLatin1String("lng")), &lngOk);
            found.place = row.value(QLatin1String("name")).toString();
            // The limits themselves are valid: latitude 90 and longitude 180 pass, latitude 91
            // drops the row.
            if (!latOk || !lngOk || found.place.isEmpty() || std::abs(found.latitude) > 90
                || std::abs(found.longitude) > 180)
                continue;
            found.county = row.value(QLatin1String("adminName2")).toString();
            found.state = row.value(QLatin1String("adminName1")).toString();
            found.country = row.value(QLatin1String("countryName")).toString();
            if (found.country.isEmpty())
                found.country =
                    Gazetteer::countryNameForCode(row.value(QLatin1String("countryCode")).toString());
            bool populationOk = false;
            found.population = qint64(numberOf(row.value(QLatin1String("population")), &populationOk));
            // Zero stands for an unknown population, so missing, unreadable and negative values
            // all end there.
            if (!populationOk || found.population < 1)
                found.population = 0;
            // "alternateNames" of the full style is a list of {name, lang}; older answers give a text.
            const QJsonValue alternates = row.value(QLatin1String("alternateNames"));
            if (alternates.isArray()) {
                QStringList names;
                for (const QJsonValue &alternate : alternates.toArray()) {
                    const QJsonObject entry = alternate.toObject();
                    const QString language = entry.value(QLatin1String("lang")).toString();
                    const QString alternateName = entry.value(QLatin1String("name")).toString();
                    // Entries with the language "link" hold web addresses, not names. The same
                    // name in several languages is kept once.
                    if (!alternateName.isEmpty() && language != QLatin1String("link")
                        && !names.contains(alternateName))
                        names.append(alternateName);
                }
                found.alternateNames = names.join(QLatin1Char(','));
            } else {
                found.alternateNames = row.value(QLatin1String("alternatenames")).toString();
            }
            found.isFromService = true;
            if (!seen.contains(keyOf(found))) {
                seen.insert(keyOf(found));
                m_answer.results.append(found);
            }
        }
    }
    finish();
}

void FindCoordinatesWrapper::finish()
{
    // The callback is taken out and the answer copied before the call, because the callback may
    // start a new search, which overwrites both members. Nothing here touches the members
    // afterwards.
    Callback callback = std::move(m_callback);
    m_callback = nullptr;
    const FoundCoordinates answer = m_answer;
    if (callback)
        callback(answer);
}

void FindCoordinatesWrapper::cancelFindCoordinates()
{
    // Also invalidates a gazetteer call still to come, which has no reply to abort.
    ++m_generation;
    m_callback = nullptr;
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply = nullptr;
        // abort() emits finished at once, so without disconnecting first serviceAnswered() would
        // run in the middle of the cancel. With it disconnected, the reply has to be released
        // here.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}
