/*
 * Answers requests for change histories, contributors and discussions from tables held in memory,
 * which a test fills first through the setters and the static builders. A request runs down one
 * chain of path and method checks in collaborationAnswer; the first match answers it, and an empty
 * optional means the request belongs to none of them. Discussions are spread over three tables:
 * identifiers by person, discussion objects by identifier, and comments by discussion identifier.
 * Posts and deletions change these same tables, so later reads and the test's own getters see
 * their effect.
 */
#include "tests/support/FakeFamilySearchServer.h"

#include <QJsonDocument>

// The change history, contributors and discussions of the loopback service.

namespace {

using Response = FakeFamilySearchServer::Response;

Response collaborationReply(
    int status, const QJsonObject &body = {}, const QByteArray &type = "application/x-fs-v1+json")
{
    // The status and content type are set on each reply, also on those without a body.
    Response response;
    response.status = status;
    // An empty object leaves the body without bytes instead of writing "{}"; the 201 and 204
    // replies below rely on this.
    if (!body.isEmpty())
        response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    response.contentType = type;
    return response;
}

// Repeats the HTTP status inside the body: refused(404, "No such comment.") sends
// {"errors":[{"code":404,"message":"No such comment."}]} with status 404.
Response refused(int status, const QString &message)
{
    return collaborationReply(status,
        {{QStringLiteral("errors"),
            QJsonArray {
                QJsonObject {{QStringLiteral("code"), status}, {QStringLiteral("message"), message}}}}});
}

// Names the same identifier twice: "D1" becomes {"resource":"#D1","resourceId":"D1"}. Posted
// references are read back by "resourceId" alone.
QJsonObject reference(const QString &id)
{
    return {{QStringLiteral("resource"), QStringLiteral("#") + id}, {QStringLiteral("resourceId"), id}};
}

// Contributor of discussions and comments created by a request. The sources half of the server
// keeps its own constant with the same value, so both must change together if created items are to
// name one user.
const char currentUserID[] = "cis.MMM.RX9";

} // namespace

// Builds one history entry for setChanges. Optional parts are left out entirely when their
// argument is empty, so a test can also cover entries that lack them. The restorable flag has an
// effect beyond the entry's looks: the link it adds is what a later restore request checks for.
QJsonObject FakeFamilySearchServer::changeEntry(const QString &id, const QString &title, qint64 updated,
    const QString &contributorName, const QString &agentID, const QString &objectType,
    const QString &objectID, const QString &reason, bool restorable, const QString &factValue)
{
    // Operation and modifier are fixed; only the object type and the identifier of the resulting
    // object vary between entries.
    QJsonObject info {{QStringLiteral("operation"), QStringLiteral("http://familysearch.org/v1/Update")},
        {QStringLiteral("objectType"), objectType},
        {QStringLiteral("objectModifier"), QStringLiteral("http://gedcomx.org/Person")},
        {QStringLiteral("resulting"), reference(objectID)}};
    if (!reason.isEmpty())
        info.insert(QStringLiteral("reason"), reason);
    QJsonObject contributor {{QStringLiteral("name"), contributorName}};
    if (!agentID.isEmpty())
        contributor.insert(
            QStringLiteral("uri"), QStringLiteral("https://api.example/platform/users/agents/") + agentID);
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, so a time in
    // milliseconds loses nothing here.
    QJsonObject entry {{QStringLiteral("id"), id}, {QStringLiteral("title"), title},
        {QStringLiteral("updated"), double(updated)},
        {QStringLiteral("contributors"), QJsonArray {contributor}},
        {QStringLiteral("changeInfo"), QJsonArray {info}}};
    // collaborationAnswer tests only that the "restore" key exists, not where it points. The
    // function is static and has no server address to use, hence the fixed host in the link.
    if (restorable)
        entry.insert(QStringLiteral("links"),
            QJsonObject {{QStringLiteral("restore"),
                QJsonObject {{QStringLiteral("href"),
                    QStringLiteral("https://api.example/platform/tree/changes/") + id
                        + QStringLiteral("/restore")}}}});
    if (!factValue.isEmpty()) {
        const QJsonObject fact {{QStringLiteral("type"), objectType},
            {QStringLiteral("date"), QJsonObject {{QStringLiteral("original"), factValue}}}};
        entry.insert(QStringLiteral("content"),
            QJsonObject {{QStringLiteral("gedcomx"),
                QJsonObject {{QStringLiteral("persons"),
                    QJsonArray {QJsonObject {{QStringLiteral("facts"), QJsonArray {fact}}}}}}}});
    }
    return entry;
}

