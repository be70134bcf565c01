/*
 * Reads and changes what the service's users do together on a person: the history of changes, the
 * contributors behind them, and the discussions with their comments. Each job builds its request
 * from its own fields and reads the answer back into them; the history keeps the query of the next
 * page between two requests. The discussions controller chains its requests, each sent from the
 * answer of the one before: the person's references, then each discussion and its comments, then
 * the names of the contributors. Its state turns to Loaded after the last name, and a failure
 * before the names ends the chain in Failed. A change that succeeds is followed by a full reload
 * instead of an edit of the list in memory.
 */
#include "KinweaveCore/FamilySearch/FamilySearchCollaboration.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/FamilySearch/FamilySearchSources.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>

namespace {

// Keeps an identifier within one segment of the path: "A/B" becomes "A%2FB".
QString escaped(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// Slashes at the end are dropped first, as the last segment would otherwise be empty:
// "/agents/X1/" gives "X1". A query after the path is not part of the result.
QString lastSegment(const QString &address)
{
    QString path = QUrl(address).path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
}

// The identifier of a reference ({"resource", "resourceId"}).
QString referencedID(const QJsonObject &reference)
{
    // The explicit identifier wins over the one in the address. With neither the result is empty,
    // which callers have to expect.
    const QString id = reference.value(QLatin1String("resourceId")).toString();
    return id.isEmpty() ? lastSegment(reference.value(QLatin1String("resource")).toString()) : id;
}

// A type address ending in "/Birth" gives "Birth"; a word without a slash is returned whole.
QString typeName(const QString &type)
{
    return type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
}

// Zero or less stands for a time the service did not name and gives an empty text. Otherwise the
// time is shown in the local zone and the user's short format.
QString readableTime(qint64 ms)
{
    if (ms <= 0)
        return QString();
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms), QLocale::ShortFormat);
}

// The kind of change the program's own changes name: what a fact, a name, … is to the reason sheet.
QString kindOfObjectType(const QString &type, const QString &operation)
{
    const QString name = typeName(type);
    const QString op = typeName(operation);
    // Tested first, since a merge may be told by the operation alone while the type names
    // something else.
    if (op == QLatin1String("Merge") || name == QLatin1String("Merge"))
        return QStringLiteral("merge");
    if (name == QLatin1String("NotAMatch"))
        return QStringLiteral("not-a-match");
    // The ending also catches longer type names, such as one ending in "/BirthName".
    if (name.endsWith(QLatin1String("Name")) || name == QLatin1String("Name"))
        return QStringLiteral("name");
    if (name == QLatin1String("Gender"))
        return QStringLiteral("gender");
    if (name == QLatin1String("Couple") || name == QLatin1String("ChildAndParentsRelationship")
        || name == QLatin1String("ParentChild") || name == QLatin1String("Spouse")
        || name.endsWith(QLatin1String("Relationship")))
        return QStringLiteral("relationship");
    if (name == QLatin1String("SourceReference"))
        return QStringLiteral("source");
    // Whatever was not recognised counts as a fact, an empty type included.
    return QStringLiteral("fact");
}

