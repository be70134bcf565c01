/*
 * Reads, reserves, unreserves and prints temple ordinances through the service. A controller
 * creates a job of one kind and hands it to the coordinator; the job builds its HTTP request,
 * parses the answer into its own members, and reports back to the controller as its delegate. The
 * controller lets go of the job, copies the result, and only then announces the new state, so
 * listeners find the data in place. A controller holds at most one job, and a report from another
 * job is dropped. After a reservation or a deletion the one-person controller reads the list again
 * instead of adjusting it locally.
 */
#include "KinweaveCore/FamilySearch/FamilySearchOrdinances.h"

#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// The position of a name is the number of its Type value, Baptism 0 to SealingToSpouse 5. The
// lookups in both directions index this array directly, so its order must follow the enum, as must
// the text keys in localizedOrdinanceTypeStringForType.
constexpr const char *typeNames[] = {
    "Baptism", "Confirmation", "Initiatory", "Endowment", "SealingToParents", "SealingToSpouse"};
// Used only when a name is built. Reading goes through lastWord, which drops whatever stands
// before the last slash, so a different prefix in an answer doesn't matter.
constexpr char typePrefix[] = "http://churchofjesuschrist.org/";
constexpr char statusPrefix[] = "http://familysearch.org/v1/";

QString text(const char *key)
{
    return L("CoreFamilySearch", key);
}

// When there is no slash, lastIndexOf gives -1 and mid starts at 0, so a bare word such as
// "Baptism" comes back whole. An empty string stays empty.
QString lastWord(const QString &uri)
{
    return uri.mid(uri.lastIndexOf(QLatin1Char('/')) + 1);
}

// The id is percent-encoded so that a slash or question mark in it can't split the path or begin a
// query. The part below is appended as it is and must bring its own leading slash.
QString personPath(const QString &id, const QString &below)
{
    return QStringLiteral("/platform/ordinances/persons/") + QString::fromLatin1(QUrl::toPercentEncoding(id))
        + below;
}

} // namespace

// Matches the last word of the name against the table without regard to case: a URI ending in
// "/endowment" gives index 3, Endowment. A name that matches nothing, an empty one included, gives
// UnknownType, which ordinancesFromJson uses to skip the entry.
int FamilySearchOrdinance::typeForServiceName(const QString &name)
{
    const QString word = lastWord(name);
    for (int type = 0; type < int(std::size(typeNames)); ++type) {
        if (word.compare(QLatin1String(typeNames[type]), Qt::CaseInsensitive) == 0)
            return type;
    }
    // The service names a confirmation "Confirmation" or "Confirm".
    return word.compare(QLatin1String("Confirm"), Qt::CaseInsensitive) == 0 ? Confirmation : UnknownType;
}

// The range test also catches UnknownType (-1), which would otherwise index before the array. Such
// a type gives an empty string.
QString FamilySearchOrdinance::serviceNameForType(int type)
{
    return type >= 0 && type < int(std::size(typeNames))
        ? QLatin1String(typePrefix) + QLatin1String(typeNames[type])
        : QString();
}

// Unlike the types, the status words are compared with case, so "ready" ends as OtherStatus. An
// absent status does too, and is then neither selectable nor reservable.
int FamilySearchOrdinance::statusForServiceName(const QString &name)
{
    const QString word = lastWord(name);
    if (word == QLatin1String("Ready"))
        return Ready;
    if (word == QLatin1String("Reserved"))
        return Reserved;
    if (word == QLatin1String("Completed"))
        return Completed;
    // Two words of the service share one status here; the difference between them is lost from
    // this point on.
    if (word == QLatin1String("NotAvailable") || word == QLatin1String("NotReady"))
        return NotAvailable;
    return OtherStatus;
}

