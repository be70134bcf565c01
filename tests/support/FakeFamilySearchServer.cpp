/*
 * Answers HTTP requests as a family tree service would, from JSON fixtures and from state that a
 * test puts in beforehand. A request passes through a chain of handlers in defaultAnswer: the
 * public record pages, the token request, the check of the bearer token, then the groups of API
 * paths, and a 404 at the end. Handlers that return an optional leave a request to the next one by
 * returning nullopt. Person documents, match feeds and ordinance lists are all built from
 * personsDocument, so an added person shows up in each of them. Most writes are only acknowledged;
 * reserving and releasing ordinances changes what later requests see.
 */
#include "tests/support/FakeFamilySearchServer.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Builds any answer, not only JSON: pictures, HTML and PDF pass their own type. An empty body goes
// with statuses such as 204 and 301.
FakeFamilySearchServer::Response json(
    int status, const QByteArray &body, const QByteArray &type = "application/json")
{
    FakeFamilySearchServer::Response response;
    response.status = status;
    response.body = body;
    response.contentType = type;
    return response;
}

// The service's own form of a refusal.
FakeFamilySearchServer::Response refusal(int status, const QString &message)
{
    // The label is derived from the status, so only the status and the message can differ between
    // refusals. The same number stands in the HTTP status and in the code of the one entry in
    // errors.
    const QJsonObject error {{QStringLiteral("code"), status},
        {QStringLiteral("label"), QString::fromLatin1(LoopbackHttpServer::reasonPhrase(status))},
        {QStringLiteral("message"), message}};
    return json(status, QJsonDocument(QJsonObject {{QStringLiteral("errors"), QJsonArray {error}}}).toJson(),
        "application/x-fs-v1+json");
}

} // namespace

// Builds the document for the given ids by filtering the added persons and those of the fixture.
// Unknown ids are left out silently, and the persons come in the order in which they are stored,
// not in that of ids. If no id is known the result is empty bytes instead of a document without
// persons; callers test for that to choose 204 or 404.
QByteArray FakeFamilySearchServer::personsDocument(const QStringList &ids) const
{
    const QJsonObject all = QJsonDocument::fromJson(fixture(QStringLiteral("persons.json"))).object();
    QJsonArray persons;
    // Added persons go in first. An id that is both added and in the fixture appears twice in the
    // answer.
    QJsonArray known;
    for (const QJsonObject &person : m_addedPersons)
        known.append(person);
    for (const QJsonValue &value : all.value(QLatin1String("persons")).toArray())
        known.append(value);
    for (const QJsonValue &value : std::as_const(known)) {
        QJsonObject person = value.toObject();
        const QString id = person.value(QLatin1String("id")).toString();
        if (!ids.contains(id))
            continue;
        // Replaces the whole attribution, so that other values the person had there are gone. JSON
        // numbers are doubles, hence the conversion, which is exact for whole numbers up to 2^53.
        if (m_modified.contains(id))
            person.insert(QStringLiteral("attribution"),
                QJsonObject {{QStringLiteral("modified"), double(m_modified.value(id))}});
        persons.append(person);
    }
    QJsonObject answer {{QStringLiteral("persons"), persons}};
    // Relations from the fixture are sent whole, whichever ids were asked for. Only the relations
    // added by a test are filtered below.
    QJsonArray couples = all.value(QLatin1String("relationships")).toArray();
    QJsonArray childAndParents = all.value(QLatin1String("childAndParentsRelationships")).toArray();
    // True as soon as one of the roles points to a requested id. A role the relation does not have
    // reads as an empty id, so a family with a single parent needs no case of its own.
    const auto names = [&ids](const QJsonObject &relation, std::initializer_list<const char *> roles) {
        for (const char *role : roles) {
            if (ids.contains(relation.value(QLatin1String(role))
                                 .toObject()
                                 .value(QLatin1String("resourceId"))
                                 .toString()))
                return true;
        }
        return false;
    };
    for (const QJsonObject &relation : m_addedCouples) {
        if (names(relation, {"person1", "person2"}))
            couples.append(relation);
    }
    for (const QJsonObject &relation : m_addedChildAndParents) {
        if (names(relation, {"parent1", "parent2", "child"}))
            childAndParents.append(relation);
    }
    answer.insert(QStringLiteral("relationships"), couples);
    answer.insert(QStringLiteral("childAndParentsRelationships"), childAndParents);
    // Relations alone do not make a document: without a person they are dropped too.
    return persons.isEmpty() ? QByteArray() : QJsonDocument(answer).toJson();
}