// The changed values of an entry's content as lines of text ("Birth: 1 Jan 1850, Soest").
QString contentText(const QJsonObject &content)
{
    QStringList lines;
    const QJsonObject gedcomx = content.value(QLatin1String("gedcomx")).toObject();
    // Persons and both sorts of relationships go through the same reading; a part an object lacks
    // reads as empty and adds no line.
    for (const char *group : {"persons", "relationships", "childAndParentsRelationships"}) {
        for (const QJsonValue &value : gedcomx.value(QLatin1String(group)).toArray()) {
            const QJsonObject object = value.toObject();
            for (const QJsonValue &name : object.value(QLatin1String("names")).toArray()) {
                for (const QJsonValue &form : name.toObject().value(QLatin1String("nameForms")).toArray()) {
                    const QString text = form.toObject().value(QLatin1String("fullText")).toString();
                    if (!text.isEmpty())
                        lines.append(text);
                }
            }
            const QJsonObject gender = object.value(QLatin1String("gender")).toObject();
            if (!gender.isEmpty())
                lines.append(typeName(gender.value(QLatin1String("type")).toString()));
            for (const QJsonValue &factValue : object.value(QLatin1String("facts")).toArray()) {
                const QJsonObject fact = factValue.toObject();
                QStringList parts;
                // Date and place are taken as they were entered ("original"), not in a normalized
                // form.
                for (const char *part : {"date", "place"}) {
                    const QString text = fact.value(QLatin1String(part))
                                             .toObject()
                                             .value(QLatin1String("original"))
                                             .toString();
                    if (!text.isEmpty())
                        parts.append(text);
                }
                // The value follows date and place, so an occupation may read "Occupation: 1850,
                // Soest, Farmer".
                const QString value = fact.value(QLatin1String("value")).toString();
                if (!value.isEmpty())
                    parts.append(value);
                lines.append(typeName(fact.value(QLatin1String("type")).toString()) + QStringLiteral(": ")
                    + parts.join(QStringLiteral(", ")));
            }
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Gives the objects of the list under the key. A body that is no JSON and an answer without the
// list both give an empty result, so a caller can't tell them apart.
QList<QJsonObject> firstList(const QByteArray &body, const char *key)
{
    QList<QJsonObject> objects;
    for (const QJsonValue &value : QJsonDocument::fromJson(body).object().value(QLatin1String(key)).toArray())
        objects.append(value.toObject());
    return objects;
}

} // namespace

// MARK: Change history

FamilySearchJob::Request FamilySearchPersonChangesReadJob::request() const
{
    Request request;
    request.path =
        QStringLiteral("/platform/tree/persons/") + escaped(m_familySearchID) + QStringLiteral("/changes");
    request.accept = FamilySearchGedcomX::AtomMediaType;
    // Empty for the first page; for later ones it is the query of the feed's next link.
    request.query = m_nextQuery;
    // A count named by the next link is kept; a second one would contradict it.
    if (!request.query.hasQueryItem(QStringLiteral("count")))
        request.query.addQueryItem(QStringLiteral("count"), QString::number(changesPerPage));
    return request;
}

// Reads one page without touching the job. An empty next means there is no further page; readable
// turns false just for a body that has content but is no JSON object.
QList<FamilySearchPersonChangesReadJobResult> FamilySearchPersonChangesReadJob::readFeed(
    const QByteArray &body, QUrlQuery *next, bool *readable)
{
    QList<FamilySearchPersonChangesReadJobResult> changes;
    *readable = true;
    *next = QUrlQuery();
    // An empty body is a person without changes, not an error.
    if (body.trimmed().isEmpty())
        return changes;
    const QJsonDocument parsed = QJsonDocument::fromJson(body);
    if (!parsed.isObject()) {
        *readable = false;
        return changes;
    }
    const QJsonObject feed = parsed.object();
    for (const QJsonValue &value : feed.value(QLatin1String("entries")).toArray()) {
        const QJsonObject entry = value.toObject();
        FamilySearchPersonChangesReadJobResult change;
        change.familySearchID = entry.value(QLatin1String("id")).toString();
        change.title = entry.value(QLatin1String("title")).toString();
        // JSON numbers are read as double, which holds milliseconds of this size exactly.
        change.updated = qint64(entry.value(QLatin1String("updated")).toDouble());
        if (change.updated > 0) {
            // The stored date is in UTC, so it doesn't depend on the computer's zone, while
            // displayDate does: 1000 gives "1970-01-01T00:00:01Z".
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(change.updated, Qt::UTC);
            change.date = when.toString(Qt::ISODate);
            change.displayDate = readableTime(change.updated);
        }
        QStringList names;
        for (const QJsonValue &contributor : entry.value(QLatin1String("contributors")).toArray()) {
            const QJsonObject object = contributor.toObject();
            const QString name = object.value(QLatin1String("name")).toString();
            if (!name.isEmpty())
                names.append(name);
            // All names are listed, but the change keeps one agent: the first contributor with an
            // identifier, taken from resourceId or else from the end of the uri.
            if (change.agentID.isEmpty()) {
                change.agentID = object.value(QLatin1String("resourceId")).toString();
                if (change.agentID.isEmpty() && object.contains(QLatin1String("uri")))
                    change.agentID = lastSegment(object.value(QLatin1String("uri")).toString());
            }
        }
        change.contributorNames = names.join(QStringLiteral(", "));
        // Only the first change of an entry is described. Without one the object is empty, and so
        // are the reason and the type.
        const QJsonObject info = entry.value(QLatin1String("changeInfo")).toArray().first().toObject();
        change.reason = info.value(QLatin1String("reason")).toString();
        change.objectType = info.value(QLatin1String("objectType")).toString();
        change.objectKind =
            kindOfObjectType(change.objectType, info.value(QLatin1String("operation")).toString());
        // The object the change is about is looked for in the result first, then in what was
        // removed, then in the former state. A removal has no result, so its object is found by
        // the second step.
        QJsonObject changed = info.value(QLatin1String("resulting")).toObject();
        if (changed.isEmpty())
            changed = info.value(QLatin1String("removed")).toObject();
        if (changed.isEmpty())
            changed = info.value(QLatin1String("original")).toObject();
        change.objectID = referencedID(changed);
        // The service decides what can be undone: the link is there just for changes it offers to
        // restore.
        change.restorable = entry.value(QLatin1String("links")).toObject().contains(QLatin1String("restore"));
        change.aggregatedContent = contentText(entry.value(QLatin1String("content")).toObject());
        changes.append(change);
    }
    const QString nextAddress = feed.value(QLatin1String("links"))
                                    .toObject()
                                    .value(QLatin1String("next"))
                                    .toObject()
                                    .value(QLatin1String("href"))
                                    .toString();
    // Only the query of the next address is kept, because request() builds the path itself.
    if (!nextAddress.isEmpty())
        *next = QUrlQuery(QUrl(nextAddress));
    return changes;
}

bool FamilySearchPersonChangesReadJob::readResponse(const QByteArray &body, Message *error)
{
    // No query means that the first page was asked for, so a job run again doesn't add to its old
    // list.
    if (m_nextQuery.isEmpty())
        m_changes.clear();
    bool readable = true;
    QUrlQuery next;
    const QList<FamilySearchPersonChangesReadJobResult> page = readFeed(body, &next, &readable);
    // Checked before anything is appended, so the pages read earlier and the query stay as they
    // were.
    if (!readable)
        return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("JSON")));
    m_changes.append(page);
    // A page without entries ends the feed even when it names a next one: no endless paging.
    m_hasNextPage = !next.isEmpty() && !page.isEmpty();
    // Emptied after the last page, so that the next run begins with the first page again.
    m_nextQuery = m_hasNextPage ? next : QUrlQuery();
    return true;
}