QString FamilySearchOrdinanceTexts::localizedOrdinanceTypeStringForType(int type, bool omittingLDSPrefix)
{
    static const char *keys[] = {"_Ordinance_Baptism", "_Ordinance_Confirmation", "_Ordinance_Initiatory",
        "_Ordinance_Endowment", "_Ordinance_SealingToParents", "_Ordinance_SealingToSpouse"};
    // UnknownType is -1 and so gets no name.
    if (type < 0 || type >= int(std::size(keys)))
        return QString();
    const QString name = text(keys[type]);
    // The prefix text is a pattern with a place marker that arg fills with the ordinance's name,
    // so a translation can put the name where its language needs it.
    return omittingLDSPrefix ? name : text("_Ordinance_LDSPrefix").arg(name);
}

// The assignee matters only for Reserved. The other statuses ignore it.
QString FamilySearchOrdinanceTexts::localizedHumanReadableLDSOrdinanceStatusForStatus(
    int status, int assignee)
{
    switch (status) {
    case FamilySearchOrdinance::Ready:
        return text("_OrdinanceStatus_Ready");
    case FamilySearchOrdinance::Reserved:
        // A reservation whose assignee is Nobody falls through to the neutral text, which names no
        // holder.
        return assignee == FamilySearchOrdinance::Temple ? text("_OrdinanceStatus_SharedWithTemple")
            : assignee == FamilySearchOrdinance::User    ? text("_OrdinanceStatus_ReservedByYou")
                                                         : text("_OrdinanceStatus_Reserved");
    case FamilySearchOrdinance::Completed:
        return text("_OrdinanceStatus_Completed");
    case FamilySearchOrdinance::NotAvailable:
        return text("_OrdinanceStatus_NotAvailable");
    default:
        return text("_OrdinanceStatus_Other");
    }
}

QString FamilySearchOrdinanceTexts::tooltipForOrdinanceType(int type, int status, int assignee)
{
    return localizedOrdinanceTypeStringForType(type, false) + QStringLiteral(": ")
        + localizedHumanReadableLDSOrdinanceStatusForStatus(status, assignee);
}

// A code of blanks alone counts as none and gives an empty string without a lookup. Otherwise the
// lookup gets the code without its surrounding blanks.
QString FamilySearchOrdinanceTexts::locationStringForTempleCode(const QString &code)
{
    return code.trimmed().isEmpty() ? QString() : Event::ldsTempleNameForTempleCode(code.trimmed());
}

// MARK: Job

FamilySearchOrdinancesJob::FamilySearchOrdinancesJob(
    FamilySearchJobDelegate *delegate, Kind kind, const QString &personID)
    : FamilySearchJob(delegate)
    , m_kind(kind)
    , m_personID(personID)
{
}

// Builds the request from the kind, the person and, for reservations and the card, the ordinances
// given through setOrdinances. These must be set before the job is queued. Reads leave the method
// at the default of Request; only the writes name one.
FamilySearchJob::Request FamilySearchOrdinancesJob::request() const
{
    Request request;
    request.accept = FamilySearchGedcomX::FamilySearchMediaType;
    switch (m_kind) {
    case Read:
        request.path = QStringLiteral("/platform/ordinances/persons/ordinances");
        request.query.addQueryItem(QStringLiteral("pid"), m_personID);
        break;
    case Reserve:
    case ReserveForTemple: {
        request.method = "POST";
        request.path = personPath(m_personID, QStringLiteral("/reservations"));
        request.contentType = FamilySearchGedcomX::FamilySearchMediaType;
        request.isWrite = true;
        QJsonArray ordinances;
        for (const FamilySearchOrdinance &ordinance : m_ordinances) {
            // The assignee depends on the job's kind, not on the ordinance's own assignee field,
            // so all ordinances of one request go to the same holder. For a Baptism in a Reserve
            // job the type is the type prefix plus "Baptism" and the assigneeType the status
            // prefix plus "User"; ReserveForTemple changes the latter to "Church".
            ordinances.append(QJsonObject {
                {QStringLiteral("type"), FamilySearchOrdinance::serviceNameForType(ordinance.type)},
                {QStringLiteral("reservation"),
                    QJsonObject {{QStringLiteral("assigneeType"),
                        QLatin1String(statusPrefix)
                            + (m_kind == ReserveForTemple ? QStringLiteral("Church")
                                                          : QStringLiteral("User"))}}}});
        }
        const QJsonObject person {
            {QStringLiteral("id"), m_personID}, {QStringLiteral("ordinances"), ordinances}};
        request.body = QJsonDocument(QJsonObject {{QStringLiteral("persons"), QJsonArray {person}}})
                           .toJson(QJsonDocument::Compact);
        break;
    }
    // Names the person but no ordinances, so the request is about the person's reservations as a
    // whole. That is why canDeleteReservations looks at the full list and not at the selection.
    case DeleteReservations:
        request.method = "DELETE";
        request.path = personPath(m_personID, QStringLiteral("/reservations"));
        request.isWrite = true;
        break;
    case PrintCard: {
        request.path = personPath(m_personID, QStringLiteral("/card"));
        // Replaces the media type set at the top, because the answer is a PDF, whose signature
        // readResponse checks.
        request.accept = "application/pdf";
        QStringList types;
        // The card wants bare words, so the prefix that serviceNameForType adds is cut off again:
        // Baptism and Endowment become "Baptism,Endowment".
        for (const FamilySearchOrdinance &ordinance : m_ordinances)
            types.append(lastWord(FamilySearchOrdinance::serviceNameForType(ordinance.type)));
        request.query.addQueryItem(QStringLiteral("ordinances"), types.join(QLatin1Char(',')));
        break;
    }
    case ReadPolicy:
        request.path = QStringLiteral("/platform/ordinances/policy");
        request.accept = "text/html";
        break;
    case ReadReservations:
        request.path = QStringLiteral("/platform/ordinances/reservations");
        break;
    }
    return request;
}

