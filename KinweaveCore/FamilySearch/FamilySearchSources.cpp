/*
 * Reads and changes the user's source box and a person's source references on the service, and
 * copies sources between the service and the local database. Each controller builds its requests
 * with jsonRequest() and sends them through FamilySearchSourcesRequests, which drops answers that
 * a stop() has made outdated. A successful change on the service leads to reload(), so the lists
 * come from the service and are not patched by hand. The state goes to Loading, then to Ready or
 * to the failed state, and listeners follow it through stateChanged. The JSON functions and the
 * tag table translate between entries and the service's documents.
 */
#include "KinweaveCore/FamilySearch/FamilySearchSources.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Model/UndoStep.h"

#include "platform/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

QString text(const char *key)
{
    return L("CoreFamilySearch", key);
}

// Ids go into paths percent-encoded, so that a character with a meaning there cannot change the
// path: "A/B" becomes "A%2FB".
QString escaped(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

const QString collectionsPath = QStringLiteral("/platform/sources/collections");
const QString descriptionsPath = QStringLiteral("/platform/sources/descriptions");

FamilySearchJob::Request jsonRequest(
    const QByteArray &method, const QString &path, const QByteArray &body = {})
{
    FamilySearchJob::Request request;
    request.method = method;
    request.path = path;
    request.accept = FamilySearchGedcomX::GedcomXMediaType;
    // Without a body there is no content to name a type for, so GET and DELETE requests go out
    // without a content type.
    if (!body.isEmpty())
        request.contentType = FamilySearchGedcomX::GedcomXMediaType;
    request.body = body;
    // Every method other than GET counts as a write, DELETE included.
    request.isWrite = method != "GET";
    return request;
}

// A body that does not parse to an object gives an empty object, so callers find empty lists in it
// and need no check of their own.
QJsonObject parsedObject(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object();
}

// One row ties a bit of tagsBitMask to the type name the service uses and to the key of the text
// shown for it.
struct TagType
{
    int tag;
    const char *type;
    const char *key;
};
namespace Tags = FamilySearchSourceReferenceTags;
// Searched in both directions, by bit and by type name. The order of the rows is also the order in
// which tags are shown and sent, and a new tag needs a row here to be read, shown or sent at all.
const TagType tagTypes[] = {{Tags::Name, "http://gedcomx.org/Name", "_SourceReferenceTag_Name"},
    {Tags::Gender, "http://gedcomx.org/Gender", "_SourceReferenceTag_Gender"},
    {Tags::Birth, "http://gedcomx.org/Birth", "_SourceReferenceTag_Birth"},
    {Tags::Christening, "http://gedcomx.org/Christening", "_SourceReferenceTag_Christening"},
    {Tags::Death, "http://gedcomx.org/Death", "_SourceReferenceTag_Death"},
    {Tags::Burial, "http://gedcomx.org/Burial", "_SourceReferenceTag_Burial"}};

} // namespace

// MARK: Entries

QString SourceBoxFamilySearchUserDefinedCollectionEntry::displayTitle() const
{
    return isDefaultCollection && title.isEmpty() ? text("_SourceBoxDefaultCollectionTitle") : title;
}

QString SourceReferenceFamilySearchEntry::displayTagsString() const
{
    QStringList names;
    for (const TagType &type : tagTypes) {
        if (tagsBitMask & type.tag)
            names.append(text(type.key));
    }
    return names.join(QStringLiteral(", "));
}