// An empty list sets no condition, and with both given a change has to meet both. For example, the
// types {"name"} without identifiers keep the name changes of all objects.
QList<FamilySearchPersonChangesReadJobResult> FamilySearchPersonChangesReadJob::filterChangesReadJobResults(
    const QList<FamilySearchPersonChangesReadJobResult> &changes, const QStringList &byObjectTypes,
    const QStringList &andObjectIDs)
{
    if (byObjectTypes.isEmpty() && andObjectIDs.isEmpty())
        return changes;
    QList<FamilySearchPersonChangesReadJobResult> kept;
    for (const FamilySearchPersonChangesReadJobResult &change : changes) {
        // The types may be given as the service's full type or as the short kind from
        // kindOfObjectType.
        const bool typeFits = byObjectTypes.isEmpty() || byObjectTypes.contains(change.objectType)
            || byObjectTypes.contains(change.objectKind);
        const bool objectFits = andObjectIDs.isEmpty() || andObjectIDs.contains(change.objectID);
        if (typeFits && objectFits)
            kept.append(change);
    }
    return kept;
}

// The change is named in the path alone; the POST carries no body.
FamilySearchJob::Request FamilySearchChangeRestoreJob::request() const
{
    Request request;
    request.method = "POST";
    request.path =
        QStringLiteral("/platform/tree/changes/") + escaped(m_changeID) + QStringLiteral("/restore");
    request.accept = FamilySearchGedcomX::FamilySearchMediaType;
    request.contentType = FamilySearchGedcomX::FamilySearchMediaType;
    request.isWrite = true;
    return request;
}

