/*
 * Fetches a person's record hints, changes their status at the service and turns a record into
 * local sources with a web link or a picture. The hints job builds the request and parses the
 * answer; the first controller owns one job at a time, takes its results over on completion and
 * announces each state change. The second controller downloads one picture and keeps the bytes
 * only once they decode. Both write to the database through the same undo helper and check before
 * writing that the objects concerned are still alive.
 */
#include "KinweaveCore/FamilySearch/FamilySearchRecords.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace {

// Used both as the query parameter and inside the body of a status update.
const QString recordsCollection = QStringLiteral("records");
const QString persistentIdentifier = QStringLiteral("http://gedcomx.org/Persistent");

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port() == b.port();
}

// The record's ARK on the service's web site: the documented persistent identifier of the record's
// persona, else the persona's link.
QString arkOfEntry(const QJsonObject &entry)
{
    const QJsonArray personas = entry.value(QLatin1String("content"))
                                    .toObject()
                                    .value(QLatin1String("gedcomx"))
                                    .toObject()
                                    .value(QLatin1String("persons"))
                                    .toArray();
    for (const QJsonValue &persona : personas) {
        const QJsonArray ids = persona.toObject()
                                   .value(QLatin1String("identifiers"))
                                   .toObject()
                                   .value(persistentIdentifier)
                                   .toArray();
        // Only the first identifier of a persona is looked at; a persona without one is passed
        // over for the next. Missing keys read as empty objects, so an entry with neither
        // identifier nor link ends as an empty string.
        if (!ids.isEmpty() && !ids.first().toString().isEmpty())
            return ids.first().toString();
    }
    return entry.value(QLatin1String("links"))
        .toObject()
        .value(QLatin1String("persona"))
        .toObject()
        .value(QLatin1String("href"))
        .toString();
}

// The web site's address for text: an absolute address as it is, a path ("/ark:/…", "ark:/…")
// below the web site.
QUrl webSiteURL(const QString &text)
{
    const QUrl url(text.trimmed());
    // For example "/ark:/61903/1:1:X?lang=en" keeps its path and query and takes scheme and host
    // from the web site. Empty text becomes the site's root "/", which isRecordPage then turns
    // down.
    if (url.isRelative()) {
        QString path = url.path();
        if (!path.startsWith(QLatin1Char('/')))
            path.prepend(QLatin1Char('/'));
        QUrl resolved = FamilySearchCoordinator::webSiteAddress();
        resolved.setPath(path);
        resolved.setQuery(url.query());
        return resolved;
    }
    return url;
}

// The one test for what counts as a record page: it decides which hints get links, which address
// is shown in the program and which pages go to the browser.
bool isRecordPage(const QUrl &url)
{
    return isWebScheme(url) && sameOrigin(url, FamilySearchCoordinator::webSiteAddress())
        && url.path().startsWith(QLatin1String("/ark:/"));
}

// Runs one change of the database as one undo step.
template<class F>
auto asOneUndoStep(ManagedObjectContext *context, F change)
{
    UndoManager *undo = context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    auto result = change();
    // Runs while the group is still open, so that whatever it registers for undo belongs to this
    // step. Calls may nest: the source-creating methods call the attaching ones inside their own
    // group.
    context->processPendingChanges();
    if (undo)
        undo->endUndoGrouping();
    return result;
}

// Looks for an existing relation first, so attaching to the same source again does not cite it
// twice for the person.
void citeOnce(Source *source, Person *person)
{
    for (SourceRelation *relation : person->sourceRelations())
        if (relation->source() == source)
            return;
    source->addObjectToSource(person);
}

} // namespace

// MARK: The job

FamilySearchRecordHintsJob::FamilySearchRecordHintsJob(
    FamilySearchJobDelegate *delegate, const QString &personFamilySearchID)
    : FamilySearchJob(delegate)
    , m_personID(personFamilySearchID)
{
}

// A non-empty recordID is what turns the job into an update; with an empty one request() would
// still build a read. Call it before the job is queued.
void FamilySearchRecordHintsJob::setStatusUpdate(const QString &recordID, int status)
{
    m_recordID = recordID;
    m_status = status;
}