// Flattens the persons into one list in the order of the answer; personID tells whose each
// ordinance is. A body that isn't a JSON object gives an empty list and no error, so a caller that
// must tell the two apart has to check first, as readResponse does. The dates are collected only
// if a hash is passed.
QList<FamilySearchOrdinance> FamilySearchOrdinancesJob::ordinancesFromJson(
    const QByteArray &body, QHash<QString, qint64> *reservationDates)
{
    QList<FamilySearchOrdinance> found;
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    for (const QJsonValue &personValue : root.value(QLatin1String("persons")).toArray()) {
        const QJsonObject person = personValue.toObject();
        const QString id = person.value(QLatin1String("id")).toString();
        for (const QJsonValue &value : person.value(QLatin1String("ordinances")).toArray()) {
            const QJsonObject object = value.toObject();
            FamilySearchOrdinance ordinance;
            ordinance.personID = id;
            ordinance.type =
                FamilySearchOrdinance::typeForServiceName(object.value(QLatin1String("type")).toString());
            // An unknown type is left out before its reservation is looked at, so it doesn't
            // affect the person's earliest date either.
            if (ordinance.type == FamilySearchOrdinance::UnknownType)
                continue;
            ordinance.status =
                FamilySearchOrdinance::statusForServiceName(object.value(QLatin1String("status")).toString());
            const QJsonObject reservation = object.value(QLatin1String("reservation")).toObject();
            const QString assignee = lastWord(reservation.value(QLatin1String("assigneeType")).toString());
            // Without a reservation object the assignee stays Nobody. With one, "Church" and
            // "Temple" both mean the temple, and anything else, a missing assigneeType included,
            // counts as the user.
            if (!reservation.isEmpty())
                ordinance.assignee =
                    assignee == QLatin1String("Church") || assignee == QLatin1String("Temple")
                    ? FamilySearchOrdinance::Temple
                    : FamilySearchOrdinance::User;
            if (reservationDates && !reservation.isEmpty()) {
                // JSON numbers are read as doubles, which hold milliseconds since 1970 exactly up
                // to 2^53, far beyond present dates. A missing date reads as 0.
                const qint64 date = qint64(reservation.value(QLatin1String("reserveDate")).toDouble());
                const qint64 earlier = reservationDates->value(id, 0);
                // Keeps the smallest positive date of each person; 0 in the hash means none so
                // far. With 500, 300 and 400 in turn, 500 is stored, 300 replaces it and 400 is
                // ignored.
                if (date > 0 && (earlier == 0 || date < earlier))
                    reservationDates->insert(id, date);
            }
            const QJsonObject completed = object.value(QLatin1String("completeDate")).toObject();
            ordinance.date = completed.value(QLatin1String("original")).toString();
            // The formal date serves only when there is no original text. Its plus signs are
            // removed, so "+1990-05-12" is kept as "1990-05-12".
            if (ordinance.date.isEmpty())
                ordinance.date = completed.value(QLatin1String("formal")).toString().remove(QLatin1Char('+'));
            ordinance.templeCode = object.value(QLatin1String("templeCode")).toString();
            for (const QJsonValue &participantValue : object.value(QLatin1String("participants")).toArray()) {
                const QJsonObject participant = participantValue.toObject();
                const QString role = lastWord(participant.value(QLatin1String("type")).toString());
                const QString who = participant.value(QLatin1String("participant"))
                                        .toObject()
                                        .value(QLatin1String("resourceId"))
                                        .toString();
                // Other roles are passed over. The keys are those the ordinance struct promises
                // for sealings; an entry with the right role but no resourceId is stored with an
                // empty id.
                if (role == QLatin1String("Father"))
                    ordinance.additionalInformation.insert(QStringLiteral("fatherID"), who);
                else if (role == QLatin1String("Mother"))
                    ordinance.additionalInformation.insert(QStringLiteral("motherID"), who);
                else if (role == QLatin1String("Spouse"))
                    ordinance.additionalInformation.insert(QStringLiteral("spouseID"), who);
            }
            found.append(ordinance);
        }
    }
    return found;
}