// Nothing in the answer is needed, so an answer that gets here counts as success.
bool FamilySearchChangeRestoreJob::readResponse(const QByteArray &, Message *)
{
    return true;
}

// MARK: Contributors

FamilySearchJob::Request FamilySearchAgentReadJob::request() const
{
    Request request;
    request.path = QStringLiteral("/platform/users/agents/") + escaped(m_agentID);
    request.accept = FamilySearchGedcomX::GedcomXMediaType;
    request.cacheable = true;
    return request;
}

// Shared by the job below and by the discussions' readNames, so both show the same name for a
// contributor.
AgentFamilySearchEntry FamilySearchAgentReadJob::readAgent(const QJsonObject &agent)
{
    // Takes the field from the first element of a list; a missing list or field gives an empty
    // text.
    const auto first = [&agent](const char *list, const char *field) {
        return agent.value(QLatin1String(list))
            .toArray()
            .first()
            .toObject()
            .value(QLatin1String(field))
            .toString();
    };
    // Contacts come as addresses with a scheme: "tel:%2B49" becomes "+49". Without the expected
    // scheme the text is kept unchanged, not even decoded.
    const auto withoutScheme = [](const QString &resource, const char *scheme) {
        const QString prefix = QLatin1String(scheme);
        return resource.startsWith(prefix, Qt::CaseInsensitive)
            ? QUrl::fromPercentEncoding(resource.mid(prefix.size()).toUtf8())
            : resource;
    };
    AgentFamilySearchEntry entry;
    entry.familySearchID = agent.value(QLatin1String("id")).toString();
    entry.displayName = first("names", "value");
    entry.displayAccount = first("accounts", "accountName");
    entry.displayEmailAddress = withoutScheme(first("emails", "resource"), "mailto:");
    entry.displayPhoneNumber = withoutScheme(first("phones", "resource"), "tel:");
    entry.displayAddress = first("addresses", "value");
    return entry;
}

bool FamilySearchAgentReadJob::readResponse(const QByteArray &body, Message *error)
{
    // An answer without an agent fails the job, and an entry read before is not overwritten.
    const QList<QJsonObject> agents = firstList(body, "agents");
    if (agents.isEmpty())
        return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("no contributor")));
    m_entry = readAgent(agents.first());
    // The entry needs an identifier; if the answer names none, the one asked for is it.
    if (m_entry.familySearchID.isEmpty())
        m_entry.familySearchID = m_agentID;
    return true;
}

// MARK: Discussions

QString DiscussionCommentFamilySearchEntry::userReadableCreatedTime() const
{
    return readableTime(created);
}

// For a discussion never changed this is the time of its creation, which readDiscussions puts in
// its place.
QString DiscussionFamilySearchEntry::userReadableUpdatedTime() const
{
    return readableTime(modified);
}

