/*
 * Builds the requests that change, merge or look up persons of the FamilySearch tree, and reads
 * the answers that carry data back. A job is filled through its setter first: the setter keeps the
 * ids, and where a body is needed it serialises the JSON at once, so it has to run before
 * request() is asked for. request() then only puts together method, path, media types and body
 * from those members. The writes accept whatever body comes back, while the merge analysis and the
 * place search parse theirs into lists that the caller reads once the job has completed. The
 * helpers at the top keep path encoding and JSON shapes the same for all the jobs.
 */
#include "KinweaveCore/FamilySearch/FamilySearchPersonChangeJobs.h"

#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Makes an id fit for one path segment: a slash in it becomes %2F and so cannot start a further
// segment. The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing.
QString encoded(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString personPath(const QString &id)
{
    return QStringLiteral("/platform/tree/persons/") + encoded(id);
}

// Takes the address and the id as given; when the id is missing it is cut from the address. From
// "/a/b/C1?x=2" the path is "/a/b/C1", without the query, and the part after the last slash gives
// "C1".
FamilySearchMergeResourceEntry readReference(const QJsonObject &object)
{
    FamilySearchMergeResourceEntry entry;
    entry.resource = object.value(QLatin1String("resource")).toString();
    entry.resourceID = object.value(QLatin1String("resourceId")).toString();
    if (entry.resourceID.isEmpty()) {
        QString path = QUrl(entry.resource).path();
        // Without a slash lastIndexOf() gives -1, so mid(0) takes the whole path; an empty address
        // leaves the id empty.
        entry.resourceID = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return entry;
}

// Writes the entries back as the service named them. An unknown id is left out rather than sent as
// an empty string, and title and subtitle are for display and stay behind.
QJsonArray references(const QList<FamilySearchMergeResourceEntry> &entries)
{
    QJsonArray result;
    for (const FamilySearchMergeResourceEntry &entry : entries) {
        QJsonObject object {{QStringLiteral("resource"), entry.resource}};
        if (!entry.resourceID.isEmpty())
            object.insert(QStringLiteral("resourceId"), entry.resourceID);
        result.append(object);
    }
    return result;
}

// A person as the GEDCOM X writer writes it.
QJsonObject writtenPerson(const PersonFamilySearchEntry &person)
{
    // Going through the writer's own bytes gives facts and names the form the service reads,
    // without a second description of that form here. The two empty lists leave just the one
    // person in the document.
    return QJsonDocument::fromJson(FamilySearchGedcomX::write({{person}, {}, {}}))
        .object()
        .value(QLatin1String("persons"))
        .toArray()
        .first()
        .toObject();
}

// The id goes in twice: percent-encoded inside the absolute address, and as it stands in
// resourceId.
QJsonObject personReference(const QString &id)
{
    return QJsonObject {
        {QStringLiteral("resource"), QStringLiteral("https://api.familysearch.org") + personPath(id)},
        {QStringLiteral("resourceId"), id}};
}

// The value of an "attribution" member. Its callers add that member only for a reason that is not
// empty, so no blank change message goes out.
QJsonObject changeMessage(const QString &reason)
{
    return QJsonObject {{QStringLiteral("changeMessage"), reason}};
}

} // namespace

// MARK: Conclusions

void FamilySearchPersonUpdateJob::setFacts(const QList<FamilySearchFact> &facts, const QString &reason)
{
    PersonFamilySearchEntry person;
    // The list is copied so that the reason can be written into each fact without touching the
    // caller's facts.
    person.facts = facts;
    for (FamilySearchFact &fact : person.facts)
        fact.changeMessage = reason;
    // Of the written person only the facts array is used; whatever else the writer puts there
    // stays out of the body. setPerson() adds the id.
    const QJsonObject written = writtenPerson(person);
    setPerson({{QStringLiteral("facts"), written.value(QLatin1String("facts"))}});
}

void FamilySearchPersonUpdateJob::setNames(const QList<FamilySearchName> &names, const QString &reason)
{
    // Works as setFacts() does, with the names array taken from the written person instead.
    PersonFamilySearchEntry person;
    person.names = names;
    for (FamilySearchName &name : person.names)
        name.changeMessage = reason;
    const QJsonObject written = writtenPerson(person);
    setPerson({{QStringLiteral("names"), written.value(QLatin1String("names"))}});
}

void FamilySearchPersonUpdateJob::setGender(int gender, const QString &reason)
{
    // Gender is a single object, not an array like facts and names, and is built here directly,
    // with the local code mapped to the service's type by genderType().
    QJsonObject value {{QStringLiteral("type"), FamilySearchGedcomX::genderType(gender)}};
    if (!reason.isEmpty())
        value.insert(QStringLiteral("attribution"), QJsonObject {{QStringLiteral("changeMessage"), reason}});
    setPerson({{QStringLiteral("gender"), value}});
}

// Puts the id into the body now, so setFamilySearchID() has to come before setFacts(), setNames()
// or setGender(); a later id would change only the path. Each call replaces m_body: after
// setFacts() and then setNames() on one job, only the names are sent.
void FamilySearchPersonUpdateJob::setPerson(const QJsonObject &values)
{
    // Only the values sent are touched: the person's others are left out of the body.
    QJsonObject object = values;
    object.insert(QStringLiteral("id"), m_familySearchID);
    m_body = QJsonDocument(QJsonObject {{QStringLiteral("persons"), QJsonArray {object}}}).toJson();
}

FamilySearchJob::Request FamilySearchPersonUpdateJob::request() const
{
    Request request;
    request.method = "POST";
    request.path = personPath(m_familySearchID);
    request.contentType = FamilySearchGedcomX::GedcomXMediaType;
    // The reason already sits in the body as a change message, so Request::reason stays unset
    // here.
    request.body = m_body;
    request.isWrite = true;
    return request;
}

// The answer's body is not needed: the compare controller reads the person again after this job.
bool FamilySearchPersonUpdateJob::readResponse(const QByteArray &, Message *)
{
    return true;
}

void FamilySearchDeleteConclusionJob::setConclusion(
    const QString &personID, const QString &conclusionID, const QString &reason)
{
    m_personID = personID;
    m_conclusionID = conclusionID;
    m_reason = reason;
}

// Without a body there is no place for a change message, so the reason travels in Request::reason.
// Names and facts are deleted through this same path, since both are conclusions with an id of
// their own.
FamilySearchJob::Request FamilySearchDeleteConclusionJob::request() const
{
    Request request;
    request.method = "DELETE";
    request.path = personPath(m_personID) + QStringLiteral("/conclusions/") + encoded(m_conclusionID);
    request.reason = m_reason;
    request.isWrite = true;
    return request;
}

bool FamilySearchDeleteConclusionJob::readResponse(const QByteArray &, Message *)
{
    return true;
}

// MARK: Merging

void FamilySearchMergeAnalysisJob::setPersons(const QString &survivorID, const QString &duplicateID)
{
    // The order matters: the path names the survivor first and the duplicate under its merges.
    m_survivorID = survivorID;
    m_duplicateID = duplicateID;
}

// Method and isWrite keep their defaults, since this asks a question and changes nothing. The path
// is the one FamilySearchMergeJob posts to, so the two have to stay in step.
FamilySearchJob::Request FamilySearchMergeAnalysisJob::request() const
{
    Request request;
    request.path = personPath(m_survivorID) + QStringLiteral("/merges/") + encoded(m_duplicateID);
    request.accept = FamilySearchGedcomX::FamilySearchMediaType;
    return request;
}

// Splits the first analysis into conflicts and the duplicate's remaining resources. The conflicts
// have to be read first, because their addresses filter the second list: with D1 in a conflict and
// D1 and D2 listed as duplicate resources, only D2 ends up in m_duplicateResources.
bool FamilySearchMergeAnalysisJob::readResponse(const QByteArray &body, Message *error)
{
    // Cleared before any early return, so a failed answer leaves both lists empty rather than
    // holding those of an earlier one.
    m_conflicts.clear();
    m_duplicateResources.clear();
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(body, &parseError);
    if (!parsed.isObject())
        return failWith(error, FamilySearchMessages::unreadableAnswer(parseError.errorString()));
    const QJsonArray analyses = parsed.object().value(QLatin1String("mergeAnalyses")).toArray();
    if (analyses.isEmpty())
        return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("no merge analysis")));
    const QJsonObject analysis = analyses.first().toObject();
    QStringList conflicting;
    for (const QJsonValue &value : analysis.value(QLatin1String("conflictingResources")).toArray()) {
        const QJsonObject object = value.toObject();
        FamilySearchPersonMergeControllerConflict conflict;
        conflict.survivorFamilySearchResourceEntry =
            readReference(object.value(QLatin1String("survivorResource")).toObject());
        conflict.duplicateFamilySearchResourceEntry =
            readReference(object.value(QLatin1String("duplicateResource")).toObject());
        conflicting.append(conflict.duplicateFamilySearchResourceEntry.resource);
        m_conflicts.append(conflict);
    }
    for (const QJsonValue &value : analysis.value(QLatin1String("duplicateResources")).toArray()) {
        const FamilySearchMergeResourceEntry entry = readReference(value.toObject());
        // The merge controller copies every entry of this list. A conflicting resource left in it
        // would be copied even where the user kept the survivor's value.
        if (!conflicting.contains(entry.resource))
            m_duplicateResources.append(entry);
    }
    return true;
}