QJsonObject FakeFamilySearchServer::agentObject(const QString &id, const QString &name,
    const QString &account, const QString &email, const QString &phone, const QString &address)
{
    QJsonObject agent {{QStringLiteral("id"), id}};
    // Each detail becomes a list holding one object with one field, for example "names":
    // [{"value": "Ann"}]. An empty value adds no list at all.
    const auto add = [&agent](const char *list, const char *field, const QString &value) {
        if (!value.isEmpty())
            agent.insert(QLatin1String(list), QJsonArray {QJsonObject {{QLatin1String(field), value}}});
    };
    add("names", "value", name);
    add("accounts", "accountName", account);
    // The prefix is joined only to a non-empty value; otherwise a bare "mailto:" would pass the
    // emptiness check in add and produce an entry without an address.
    add("emails", "resource", email.isEmpty() ? QString() : QStringLiteral("mailto:") + email);
    add("phones", "resource", phone.isEmpty() ? QString() : QStringLiteral("tel:") + phone);
    add("addresses", "value", address);
    return agent;
}

// Links the discussion to the person and stores its content separately under its identifier.
// Calling this again with the same identifier for another person gives both persons the reference,
// while the later content replaces the earlier one. Creation and modification time start out
// equal.
void FakeFamilySearchServer::addDiscussion(const QString &personID, const QString &id, const QString &title,
    const QString &details, const QString &contributorID, qint64 modified)
{
    m_discussionReferences[personID].append(id);
    m_discussions.insert(id,
        QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("title"), title},
            {QStringLiteral("details"), details}, {QStringLiteral("contributor"), reference(contributorID)},
            {QStringLiteral("created"), double(modified)}, {QStringLiteral("modified"), double(modified)}});
}

// Does not check that the discussion exists. Comments stored under an unknown identifier stay out
// of reach of requests until a discussion with that identifier is added, because
// collaborationAnswer looks up the discussion first.
void FakeFamilySearchServer::addDiscussionComment(const QString &discussionID, const QString &id,
    const QString &text, const QString &contributorID, qint64 created)
{
    m_discussionComments[discussionID].append(QJsonObject {{QStringLiteral("id"), id},
        {QStringLiteral("text"), text}, {QStringLiteral("contributor"), reference(contributorID)},
        {QStringLiteral("created"), double(created)}});
}

