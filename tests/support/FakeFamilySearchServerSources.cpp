/*
 * Plays the user's source box and the source references of persons, keeping collections,
 * descriptions and references in memory. Which collection a description lies in is recorded only
 * by an extra "collection" key on the stored description, so moving one means rewriting that key,
 * and the key is stripped before a description leaves the server. References point to descriptions
 * by identifier, and reads of a person join the two. sourcesAnswer first handles the collection
 * and description addresses, then the person ones, and returns an empty optional for whatever it
 * does not handle.
 */
#include "tests/support/FakeFamilySearchServer.h"

#include <QJsonDocument>

// The source box and the source references of the loopback service.

namespace {

using Response = FakeFamilySearchServer::Response;

// An empty body object sends no bytes, and the Location header is added only when an address is
// passed, as the two creating requests do.
Response sourcesReply(int status, const QJsonObject &body = {}, const QByteArray &location = {})
{
    Response response;
    response.status = status;
    if (!body.isEmpty())
        response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    response.contentType = "application/x-gedcomx-v1+json";
    if (!location.isEmpty())
        response.headers.append({"Location", location});
    return response;
}

// Puts the status into the body as "code" too, so a client can read the reason from either place.
Response refused(int status, const QString &message)
{
    return sourcesReply(status,
        {{QStringLiteral("errors"),
            QJsonArray {
                QJsonObject {{QStringLiteral("code"), status}, {QStringLiteral("message"), message}}}}});
}

// Works on its own copy, taken by value; the stored description must keep the key, or it would
// drop out of its collection.
QJsonObject withoutCollection(QJsonObject description)
{
    description.remove(QStringLiteral("collection"));
    return description;
}

// Written as contributor into each description created by a request, in place of anything the
// client sent.
const char currentUserID[] = "cis.MMM.RX9";

} // namespace

void FakeFamilySearchServer::addSourceCollection(const QString &id, const QString &title)
{
    QJsonObject collection {{QStringLiteral("id"), id}};
    // A missing "title" key, not an empty title, is what marks the default collection for
    // defaultCollection.
    if (!title.isEmpty())
        collection.insert(QStringLiteral("title"), title);
    m_sourceCollections.append(collection);
}

void FakeFamilySearchServer::addSourceDescription(const QString &collectionID, const QJsonObject &description)
{
    // Sets the key on a copy and overrides a "collection" the caller's object may already have.
    // Nothing checks that the collection exists.
    QJsonObject kept = description;
    kept.insert(QStringLiteral("collection"), collectionID);
    m_sourceDescriptions.append(kept);
}

QJsonObject FakeFamilySearchServer::sourceDescriptionObject(
    const QString &id, const QString &title, const QString &about, const QString &contributor)
{
    QJsonObject object {{QStringLiteral("id"), id},
        {QStringLiteral("titles"), QJsonArray {QJsonObject {{QStringLiteral("value"), title}}}}};
    if (!about.isEmpty())
        object.insert(QStringLiteral("about"), about);
    // The same shape that a description created by a request gets, so readers find the contributor
    // in one place for both.
    if (!contributor.isEmpty())
        object.insert(QStringLiteral("attribution"),
            QJsonObject {
                {QStringLiteral("contributor"), QJsonObject {{QStringLiteral("resourceId"), contributor}}}});
    return object;
}

// Accepts a description identifier that is not stored; a read of the person then lists the
// reference without a matching description.
void FakeFamilySearchServer::addPersonSourceReference(const QString &personID, const QString &referenceID,
    const QString &descriptionID, const QStringList &tags)
{
    QJsonArray tagList;
    for (const QString &tag : tags)
        tagList.append(QJsonObject {{QStringLiteral("resource"), tag}});
    // Lookups go by "descriptionId"; the "description" path is there for the client.
    m_sourceReferences[personID].append(QJsonObject {{QStringLiteral("id"), referenceID},
        {QStringLiteral("description"), QStringLiteral("/platform/sources/descriptions/") + descriptionID},
        {QStringLiteral("descriptionId"), descriptionID}, {QStringLiteral("tags"), tagList}});
}