// Parses the answer by kind and fills the members that the controller copies once the job is
// reported complete.
bool FamilySearchOrdinancesJob::readResponse(const QByteArray &body, Message *error)
{
    switch (m_kind) {
    case Read:
    case ReadReservations: {
        // An empty body is a valid answer that means no ordinances. Only a body with content that
        // isn't a JSON object is an error. Without this test, ordinancesFromJson would turn a
        // broken answer into an empty list.
        if (!body.trimmed().isEmpty() && !QJsonDocument::fromJson(body).isObject())
            return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("no ordinances")));
        m_reservationDates.clear();
        m_ordinances = ordinancesFromJson(body, &m_reservationDates);
        // The same body is read a second time as GEDCOM X, for the persons it names. If that fails
        // the ordinances still count, and the persons stay empty.
        FamilySearchGedcomXDocument document;
        if (!body.trimmed().isEmpty() && FamilySearchGedcomX::read(body, &document))
            m_persons = document.persons;
        return true;
    }
    case PrintCard:
        // PDF files begin with this signature, so an error page or an empty body isn't passed on
        // as a card.
        if (!body.startsWith("%PDF"))
            return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("no card")));
        m_document = body;
        return true;
    case ReadPolicy:
        m_document = body;
        return true;
    // The writes succeed whatever their body holds. Their effect is seen when the controller reads
    // the list again.
    default:
        return true;
    }
}

// MARK: One person's ordinances