// Returns an empty optional for requests it does not handle, which includes person resources such
// as a history no test has set. Once a path lies below the discussions address, it gets an answer
// in every case, if only a 404.
std::optional<FakeFamilySearchServer::Response> FakeFamilySearchServer::collaborationAnswer(
    const Request &request)
{
    const QString personPrefix = QStringLiteral("/platform/tree/persons/");
    // For "/platform/tree/persons/P1/changes" this gives "P1" and "changes". Other paths give an
    // empty list, so the size checks below must come before any access by position.
    const QStringList parts = request.path.startsWith(personPrefix)
        ? request.path.mid(personPrefix.size()).split(QLatin1Char('/'))
        : QStringList();
    // The change history, a page at a time.
    if (parts.size() == 2 && parts.at(1) == QLatin1String("changes") && request.method == "GET"
        && m_changes.contains(parts.at(0))) {
        // The contains check above keeps this lookup from inserting an empty history. A person
        // whose history was set to an empty list does get here and receives a feed without
        // entries.
        const QList<QJsonObject> &entries = m_changes[parts.at(0)];
        // A count that is zero, negative or not a number is raised to 1, since a page of no
        // entries would have a "next" link that leads back to itself.
        const int count = request.query.hasQueryItem(QStringLiteral("count"))
            ? std::max(1, request.query.queryItemValue(QStringLiteral("count")).toInt())
            : 50;
        // Zero-based position of the first entry wanted; a missing or unreadable value reads as 0.
        const int from = request.query.queryItemValue(QStringLiteral("from")).toInt();
        QJsonArray page;
        // With 5 entries, count=2 and from=2 the page holds positions 2 and 3 and links on to
        // from=4. That last page holds position 4 alone, the smaller bound ending the loop.
        for (int index = from; index < std::min<int>(int(entries.size()), from + count); ++index)
            page.append(entries.at(index));
        QJsonObject feed {{QStringLiteral("entries"), page}};
        // Strictly less: when a page ends exactly at the last entry no link is added, and a client
        // following the links stops there.
        if (from + count < entries.size())
            feed.insert(QStringLiteral("links"),
                QJsonObject {{QStringLiteral("next"),
                    QJsonObject {{QStringLiteral("href"),
                        address().toString() + request.path
                            + QStringLiteral("?count=%1&from=%2").arg(count).arg(from + count)}}}});
        return collaborationReply(200, feed, "application/x-gedcomx-atom+json");
    }
    if (request.path.startsWith(QLatin1String("/platform/tree/changes/")) && request.method == "POST") {
        // 23 is the length of the prefix tested above, so "/platform/tree/changes/C7/restore"
        // leaves "C7" and "restore". The number must follow any change of the prefix.
        const QStringList change = request.path.mid(23).split(QLatin1Char('/'));
        if (change.size() == 2 && change.at(1) == QLatin1String("restore")) {
            // The path names no person, so the histories of all persons are searched for the
            // change.
            for (const QList<QJsonObject> &entries : std::as_const(m_changes)) {
                for (const QJsonObject &entry : entries) {
                    if (entry.value(QLatin1String("id")).toString() == change.at(0)
                        && entry.value(QLatin1String("links"))
                               .toObject()
                               .contains(QLatin1String("restore"))) {
                        // Only the request is noted, for restoredChanges; the history itself stays
                        // as it was, and a second restore of the same change is noted again.
                        m_restoredChanges.append(change.at(0));
                        return collaborationReply(204);
                    }
                }
            }
            // Reached both for an unknown change and for one without a restore link.
            return refused(409, QStringLiteral("This change cannot be restored."));
        }
    }
    if (request.path.startsWith(QLatin1String("/platform/users/agents/")) && request.method == "GET") {
        // This prefix is 23 characters long as well; everything behind it is the identifier.
        const QString id = request.path.mid(23);
        if (!m_agents.contains(id))
            return refused(404, QStringLiteral("No such contributor."));
        return collaborationReply(200, {{QStringLiteral("agents"), QJsonArray {m_agents.value(id)}}},
            "application/x-gedcomx-v1+json");
    }

    // Discussions.
    if (parts.size() >= 2 && parts.at(1) == QLatin1String("discussion-references")
        && (m_discussionReferences.contains(parts.at(0)) || request.method != "GET")) {
        // A GET comes this far only if the person has an entry in the table, while a POST does so
        // without one and can thus give a person the first reference.
        const QString personID = parts.at(0);
        if (request.method == "GET") {
            QJsonArray references;
            for (const QString &id : m_discussionReferences.value(personID))
                references.append(reference(id));
            return collaborationReply(200,
                {{QStringLiteral("persons"),
                    QJsonArray {QJsonObject {{QStringLiteral("id"), personID},
                        {QStringLiteral("discussion-references"), references}}}}});
        }
        if (request.method == "POST" && parts.size() == 2) {
            // Qt yields empty values for missing keys and for the first element of an empty array,
            // so a body of another shape ends as an empty list and is answered 204 without any
            // change.
            const QJsonArray references = QJsonDocument::fromJson(request.body)
                                              .object()
                                              .value(QLatin1String("persons"))
                                              .toArray()
                                              .first()
                                              .toObject()
                                              .value(QLatin1String("discussion-references"))
                                              .toArray();
            for (const QJsonValue &value : references) {
                const QString id = value.toObject().value(QLatin1String("resourceId")).toString();
                if (!m_discussions.contains(id))
                    return refused(400, QStringLiteral("No such discussion."));
                m_discussionReferences[personID].append(id);
            }
            return collaborationReply(204);
        }
        if (request.method == "DELETE" && parts.size() == 3) {
            // Takes out every copy of the identifier and answers 204 even if there was none. The
            // discussion itself stays, as other persons may refer to it.
            m_discussionReferences[personID].removeAll(parts.at(2));
            return collaborationReply(204);
        }
    }
    const QString discussionsPrefix = QStringLiteral("/platform/discussions/discussions");
    if (!request.path.startsWith(discussionsPrefix))
        return std::nullopt;
    // Skipping empty parts makes the bare address, with or without a closing slash, an empty list;
    // "/D1/comments" below it gives "D1" and "comments".
    const QStringList below =
        request.path.mid(discussionsPrefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (below.isEmpty() && request.method == "POST") {
        const QJsonObject posted = QJsonDocument::fromJson(request.body)
                                       .object()
                                       .value(QLatin1String("discussions"))
                                       .toArray()
                                       .first()
                                       .toObject();
        // Comments draw from the same counter: a first discussion becomes KWDS-N1 and a comment
        // made next KWCM-N2.
        const QString id = QStringLiteral("KWDS-N%1").arg(m_nextDiscussionNumber++);
        // The new discussion belongs to no person yet; the client attaches it with a POST to the
        // person's discussion-references, which accepts only identifiers already stored here.
        m_discussions.insert(id,
            QJsonObject {{QStringLiteral("id"), id},
                {QStringLiteral("title"), posted.value(QLatin1String("title"))},
                {QStringLiteral("details"), posted.value(QLatin1String("details"))},
                {QStringLiteral("contributor"), reference(QLatin1String(currentUserID))},
                {QStringLiteral("modified"), 4102444800000.0}});
        // The body is empty, so the Location header is where the client learns the new identifier.
        Response created = collaborationReply(201);
        created.headers.append(
            {"Location", (address().toString() + discussionsPrefix + QLatin1Char('/') + id).toUtf8()});
        return created;
    }
    // Everything after this check may count on the discussion being present.
    if (below.isEmpty() || !m_discussions.contains(below.at(0)))
        return refused(404, QStringLiteral("No such discussion."));
    const QString id = below.at(0);
    if (below.size() == 1 && request.method == "GET")
        return collaborationReply(
            200, {{QStringLiteral("discussions"), QJsonArray {m_discussions.value(id)}}});
    if (below.size() == 1 && request.method == "DELETE") {
        // Its comments go with it, but the persons' references are a table of their own and are
        // deleted by their own request.
        m_discussions.remove(id);
        m_discussionComments.remove(id);
        return collaborationReply(204);
    }
    if (below.size() == 2 && below.at(1) == QLatin1String("comments")) {
        if (request.method == "GET")
            return collaborationReply(200,
                {{QStringLiteral("discussions"),
                    QJsonArray {QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("comments"), m_discussionComments.value(id)}}}}});
        if (request.method == "POST") {
            // Reads the first comment of the first discussion in the body; further ones are
            // ignored.
            const QString text = QJsonDocument::fromJson(request.body)
                                     .object()
                                     .value(QLatin1String("discussions"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QLatin1String("comments"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QLatin1String("text"))
                                     .toString();
            // Trimming serves this check only; an accepted text is stored with its spaces. A
            // refused comment uses up no number.
            if (text.trimmed().isEmpty())
                return refused(400, QStringLiteral("A comment needs a text."));
            addDiscussionComment(id, QStringLiteral("KWCM-N%1").arg(m_nextDiscussionNumber++), text,
                QLatin1String(currentUserID), 4102444800000LL);
            // Unlike a new discussion, a new comment is answered without a Location header.
            return collaborationReply(201);
        }
    }
    if (below.size() == 3 && below.at(1) == QLatin1String("comments") && request.method == "DELETE") {
        // A reference, so that the removal reaches the stored list and not a copy of it.
        QJsonArray &comments = m_discussionComments[id];
        for (qsizetype index = 0; index < comments.size(); ++index) {
            if (comments.at(index).toObject().value(QLatin1String("id")).toString() == below.at(2)) {
                // Returning at once means the loop never goes on over positions that the removal
                // has shifted.
                comments.removeAt(index);
                return collaborationReply(204);
            }
        }
        return refused(404, QStringLiteral("No such comment."));
    }
    // The discussion exists, but the method or the deeper path is not one handled above.
    return refused(404, QStringLiteral("No such discussion resource."));
}