QString FamilySearchRecordHintsJob::statusIdentifier(int status)
{
    switch (status) {
    case FamilySearchRecordResult::Accepted:
        return QStringLiteral("http://familysearch.org/v1/Accepted");
    case FamilySearchRecordResult::Rejected:
        return QStringLiteral("http://familysearch.org/v1/Rejected");
    default:
        return QStringLiteral("http://familysearch.org/v1/Pending");
    }
}

// Compares only the end of the identifier, without regard to case, so the address in front may
// differ. Anything else, an empty string included, counts as Pending.
int FamilySearchRecordHintsJob::statusOfIdentifier(const QString &identifier)
{
    if (identifier.endsWith(QLatin1String("Accepted"), Qt::CaseInsensitive))
        return FamilySearchRecordResult::Accepted;
    if (identifier.endsWith(QLatin1String("Rejected"), Qt::CaseInsensitive))
        return FamilySearchRecordResult::Rejected;
    return FamilySearchRecordResult::Pending;
}

FamilySearchJob::Request FamilySearchRecordHintsJob::request() const
{
    Request request;
    // Percent-encoding keeps a slash or question mark in the id from changing the shape of the
    // path: "A/B" becomes "A%2FB".
    request.path = QStringLiteral("/platform/tree/persons/")
        + QString::fromLatin1(QUrl::toPercentEncoding(m_personID)) + QStringLiteral("/matches");
    request.query.addQueryItem(QStringLiteral("collection"), recordsCollection);
    request.accept = FamilySearchGedcomX::AtomMediaType;
    // An update goes to the same path and collection as the read, as a POST holding a single
    // entry: {"entries":[{"id":…,"matchInfo":{"collection":"records","status":…}}]}.
    if (isStatusUpdate()) {
        request.method = "POST";
        request.isWrite = true;
        request.contentType = FamilySearchGedcomX::AtomMediaType;
        const QJsonObject entry {{QStringLiteral("id"), m_recordID},
            {QStringLiteral("matchInfo"),
                QJsonObject {{QStringLiteral("collection"), recordsCollection},
                    {QStringLiteral("status"), statusIdentifier(m_status)}}}};
        request.body = QJsonDocument(QJsonObject {{QStringLiteral("entries"), QJsonArray {entry}}})
                           .toJson(QJsonDocument::Compact);
    }
    return request;
}

bool FamilySearchRecordHintsJob::readResponse(const QByteArray &body, Message *error)
{
    m_results.clear();
    // The body of an update's answer is not read; the controller changes its own list from the id
    // and status it remembered.
    if (isStatusUpdate() || body.trimmed().isEmpty())
        return true; // no content: no hints
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(body, &parseError);
    if (!parsed.isObject())
        return failWith(error, FamilySearchMessages::unreadableAnswer(parseError.errorString()));
    for (const QJsonValue &value : parsed.object().value(QLatin1String("entries")).toArray()) {
        const QJsonObject entry = value.toObject();
        FamilySearchRecordResult result;
        result.id = entry.value(QLatin1String("id")).toString();
        result.title = entry.value(QLatin1String("title")).toString();
        result.score = entry.value(QLatin1String("score")).toDouble();
        QString status =
            entry.value(QLatin1String("matchInfo")).toObject().value(QLatin1String("status")).toString();
        // The status inside matchInfo goes first, the one directly on the entry is the fallback.
        // If both are missing the hint is Pending.
        if (status.isEmpty())
            status = entry.value(QLatin1String("status")).toString();
        result.status = statusOfIdentifier(status);
        const QUrl ark = webSiteURL(arkOfEntry(entry));
        // Only a record page of the service's web site is shown or linked.
        if (isRecordPage(ark)) {
            result.arkLinkURLString = ark.toString();
            QUrl linker = FamilySearchCoordinator::webSiteAddressForPath(QStringLiteral("/search/linker"));
            QUrlQuery query;
            // With the path "/ark:/61903/1:1:X" and the person P1 the linker gets
            // pal=/ark:/61903/1:1:X and id=P1. Only the path is passed, without scheme and host.
            query.addQueryItem(QStringLiteral("pal"), ark.path());
            query.addQueryItem(QStringLiteral("id"), m_personID);
            linker.setQuery(query);
            result.sourceLinkerURLString = linker.toString();
        }
        // A hint without a usable page stays in the list with both links empty; the methods that
        // make or extend a source refuse it for that reason.
        m_results.append(result);
    }
    return true;
}