void FamilySearchMergeJob::setMerge(const QString &survivorID, const QString &duplicateID,
    const QList<FamilySearchMergeResourceEntry> &resourcesToCopy,
    const QList<FamilySearchMergeResourceEntry> &resourcesToDelete, const QString &reason)
{
    m_survivorID = survivorID;
    m_duplicateID = duplicateID;
    m_reason = reason;
    // A conflict decided for the duplicate shows up in both lists, its duplicate entry to copy and
    // its survivor entry to delete. Empty lists are sent as empty arrays.
    const QJsonObject merge {{QStringLiteral("resourcesToCopy"), references(resourcesToCopy)},
        {QStringLiteral("resourcesToDelete"), references(resourcesToDelete)}};
    m_body = QJsonDocument(QJsonObject {{QStringLiteral("merges"), QJsonArray {merge}}}).toJson();
}

FamilySearchJob::Request FamilySearchMergeJob::request() const
{
    Request request;
    request.method = "POST";
    request.path = personPath(m_survivorID) + QStringLiteral("/merges/") + encoded(m_duplicateID);
    request.contentType = FamilySearchGedcomX::FamilySearchMediaType;
    request.body = m_body;
    // Unlike the update job, the reason is not part of the body here but goes with the request.
    request.reason = m_reason;
    request.isWrite = true;
    return request;
}