FamilySearchOrdinancesRequestsController::FamilySearchOrdinancesRequestsController(
    FamilySearchCoordinator *coordinator, int state, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_state(state)
{
}

FamilySearchOrdinancesRequestsController::~FamilySearchOrdinancesRequestsController()
{
    // The class is named because a virtual call in a destructor no longer reaches a derived
    // override; the derived part is already gone.
    FamilySearchOrdinancesRequestsController::stop();
}

// Emits even when the state stays the same, for example when a read follows a reservation and
// Working is set twice. Listeners must accept repeats.
void FamilySearchOrdinancesRequestsController::setState(int state)
{
    m_state = state;
    emit stateChanged(state);
}

// Leaves the state as it is. With m_job cleared, a late report of the cancelled job fails the test
// in takeFinishedJob. The object is deleted from the event loop, not here, so a job still on the
// call stack can return first.
void FamilySearchOrdinancesRequestsController::stop()
{
    if (m_job) {
        m_job->cancel();
        m_job->deleteLater();
        m_job = nullptr;
    }
}

void FamilySearchOrdinancesRequestsController::run(FamilySearchOrdinancesJob *job, int workingState)
{
    stop();
    // The job is remembered and the working state set before the job is queued. If it reported at
    // once, it would still be recognized, and its final state wouldn't be overwritten by the
    // working one.
    m_job = job;
    job->setParent(this);
    setState(workingState);
    if (m_coordinator)
        m_coordinator->addJobToQueAndStartWhenReady(job);
}

// The gate that the completion and failure handlers pass first: null means that the report isn't
// from the current request and must be ignored. The returned job lives only until the event loop
// deletes it, so results have to be copied right away.
FamilySearchOrdinancesJob *FamilySearchOrdinancesRequestsController::takeFinishedJob(FamilySearchJob *job)
{
    auto *finished = qobject_cast<FamilySearchOrdinancesJob *>(job);
    if (!finished || finished != m_job)
        return nullptr;
    // Let go of before the handler goes on, so that a new run started from the handler finds
    // nothing to cancel.
    m_job = nullptr;
    finished->deleteLater();
    return finished;
}

void FamilySearchOrdinancesRequestsController::failWith(
    FamilySearchJob *job, const Message &error, int failedState)
{
    if (!takeFinishedJob(job))
        return;
    // Stored before the state changes, since listeners of stateChanged may ask for
    // encounteredError at once.
    m_error = error;
    setState(failedState);
}

FamilySearchManageEntryOrdinancesController::FamilySearchManageEntryOrdinancesController(
    FamilySearchCoordinator *coordinator, const QString &personID, QObject *parent)
    : FamilySearchOrdinancesRequestsController(coordinator, Working, parent)
    , m_personID(personID)
{
}

FamilySearchManageEntryOrdinancesController::~FamilySearchManageEntryOrdinancesController() = default;

// The coordinator is held through a QPointer, which turns null when the coordinator is destroyed;
// the context is then null too.
ManagedObjectContext *FamilySearchManageEntryOrdinancesController::managedObjectContext() const
{
    return m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
}

void FamilySearchManageEntryOrdinancesController::start()
{
    if (m_running)
        return;
    m_running = true;
    read();
}

void FamilySearchManageEntryOrdinancesController::stop()
{
    m_running = false;
    FamilySearchOrdinancesRequestsController::stop();
}

void FamilySearchManageEntryOrdinancesController::read()
{
    run(new FamilySearchOrdinancesJob(this, FamilySearchOrdinancesJob::Read, m_personID));
}

// A failed write or card left m_ordinances untouched, so Loaded is true again without a request.
// If a reservation succeeds but the read after it fails, the failed job is a Read and this returns
// false.
bool FamilySearchManageEntryOrdinancesController::clearErrorIfRecoverable()
{
    if (m_state != Failed || !m_recoverable)
        return false;
    m_error = Message();
    m_recoverable = false;
    setState(Loaded);
    return true;
}

// The pointer leads into m_persons and is good only until the next read replaces that list. Null
// if the id isn't among the persons of the answer.
const PersonFamilySearchEntry *
FamilySearchManageEntryOrdinancesController::personFamilySearchEntryForFamilySearchID(const QString &id) const
{
    for (const PersonFamilySearchEntry &entry : m_persons) {
        if (entry.familySearchID == id)
            return &entry;
    }
    return nullptr;
}

// Equality covers all fields of the ordinance, not just person and type, so the same ordinance
// with another status isn't found.
bool FamilySearchManageEntryOrdinancesController::isOrdinanceSelected(
    const FamilySearchOrdinance &ordinance) const
{
    return m_selected.contains(ordinance);
}

bool FamilySearchManageEntryOrdinancesController::isOrdinanceSelectable(
    const FamilySearchOrdinance &ordinance) const
{
    // Ready ones to reserve, the user's own reservations to print.
    return ordinance.status == FamilySearchOrdinance::Ready
        || (ordinance.status == FamilySearchOrdinance::Reserved
            && ordinance.assignee == FamilySearchOrdinance::User);
}

// Ignored outside Loaded, for ordinances that can't be selected, and for those already selected,
// so the selection holds no duplicates. The signal is sent only on a real change.
void FamilySearchManageEntryOrdinancesController::selectOrdinance(const FamilySearchOrdinance &ordinance)
{
    if (m_state != Loaded || !isOrdinanceSelectable(ordinance) || m_selected.contains(ordinance))
        return;
    m_selected.append(ordinance);
    emit selectedOrdinancesChanged();
}

// Allowed in any state, unlike selecting.
void FamilySearchManageEntryOrdinancesController::unselectOrdinance(const FamilySearchOrdinance &ordinance)
{
    if (m_selected.removeAll(ordinance) > 0)
        emit selectedOrdinancesChanged();
}

// Builds the selection anew in list order, mixing ready ordinances with the user's own
// reservations. Such a mixture can be neither reserved nor printed as a whole: with a ready
// Baptism and a reserved Endowment, both canReserveOrdinances and canPrintOrdinances say no.
void FamilySearchManageEntryOrdinancesController::selectAll()
{
    if (m_state != Loaded)
        return;
    m_selected.clear();
    for (const FamilySearchOrdinance &ordinance : m_ordinances) {
        if (isOrdinanceSelectable(ordinance))
            m_selected.append(ordinance);
    }
    emit selectedOrdinancesChanged();
}

bool FamilySearchManageEntryOrdinancesController::canReserveOrdinances(
    const QList<FamilySearchOrdinance> &ordinances) const
{
    // all_of is true for an empty list, hence the separate test for emptiness.
    return m_state == Loaded && !ordinances.isEmpty()
        && std::all_of(ordinances.cbegin(), ordinances.cend(),
            [](const FamilySearchOrdinance &o) { return o.status == FamilySearchOrdinance::Ready; });
}

// Sharing with the temple has the same conditions as reserving for oneself: all must be Ready. A
// reservation the user already holds can't be passed on this way.
bool FamilySearchManageEntryOrdinancesController::canReserveOrdinancesToChurch(
    const QList<FamilySearchOrdinance> &ordinances) const
{
    return canReserveOrdinances(ordinances);
}

// One reservation of the user's own is enough. Those held by the temple or by nobody known don't
// count.
bool FamilySearchManageEntryOrdinancesController::canDeleteReservations() const
{
    return m_state == Loaded
        && std::any_of(m_ordinances.cbegin(), m_ordinances.cend(), [](const FamilySearchOrdinance &o) {
               return o.status == FamilySearchOrdinance::Reserved
                   && o.assignee == FamilySearchOrdinance::User;
           });
}

// A single ordinance that is still Ready, or reserved by the temple, rules out the card for the
// whole list.
bool FamilySearchManageEntryOrdinancesController::canPrintOrdinances(
    const QList<FamilySearchOrdinance> &ordinances) const
{
    return m_state == Loaded && !ordinances.isEmpty()
        && std::all_of(ordinances.cbegin(), ordinances.cend(), [](const FamilySearchOrdinance &o) {
               return o.status == FamilySearchOrdinance::Reserved
                   && o.assignee == FamilySearchOrdinance::User;
           });
}

// Tests the condition again itself, so a call in the wrong state or with an unsuitable list does
// nothing. The ordinances are given to the job before run, because its request body is built from
// them.
void FamilySearchManageEntryOrdinancesController::reserveOrdinances(
    const QList<FamilySearchOrdinance> &ordinances, bool toChurch)
{
    if (!canReserveOrdinances(ordinances))
        return;
    auto *job = new FamilySearchOrdinancesJob(this,
        toChurch ? FamilySearchOrdinancesJob::ReserveForTemple : FamilySearchOrdinancesJob::Reserve,
        m_personID);
    job->setOrdinances(ordinances);
    run(job);
}

void FamilySearchManageEntryOrdinancesController::deleteReservations()
{
    if (canDeleteReservations())
        run(new FamilySearchOrdinancesJob(this, FamilySearchOrdinancesJob::DeleteReservations, m_personID));
}

void FamilySearchManageEntryOrdinancesController::printOrdinances(
    const QList<FamilySearchOrdinance> &ordinances)
{
    if (!canPrintOrdinances(ordinances))
        return;
    auto *job = new FamilySearchOrdinancesJob(this, FamilySearchOrdinancesJob::PrintCard, m_personID);
    job->setOrdinances(ordinances);
    run(job);
}

// Frees the card and returns to the list that was loaded before printing. In other states only the
// data is dropped, so a request under way keeps its state.
void FamilySearchManageEntryOrdinancesController::didConsumePDFDataToDisplay()
{
    m_pdf.clear();
    if (m_state == CardReady)
        setState(Loaded);
}

void FamilySearchManageEntryOrdinancesController::familySearchJobCompleted(FamilySearchJob *job)
{
    FamilySearchOrdinancesJob *done = takeFinishedJob(job);
    if (!done)
        return;
    switch (done->kind()) {
    case FamilySearchOrdinancesJob::Read:
        m_ordinances = done->ordinances();
        m_persons = done->persons();
        // Keeps only the selected ordinances that the new list holds unchanged. A Baptism selected
        // as Ready that comes back Reserved is no longer equal and drops out.
        m_selected.removeIf([this](const FamilySearchOrdinance &o) { return !m_ordinances.contains(o); });
        setState(Loaded);
        emit selectedOrdinancesChanged();
        break;
    case FamilySearchOrdinancesJob::PrintCard:
        // The document is copied out of the job before the state invites listeners to fetch it
        // through pdfDataToDisplay. The ordinance list stays as it is.
        m_pdf = done->document();
        setState(CardReady);
        break;
    default:
        // A reservation changed what the service holds: the list is read again.
        m_selected.clear();
        // The state goes from Working to Working here; Loaded follows only once the new list has
        // arrived.
        read();
        break;
    }
}

void FamilySearchManageEntryOrdinancesController::familySearchJobFailed(
    FamilySearchJob *job, const Message &error)
{
    FamilySearchOrdinancesJob *failed = takeFinishedJob(job);
    if (!failed)
        return;
    m_error = error;
    // Only a list that was read can be gone back to.
    m_recoverable = failed->kind() != FamilySearchOrdinancesJob::Read;
    setState(Failed);
}

// MARK: Policy

FamilySearchOrdinancesPolicyController::FamilySearchOrdinancesPolicyController(
    FamilySearchCoordinator *coordinator, int policyType, QObject *parent)
    : FamilySearchOrdinancesRequestsController(coordinator, 0, parent)
    , m_policyType(policyType)
{
}

FamilySearchOrdinancesPolicyController::~FamilySearchOrdinancesPolicyController() = default;

// Does nothing while a request is under way or without a coordinator. After an answer or a failure
// m_job is null again, so another call loads the policy afresh. Until the first call the state is
// 0, which is none of the enum's values.
void FamilySearchOrdinancesPolicyController::start()
{
    if (m_job || !m_coordinator)
        return;
    run(new FamilySearchOrdinancesJob(this, FamilySearchOrdinancesJob::ReadPolicy), Loading);
}

void FamilySearchOrdinancesPolicyController::familySearchJobCompleted(FamilySearchJob *job)
{
    FamilySearchOrdinancesJob *done = takeFinishedJob(job);
    if (!done)
        return;
    m_html = QString::fromUtf8(done->document());
    setState(Loaded);
}

void FamilySearchOrdinancesPolicyController::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    failWith(job, error, Failed);
}