namespace FamilySearchSourcesJSON {

QString lastSegment(const QString &address)
{
    QString rest = address;
    // A lone "#" at the end is cut off first, so "/descriptions/ABC#" gives "ABC" and not an empty
    // text.
    if (const qsizetype hash = rest.indexOf(QLatin1Char('#')); hash >= 0 && hash == rest.size() - 1)
        rest.chop(1);
    // "#ABC" points into the same document, and what follows the sign is the id.
    if (rest.startsWith(QLatin1Char('#')))
        return rest.mid(1);
    // Without a slash lastIndexOf() gives -1, so the text is taken from position 0 and a bare
    // "ABC" comes back unchanged.
    return rest.mid(rest.lastIndexOf(QLatin1Char('/')) + 1);
}

QString tagType(int tag)
{
    for (const TagType &type : tagTypes) {
        if (type.tag == tag)
            return QLatin1String(type.type);
    }
    return QString();
}

int tagForType(const QString &name)
{
    for (const TagType &type : tagTypes) {
        if (name == QLatin1String(type.type))
            return type.tag;
    }
    // An unknown type gives no bit, so a caller that ORs the results together keeps its mask as it
    // was.
    return 0;
}

// Reads object[list][0][key]. Each step tolerates a missing value: first() of an empty array is
// undefined, which turns into an empty object and then an empty text.
static QString firstValue(const QJsonObject &object, const char *list, const char *key)
{
    return object.value(QLatin1String(list))
        .toArray()
        .first()
        .toObject()
        .value(QLatin1String(key))
        .toString();
}

static SourceDescriptionFamilySearchEntry readDescription(const QJsonObject &object)
{
    SourceDescriptionFamilySearchEntry entry;
    entry.familySearchID = object.value(QLatin1String("id")).toString();
    entry.about = object.value(QLatin1String("about")).toString();
    entry.title = firstValue(object, "titles", "value");
    entry.citation = firstValue(object, "citations", "value");
    // Notes keep their words under "text", unlike titles and citations with "value";
    // descriptionsDocument() has to write the same keys.
    entry.note = firstValue(object, "notes", "text");
    entry.contributorID = object.value(QLatin1String("attribution"))
                              .toObject()
                              .value(QLatin1String("contributor"))
                              .toObject()
                              .value(QLatin1String("resourceId"))
                              .toString();
    return entry;
}

QList<SourceDescriptionFamilySearchEntry> readDescriptions(const QByteArray &body, QString *error)
{
    QList<SourceDescriptionFamilySearchEntry> entries;
    // An empty body means no descriptions and is no error, so *error is left untouched.
    if (body.trimmed().isEmpty())
        return entries;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Both a parse error and a document that is not an object end here with an empty list. A
    // caller that passes null for error cannot tell this from an answer without descriptions.
    if (!document.isObject()) {
        if (error)
            *error = parseError.errorString();
        return entries;
    }
    for (const QJsonValue &value : document.object().value(QLatin1String("sourceDescriptions")).toArray())
        entries.append(readDescription(value.toObject()));
    return entries;
}

QByteArray descriptionsDocument(const QList<SourceDescriptionFamilySearchEntry> &descriptions)
{
    QJsonArray list;
    for (const SourceDescriptionFamilySearchEntry &entry : descriptions) {
        QJsonObject object;
        // A description without an id is a new one; the methods that create descriptions clear the
        // id for this reason.
        if (!entry.familySearchID.isEmpty())
            object.insert(QStringLiteral("id"), entry.familySearchID);
        if (!entry.about.isEmpty())
            object.insert(QStringLiteral("about"), entry.about);
        // The title is written even when it is empty, while the id, address, citation and note are
        // left out when they have no value.
        object.insert(
            QStringLiteral("titles"), QJsonArray {QJsonObject {{QStringLiteral("value"), entry.title}}});
        if (!entry.citation.isEmpty())
            object.insert(QStringLiteral("citations"),
                QJsonArray {QJsonObject {{QStringLiteral("value"), entry.citation}}});
        if (!entry.note.isEmpty())
            object.insert(
                QStringLiteral("notes"), QJsonArray {QJsonObject {{QStringLiteral("text"), entry.note}}});
        list.append(object);
    }
    return QJsonDocument(QJsonObject {{QStringLiteral("sourceDescriptions"), list}})
        .toJson(QJsonDocument::Compact);
}

} // namespace FamilySearchSourcesJSON

namespace FamilySearchLocalSources {

SourceDescriptionFamilySearchEntry descriptionForLocalSource(const Source *source)
{
    SourceDescriptionFamilySearchEntry entry;
    if (!source)
        return entry;
    entry.title = source->title().isEmpty() ? source->objectDescription() : source->title();
    QStringList parts;
    // Empty parts leave no stray commas: author "Parish office", no publication, place "Uppsala"
    // and date "1901" give "Parish office, Uppsala, 1901".
    for (const QString &part : {source->author(), source->publication(), source->place(), source->date()}) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    entry.citation = parts.join(QStringLiteral(", "));
    entry.note = source->text();
    return entry;
}

Source *createLocalSource(ManagedObjectContext *context, const SourceDescriptionFamilySearchEntry &entry)
{
    Source *source = context ? context->createNewSource() : nullptr;
    if (!source)
        return nullptr;
    source->setTitle(entry.title);
    // The service's citation is a single text and is not split up again: what
    // descriptionForLocalSource() joins from four fields comes back whole in the publication.
    source->setPublication(entry.citation);
    QStringList text;
    if (!entry.note.isEmpty())
        text.append(entry.note);
    // Only web addresses are kept as such; anything else stays out of the database.
    const QUrl about(entry.about);
    if (about.isValid()
        && (about.scheme() == QLatin1String("https") || about.scheme() == QLatin1String("http")))
        text.append(about.toString());
    // The note comes first and the address on a line of its own below it; with neither the text is
    // empty.
    source->setText(text.join(QStringLiteral("\n")));
    return source;
}

} // namespace FamilySearchLocalSources

// MARK: Requests

FamilySearchSourcesRequestJob::FamilySearchSourcesRequestJob(const Request &request)
    : FamilySearchJob(nullptr)
    , m_request(request)
{
}

void FamilySearchSourcesRequestJob::readHeaders(int, const QHash<QByteArray, QByteArray> &headers)
{
    // The hash compares keys byte by byte, so the header names have to arrive in lower case to be
    // found.
    const QByteArray location = headers.value("location");
    // The id of a created object is the end of its address. Taking the path drops a query, so
    // "/descriptions/ABC?x=1" gives "ABC".
    if (!location.isEmpty())
        m_createdID = FamilySearchSourcesJSON::lastSegment(QUrl(QString::fromUtf8(location)).path());
    // Second choice when the location gave no id. If this header is missing too, createdID() stays
    // empty, which callers have to expect.
    if (m_createdID.isEmpty())
        m_createdID = QString::fromUtf8(headers.value("x-entity-id"));
}