// Scans all descriptions and keeps the order in which they were added. The collection sizes, the
// listing and the check before a deletion rest on this, so they agree with each other.
QList<QJsonObject> FakeFamilySearchServer::sourceDescriptionsIn(const QString &collectionID) const
{
    QList<QJsonObject> found;
    for (const QJsonObject &description : m_sourceDescriptions) {
        if (description.value(QLatin1String("collection")).toString() == collectionID)
            found.append(withoutCollection(description));
    }
    return found;
}

// Returns the first match without its collection key, or an empty optional if the identifier is
// unknown.
std::optional<QJsonObject> FakeFamilySearchServer::sourceDescription(const QString &id) const
{
    for (const QJsonObject &description : m_sourceDescriptions) {
        if (description.value(QLatin1String("id")).toString() == id)
            return withoutCollection(description);
    }
    return std::nullopt;
}

// A source path with a method not handled here drops through to the person prefix check and so
// ends as an empty optional, while an unknown identifier below a source address is answered 404.
std::optional<FakeFamilySearchServer::Response> FakeFamilySearchServer::sourcesAnswer(const Request &request)
{
    // A body that is missing or not JSON parses to an empty object, so the lookups below find
    // empty values and need no check of their own.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString collections = QStringLiteral("/platform/sources/collections");
    const QString descriptions = QStringLiteral("/platform/sources/descriptions");
    // Gives a position rather than a copy, because the callers change or remove the stored object
    // in place; -1 means unknown.
    const auto collectionIndex = [this](const QString &id) {
        for (int index = 0; index < m_sourceCollections.size(); ++index) {
            if (m_sourceCollections.at(index).value(QLatin1String("id")).toString() == id)
                return index;
        }
        return -1;
    };
    const auto descriptionIndex = [this](const QString &id) {
        for (int index = 0; index < m_sourceDescriptions.size(); ++index) {
            if (m_sourceDescriptions.at(index).value(QLatin1String("id")).toString() == id)
                return index;
        }
        return -1;
    };
    // The first collection without a title. If there is none the identifier is empty, and a new
    // description is stored but appears in no listed collection.
    const auto defaultCollection = [this] {
        for (const QJsonObject &collection : m_sourceCollections) {
            if (!collection.contains(QLatin1String("title")))
                return collection.value(QLatin1String("id")).toString();
        }
        return QString();
    };
    const auto location = [this](const QString &path, const QString &id) {
        return (address().toString() + path + QLatin1Char('/') + id).toUtf8();
    };

    if (request.path == collections) {
        if (request.method == "GET") {
            QJsonArray list;
            // Iterates by value on purpose: "size" is worked out for this reply and must not end
            // up in the stored collection, where it would go stale.
            for (QJsonObject collection : m_sourceCollections) {
                collection.insert(QStringLiteral("size"),
                    int(sourceDescriptionsIn(collection.value(QLatin1String("id")).toString()).size()));
                list.append(collection);
            }
            return sourcesReply(200, {{QStringLiteral("collections"), list}});
        }
        if (request.method == "POST") {
            const QString title = body.value(QLatin1String("collections"))
                                      .toArray()
                                      .first()
                                      .toObject()
                                      .value(QLatin1String("title"))
                                      .toString();
            // Without this check an untitled collection would be stored and could be taken for the
            // default one.
            if (title.isEmpty())
                return refused(400, QStringLiteral("A collection needs a title."));
            // Collections, descriptions and references share one counter, so a collection KWSC-1
            // may be followed by a description KWSD-2.
            const QString id = QStringLiteral("KWSC-%1").arg(m_nextSourceNumber++);
            addSourceCollection(id, title);
            return sourcesReply(201, {}, location(collections, id));
        }
    }
    if (request.path.startsWith(collections + QLatin1Char('/'))) {
        const QStringList parts = request.path.mid(collections.size() + 1).split(QLatin1Char('/'));
        // Looked up ahead of the methods, so that each request below an unknown collection gets
        // the same 404.
        const int index = collectionIndex(parts.first());
        if (index < 0)
            return refused(404, QStringLiteral("No such collection."));
        const QString id = parts.first();
        if (parts.size() == 1 && request.method == "POST") {
            m_sourceCollections[index].insert(QStringLiteral("title"),
                body.value(QLatin1String("collections"))
                    .toArray()
                    .first()
                    .toObject()
                    .value(QLatin1String("title")));
            return sourcesReply(204);
        }
        if (parts.size() == 1 && request.method == "DELETE") {
            // Deleting a filled collection would leave descriptions whose key names a collection
            // that is gone; the client has to move or delete them first.
            if (!sourceDescriptionsIn(id).isEmpty())
                return refused(409, QStringLiteral("The collection still holds source descriptions."));
            m_sourceCollections.removeAt(index);
            return sourcesReply(204);
        }
        if (parts.size() == 2 && parts.at(1) == QLatin1String("descriptions") && request.method == "GET") {
            QJsonArray list;
            for (const QJsonObject &description : sourceDescriptionsIn(id))
                list.append(description);
            return sourcesReply(200, {{QStringLiteral("sourceDescriptions"), list}});
        }
        if (parts.size() == 2 && parts.at(1) == QLatin1String("descriptions") && request.method == "POST") {
            // Only the identifiers are read from the posted descriptions. Overwriting the key
            // takes a description out of its former collection in the same step.
            for (const QJsonValue &moved : body.value(QLatin1String("sourceDescriptions")).toArray()) {
                const int found = descriptionIndex(moved.toObject().value(QLatin1String("id")).toString());
                if (found < 0)
                    return refused(404, QStringLiteral("No such source description."));
                m_sourceDescriptions[found].insert(QStringLiteral("collection"), id);
            }
            return sourcesReply(204);
        }
    }
    if (request.path == descriptions && request.method == "POST") {
        QJsonObject description =
            body.value(QLatin1String("sourceDescriptions")).toArray().first().toObject();
        const QString id = QStringLiteral("KWSD-%1").arg(m_nextSourceNumber++);
        // The server's identifier and contributor replace whatever the client put under these
        // keys; its other fields are stored as sent.
        description.insert(QStringLiteral("id"), id);
        description.insert(QStringLiteral("attribution"),
            QJsonObject {{QStringLiteral("contributor"),
                QJsonObject {{QStringLiteral("resourceId"), QLatin1String(currentUserID)}}}});
        // A new description starts in the default collection; a second request moves it elsewhere.
        addSourceDescription(defaultCollection(), description);
        return sourcesReply(201, {}, location(descriptions, id));
    }
    if (request.path.startsWith(descriptions + QLatin1Char('/'))) {
        const QString id = request.path.mid(descriptions.size() + 1);
        const int index = descriptionIndex(id);
        if (index < 0)
            return refused(404, QStringLiteral("No such source description."));
        if (request.method == "GET")
            return sourcesReply(200,
                {{QStringLiteral("sourceDescriptions"),
                    QJsonArray {withoutCollection(m_sourceDescriptions.at(index))}}});
        if (request.method == "POST") {
            QJsonObject changed =
                body.value(QLatin1String("sourceDescriptions")).toArray().first().toObject();
            // An update replaces these four fields as a set: a body with only "titles" and "notes"
            // also removes "citations" and "about". Identifier, attribution and collection are not
            // in the list and stay as they are.
            for (const char *key : {"titles", "citations", "notes", "about"}) {
                if (changed.contains(QLatin1String(key)))
                    m_sourceDescriptions[index].insert(QLatin1String(key), changed.value(QLatin1String(key)));
                else
                    m_sourceDescriptions[index].remove(QLatin1String(key));
            }
            return sourcesReply(204);
        }
        if (request.method == "DELETE") {
            // References of persons to this description are kept; reading such a person still
            // lists them, but without the description.
            m_sourceDescriptions.removeAt(index);
            return sourcesReply(204);
        }
    }

    const QString personPrefix = QStringLiteral("/platform/tree/persons/");
    if (!request.path.startsWith(personPrefix))
        return std::nullopt;
    const QStringList parts = request.path.mid(personPrefix.size()).split(QLatin1Char('/'));
    const QString personID = parts.first();
    if (parts.size() == 2 && parts.at(1) == QLatin1String("sources") && request.method == "GET"
        && m_sourceReferences.contains(personID)) {
        // Reached only for persons with an entry in the table. After the last reference is deleted
        // the entry remains as an empty list, which is answered 204 below.
        const QJsonArray references = m_sourceReferences.value(personID);
        QJsonArray described;
        for (const QJsonValue &reference : references) {
            // Unknown descriptions are passed over, so this list can be shorter than the
            // references; two references to one description list it twice.
            if (std::optional<QJsonObject> description =
                    sourceDescription(reference.toObject().value(QLatin1String("descriptionId")).toString()))
                described.append(*description);
        }
        if (references.isEmpty())
            return sourcesReply(204);
        return sourcesReply(200,
            {{QStringLiteral("persons"),
                 QJsonArray {QJsonObject {
                     {QStringLiteral("id"), personID}, {QStringLiteral("sources"), references}}}},
                {QStringLiteral("sourceDescriptions"), described}});
    }
    const QJsonObject person = body.value(QLatin1String("persons")).toArray().first().toObject();
    // A POST of a person without "sources" carries something else, such as conclusions, and is
    // left to other answers.
    if (parts.size() == 1 && request.method == "POST" && person.contains(QLatin1String("sources"))) {
        // Creates the list for a person's first reference. The loop below works directly on the
        // stored array.
        QJsonArray &references = m_sourceReferences[personID];
        for (const QJsonValue &value : person.value(QLatin1String("sources")).toArray()) {
            QJsonObject reference = value.toObject();
            if (descriptionIndex(reference.value(QLatin1String("descriptionId")).toString()) < 0)
                return refused(400, QStringLiteral("The source description does not exist."));
            // The identifier decides between change and creation. If the person has R1, posting R1
            // with new tags overwrites that whole reference, while one posted without an
            // identifier is appended.
            const QString id = reference.value(QLatin1String("id")).toString();
            bool replaced = false;
            for (qsizetype index = 0; index < references.size(); ++index) {
                // A new reference has no identifier, and two empty ones must not count as equal.
                if (!id.isEmpty()
                    && references.at(index).toObject().value(QLatin1String("id")).toString() == id) {
                    references[index] = reference;
                    replaced = true;
                }
            }
            if (!replaced) {
                // Also overwrites a posted identifier that the person does not have, so references
                // appended here carry a number from the server.
                reference.insert(QStringLiteral("id"), QStringLiteral("KWSR-%1").arg(m_nextSourceNumber++));
                references.append(reference);
            }
        }
        return sourcesReply(204);
    }
    if (parts.size() == 3 && parts.at(1) == QLatin1String("source-references")
        && request.method == "DELETE") {
        QJsonArray &references = m_sourceReferences[personID];
        for (qsizetype index = 0; index < references.size(); ++index) {
            if (references.at(index).toObject().value(QLatin1String("id")).toString() == parts.at(2)) {
                // Leaves the loop straight after removing, before the shifted positions could
                // matter. The description stays in the source box.
                references.removeAt(index);
                return sourcesReply(204);
            }
        }
        return refused(404, QStringLiteral("No such source reference."));
    }
    // Person resources not handled above, among them the sources of a person without an entry in
    // the table.
    return std::nullopt;
}