// MARK: The user's reservations

const FamilySearchOrdinance *FamilySearchManageOrdinancesControllerReservedResult::ordinanceOfType(
    int type) const
{
    // The first match wins if a type occurs twice, as can happen with sealings to several spouses.
    // The pointer leads into this result's own list and must not outlive it.
    for (const FamilySearchOrdinance &ordinance : ordinances) {
        if (ordinance.type == type)
            return &ordinance;
    }
    return nullptr;
}

// A type without a reservation gets just its plain name; a reserved one gets the prefixed name
// followed by its status.
QString FamilySearchManageOrdinancesControllerReservedResult::tooltipForType(int type) const
{
    const FamilySearchOrdinance *ordinance = ordinanceOfType(type);
    return ordinance
        ? FamilySearchOrdinanceTexts::tooltipForOrdinanceType(type, ordinance->status, ordinance->assignee)
        : FamilySearchOrdinanceTexts::localizedOrdinanceTypeStringForType(type, true);
}

FamilySearchManageOrdinancesController::FamilySearchManageOrdinancesController(
    FamilySearchCoordinator *coordinator, QObject *parent)
    : FamilySearchOrdinancesRequestsController(coordinator, 0, parent)
{
}

FamilySearchManageOrdinancesController::~FamilySearchManageOrdinancesController() = default;