bool FamilySearchSourcesRequestJob::readResponse(const QByteArray &body, Message *error)
{
    m_body = body;
    // An empty body is a valid answer, as a change may be confirmed without content. Anything else
    // must be a JSON object; an array or broken text fails the job before a controller gets to
    // read it.
    if (!body.trimmed().isEmpty() && !QJsonDocument::fromJson(body).isObject()) {
        if (error)
            *error = FamilySearchMessages::unreadableAnswer(QStringLiteral("JSON"));
        return false;
    }
    return true;
}

FamilySearchSourcesRequestsController::FamilySearchSourcesRequestsController(
    FamilySearchCoordinator *coordinator, int state, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_state(state)
{
}

FamilySearchSourcesRequestsController::~FamilySearchSourcesRequestsController()
{
    // The callbacks of running jobs use this controller, so they are made void before it goes
    // away.
    stop();
}

void FamilySearchSourcesRequestsController::start()
{
    reload();
}

void FamilySearchSourcesRequestsController::stop()
{
    m_requests.cancelAll();
}

void FamilySearchSourcesRequestsController::setState(int state)
{
    m_state = state;
    // Sent even when the state is the same as before. Methods that change only local data rely on
    // the signal to make listeners read the lists again.
    emit stateChanged(state);
}

// Sends one request as a job of its own and calls exactly one of the two callbacks for it, or
// neither if cancelAll() ran in the meantime. The job belongs to owner, so it does not outlive it.
void FamilySearchSourcesRequests::send(QObject *owner, FamilySearchCoordinator *coordinator,
    const FamilySearchJob::Request &request, Answered answered, Refused refused)
{
    auto *job = new FamilySearchSourcesRequestJob(request);
    job->setParent(owner);
    m_jobs.append(job);
    // The number at the time of sending is kept with the job. If cancelAll() raises it from 4 to
    // 5, an answer to a job sent under 4 no longer matches and is dropped.
    const int generation = m_generation;
    // Runs before the callback, which may itself cancel everything or send more; this job is then
    // off the list already. Deletion is put off because the job is still calling at this moment.
    const auto finished = [this, job] {
        m_jobs.removeAll(job);
        // Entries whose job was deleted elsewhere have become null and are swept out along the
        // way.
        m_jobs.removeAll(nullptr);
        job->deleteLater();
    };
    job->setDidCompleteSelector([this, answered, finished, generation](FamilySearchJob *done) {
        finished();
        if (generation == m_generation)
            answered(static_cast<FamilySearchSourcesRequestJob *>(done));
    });
    job->setDidFailSelector([this, refused, finished, generation](FamilySearchJob *, const Message &error) {
        finished();
        if (generation == m_generation)
            refused(error);
    });
    coordinator->addJobToQueAndStartWhenReady(job);
}

void FamilySearchSourcesRequests::cancelAll()
{
    // Raised before the jobs are cancelled, so that a callback set off by cancel() already counts
    // as outdated.
    ++m_generation;
    for (const QPointer<FamilySearchSourcesRequestJob> &job : std::as_const(m_jobs)) {
        if (job) {
            job->cancel();
            job->deleteLater();
        }
    }
    m_jobs.clear();
}

void FamilySearchSourcesRequestsController::send(const FamilySearchJob::Request &request, Answered answered)
{
    // Without a coordinator nothing is sent, and neither the answer nor the failure handling runs.
    if (!m_coordinator)
        return;
    const bool isChange = request.method != "GET";
    m_requests.send(this, m_coordinator, request, answered, [this, isChange](const Message &error) {
        // Whatever else was under way belongs to a picture that is no longer true.
        stop();
        // Stored before the state changes, so that a listener reacting to the failed state finds
        // the error that belongs to it.
        m_error = error;
        setState(failedState());
        // After a refused change the lists are read afresh. A refused read is not repeated, as it
        // would fail and start again without end.
        if (isChange)
            reload();
    });
}

// Reads the collections, then the descriptions of each one with a request of its own, and calls
// done once when the last list is in. If one of the requests is refused, send() stops the others
// and done is not called, so the state set there remains.
void FamilySearchSourcesRequestsController::readSourceBox(std::function<void()> done)
{
    send(jsonRequest("GET", collectionsPath), [this, done](FamilySearchSourcesRequestJob *job) {
        m_collections.clear();
        m_descriptionsByCollection.clear();
        for (const QJsonValue &value :
            parsedObject(job->body()).value(QLatin1String("collections")).toArray()) {
            const QJsonObject object = value.toObject();
            SourceBoxFamilySearchUserDefinedCollectionEntry entry;
            entry.familySearchID = object.value(QLatin1String("id")).toString();
            entry.title = object.value(QLatin1String("title")).toString();
            // The service's default collection is recognised by its missing title;
            // moveSourceToMySourceBox() uses the same rule.
            entry.isDefaultCollection = entry.title.isEmpty();
            entry.size = object.value(QLatin1String("size")).toInt();
            // A collection without an id could not be asked for its descriptions.
            if (!entry.familySearchID.isEmpty())
                m_collections.append(entry);
        }
        // The default collection first, the user's own in the service's order.
        std::stable_partition(m_collections.begin(), m_collections.end(),
            [](const SourceBoxFamilySearchUserDefinedCollectionEntry &entry) {
                return entry.isDefaultCollection;
            });
        // Shared by the callbacks below, which run after this function has returned. It holds the
        // full number before the first request goes out, so three collections count 3, 2, 1, 0 and
        // the third answer calls done.
        auto remaining = std::make_shared<int>(int(m_collections.size()));
        // With no collections there is no answer that could count down to zero, so done is called
        // here.
        if (*remaining == 0) {
            done();
            return;
        }
        for (const SourceBoxFamilySearchUserDefinedCollectionEntry &collection :
            std::as_const(m_collections)) {
            // Copied for the callback, since m_collections may have been refilled by the time the
            // answer comes.
            const QString id = collection.familySearchID;
            send(jsonRequest("GET",
                     collectionsPath + QLatin1Char('/') + escaped(id) + QStringLiteral("/descriptions")),
                [this, id, remaining, done](FamilySearchSourcesRequestJob *read) {
                    // A list that cannot be read counts as empty, so one odd answer does not keep
                    // the whole box from becoming ready.
                    m_descriptionsByCollection.insert(
                        id, FamilySearchSourcesJSON::readDescriptions(read->body(), nullptr));
                    if (--*remaining == 0)
                        done();
                });
        }
    });
}

// MARK: The source box

FamilySearchManageSourcesController::FamilySearchManageSourcesController(
    FamilySearchCoordinator *coordinator, QObject *parent)
    : FamilySearchSourcesRequestsController(coordinator, Loading, parent)
{
}

QList<SourceDescriptionFamilySearchEntry>
FamilySearchManageSourcesController::sourceDescriptionsForCollection(
    const SourceBoxFamilySearchUserDefinedCollectionEntry *collection) const
{
    // Null and a collection that was not read both give an empty list.
    return collection ? m_descriptionsByCollection.value(collection->familySearchID)
                      : QList<SourceDescriptionFamilySearchEntry>();
}

void FamilySearchManageSourcesController::reload()
{
    setState(Loading);
    readSourceBox([this] { setState(Ready); });
}

void FamilySearchManageSourcesController::addNewCollectionWithTitle(const QString &title)
{
    const QJsonObject collection {{QStringLiteral("title"), title}};
    const QByteArray body =
        QJsonDocument(QJsonObject {{QStringLiteral("collections"), QJsonArray {collection}}})
            .toJson(QJsonDocument::Compact);
    // The new collection gets its id from the service, so the box is read again and the title is
    // not added to m_collections here.
    send(jsonRequest("POST", collectionsPath, body), [this](FamilySearchSourcesRequestJob *) { reload(); });
}

void FamilySearchManageSourcesController::renameCollection(
    const SourceBoxFamilySearchUserDefinedCollectionEntry &collection, const QString &title)
{
    // The id stands in the body as well as in the path; a document without it is what
    // addNewCollectionWithTitle() sends to make a new collection.
    const QJsonObject object {
        {QStringLiteral("id"), collection.familySearchID}, {QStringLiteral("title"), title}};
    const QByteArray body = QJsonDocument(QJsonObject {{QStringLiteral("collections"), QJsonArray {object}}})
                                .toJson(QJsonDocument::Compact);
    send(jsonRequest("POST", collectionsPath + QLatin1Char('/') + escaped(collection.familySearchID), body),
        [this](FamilySearchSourcesRequestJob *) { reload(); });
}

void FamilySearchManageSourcesController::deleteCollection(
    const SourceBoxFamilySearchUserDefinedCollectionEntry &collection)
{
    send(jsonRequest("DELETE", collectionsPath + QLatin1Char('/') + escaped(collection.familySearchID)),
        [this](FamilySearchSourcesRequestJob *) { reload(); });
}

void FamilySearchManageSourcesController::createDescription(
    const SourceDescriptionFamilySearchEntry &description,
    const SourceBoxFamilySearchUserDefinedCollectionEntry *collection)
{
    SourceDescriptionFamilySearchEntry fresh = description;
    // Any id the description carries belongs to the entry it was copied from; without it the
    // document describes a new one.
    fresh.familySearchID.clear();
    // A new description lands in the default collection; another collection is a move after it.
    const QString target =
        collection && !collection->isDefaultCollection ? collection->familySearchID : QString();
    send(jsonRequest("POST", descriptionsPath, FamilySearchSourcesJSON::descriptionsDocument({fresh})),
        [this, target](FamilySearchSourcesRequestJob *job) {
            // Without a target there is nothing to move, and without the new id nothing to name in
            // a move; the description then stays where the service put it, and reading the box
            // shows it there.
            if (target.isEmpty() || job->createdID().isEmpty()) {
                reload();
                return;
            }
            // moveSourceDescription() reads nothing but the two ids, so entries with only these
            // filled in are enough. It also reloads when it is done, which is why this path does
            // not.
            SourceDescriptionFamilySearchEntry created;
            created.familySearchID = job->createdID();
            SourceBoxFamilySearchUserDefinedCollectionEntry into;
            into.familySearchID = target;
            moveSourceDescription(created, into);
        });
}

void FamilySearchManageSourcesController::addNewSourceDescription(
    const SourceDescriptionFamilySearchEntry &description,
    const SourceBoxFamilySearchUserDefinedCollectionEntry *collection)
{
    createDescription(description, collection);
}

void FamilySearchManageSourcesController::updateSourceDescription(
    const SourceDescriptionFamilySearchEntry &description)
{
    send(jsonRequest("POST", descriptionsPath + QLatin1Char('/') + escaped(description.familySearchID),
             FamilySearchSourcesJSON::descriptionsDocument({description})),
        [this](FamilySearchSourcesRequestJob *) { reload(); });
}

void FamilySearchManageSourcesController::deleteSourceDescription(
    const SourceDescriptionFamilySearchEntry &description,
    const SourceBoxFamilySearchUserDefinedCollectionEntry *)
{
    // Removes the description itself, not its place in one collection, so the collection passed in
    // is not looked at.
    send(jsonRequest("DELETE", descriptionsPath + QLatin1Char('/') + escaped(description.familySearchID)),
        [this](FamilySearchSourcesRequestJob *) { reload(); });
}

void FamilySearchManageSourcesController::moveSourceDescription(
    const SourceDescriptionFamilySearchEntry &description,
    const SourceBoxFamilySearchUserDefinedCollectionEntry &collection)
{
    // Only the target is named, in the path; the collection the description comes from does not
    // appear in the request.
    const QJsonObject object {{QStringLiteral("id"), description.familySearchID}};
    const QByteArray body =
        QJsonDocument(QJsonObject {{QStringLiteral("sourceDescriptions"), QJsonArray {object}}})
            .toJson(QJsonDocument::Compact);
    send(jsonRequest("POST",
             collectionsPath + QLatin1Char('/') + escaped(collection.familySearchID)
                 + QStringLiteral("/descriptions"),
             body),
        [this](FamilySearchSourcesRequestJob *) { reload(); });
}

void FamilySearchManageSourcesController::copyLocalSourceToFamilySearch(
    Source *source, const SourceBoxFamilySearchUserDefinedCollectionEntry *collection)
{
    // The source's values are copied into an entry before the request goes out, so later changes
    // to the source, or its deletion, do not touch the upload.
    if (source && source->isAlive())
        createDescription(FamilySearchLocalSources::descriptionForLocalSource(source), collection);
}

void FamilySearchManageSourcesController::copyFamilySearchSourceToLocal(
    const SourceDescriptionFamilySearchEntry &description)
{
    if (description.familySearchID.isEmpty() || !m_coordinator)
        return;
    // The database may be closed before the answer comes; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<ManagedObjectContext> context = m_coordinator->managedObjectContext();
    // The description is read again by its id, so the copy is made from the service's present text
    // and not from the entry passed in. Nothing changes on the service, hence no reload
    // afterwards.
    send(jsonRequest("GET", descriptionsPath + QLatin1Char('/') + escaped(description.familySearchID)),
        [context](FamilySearchSourcesRequestJob *job) {
            const QList<SourceDescriptionFamilySearchEntry> read =
                FamilySearchSourcesJSON::readDescriptions(job->body(), nullptr);
            if (read.isEmpty() || !context)
                return;
            asOneUndoStep(context, text("_CopyFamilySearchSourceToLocalUndoName"),
                [&] { FamilySearchLocalSources::createLocalSource(context, read.first()); });
        });
}

// MARK: A person's source references

FamilySearchManageSourceReferencesController::FamilySearchManageSourceReferencesController(
    FamilySearchCoordinator *coordinator, int objectType, const QString &familySearchID,
    SourceContainer *localCompareObject, QObject *parent)
    : FamilySearchSourcesRequestsController(coordinator, Loading, parent)
    , m_objectType(objectType)
    , m_familySearchID(familySearchID)
    , m_localGuard(localCompareObject ? localCompareObject->managedObjectContext() : nullptr)
    , m_local(localCompareObject)
{
}

SourceContainer *FamilySearchManageSourceReferencesController::localSourceContainer() const
{
    // The context is tested before m_local is touched, and a deleted container counts as none.
    // Callers that wait for an answer have to ask again when it comes and not keep the pointer.
    return m_localGuard && m_local && m_local->isAlive() ? m_local : nullptr;
}

QString FamilySearchManageSourceReferencesController::personSourcesPath(const QString &below) const
{
    // Only the person's id is escaped here; an id inside the part below has to be escaped by the
    // caller, as deleteSourceReference() does.
    return QStringLiteral("/platform/tree/persons/") + escaped(m_familySearchID) + below;
}

void FamilySearchManageSourceReferencesController::reload()
{
    setState(Loading);
    send(jsonRequest("GET", personSourcesPath(QStringLiteral("/sources"))),
        [this](FamilySearchSourcesRequestJob *job) { readPersonSourcesAnswer(job->body()); });
}

// One answer holds both halves: the descriptions, kept by id, and the first person's references,
// which name a description by that id. The state turns to Ready after both are filled, so
// listeners do not see references without their descriptions.
void FamilySearchManageSourceReferencesController::readPersonSourcesAnswer(const QByteArray &body)
{
    m_references.clear();
    m_descriptions.clear();
    const QJsonObject root = parsedObject(body);
    for (const SourceDescriptionFamilySearchEntry &entry :
        FamilySearchSourcesJSON::readDescriptions(body, nullptr))
        m_descriptions.insert(entry.familySearchID, entry);
    const QJsonObject person = root.value(QLatin1String("persons")).toArray().first().toObject();
    for (const QJsonValue &value : person.value(QLatin1String("sources")).toArray()) {
        const QJsonObject object = value.toObject();
        SourceReferenceFamilySearchEntry reference;
        reference.familySearchID = object.value(QLatin1String("id")).toString();
        reference.sourceFamilySearchID = object.value(QLatin1String("descriptionId")).toString();
        // Without a plain id the end of the description's address is used:
        // "/platform/sources/descriptions/ABC" and "#ABC" both give "ABC".
        if (reference.sourceFamilySearchID.isEmpty())
            reference.sourceFamilySearchID =
                FamilySearchSourcesJSON::lastSegment(object.value(QLatin1String("description")).toString());
        // Each known tag adds its bit, so Birth and Death together set two; unknown ones add
        // nothing.
        for (const QJsonValue &tag : object.value(QLatin1String("tags")).toArray())
            reference.tagsBitMask |= FamilySearchSourcesJSON::tagForType(
                tag.toObject().value(QLatin1String("resource")).toString());
        reference.changeMessage = object.value(QLatin1String("attribution"))
                                      .toObject()
                                      .value(QLatin1String("changeMessage"))
                                      .toString();
        m_references.append(reference);
    }
    setState(Ready);
}

const SourceDescriptionFamilySearchEntry *
FamilySearchManageSourceReferencesController::sourceDescriptionForSourceID(const QString &id) const
{
    const auto found = m_descriptions.constFind(id);
    // Points into m_descriptions, so the result holds only until the next answer refills it. Null
    // means that the answer had no description for this id.
    return found == m_descriptions.constEnd() ? nullptr : &*found;
}

QList<SourceRelation *> FamilySearchManageSourceReferencesController::localSourcesRelationsToDisplay() const
{
    QList<SourceRelation *> relations;
    if (SourceContainer *local = localSourceContainer()) {
        for (SourceRelation *relation : local->sourceRelations()) {
            // A relation whose source is missing has nothing to show and is passed over.
            if (relation && relation->isAlive() && relation->source())
                relations.append(relation);
        }
    }
    return relations;
}

QString FamilySearchManageSourceReferencesController::latestChangeResultReasonWithPrefixForSourceReference(
    const SourceReferenceFamilySearchEntry &reference) const
{
    // No message gives an empty text, so the prefix does not stand alone.
    return reference.changeMessage.isEmpty()
        ? QString()
        : text("_SourceReferenceReasonPrefix").arg(reference.changeMessage);
}

QSet<QString> FamilySearchManageSourceReferencesController::allReferencedSourceIDs() const
{
    // Two references to the same source give one id here.
    QSet<QString> ids;
    for (const SourceReferenceFamilySearchEntry &reference : m_references)
        ids.insert(reference.sourceFamilySearchID);
    return ids;
}

bool FamilySearchManageSourceReferencesController::canCopyFamilySearchSourceReferenceToLocal(
    const SourceReferenceFamilySearchEntry *reference) const
{
    // Needs a living local container to copy to and a description read for the reference.
    return reference && localSourceContainer()
        && sourceDescriptionForSourceID(reference->sourceFamilySearchID);
}

bool FamilySearchManageSourceReferencesController::canUploadLocalSourceRelationAndAttachToFamilySearch(
    SourceRelation *relation) const
{
    // Also the gate of uploadLocalSourceRelationAndAttachToFamilySearch(), which reads the
    // relation and its source without further checks.
    return relation && relation->isAlive() && relation->source() && m_coordinator
        && m_coordinator->supportsUploadingOfInformation();
}

QByteArray FamilySearchManageSourceReferencesController::referenceDocument(const QString &referenceID,
    const QString &descriptionID, int tags, const std::optional<QString> &reason) const
{
    QJsonObject reference;
    // The id decides between the two uses: attachDescriptionID() passes none to add a reference,
    // updateSourceReference() passes that of the reference it changes.
    if (!referenceID.isEmpty())
        reference.insert(QStringLiteral("id"), referenceID);
    reference.insert(QStringLiteral("description"), descriptionsPath + QLatin1Char('/') + descriptionID);
    reference.insert(QStringLiteral("descriptionId"), descriptionID);
    QJsonArray tagList;
    // The mask is written out as a list, one entry for each bit set. A mask of 0 gives an empty
    // list, which is still sent.
    for (const TagType &type : tagTypes) {
        if (tags & type.tag)
            tagList.append(QJsonObject {{QStringLiteral("resource"), QLatin1String(type.type)}});
    }
    reference.insert(QStringLiteral("tags"), tagList);
    // No reason means no change message at all, not an empty one.
    if (reason && !reason->isEmpty())
        reference.insert(
            QStringLiteral("attribution"), QJsonObject {{QStringLiteral("changeMessage"), *reason}});
    const QJsonObject person {
        {QStringLiteral("id"), m_familySearchID}, {QStringLiteral("sources"), QJsonArray {reference}}};
    return QJsonDocument(QJsonObject {{QStringLiteral("persons"), QJsonArray {person}}})
        .toJson(QJsonDocument::Compact);
}

void FamilySearchManageSourceReferencesController::attachDescriptionID(
    const QString &descriptionID, const std::optional<QString> &reason)
{
    // An upload may be confirmed without an id for the new description. Nothing can be attached
    // then, and the references are simply read again.
    if (descriptionID.isEmpty()) {
        reload();
        return;
    }
    // A new reference starts without tags; they can be set later through updateSourceReference().
    send(jsonRequest("POST", personSourcesPath(), referenceDocument(QString(), descriptionID, 0, reason)),
        [this](FamilySearchSourcesRequestJob *) { reload(); });
}

void FamilySearchManageSourceReferencesController::uploadAndAttachNewSource(
    const SourceDescriptionFamilySearchEntry &description, const std::optional<QString> &reason)
{
    SourceDescriptionFamilySearchEntry fresh = description;
    fresh.familySearchID.clear();
    // Two requests in a row: the reference needs the id that the service gives the description. If
    // the first is refused, nothing is attached; if only the second is, the description exists on
    // the service without a reference to it from here.
    send(jsonRequest("POST", descriptionsPath, FamilySearchSourcesJSON::descriptionsDocument({fresh})),
        [this, reason](
            FamilySearchSourcesRequestJob *job) { attachDescriptionID(job->createdID(), reason); });
}

void FamilySearchManageSourceReferencesController::attachSource(
    const SourceDescriptionFamilySearchEntry &description, const std::optional<QString> &reason)
{
    attachDescriptionID(description.familySearchID, reason);
}

void FamilySearchManageSourceReferencesController::uploadLocalSourceRelationAndAttachToFamilySearch(
    SourceRelation *relation, const std::optional<QString> &reason)
{
    if (!canUploadLocalSourceRelationAndAttachToFamilySearch(relation))
        return;
    SourceDescriptionFamilySearchEntry description =
        FamilySearchLocalSources::descriptionForLocalSource(relation->source());
    // The page belongs to the relation and not to the source, so it is added here: citation
    // "Parish register" and page "12" become "Parish register, 12". With no citation the page
    // stands alone.
    if (!relation->page().isEmpty())
        description.citation = description.citation.isEmpty()
            ? relation->page()
            : description.citation + QStringLiteral(", ") + relation->page();
    uploadAndAttachNewSource(description, reason);
}

void FamilySearchManageSourceReferencesController::deleteSourceReference(
    const SourceReferenceFamilySearchEntry &reference, const std::optional<QString> &reason)
{
    FamilySearchJob::Request request = jsonRequest("DELETE",
        personSourcesPath(QStringLiteral("/source-references/") + escaped(reference.familySearchID)));
    // A deletion has no document to hold a change message, so the reason travels with the request
    // itself; no reason becomes an empty text.
    request.reason = reason.value_or(QString());
    send(request, [this](FamilySearchSourcesRequestJob *) { reload(); });
}

void FamilySearchManageSourceReferencesController::updateSourceReference(
    const SourceReferenceFamilySearchEntry &reference)
{
    // Sends the whole set of tags the reference should have, not the difference, so the caller's
    // entry must carry the full mask.
    send(jsonRequest("POST", personSourcesPath(),
             referenceDocument(reference.familySearchID, reference.sourceFamilySearchID,
                 reference.tagsBitMask, std::nullopt)),
        [this](FamilySearchSourcesRequestJob *) { reload(); });
}

void FamilySearchManageSourceReferencesController::moveSourceToMySourceBox(
    const SourceDescriptionFamilySearchEntry &description)
{
    // Into the user's default collection: the collections are read first to learn which that is.
    const QString id = description.familySearchID;
    send(jsonRequest("GET", collectionsPath), [this, id](FamilySearchSourcesRequestJob *job) {
        QString target;
        for (const QJsonValue &value :
            parsedObject(job->body()).value(QLatin1String("collections")).toArray()) {
            if (value.toObject().value(QLatin1String("title")).toString().isEmpty())
                target = value.toObject().value(QLatin1String("id")).toString();
        }
        // Without a default collection there is no place to put the description, and the lists on
        // show are left as they are.
        if (target.isEmpty())
            return;
        const QByteArray body = QJsonDocument(QJsonObject {{QStringLiteral("sourceDescriptions"),
                                                  QJsonArray {QJsonObject {{QStringLiteral("id"), id}}}}})
                                    .toJson(QJsonDocument::Compact);
        send(
            jsonRequest("POST",
                collectionsPath + QLatin1Char('/') + escaped(target) + QStringLiteral("/descriptions"), body),
            [this](FamilySearchSourcesRequestJob *) { reload(); });
    });
}

void FamilySearchManageSourceReferencesController::copyFamilySearchSourceReferenceToLocal(
    const SourceReferenceFamilySearchEntry &reference)
{
    if (!canCopyFamilySearchSourceReferenceToLocal(&reference))
        return;
    send(jsonRequest("GET", descriptionsPath + QLatin1Char('/') + escaped(reference.sourceFamilySearchID)),
        [this](FamilySearchSourcesRequestJob *job) {
            const QList<SourceDescriptionFamilySearchEntry> read =
                FamilySearchSourcesJSON::readDescriptions(job->body(), nullptr);
            // Asked for again, because the container may have been deleted or its database closed
            // since the request was sent.
            SourceContainer *local = localSourceContainer();
            if (read.isEmpty() || !local)
                return;
            ManagedObjectContext *context = local->managedObjectContext();
            // The new source and its link to the container form one step, so a single undo takes
            // back both.
            asOneUndoStep(context, text("_CopyFamilySearchSourceToLocalUndoName"), [&] {
                if (Source *source = FamilySearchLocalSources::createLocalSource(context, read.first()))
                    source->addObjectToSource(local);
            });
            // Only local data changed, so the service is not asked again; the two signals make
            // listeners read the local relations anew.
            setState(Loading);
            setState(Ready);
        });
}

void FamilySearchManageSourceReferencesController::addLocalSource(Source *source)
{
    SourceContainer *local = localSourceContainer();
    if (!local || !source || !source->isAlive())
        return;
    asOneUndoStep(local->managedObjectContext(), text("_AddLocalCitationUndoName"),
        [&] { source->addObjectToSource(local); });
    // The same signal pair as after a copied reference: the service's lists are still right, the
    // local ones are not.
    setState(Loading);
    setState(Ready);
}

void FamilySearchManageSourceReferencesController::deleteLocalSourceRelation(SourceRelation *relation)
{
    // Nothing is removed once the container is gone, since it also supplies the context that
    // removes the relation.
    SourceContainer *local = localSourceContainer();
    if (!local || !relation || !relation->isAlive())
        return;
    ManagedObjectContext *context = local->managedObjectContext();
    asOneUndoStep(
        context, text("_RemoveLocalCitationUndoName"), [&] { context->removeSourceRelation(relation); });
    setState(Loading);
    setState(Ready);
}

// MARK: Choosing from the source box

FamilySearchSourcesListController::FamilySearchSourcesListController(
    FamilySearchCoordinator *coordinator, const QSet<QString> &excludedSourceDescriptionIDs, QObject *parent)
    : FamilySearchSourcesRequestsController(coordinator, Loading, parent)
    , m_excluded(excludedSourceDescriptionIDs)
{
}

void FamilySearchSourcesListController::reload()
{
    setState(Loading);
    // Reads the same box as FamilySearchManageSourcesController; exclusion and filter come into
    // play later, when the rows are built, so a changed filter needs no new request.
    readSourceBox([this] { setState(Ready); });
}

// Turns the collections into one flat list, each heading followed by its descriptions. A
// collection with three descriptions, one excluded and one not matching the filter, gives two
// rows: the heading and the one left. The default collection comes first, as readSourceBox()
// sorted it.
QList<FamilySearchSourcesListController::Row>
FamilySearchSourcesListController::flattenedFilteredSourceDescriptionsWithCollectionsList() const
{
    QList<Row> rows;
    const QString filter = m_filter.trimmed();
    for (const SourceBoxFamilySearchUserDefinedCollectionEntry &collection : m_collections) {
        QList<Row> descriptions;
        for (const SourceDescriptionFamilySearchEntry &description :
            m_descriptionsByCollection.value(collection.familySearchID)) {
            // Excluded ids stay out whatever the filter says.
            if (m_excluded.contains(description.familySearchID))
                continue;
            // A match in the title or the citation is enough, and case does not matter. A filter
            // of blanks is empty after trimming and lets everything through.
            if (!filter.isEmpty() && !description.title.contains(filter, Qt::CaseInsensitive)
                && !description.citation.contains(filter, Qt::CaseInsensitive))
                continue;
            descriptions.append({false, {}, description});
        }
        // A heading without anything to choose below it is left out.
        if (descriptions.isEmpty())
            continue;
        // The flag tells which half of a row is filled: a heading has only the collection, a row
        // below it only the description.
        rows.append({true, collection, {}});
        rows.append(descriptions);
    }
    return rows;
}