namespace {

// Ends with a slash so that an identifier can follow directly; the request that creates a
// discussion spells the path out without it.
const QString discussionsPath = QStringLiteral("/platform/discussions/discussions/");

// Builds the requests of the controller. Content type and body are set together, so a GET or
// DELETE without a body names no type.
FamilySearchJob::Request discussionRequest(
    const QByteArray &method, const QString &path, const QJsonObject &body = {})
{
    FamilySearchJob::Request request;
    request.method = method;
    request.path = path;
    request.accept = FamilySearchGedcomX::FamilySearchMediaType;
    if (!body.isEmpty()) {
        request.contentType = FamilySearchGedcomX::FamilySearchMediaType;
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    // Whatever is not a GET counts as a write, so a new method needs no entry here.
    request.isWrite = method != "GET";
    return request;
}

} // namespace

// Nothing is sent before start() or another call asks for it.
FamilySearchDiscussionsController::FamilySearchDiscussionsController(const QString &personID,
    FamilySearchCoordinator *coordinator, FamilySearchDiscussionsControllerDelegate *delegate,
    QObject *parent)
    : QObject(parent)
    , m_personID(personID)
    , m_coordinator(coordinator)
    , m_delegate(delegate)
{
}

FamilySearchDiscussionsController::~FamilySearchDiscussionsController()
{
    // Cleared before the requests are cancelled, so that nothing reaches the delegate while the
    // controller is going away.
    m_delegate = nullptr;
    stop();
}

void FamilySearchDiscussionsController::start()
{
    reload();
}

// Cancels pending changes along with reads. The flag has to be reset here, because the cancelled
// answer that would do it no longer comes; otherwise no further comment could be posted. The state
// is left to the caller.
void FamilySearchDiscussionsController::stop()
{
    m_requests.cancelAll();
    m_postingComment = false;
}

// The state is stored before the delegate is told, so it can read the new one. It is told even
// when the value is the same, as with a reload during loading.
void FamilySearchDiscussionsController::setState(int state)
{
    m_state = state;
    if (m_delegate)
        m_delegate->familySearchDiscussionsControllerDidChangeState(this);
}

// Once the coordinator is gone nothing is sent, and neither of the two functions is called.
void FamilySearchDiscussionsController::send(
    const FamilySearchJob::Request &request, Answered answered, Refused refused)
{
    if (m_coordinator)
        m_requests.send(this, m_coordinator, request, answered, refused);
}

void FamilySearchDiscussionsController::reload()
{
    // Ends a chain still under way, whose late answers would otherwise mix with the new ones. The
    // discussions shown so far stay until the new list is complete.
    stop();
    m_error = Message();
    setState(Loading);
    const QString path = QStringLiteral("/platform/tree/persons/") + escaped(m_personID)
        + QStringLiteral("/discussion-references");
    send(
        discussionRequest("GET", path),
        [this](FamilySearchSourcesRequestJob *job) {
            // Each discussion is listed once, as a reference named twice would show it twice.
            QStringList ids;
            for (const QJsonObject &person : firstList(job->body(), "persons")) {
                for (const QJsonValue &reference :
                    person.value(QLatin1String("discussion-references")).toArray()) {
                    const QString id = referencedID(reference.toObject());
                    if (!id.isEmpty() && !ids.contains(id))
                        ids.append(id);
                }
            }
            // Without references this goes straight to the end of the chain and gives an empty
            // list in the state Loaded.
            readDiscussions(ids, {});
        },
        [this](const Message &error) { loadFailed(error); });
}

// Reads the first discussion with its comments, adds it to read and calls itself with the rest.
// With A and B the requests are A, A's comments, B, B's comments; the call with no identifiers
// left then stores the list. Both lists are passed by value, so each waiting answer has its own
// copy.
void FamilySearchDiscussionsController::readDiscussions(
    QStringList ids, QList<DiscussionFamilySearchEntry> read)
{
    if (ids.isEmpty()) {
        // The latest change comes first; discussions of the same time keep the order of the
        // references.
        std::stable_sort(read.begin(), read.end(),
            [](const DiscussionFamilySearchEntry &a, const DiscussionFamilySearchEntry &b) {
                return a.modified > b.modified;
            });
        m_discussions = read;
        // Names found by an earlier load are kept in m_names, so only new contributors are asked
        // for, each once.
        QStringList unknown;
        for (const DiscussionFamilySearchEntry &discussion : std::as_const(m_discussions)) {
            if (!m_names.contains(discussion.contributorID) && !unknown.contains(discussion.contributorID))
                unknown.append(discussion.contributorID);
            for (const DiscussionCommentFamilySearchEntry &comment : discussion.commentEntries) {
                if (!m_names.contains(comment.contributorID) && !unknown.contains(comment.contributorID))
                    unknown.append(comment.contributorID);
            }
        }
        // A discussion or comment without a contributor adds an empty identifier, for which there
        // is no agent to ask.
        unknown.removeAll(QString());
        readNames(unknown);
        return;
    }
    const QString id = ids.takeFirst();
    send(
        discussionRequest("GET", discussionsPath + escaped(id)),
        [this, id, ids, read](FamilySearchSourcesRequestJob *job) {
            // If the answer holds no discussion, the object is empty: the entry then keeps the
            // identifier asked for, with empty texts.
            const QJsonObject object = firstList(job->body(), "discussions").value(0);
            DiscussionFamilySearchEntry discussion;
            discussion.familySearchID = object.value(QLatin1String("id")).toString();
            if (discussion.familySearchID.isEmpty())
                discussion.familySearchID = id;
            discussion.title = object.value(QLatin1String("title")).toString();
            discussion.details = object.value(QLatin1String("details")).toString();
            discussion.contributorID = referencedID(object.value(QLatin1String("contributor")).toObject());
            discussion.numberOfComments = object.value(QLatin1String("numberOfComments")).toInt();
            discussion.modified = qint64(object.value(QLatin1String("modified")).toDouble());
            // The list is sorted by this time, so a discussion without a change takes its place by
            // its creation.
            if (discussion.modified <= 0)
                discussion.modified = qint64(object.value(QLatin1String("created")).toDouble());
            // The comments come from an address of their own, and the discussion waits in the
            // capture until they are read.
            send(
                discussionRequest("GET", discussionsPath + escaped(id) + QStringLiteral("/comments")),
                [this, discussion, ids, read](FamilySearchSourcesRequestJob *comments) mutable {
                    const QJsonObject withComments = firstList(comments->body(), "discussions").value(0);
                    for (const QJsonValue &value : withComments.value(QLatin1String("comments")).toArray()) {
                        const QJsonObject object = value.toObject();
                        DiscussionCommentFamilySearchEntry comment;
                        comment.familySearchID = object.value(QLatin1String("id")).toString();
                        comment.text = object.value(QLatin1String("text")).toString();
                        comment.contributorID =
                            referencedID(object.value(QLatin1String("contributor")).toObject());
                        comment.created = qint64(object.value(QLatin1String("created")).toDouble());
                        discussion.commentEntries.append(comment);
                    }
                    // The count the list shows is that of the comments read.
                    discussion.numberOfComments = int(discussion.commentEntries.size());
                    // The discussion joins the list only with its comments. As m_discussions is
                    // replaced at the very end, a failure on the way leaves the former list whole.
                    read.append(discussion);
                    readDiscussions(ids, read);
                },
                [this](const Message &error) { loadFailed(error); });
        },
        [this](const Message &error) { loadFailed(error); });
}

// Asks for one name after the other. Loaded is set when none is left, so the delegate finds the
// names ready when it shows the list.
void FamilySearchDiscussionsController::readNames(QStringList ids)
{
    if (ids.isEmpty()) {
        setState(Loaded);
        return;
    }
    const QString id = ids.takeFirst();
    FamilySearchJob::Request request =
        discussionRequest("GET", QStringLiteral("/platform/users/agents/") + escaped(id));
    // Agents are asked for in another media type than the discussions, so the one set by
    // discussionRequest is replaced.
    request.accept = FamilySearchGedcomX::GedcomXMediaType;
    send(
        request,
        [this, id, ids](FamilySearchSourcesRequestJob *job) {
            const QList<QJsonObject> agents = firstList(job->body(), "agents");
            const QString name = agents.isEmpty()
                ? QString()
                : FamilySearchAgentReadJob::readAgent(agents.first()).displayName;
            // An agent without a name is entered too, under its identifier, so later loads don't
            // ask for it again.
            m_names.insert(id, name.isEmpty() ? id : name);
            readNames(ids);
        },
        // A contributor without a readable name keeps the identifier; the discussions still show.
        [this, id, ids](const Message &) {
            m_names.insert(id, id);
            readNames(ids);
        });
}

// The chain is ended and the error stored before the state changes, because the delegate may ask
// for the error as soon as it is told.
void FamilySearchDiscussionsController::loadFailed(const Message &error)
{
    stop();
    m_error = error;
    setState(Failed);
}

// A refused change doesn't touch the state or the list, so the discussions stay on show; the
// delegate gets the reason directly.
void FamilySearchDiscussionsController::changeFailed(const Message &error)
{
    m_postingComment = false;
    if (m_delegate)
        m_delegate->familySearchDiscussionsControllerChangeFailed(this, error);
}

// The pointer leads into m_discussions and is valid until the next load replaces the list, so it
// must not be kept. An unknown identifier gives null.
const DiscussionFamilySearchEntry *FamilySearchDiscussionsController::discussionWithFamilySearchID(
    const QString &id) const
{
    for (const DiscussionFamilySearchEntry &discussion : m_discussions) {
        if (discussion.familySearchID == id)
            return &discussion;
    }
    return nullptr;
}

// Only the user who began a discussion may delete it, and only while the coordinator allows
// uploads.
bool FamilySearchDiscussionsController::canDeleteDiscussion(
    const DiscussionFamilySearchEntry &discussion) const
{
    const UserFamilySearchEntry *user = m_coordinator ? m_coordinator->currentUserEntry() : nullptr;
    // Without the test for an empty userID, a user without one would own all discussions that name
    // no contributor. A missing coordinator gives no user, so the last call is not reached then.
    return user && !user->userID.isEmpty() && discussion.contributorID == user->userID
        && m_coordinator->supportsUploadingOfInformation();
}

// The author of the comment decides; having begun the discussion gives no right to delete the
// comments of others.
bool FamilySearchDiscussionsController::canDeleteComment(
    const DiscussionCommentFamilySearchEntry &comment, const DiscussionFamilySearchEntry &) const
{
    const UserFamilySearchEntry *user = m_coordinator ? m_coordinator->currentUserEntry() : nullptr;
    return user && !user->userID.isEmpty() && comment.contributorID == user->userID
        && m_coordinator->supportsUploadingOfInformation();
}

void FamilySearchDiscussionsController::deleteDiscussion(const DiscussionFamilySearchEntry &discussion)
{
    if (!canDeleteDiscussion(discussion))
        return;
    // The person's reference goes first, then the discussion itself.
    const QString referencePath = QStringLiteral("/platform/tree/persons/") + escaped(m_personID)
        + QStringLiteral("/discussion-references/") + escaped(discussion.familySearchID);
    // Copied because the answer comes later, when a reload may have replaced the list the
    // reference points into.
    const QString id = discussion.familySearchID;
    send(
        discussionRequest("DELETE", referencePath),
        [this, id](FamilySearchSourcesRequestJob *) {
            send(
                discussionRequest("DELETE", discussionsPath + escaped(id)),
                [this](FamilySearchSourcesRequestJob *) { reload(); },
                [this](const Message &error) {
                    // The person's reference is already gone by now, so the list is read again in
                    // spite of the error. If the first request fails nothing has changed, and no
                    // reload is needed.
                    changeFailed(error);
                    reload();
                });
        },
        [this](const Message &error) { changeFailed(error); });
}

// The comment is addressed through its discussion, so both identifiers go into the path.
void FamilySearchDiscussionsController::deleteComment(
    const DiscussionCommentFamilySearchEntry &comment, const DiscussionFamilySearchEntry &discussion)
{
    if (!canDeleteComment(comment, discussion))
        return;
    send(
        discussionRequest("DELETE",
            QStringLiteral("/platform/discussions/discussions/") + escaped(discussion.familySearchID)
                + QStringLiteral("/comments/") + escaped(comment.familySearchID)),
        [this](FamilySearchSourcesRequestJob *) { reload(); },
        [this](const Message &error) { changeFailed(error); });
}

// Blank text, a missing discussion and a second call while one is being posted are ignored without
// a word to the delegate. The text is sent as typed, spaces at its ends included.
void FamilySearchDiscussionsController::postComment(const QString &text, const QString &discussionID)
{
    if (text.trimmed().isEmpty() || discussionID.isEmpty() || m_postingComment)
        return;
    m_postingComment = true;
    // The service takes a comment wrapped in its discussion: {"discussions": [{"id": …,
    // "comments": [{"text": …}]}]}.
    const QJsonObject body {{QStringLiteral("discussions"),
        QJsonArray {QJsonObject {{QStringLiteral("id"), discussionID},
            {QStringLiteral("comments"), QJsonArray {QJsonObject {{QStringLiteral("text"), text}}}}}}}};
    send(
        discussionRequest(
            "POST", discussionsPath + escaped(discussionID) + QStringLiteral("/comments"), body),
        [this, discussionID](FamilySearchSourcesRequestJob *) {
            // The delegate is told before the reload, so the list it sees at that moment doesn't
            // hold the new comment yet.
            m_postingComment = false;
            if (m_delegate)
                m_delegate->familySearchDiscussionsControllerDidPostComment(this, discussionID);
            reload();
        },
        [this](const Message &error) { changeFailed(error); });
}

// Takes two requests: the first creates the discussion, the second ties it to the person. The
// delegate hears of success after the second.
void FamilySearchDiscussionsController::createDiscussionWithTitle(const QString &title,
    const QString &details, FamilySearchDiscussionsControllerDiscussionCreateDelegate *withDelegate)
{
    QPointer<QObject> delegateGuard = dynamic_cast<QObject *>(withDelegate);
    // Noted now, because later an empty guard could mean a delegate that never was a QObject or
    // one that has been destroyed. The first is still told and must outlive the request; the
    // second is passed over.
    const bool guarded = delegateGuard != nullptr;
    const auto tell = [withDelegate, delegateGuard, guarded](auto report) {
        if (withDelegate && (!guarded || delegateGuard))
            report(withDelegate);
    };
    const QJsonObject body {{QStringLiteral("discussions"),
        QJsonArray {QJsonObject {{QStringLiteral("title"), title}, {QStringLiteral("details"), details}}}}};
    // Serves both requests, so the delegate learns of a refusal in either step in the same way.
    const auto refused = [this, tell](const Message &error) {
        tell([this, error](FamilySearchDiscussionsControllerDiscussionCreateDelegate *delegate) {
            delegate->familySearchDiscussionControllerFailedToCreateDiscussion(this, error);
        });
    };
    send(
        discussionRequest("POST", QStringLiteral("/platform/discussions/discussions"), body),
        [this, tell, refused](FamilySearchSourcesRequestJob *job) {
            const QString id = job->createdID();
            // Without the new identifier no reference can be written, so this counts as a failure
            // although the request was answered.
            if (id.isEmpty()) {
                refused(FamilySearchMessages::unreadableAnswer(QStringLiteral("no discussion named")));
                return;
            }
            // The reference names the discussion twice, by its identifier and by its full address,
            // which is the service's address followed by discussionsPath and the identifier.
            const QJsonObject reference {{QStringLiteral("persons"),
                QJsonArray {QJsonObject {{QStringLiteral("id"), m_personID},
                    {QStringLiteral("discussion-references"),
                        QJsonArray {QJsonObject {{QStringLiteral("resourceId"), id},
                            {QStringLiteral("resource"),
                                FamilySearchCoordinator::apiAddress().toString() + discussionsPath
                                    + escaped(id)}}}}}}}};
            send(
                discussionRequest("POST",
                    QStringLiteral("/platform/tree/persons/") + escaped(m_personID)
                        + QStringLiteral("/discussion-references"),
                    reference),
                [this, tell, id](FamilySearchSourcesRequestJob *) {
                    tell([this, id](FamilySearchDiscussionsControllerDiscussionCreateDelegate *delegate) {
                        delegate->familySearchDiscussionController(this, id);
                    });
                    reload();
                },
                refused);
        },
        refused);
}

// Until a name has been read, or when there is none, the identifier itself is shown.
QString FamilySearchDiscussionsController::displayNameOfContributorToDiscussionOrComment(
    const QString &contributorID) const
{
    return m_names.value(contributorID, contributorID);
}