// The service's feed of match results: one entry per person, with its score.
QByteArray FakeFamilySearchServer::matchesFeed(const QList<std::pair<QString, double>> &matches) const
{
    // Each entry fetches its person separately, which keeps the order of the matches and allows
    // the same person twice. An id without a person still gives an entry with id and score, but
    // with no persons in its content.
    QJsonArray entries;
    for (const auto &[id, score] : matches) {
        const QJsonObject document = QJsonDocument::fromJson(personsDocument({id})).object();
        entries.append(QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("score"), score},
            {QStringLiteral("content"),
                QJsonObject {{QStringLiteral("gedcomx"),
                    QJsonObject {{QStringLiteral("persons"), document.value(QLatin1String("persons"))}}}}}});
    }
    return QJsonDocument(QJsonObject {{QStringLiteral("entries"), entries}}).toJson();
}

namespace {
// Points to a person in both forms, for K1 as resource #K1 and as resourceId K1. The filter in
// personsDocument reads resourceId only.
QJsonObject reference(const QString &id)
{
    return QJsonObject {
        {QStringLiteral("resource"), QStringLiteral("#") + id}, {QStringLiteral("resourceId"), id}};
}
} // namespace

// Adds a family that personsDocument sends along when the child or one of the parents is asked
// for. The persons themselves are not created here. The relation's id comes from the child, so
// child K1 gives CP-K1.
void FakeFamilySearchServer::addChildAndParents(
    const QString &child, const QString &parent1, const QString &parent2)
{
    QJsonObject relation {
        {QStringLiteral("id"), QStringLiteral("CP-") + child}, {QStringLiteral("child"), reference(child)}};
    // An unknown parent is passed as an empty string and its key is left out, instead of sending a
    // reference to nobody.
    if (!parent1.isEmpty())
        relation.insert(QStringLiteral("parent1"), reference(parent1));
    if (!parent2.isEmpty())
        relation.insert(QStringLiteral("parent2"), reference(parent2));
    m_addedChildAndParents.append(relation);
}

// The id joins both persons in the order given: K1 and K2 make CO-K1K2. Swapped arguments make a
// relation with another id.
void FakeFamilySearchServer::addCouple(const QString &person1, const QString &person2)
{
    m_addedCouples.append(QJsonObject {{QStringLiteral("id"), QStringLiteral("CO-") + person1 + person2},
        {QStringLiteral("type"), QStringLiteral("http://gedcomx.org/Couple")},
        {QStringLiteral("person1"), reference(person1)}, {QStringLiteral("person2"), reference(person2)}});
}

// Makes a deceased person with one preferred birth name, in the shape personsDocument filters by
// id. It only returns the object; the person is not known to the server until it is among
// m_addedPersons. The full text is always given name, blank, surname, so an empty part leaves the
// blank standing.
QJsonObject FakeFamilySearchServer::personObject(
    const QString &id, const QString &given, const QString &surname, bool female, const QString &birthDate)
{
    QJsonObject person {{QStringLiteral("id"), id}, {QStringLiteral("living"), false},
        {QStringLiteral("gender"),
            QJsonObject {{QStringLiteral("type"),
                female ? QStringLiteral("http://gedcomx.org/Female")
                       : QStringLiteral("http://gedcomx.org/Male")}}},
        {QStringLiteral("names"),
            QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("http://gedcomx.org/BirthName")},
                {QStringLiteral("preferred"), true},
                {QStringLiteral("nameForms"),
                    QJsonArray {QJsonObject {{QStringLiteral("fullText"), given + QLatin1Char(' ') + surname},
                        {QStringLiteral("parts"),
                            QJsonArray {QJsonObject {{QStringLiteral("type"),
                                                         QStringLiteral("http://gedcomx.org/Given")},
                                            {QStringLiteral("value"), given}},
                                QJsonObject {
                                    {QStringLiteral("type"), QStringLiteral("http://gedcomx.org/Surname")},
                                    {QStringLiteral("value"), surname}}}}}}}}}}};
    // Without a date the facts key is missing altogether, so that a reader does not meet a birth
    // with an empty date. The date is passed on as written, with no check of its form.
    if (!birthDate.isEmpty())
        person.insert(QStringLiteral("facts"),
            QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("http://gedcomx.org/Birth")},
                {QStringLiteral("date"), QJsonObject {{QStringLiteral("original"), birthDate}}}}});
    return person;
}