bool FamilySearchMergeJob::readResponse(const QByteArray &, Message *)
{
    return true;
}

// MARK: Relationships

void FamilySearchCreateRelationshipJob::setCouple(
    const QString &person1, const QString &person2, const QString &reason)
{
    // Path and body are set together, so the setter called last decides which kind of relationship
    // is created. The persons go out in the order given; the caller settles who comes first.
    m_path = QStringLiteral("/platform/tree/relationships");
    QJsonObject relationship {{QStringLiteral("type"), QLatin1String(FamilySearchTypes::Couple)},
        {QStringLiteral("person1"), personReference(person1)},
        {QStringLiteral("person2"), personReference(person2)}};
    if (!reason.isEmpty())
        relationship.insert(QStringLiteral("attribution"), changeMessage(reason));
    m_body =
        QJsonDocument(QJsonObject {{QStringLiteral("relationships"), QJsonArray {relationship}}}).toJson();
}

void FamilySearchCreateRelationshipJob::setChildAndParents(
    const QString &parent1, const QString &parent2, const QString &child, const QString &reason)
{
    m_path = QStringLiteral("/platform/tree/child-and-parents-relationships");
    // A parent that is not known is left out instead of being sent as an empty reference: with
    // parent1 empty, the body names just the child and parent2.
    QJsonObject relationship {{QStringLiteral("child"), personReference(child)}};
    if (!parent1.isEmpty())
        relationship.insert(QStringLiteral("parent1"), personReference(parent1));
    if (!parent2.isEmpty())
        relationship.insert(QStringLiteral("parent2"), personReference(parent2));
    if (!reason.isEmpty())
        relationship.insert(QStringLiteral("attribution"), changeMessage(reason));
    m_body = QJsonDocument(
        QJsonObject {{QStringLiteral("childAndParentsRelationships"), QJsonArray {relationship}}})
                 .toJson();
}

FamilySearchJob::Request FamilySearchCreateRelationshipJob::request() const
{
    Request request;
    request.method = "POST";
    request.path = m_path;
    request.contentType = FamilySearchGedcomX::FamilySearchMediaType;
    request.body = m_body;
    request.isWrite = true;
    return request;
}