void FamilySearchManageOrdinancesController::start()
{
    if (m_job || !m_coordinator)
        return;
    run(new FamilySearchOrdinancesJob(this, FamilySearchOrdinancesJob::ReadReservations), Loading);
}

// The filter works on copies, so m_results stays complete and changing the filter needs no new
// request. A person with a Baptism held by the user and an Endowment held by the temple appears
// under ReservedByUser with the Baptism alone; one with only temple reservations is left out.
QList<FamilySearchManageOrdinancesControllerReservedResult>
FamilySearchManageOrdinancesController::reservedResults() const
{
    if (m_filter == AllReservations)
        return m_results;
    // A filter value other than the first two is treated as SharedWithTemple.
    const int assignee =
        m_filter == ReservedByUser ? FamilySearchOrdinance::User : FamilySearchOrdinance::Temple;
    QList<FamilySearchManageOrdinancesControllerReservedResult> filtered;
    // Taken by value on purpose: removeIf must change the copy, not the stored result.
    for (FamilySearchManageOrdinancesControllerReservedResult result : m_results) {
        result.ordinances.removeIf(
            [assignee](const FamilySearchOrdinance &o) { return o.assignee != assignee; });
        if (!result.ordinances.isEmpty())
            filtered.append(result);
    }
    return filtered;
}