FakeFamilySearchServer::FakeFamilySearchServer(QObject *parent)
    : LoopbackHttpServer(parent)
{
}

FakeFamilySearchServer::~FakeFamilySearchServer() = default;

// Sets what the token request is compared with, character by character. Tokens already handed out
// are not affected, since the bearer check looks at m_token alone.
void FakeFamilySearchServer::setAccount(
    const QString &userName, const QString &password, const QString &applicationKey)
{
    m_userName = userName;
    m_password = password;
    m_applicationKey = applicationKey;
}

// A missing or unreadable file gives empty bytes and no error. A mistyped name therefore shows up
// as an empty body or as persons that are not found.
QByteArray FakeFamilySearchServer::fixture(const QString &name)
{
    QFile file(testDataPath(QStringLiteral("familysearch/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject FakeFamilySearchServer::recordHintEntry(
    const QString &recordID, const QString &title, const QString &status, const QString &arkAddress)
{
    const QJsonObject persona {{QStringLiteral("id"), recordID},
        {QStringLiteral("identifiers"),
            QJsonObject {{QStringLiteral("http://gedcomx.org/Persistent"), QJsonArray {arkAddress}}}}};
    return QJsonObject {{QStringLiteral("id"), recordID}, {QStringLiteral("title"), title},
        {QStringLiteral("score"), 4.5},
        {QStringLiteral("matchInfo"),
            QJsonObject {{QStringLiteral("collection"),
                             QStringLiteral("https://familysearch.org/platform/collections/records")},
                {QStringLiteral("status"), QStringLiteral("http://familysearch.org/v1/") + status}}},
        {QStringLiteral("content"),
            QJsonObject {{QStringLiteral("gedcomx"),
                QJsonObject {{QStringLiteral("persons"), QJsonArray {persona}}}}}}};
}

// Draws the picture at run time, so that no image file is needed among the test data. The result
// of save is not looked at: if Qt has no JPEG writer, the bytes stay empty.
QByteArray FakeFamilySearchServer::recordPicture()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 180, 140));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

// Serves the pages a person would open in a browser. Other methods and paths give nullopt, which
// lets defaultAnswer go on with them.
std::optional<FakeFamilySearchServer::Response> FakeFamilySearchServer::recordPageAnswer(
    const Request &request) const
{
    if (request.method != "GET")
        return std::nullopt;
    const QString recordPrefix = QStringLiteral("/ark:/61903/1:1:");
    const QString picturePrefix = QStringLiteral("/ark:/61903/3:1:");
    if (request.path.startsWith(picturePrefix))
        return json(200, recordPicture(), "image/jpeg");
    if (request.path.startsWith(recordPrefix)) {
        // The id comes from the request and lands in text and in quoted attributes, so it is
        // escaped for both. One call of arg fills every %1: for /ark:/61903/1:1:ABCD the title is
        // Record ABCD and the picture link ends in 3:1:ABCD, which the branch above answers with
        // the JPEG.
        const QString id = request.path.mid(recordPrefix.size()).toHtmlEscaped();
        const QString html =
            QStringLiteral("<!DOCTYPE html><html><head><title>Record %1</title></head><body>"
                           "<h1>Record %1</h1><p>Parish register, christening.</p>"
                           "<p><a id=\"picture\" href=\"/ark:/61903/3:1:%1\">Picture</a></p>"
                           "<p><a id=\"tree\" href=\"/tree/person/details/%1\">Person</a></p>"
                           "<p><a id=\"help\" target=\"_blank\" href=\"/help/records\">Help</a></p>"
                           "</body></html>")
                .arg(id);
        return json(200, html.toUtf8(), "text/html; charset=utf-8");
    }
    // Targets for the links in the record page, so that following them gives a page and not a
    // refusal. The API's own tree paths start with /platform/ and are not caught here.
    if (request.path.startsWith(QLatin1String("/tree/")) || request.path.startsWith(QLatin1String("/help/")))
        return json(200, "<html><body>Elsewhere</body></html>", "text/html");
    return std::nullopt;
}

// The order of the checks matters. What stands above the bearer check is open to everyone, what
// stands below needs the token, and the first branch that fits gives the answer. A new path has to
// go on the right side of that check and before any broader prefix that would take it.
FakeFamilySearchServer::Response FakeFamilySearchServer::defaultAnswer(const Request &request)
{
    // Comes before the token check because a browser opens these pages without an Authorization
    // header.
    if (std::optional<Response> page = recordPageAnswer(request))
        return *page;
    if (request.path == QLatin1String("/cis-web/oauth2/v3/token") && request.method == "POST") {
        const QHash<QString, QString> form = request.form();
        const auto field = [&form](const char *name) {
            return form.value(QLatin1String(name));
        };
        // The checks run from grant type to client to user, each with its own error document. With
        // a wrong key and a wrong password the answer is thus the 401 for the client, never the
        // one for the password.
        if (field("grant_type") != QLatin1String("password"))
            return json(400, fixture(QStringLiteral("token-unsupported-grant.json")));
        if (field("client_id") != m_applicationKey)
            return json(401, fixture(QStringLiteral("token-invalid-client.json")));
        if (field("username") != m_userName || field("password") != m_password)
            return json(400, fixture(QStringLiteral("token-invalid-grant.json")));
        // The fixture's own access token is replaced by m_token; otherwise the client would send
        // back a token that the check below turns down.
        QJsonObject token = QJsonDocument::fromJson(fixture(QStringLiteral("token.json"))).object();
        token.insert(QStringLiteral("access_token"), QString::fromLatin1(m_token));
        return json(200, QJsonDocument(token).toJson());
    }
    // The whole header value must be equal, including the word Bearer and the single blank.
    // Changing m_token after a sign-in makes the client's old token invalid, which gives this 401.
    if (request.headers.value("authorization") != "Bearer " + m_token)
        return refusal(401, QStringLiteral("Unable to read the session: the access token is not valid."));
    // Takes everything below /platform/ordinances/ except HEAD, so only the access check reaches
    // the ordinance branch further down.
    if (std::optional<Response> ordinance = ordinanceAnswer(request))
        return *ordinance;
    if (std::optional<Response> sources = sourcesAnswer(request))
        return *sources;
    if (std::optional<Response> collaboration = collaborationAnswer(request))
        return *collaboration;
    if (request.path == QLatin1String("/platform/users/current") && request.method == "GET")
        return json(200, fixture(QStringLiteral("current-user.json")), "application/x-fs-v1+json");
    if (request.path == QLatin1String("/platform/ordinances/persons/ordinances") && request.method == "HEAD")
        return m_ordinanceAccess ? json(200, QByteArray(), "application/x-gedcomx-v1+json")
                                 : refusal(403, QStringLiteral("Forbidden"));
    // Several ids come in one parameter, separated by commas: pids=K1,K2. If only K1 is known the
    // answer is 200 with K1 alone; 204 is for the case that none is known.
    if (request.path == QLatin1String("/platform/tree/persons") && request.method == "GET") {
        const QByteArray body =
            personsDocument(request.query.queryItemValue(QStringLiteral("pids")).split(QLatin1Char(',')));
        return body.isEmpty() ? json(204, QByteArray()) : json(200, body, "application/x-fs-v1+json");
    }
    // The body is not read and no person is stored. The new id is m_nextCreatedID, sent both in
    // Location and in X-ENTITY-ID, and it stays the same for the next creation unless it is set
    // anew. A later GET finds the person only if it has been added under this id.
    if (request.path == QLatin1String("/platform/tree/persons") && request.method == "POST") {
        Response created = json(201, QByteArray(), "application/x-gedcomx-v1+json");
        created.headers.append({"Location",
            (address().toString() + QStringLiteral("/platform/tree/persons/") + m_nextCreatedID).toUtf8()});
        created.headers.append({"X-ENTITY-ID", m_nextCreatedID.toUtf8()});
        return created;
    }
    if (request.path == QLatin1String("/platform/tree/matches") && request.method == "GET") {
        // The query names the given name as givenName:Name (or in quotes with blanks).
        const QString query = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        // The key is looked for as the beginning of the name: Jan also fits givenName:Janko. If
        // several keys fit, the first in the order of the container decides.
        for (auto it = m_matches.cbegin(); it != m_matches.cend(); ++it) {
            if (query.contains(QStringLiteral("givenName:") + it.key())
                || query.contains(QStringLiteral("givenName:\"") + it.key()))
                return json(200, matchesFeed(it.value()), "application/x-gedcomx-atom+json");
        }
        return json(204, QByteArray());
    }
    if (request.path == QLatin1String("/platform/tree/search") && request.method == "GET") {
        const QString query = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        for (auto it = m_searchResults.cbegin(); it != m_searchResults.cend(); ++it) {
            if (!query.contains(QStringLiteral("givenName:") + it.key())
                && !query.contains(QStringLiteral("givenName:\"") + it.key()))
                continue;
            // Paging works on the list of hits before the feed is built. With 25 hits, start=20
            // and count=10 give 5 entries, while results says 25 and index 20, so that the client
            // knows where it stands. A missing start counts as 0, but a missing count does too and
            // gives a feed without entries.
            const qsizetype start = request.query.queryItemValue(QStringLiteral("start")).toInt();
            const qsizetype count = request.query.queryItemValue(QStringLiteral("count")).toInt();
            QJsonObject feed = QJsonDocument::fromJson(matchesFeed(it.value().mid(start, count))).object();
            feed.insert(QStringLiteral("results"), it.value().size());
            feed.insert(QStringLiteral("index"), start);
            return json(200, QJsonDocument(feed).toJson(), "application/x-gedcomx-atom+json");
        }
        return json(204, QByteArray());
    }
    if (request.path == QLatin1String("/platform/places/search") && request.method == "GET") {
        // q=name:"Text"
        QString name = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        // Strips name:" in front, 6 characters, and the closing quote, together 7. For name:"Wien"
        // with 11 characters, mid(6, 4) leaves Wien. Text in another form is looked up as it came.
        if (name.startsWith(QLatin1String("name:\"")) && name.endsWith(QLatin1Char('"')))
            name = name.mid(6, name.size() - 7);
        const QList<Place> places = m_places.value(name);
        if (places.isEmpty())
            return json(204, QByteArray());
        QJsonArray entries;
        for (const Place &place : places) {
            const QJsonObject description {{QStringLiteral("id"), place.id},
                {QStringLiteral("names"), QJsonArray {QJsonObject {{QStringLiteral("value"), place.name}}}},
                {QStringLiteral("display"),
                    QJsonObject {
                        {QStringLiteral("name"), place.name}, {QStringLiteral("fullName"), place.fullName}}}};
            // A jurisdiction follows the place, as the service sends them.
            const QJsonObject jurisdiction {{QStringLiteral("id"), place.id + QStringLiteral("-J")},
                {QStringLiteral("names"),
                    QJsonArray {QJsonObject {{QStringLiteral("value"), QStringLiteral("Land")}}}}};
            // The entry carries the id of the place, not that of the jurisdiction, which ends in
            // -J. This is how a reader can tell which of the two places is the hit.
            entries.append(QJsonObject {{QStringLiteral("id"), place.id}, {QStringLiteral("score"), 100.0},
                {QStringLiteral("content"),
                    QJsonObject {{QStringLiteral("gedcomx"),
                        QJsonObject {{QStringLiteral("places"), QJsonArray {description, jurisdiction}}}}}}});
        }
        return json(200, QJsonDocument(QJsonObject {{QStringLiteral("entries"), entries}}).toJson(),
            "application/x-gedcomx-atom+json");
    }
    // Only acknowledges the relation, with m_nextRelationshipID as its id. Persons read afterwards
    // do not show it unless addCouple or addChildAndParents has been called.
    if ((request.path == QLatin1String("/platform/tree/relationships")
            || request.path == QLatin1String("/platform/tree/child-and-parents-relationships"))
        && request.method == "POST") {
        Response created = json(201, QByteArray(), "application/x-fs-v1+json");
        created.headers.append({"X-ENTITY-ID", m_nextRelationshipID.toUtf8()});
        return created;
    }
    // Succeeds for any id, known or not, and leaves the added relations in place.
    if ((request.path.startsWith(QLatin1String("/platform/tree/couple-relationships/"))
            || request.path.startsWith(QLatin1String("/platform/tree/child-and-parents-relationships/")))
        && request.method == "DELETE")
        return json(204, QByteArray());
    const QString personPrefix = QStringLiteral("/platform/tree/persons/");
    if (request.path.startsWith(personPrefix)) {
        // The number of parts tells the requests apart: K1 is the person, K1/matches has two
        // parts, K1/merges/K2 three. Anything not answered in this block goes on to the GET branch
        // or to the final 404.
        const QStringList parts = request.path.mid(personPrefix.size()).split(QLatin1Char('/'));
        // Person update (POST of conclusions), conclusion deletion, merge analysis and merge.
        if (parts.size() == 1 && request.method == "POST")
            return personsDocument({parts.at(0)}).isEmpty()
                ? refusal(404, QStringLiteral("Person not found."))
                : json(204, QByteArray());
        if (parts.size() == 2 && parts.at(1) == QLatin1String("not-a-match") && request.method == "POST")
            return json(204, QByteArray());
        if (parts.size() == 2 && parts.at(1) == QLatin1String("matches") && request.method == "POST")
            return json(204, QByteArray());
        if (parts.size() == 3 && parts.at(1) == QLatin1String("conclusions") && request.method == "DELETE")
            return json(204, QByteArray());
        if (parts.size() == 3 && parts.at(1) == QLatin1String("merges")) {
            // The pair has a direction: an analysis stored under K1/K2 does not answer K2/K1.
            // Without one, both reading the analysis and merging are refused with 409. A
            // successful merge changes nothing here; the redirect below needs an entry in
            // m_merged.
            const QString key = parts.at(0) + QLatin1Char('/') + parts.at(2);
            if (!m_mergeAnalyses.contains(key))
                return refusal(409, QStringLiteral("These persons cannot be merged."));
            if (request.method == "GET")
                return json(200, m_mergeAnalyses.value(key), "application/x-fs-v1+json");
            if (request.method == "POST")
                return json(204, QByteArray());
        }
    }
    if (request.path.startsWith(personPrefix) && request.method == "GET") {
        const QString rest = request.path.mid(personPrefix.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        const QString id = slash < 0 ? rest : rest.left(slash);
        // Checked before the person is looked up, so that a merged id redirects even though its
        // person may still be known. This includes requests for something below the person;
        // Location then names the remaining person itself.
        if (m_merged.contains(id)) {
            Response moved = json(301, QByteArray());
            moved.headers.append(
                {"Location", (address().toString() + personPrefix + m_merged.value(id)).toUtf8()});
            return moved;
        }
        if (slash >= 0) {
            // The path has no query in it, so record hints, asked with a collection parameter, get
            // a key of their own: K1/matches?records instead of K1/matches. Both kinds can then be
            // set for the same person. A key without an entry means nothing is there and gives
            // 204, not an error.
            QString resource = rest.mid(slash + 1);
            if (resource == QLatin1String("matches")
                && request.query.hasQueryItem(QStringLiteral("collection")))
                resource = QStringLiteral("matches?records");
            const auto body = m_resources.constFind(id + QLatin1Char('/') + resource);
            return body == m_resources.constEnd() ? json(204, QByteArray())
                                                  : json(200, *body, "application/x-gedcomx-v1+json");
        }
        const QByteArray body = personsDocument({id});
        return body.isEmpty() ? refusal(404, QStringLiteral("Person not found."))
                              : json(200, body, "application/x-gedcomx-v1+json");
    }
    return refusal(404, QStringLiteral("No such resource."));
}

// Replaces the person's whole list. Even an empty list counts: it makes the person known to the
// ordinance paths, which refuse ids without an entry here.
void FakeFamilySearchServer::setOrdinances(const QString &personID, const QJsonArray &ordinances)
{
    m_ordinances.insert(personID, ordinances);
}

// A document with an empty page tree. It serves to check that the bytes arrive as sent; there is
// no page to show.
QByteArray FakeFamilySearchServer::cardPDF()
{
    return QByteArrayLiteral(
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
}

// Once the prefix fits and the method is not HEAD, this always gives an answer, at worst a 404, so
// these paths never fall through to the rest of defaultAnswer.
std::optional<FakeFamilySearchServer::Response> FakeFamilySearchServer::ordinanceAnswer(
    const Request &request)
{
    const QString prefix = QStringLiteral("/platform/ordinances/");
    // The access check (HEAD) is answered below.
    if (!request.path.startsWith(prefix) || request.method == "HEAD")
        return std::nullopt;
    // Without access everything here is refused, the policy page included, in line with the answer
    // to the access check.
    if (!m_ordinanceAccess)
        return refusal(403, QStringLiteral("Forbidden"));
    // Follows the order of ids. With onlyReserved, persons without a reservation are left out;
    // otherwise each id gives a person, even one with an empty list.
    const auto personsWith = [this](const QStringList &ids, bool onlyReserved) {
        QJsonArray persons;
        const QJsonObject all = QJsonDocument::fromJson(personsDocument(ids)).object();
        for (const QString &id : ids) {
            QJsonArray ordinances;
            for (const QJsonValue &value : m_ordinances.value(id)) {
                if (!onlyReserved || value.toObject().contains(QLatin1String("reservation")))
                    ordinances.append(value);
            }
            if (onlyReserved && ordinances.isEmpty())
                continue;
            // Stands in for an id that has ordinances but no person document: the answer then
            // holds the id and the ordinances, without a name.
            QJsonObject person {{QStringLiteral("id"), id}};
            for (const QJsonValue &known : all.value(QLatin1String("persons")).toArray()) {
                if (known.toObject().value(QLatin1String("id")).toString() == id)
                    person = known.toObject();
            }
            person.insert(QStringLiteral("ordinances"), ordinances);
            persons.append(person);
        }
        return persons;
    };
    if (request.path == QLatin1String("/platform/ordinances/policy") && request.method == "GET")
        return json(200, m_policyHtml, "text/html; charset=utf-8");
    // The relatives the sealings name come along, so that their names can be shown.
    const auto withRelatives = [this](QJsonArray persons, const QStringList &ids) {
        // Collects each relative once and skips those among ids, which are in the answer already.
        // The relatives are appended without an ordinances key, unlike the persons from
        // personsWith.
        QStringList others;
        for (const QString &id : ids) {
            for (const QJsonValue &value : m_ordinances.value(id)) {
                for (const QJsonValue &participant :
                    value.toObject().value(QLatin1String("participants")).toArray()) {
                    const QString other = participant.toObject()
                                              .value(QLatin1String("participant"))
                                              .toObject()
                                              .value(QLatin1String("resourceId"))
                                              .toString();
                    if (!other.isEmpty() && !ids.contains(other) && !others.contains(other))
                        others.append(other);
                }
            }
        }
        const QJsonObject relatives = QJsonDocument::fromJson(personsDocument(others)).object();
        for (const QJsonValue &relative : relatives.value(QLatin1String("persons")).toArray())
            persons.append(relative);
        return QJsonDocument(QJsonObject {{QStringLiteral("persons"), persons}}).toJson();
    };
    if (request.path == QLatin1String("/platform/ordinances/persons/ordinances") && request.method == "GET") {
        // Here the parameter is repeated, pid=K1&pid=K2, and not separated by commas as for the
        // tree persons.
        const QStringList ids = request.query.allQueryItemValues(QStringLiteral("pid"));
        return json(200, withRelatives(personsWith(ids, false), ids), "application/x-fs-v1+json");
    }
    if (request.path == QLatin1String("/platform/ordinances/reservations") && request.method == "GET") {
        // Sorted so that the list has a fixed order whatever order the container gives its keys
        // in.
        QStringList ids = m_ordinances.keys();
        ids.sort();
        return json(200, withRelatives(personsWith(ids, true), ids), "application/x-fs-v1+json");
    }
    const QStringList parts = request.path.mid(prefix.size()).split(QLatin1Char('/'));
    if (parts.size() != 3 || parts.at(0) != QLatin1String("persons") || !m_ordinances.contains(parts.at(1)))
        return refusal(404, QStringLiteral("No such ordinance resource."));
    const QString id = parts.at(1);
    // Changes are made to this copy and stored at the end. A refusal in the middle of a request
    // therefore leaves the stored list as it was: either all asked ordinances are reserved or
    // none.
    QJsonArray ordinances = m_ordinances.value(id);
    if (parts.at(2) == QLatin1String("reservations") && request.method == "POST") {
        // Only the first person of the body is read, and whose ordinances change is decided by the
        // path. A body that is not JSON or has no persons gives an empty list, and the answer is
        // 204 with nothing changed.
        const QJsonArray asked = QJsonDocument::fromJson(request.body)
                                     .object()
                                     .value(QLatin1String("persons"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QLatin1String("ordinances"))
                                     .toArray();
        // Ordinances are found by type. A type the person does not have is passed over without an
        // error; a type asked for twice is refused the second time, because its status has become
        // Reserved by then.
        for (const QJsonValue &wanted : asked) {
            const QString type = wanted.toObject().value(QLatin1String("type")).toString();
            for (qsizetype i = 0; i < ordinances.size(); ++i) {
                QJsonObject ordinance = ordinances.at(i).toObject();
                if (ordinance.value(QLatin1String("type")).toString() != type)
                    continue;
                if (!ordinance.value(QLatin1String("status")).toString().endsWith(QLatin1String("Ready")))
                    return refusal(409, QStringLiteral("This ordinance is not available for reservation."));
                // Keeps what the client sent, so the assigneeType that a later release looks at is
                // the client's own. The date is constant, which keeps the answers the same in each
                // run.
                QJsonObject reservation = wanted.toObject().value(QLatin1String("reservation")).toObject();
                reservation.insert(QStringLiteral("reserveDate"), 1735000000000.0);
                ordinance.insert(
                    QStringLiteral("status"), QStringLiteral("http://familysearch.org/v1/Reserved"));
                ordinance.insert(QStringLiteral("reservation"), reservation);
                ordinances[i] = ordinance;
            }
        }
        m_ordinances.insert(id, ordinances);
        return json(204, QByteArray());
    }
    if (parts.at(2) == QLatin1String("reservations") && request.method == "DELETE") {
        for (qsizetype i = 0; i < ordinances.size(); ++i) {
            QJsonObject ordinance = ordinances.at(i).toObject();
            // Releases only reservations whose assigneeType ends in User; others stay reserved.
            // Removing the reservation also takes the ordinance out of the reservations list,
            // which goes by that key and not by the status. The answer is 204 even if nothing was
            // released.
            if (ordinance.value(QLatin1String("reservation"))
                    .toObject()
                    .value(QLatin1String("assigneeType"))
                    .toString()
                    .endsWith(QLatin1String("User"))) {
                ordinance.remove(QStringLiteral("reservation"));
                ordinance.insert(
                    QStringLiteral("status"), QStringLiteral("http://familysearch.org/v1/Ready"));
                ordinances[i] = ordinance;
            }
        }
        m_ordinances.insert(id, ordinances);
        return json(204, QByteArray());
    }
    if (parts.at(2) == QLatin1String("card") && request.method == "GET")
        return json(200, cardPDF(), "application/pdf");
    return refusal(404, QStringLiteral("No such ordinance resource."));
}

// Directs the client at this server through the shared settings, with one address for both the API
// and the sign-in. The address is copied as it is now, and the former values are not put back
// here. The key written must equal the one given to setAccount, or the token request ends with the
// 401 for the client.
void FakeFamilySearchServer::pointSettingsHere() const
{
    namespace K = FamilySearchKeys;
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString here = address().toString();
    defaults->setObjectForKey(here, QLatin1String(K::APIAddressKey));
    defaults->setObjectForKey(here, QLatin1String(K::IdentityAddressKey));
    defaults->setObjectForKey(QStringLiteral("TEST-KEY-1234"), QLatin1String(K::ApplicationKeyKey));
    defaults->setBoolForKey(true, QLatin1String(K::UseFamilySearchKey));
}