// MARK: The record hints

FamilySearchShowRecordsController::FamilySearchShowRecordsController(FamilySearchCoordinator *coordinator,
    const QString &personFamilySearchID, Person *person, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_personID(personFamilySearchID)
    , m_person(person)
    , m_context(person ? person->managedObjectContext() : nullptr)
{
}

FamilySearchShowRecordsController::~FamilySearchShowRecordsController()
{
    stop();
}

// m_person is a plain pointer, so the guarded context is tested first: once the context is gone,
// the person is not dereferenced.
Person *FamilySearchShowRecordsController::person() const
{
    return m_context && m_person && m_person->isAlive() ? m_person : nullptr;
}

ManagedObjectContext *FamilySearchShowRecordsController::context() const
{
    return person() ? m_context.data() : nullptr;
}

// Emits even when the state stays the same, so a second status update in a row is announced as
// well.
void FamilySearchShowRecordsController::setState(int state)
{
    m_state = state;
    emit stateChanged(state);
}

void FamilySearchShowRecordsController::run(FamilySearchRecordHintsJob *job, int workingState)
{
    // A job still under way is cancelled and dropped, so at most one is current.
    stop();
    m_job = job;
    job->setParent(this);
    // The state is set before the job is queued; an answer arriving during the queueing call would
    // otherwise be overwritten by the working state.
    if (workingState != m_state)
        setState(workingState);
    if (m_coordinator)
        m_coordinator->addJobToQueAndStartWhenReady(job);
}

void FamilySearchShowRecordsController::start()
{
    // Does nothing while a job is running. After Loaded or Refused it can be called again to read
    // the hints anew.
    if (m_job || !m_coordinator || m_personID.isEmpty())
        return;
    run(new FamilySearchRecordHintsJob(this, m_personID), Loading);
}

void FamilySearchShowRecordsController::stop()
{
    if (m_job) {
        m_job->cancel();
        m_job->deleteLater();
        m_job = nullptr;
    }
}

void FamilySearchShowRecordsController::updateStatusOfRecord(
    const FamilySearchRecordResult &record, int status)
{
    // Statuses run from 1 to 3 without gaps, so the two comparisons cover them all: 0 and 4 are
    // ignored. An empty id is refused because the job would take it for a read.
    if (!m_coordinator || record.id.isEmpty() || status < FamilySearchRecordResult::Pending
        || status > FamilySearchRecordResult::Rejected)
        return;
    auto *job = new FamilySearchRecordHintsJob(this, m_personID);
    job->setStatusUpdate(record.id, status);
    m_updatingRecordID = record.id;
    m_updatingStatus = status;
    // The list stays while the change travels.
    run(job, m_state);
}

void FamilySearchShowRecordsController::familySearchJobCompleted(FamilySearchJob *job)
{
    auto *done = qobject_cast<FamilySearchRecordHintsJob *>(job);
    // An answer from a job that has since been replaced or stopped is ignored.
    if (!done || done != m_job)
        return;
    // Cleared before the state is announced, so that a listener may start the next job at once.
    // The job is deleted later because this call comes from it and its results are still read
    // below.
    m_job = nullptr;
    done->deleteLater();
    m_error = Message();
    if (done->isStatusUpdate()) {
        // Only the matching hint changes, and only now that the service has accepted it; order and
        // other entries stay.
        for (FamilySearchRecordResult &result : m_results)
            if (result.id == m_updatingRecordID)
                result.status = m_updatingStatus;
        setState(StatusUpdated);
        return;
    }
    m_results = done->results();
    setState(Loaded);
}

void FamilySearchShowRecordsController::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    if (job != m_job)
        return;
    m_job = nullptr;
    job->deleteLater();
    m_error = error;
    setState(Refused);
}