// The id of the new relationship comes in a header, not in the body. The lookup is case-sensitive,
// so the header names have to arrive in lower case; without the header the id is empty.
void FamilySearchCreateRelationshipJob::readHeaders(int, const QHash<QByteArray, QByteArray> &headers)
{
    m_createdID = QString::fromUtf8(headers.value("x-entity-id"));
}

bool FamilySearchCreateRelationshipJob::readResponse(const QByteArray &, Message *)
{
    return true;
}

// Deleting a couple uses another path than creating one, which posts to
// "/platform/tree/relationships".
void FamilySearchDeleteRelationshipJob::setCouple(const QString &relationshipID, const QString &reason)
{
    m_path = QStringLiteral("/platform/tree/couple-relationships/") + encoded(relationshipID);
    m_reason = reason;
}

void FamilySearchDeleteRelationshipJob::setChildAndParents(
    const QString &relationshipID, const QString &reason)
{
    m_path = QStringLiteral("/platform/tree/child-and-parents-relationships/") + encoded(relationshipID);
    m_reason = reason;
}

FamilySearchJob::Request FamilySearchDeleteRelationshipJob::request() const
{
    Request request;
    request.method = "DELETE";
    request.path = m_path;
    request.accept = FamilySearchGedcomX::FamilySearchMediaType;
    request.reason = m_reason;
    request.isWrite = true;
    return request;
}

bool FamilySearchDeleteRelationshipJob::readResponse(const QByteArray &, Message *)
{
    return true;
}

// MARK: Not a match

void FamilySearchNotAMatchJob::setPersons(
    const QString &personID, const QString &notAMatchID, const QString &reason)
{
    m_personID = personID;
    // Kept beside the body because the compare controller asks for it after the job, to record the
    // rejection on the local person too.
    m_notAMatchID = notAMatchID;
    // The body names the person ruled out, the path the person it is ruled out for.
    QJsonObject person {{QStringLiteral("id"), notAMatchID}};
    if (!reason.isEmpty())
        person.insert(QStringLiteral("attribution"), changeMessage(reason));
    m_body = QJsonDocument(QJsonObject {{QStringLiteral("persons"), QJsonArray {person}}}).toJson();
}

FamilySearchJob::Request FamilySearchNotAMatchJob::request() const
{
    Request request;
    request.method = "POST";
    request.path = personPath(m_personID) + QStringLiteral("/not-a-match");
    request.contentType = FamilySearchGedcomX::GedcomXMediaType;
    request.body = m_body;
    request.isWrite = true;
    return request;
}

bool FamilySearchNotAMatchJob::readResponse(const QByteArray &, Message *)
{
    return true;
}

// MARK: Places

FamilySearchJob::Request FamilySearchPlaceSearchJob::request() const
{
    // The text goes in quotes: quotes and backslashes of its own are dropped and the search's
    // wildcards escaped, so that it is searched as written.
    QString name = m_name.simplified();
    // The text's own backslashes have to go before the wildcards are escaped, or this step would
    // strip the escapes again. The text Ulm "Alt*" becomes Ulm Alt* here and Ulm Alt\* in the next
    // line.
    name.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
    name.replace(QLatin1Char('*'), QStringLiteral("\\*")).replace(QLatin1Char('?'), QStringLiteral("\\?"));
    Request request;
    request.path = QStringLiteral("/platform/places/search");
    // The query takes its value as possibly encoded: a percent sign of the text stays one.
    name.replace(QLatin1Char('%'), QStringLiteral("%25"));
    // By now "50% Ort" reads "50%25 Ort", which stands for the text as typed. Without that step a
    // text holding "%41" would be searched as "A".
    request.query.addQueryItem(QStringLiteral("q"), QStringLiteral("name:\"") + name + QLatin1Char('"'));
    request.accept = FamilySearchGedcomX::AtomMediaType;
    return request;
}

// Finding no place is no failure: the list is then empty and the controller sends the place's text
// alone. Only an answer that cannot be read gives false, with the reader's reason in the message
// when the caller wants one.
bool FamilySearchPlaceSearchJob::readResponse(const QByteArray &body, Message *error)
{
    QString reason;
    if (FamilySearchGedcomX::readPlaceSearchResults(body, &m_places, &reason))
        return true;
    if (error)
        *error = FamilySearchMessages::unreadableAnswer(reason);
    return false;
}