FamilySearchFindPersonsForOrdinancesBackgroundTask *
FamilySearchManageOrdinancesController::ordinancesBackgroundTask() const
{
    return m_coordinator
        ? m_coordinator->firstBackgroundTask<FamilySearchFindPersonsForOrdinancesBackgroundTask>()
        : nullptr;
}

const PersonFamilySearchEntry *
FamilySearchManageOrdinancesController::personFamilySearchEntryForFamilySearchID(const QString &id) const
{
    for (const PersonFamilySearchEntry &entry : m_persons) {
        if (entry.familySearchID == id)
            return &entry;
    }
    return nullptr;
}

// Groups the flat list by person, in the order in which the persons first appear. Reservations for
// A, B and A again get the indexes 0, 1 and 0, giving two results: A with two ordinances and B
// with one.
void FamilySearchManageOrdinancesController::familySearchJobCompleted(FamilySearchJob *job)
{
    FamilySearchOrdinancesJob *done = takeFinishedJob(job);
    if (!done)
        return;
    // Must come before the loop, which looks up the entries in m_persons.
    m_persons = done->persons();
    m_results.clear();
    // Holds indexes rather than pointers, because appending to m_results can move its elements.
    QHash<QString, qsizetype> indexOfPerson;
    for (const FamilySearchOrdinance &ordinance : done->ordinances()) {
        if (ordinance.status != FamilySearchOrdinance::Reserved)
            continue;
        qsizetype index = indexOfPerson.value(ordinance.personID, -1);
        if (index < 0) {
            FamilySearchManageOrdinancesControllerReservedResult result;
            if (const PersonFamilySearchEntry *entry =
                    personFamilySearchEntryForFamilySearchID(ordinance.personID))
                result.personEntry = *entry;
            // Set even when no entry was found, so a person whom the answer doesn't describe can
            // still be identified.
            result.personEntry.familySearchID = ordinance.personID;
            // A person without a date is absent from the hash, and value then gives 0, which
            // stands for unknown.
            result.earliestReservationDate = done->reservationDates().value(ordinance.personID);
            index = m_results.size();
            indexOfPerson.insert(ordinance.personID, index);
            m_results.append(result);
        }
        m_results[index].ordinances.append(ordinance);
    }
    setState(Loaded);
}

void FamilySearchManageOrdinancesController::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    failWith(job, error, Failed);
}