QUrl FamilySearchShowRecordsController::urlRedirectRequestForRecordARKURLString(
    const QString &arkLinkURLString, const QString &) const
{
    // The page opens plain: the web view signs in on the web site itself, never with our token.
    const QUrl url = webSiteURL(arkLinkURLString);
    return isRecordPage(url) ? url : QUrl();
}

bool FamilySearchShowRecordsController::shouldRedirectURLToDefaultBrowser(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    // Empty addresses and these schemes stay inside the program, since they are content a page
    // makes for itself and not a place to visit. Any other address that is not a record page goes
    // out, even the web site's own "/search/linker".
    if (url.isEmpty() || scheme == QLatin1String("about") || scheme == QLatin1String("data")
        || scheme == QLatin1String("blob"))
        return false;
    return !isRecordPage(url);
}

QUrl FamilySearchShowRecordsController::urlRedirectURLForFamilySearchURL(const QUrl &url)
{
    if (!isWebScheme(url) || url.host().isEmpty())
        return QUrl();
    QUrl plain = url;
    plain.setUserInfo(QString());
    // An address the service or a page made with a token in it goes without the token.
    QUrlQuery query(plain);
    for (const QString &name : {QStringLiteral("access_token"), QStringLiteral("token")})
        query.removeAllQueryItems(name);
    // A null string removes the query altogether, so no lone "?" remains when the removed items
    // were the only ones.
    plain.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded));
    return plain;
}

bool FamilySearchShowRecordsController::createNewSourceWithRecordResult(
    const FamilySearchRecordResult &record)
{
    ManagedObjectContext *context = this->context();
    if (!context || record.arkLinkURLString.isEmpty())
        return false;
    return asOneUndoStep(context, [&] {
        Source *source = context->createNewSource();
        if (!source)
            return false;
        // A record without a title is named by its address, so the new source is not left
        // nameless.
        source->setTitle(record.title.isEmpty() ? record.arkLinkURLString : record.title);
        return attachRecordResult(record, source);
    });
}

bool FamilySearchShowRecordsController::attachRecordResult(
    const FamilySearchRecordResult &record, Source *source)
{
    ManagedObjectContext *context = this->context();
    // The source must live in the same context as the person, since the two are about to be
    // related. A context here also means that the person is alive, which citeOnce below relies on.
    if (!context || !source || !source->isAlive() || source->managedObjectContext() != context
        || record.arkLinkURLString.isEmpty())
        return false;
    return asOneUndoStep(context, [&] {
        bool linked = false;
        // A link counts as present only if its address is exactly equal. Attaching the record
        // again then adds no second link but still makes sure of the citation.
        for (BaseMedia *media : source->allMedia())
            if (auto *link = dynamic_cast<MediaURL *>(media); link && link->url() == record.arkLinkURLString)
                linked = true;
        if (!linked) {
            MediaURL *link = source->createNewMediaURL();
            if (!link)
                return false;
            link->setUrl(record.arkLinkURLString);
            link->setTitle(record.title);
        }
        citeOnce(source, m_person);
        return true;
    });
}

// MARK: The record's picture

FamilySearchRecordsImageDownloadController::FamilySearchRecordsImageDownloadController(
    const QUrl &urlToDownload, FamilySearchCoordinator *coordinator, Person *sourceContainer,
    const FamilySearchRecordResult &recordResult, QObject *parent)
    : QObject(parent)
    , m_url(urlToDownload)
    , m_coordinator(coordinator)
    , m_person(sourceContainer)
    , m_context(sourceContainer ? sourceContainer->managedObjectContext() : nullptr)
    , m_record(recordResult)
{
}

FamilySearchRecordsImageDownloadController::~FamilySearchRecordsImageDownloadController()
{
    stop();
}

