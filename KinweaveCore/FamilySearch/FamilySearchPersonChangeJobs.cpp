#include "KinweaveCore/FamilySearch/FamilySearchPersonChangeJobs.h"

#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

QString encoded(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString personPath(const QString &id)
{
    return QStringLiteral("/platform/tree/persons/") + encoded(id);
}

FamilySearchMergeResourceEntry readReference(const QJsonObject &object)
{
    FamilySearchMergeResourceEntry entry;
    entry.resource = object.value(QLatin1String("resource")).toString();
    entry.resourceID = object.value(QLatin1String("resourceId")).toString();
    if (entry.resourceID.isEmpty()) {
        QString path = QUrl(entry.resource).path();
        entry.resourceID = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return entry;
}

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

} // namespace

// MARK: Conclusions

void FamilySearchPersonUpdateJob::setFacts(const QList<FamilySearchFact> &facts, const QString &reason)
{
    PersonFamilySearchEntry person;
    person.familySearchID = m_familySearchID;
    person.facts = facts;
    for (FamilySearchFact &fact : person.facts)
        fact.changeMessage = reason;
    // Only the conclusions sent are touched: the person's other values are left out of the body.
    QJsonObject object {{QStringLiteral("id"), m_familySearchID}};
    QJsonObject written = QJsonDocument::fromJson(FamilySearchGedcomX::write({{person}, {}, {}}))
                              .object()
                              .value(QLatin1String("persons"))
                              .toArray()
                              .first()
                              .toObject();
    object.insert(QStringLiteral("facts"), written.value(QLatin1String("facts")));
    m_body = QJsonDocument(QJsonObject {{QStringLiteral("persons"), QJsonArray {object}}}).toJson();
}

FamilySearchJob::Request FamilySearchPersonUpdateJob::request() const
{
    Request request;
    request.method = "POST";
    request.path = personPath(m_familySearchID);
    request.contentType = FamilySearchGedcomX::GedcomXMediaType;
    request.body = m_body;
    request.isWrite = true;
    return request;
}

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
    m_survivorID = survivorID;
    m_duplicateID = duplicateID;
}

FamilySearchJob::Request FamilySearchMergeAnalysisJob::request() const
{
    Request request;
    request.path = personPath(m_survivorID) + QStringLiteral("/merges/") + encoded(m_duplicateID);
    request.accept = FamilySearchGedcomX::FamilySearchMediaType;
    return request;
}

bool FamilySearchMergeAnalysisJob::readResponse(const QByteArray &body, Message *error)
{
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
    request.reason = m_reason;
    request.isWrite = true;
    return request;
}

bool FamilySearchMergeJob::readResponse(const QByteArray &, Message *)
{
    return true;
}