void FamilySearchRecordsImageDownloadController::setState(int state)
{
    m_state = state;
    emit stateChanged(state);
}

void FamilySearchRecordsImageDownloadController::start()
{
    // Goes on only from None or Failed, so a failed download can be tried again and a finished one
    // is not fetched twice.
    if (m_reply || m_state == Downloading || m_state == Downloaded)
        return;
    // The same rule as every address of the service: encrypted, or plain to this computer only.
    if (!ServiceAddress::isPermitted(m_url)) {
        // Passes through Downloading before failing, so listeners see the same sequence of states
        // as for a download that fails on the way.
        setState(Downloading);
        fail(FamilySearchMessages::addressRefused(ServiceAddress::loggable(m_url)));
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(60000);
    m_bytes.clear();
    m_reply = m_network->get(request);
    // Stops the transfer as soon as more than 64 MiB (67108864 bytes) have arrived, instead of
    // waiting for the end; exactly that many still pass.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > MaximumImageBytes && m_reply)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &FamilySearchRecordsImageDownloadController::finished);
    setState(Downloading);
}

void FamilySearchRecordsImageDownloadController::stop()
{
    if (QNetworkReply *reply = m_reply) {
        // Forgotten and disconnected before the abort, because aborting emits finished, which
        // would report a deliberate stop as a failure.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void FamilySearchRecordsImageDownloadController::finished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the general error check, because the abort by the progress limit ends as
    // OperationCanceledError. The message gives the limit in megabytes: 67108864 >> 20 is 64.
    if (reply->bytesAvailable() > MaximumImageBytes
        || reply->error() == QNetworkReply::OperationCanceledError) {
        fail(FamilySearchMessages::unreadableAnswer(QStringLiteral("> %1 MB").arg(MaximumImageBytes >> 20)));
        return;
    }
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        // The status is 0 when no HTTP answer came at all, which is told as unreachable; a 404 is
        // told as refused, with its number.
        fail(status ? FamilySearchMessages::requestRefused(QString::number(status))
                    : FamilySearchMessages::unreachable(reply->errorString()));
        return;
    }
    const QByteArray bytes = reply->readAll();
    QImage image;
    if (!image.loadFromData(bytes)) {
        fail(FamilySearchMessages::unreadableAnswer(QStringLiteral("no picture")));
        return;
    }
    // The bytes are kept as received beside the decoded image: they are what attachToSource
    // stores, while the image is for display. Both are set before Downloaded is announced, so
    // listeners can read them.
    m_bytes = bytes;
    m_image = image;
    setState(Downloaded);
}

// Drops bytes and image before announcing the state, so nothing of an earlier attempt remains to
// be attached.
void FamilySearchRecordsImageDownloadController::fail(const Message &error)
{
    m_error = error;
    m_bytes.clear();
    m_image = QImage();
    setState(Failed);
}

Source *FamilySearchRecordsImageDownloadController::createNewSourceInSourceContainer()
{
    if (m_state != Downloaded || !m_context || !m_person || !m_person->isAlive())
        return nullptr;
    ManagedObjectContext *context = m_context;
    return asOneUndoStep(context, [&]() -> Source * {
        Source *source = context->createNewSource();
        if (!source)
            return nullptr;
        source->setTitle(m_record.title);
        if (!attachToSource(source)) {
            // Without a picture the new source would be empty, so it is removed again within the
            // same undo step.
            context->removeSource(source);
            return nullptr;
        }
        citeOnce(source, m_person);
        return source;
    });
}

// Adds the picture without citing the person; createNewSourceInSourceContainer does that itself.
// Each call adds another picture, with no check for one already there.
bool FamilySearchRecordsImageDownloadController::attachToSource(Source *source)
{
    if (m_state != Downloaded || !source || !source->isAlive() || source->managedObjectContext() != m_context)
        return false;
    return asOneUndoStep(m_context.data(), [&] {
        MediaPicture *picture = source->createNewMediaPicture(m_bytes);
        if (picture && !m_record.title.isEmpty())
            picture->setTitle(m_record.title);
        return picture != nullptr;
    });
}
