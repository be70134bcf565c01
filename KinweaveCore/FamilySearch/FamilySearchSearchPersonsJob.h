#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QList>
#include <QString>

class FamilySearchCoordinator;

// Searches the service's tree for persons by name, dates, places and the parents' names (the
// tree's person search, a page of results at a time). Empty values are left out of the query; a
// search without any value still asks the service, which answers what it finds for nothing.
// Results come best first. The answer is kept by the coordinator, so the same search again reports
// the earlier answer at once (familySearchJobDidFoundCacheResponse) before the fresh one.
class FamilySearchSearchPersonsJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    // The results one request asks for.
    static constexpr int pageSize = 50;

    void setFirstNameToSearch(const QString &value) { m_firstName = value; }
    void setLastNameToSearch(const QString &value) { m_lastName = value; }
    void setBirthDateToSearch(const QString &value) { m_birthDate = value; }
    void setBirthPlaceToSearch(const QString &value) { m_birthPlace = value; }
    void setDeathDateToSearch(const QString &value) { m_deathDate = value; }
    void setDeathPlaceToSearch(const QString &value) { m_deathPlace = value; }
    void setFatherFirstNameToSearch(const QString &value) { m_fatherFirstName = value; }
    void setFatherLastNameToSearch(const QString &value) { m_fatherLastName = value; }
    void setMotherFirstNameToSearch(const QString &value) { m_motherFirstName = value; }
    void setMotherLastNameToSearch(const QString &value) { m_motherLastName = value; }

    // The query sent ("givenName:Anna birthLikePlace:\"Uppsala, Sweden\"").
    QString query() const;

    // Every page read so far, best first.
    const QList<FamilySearchMatchResult> &results() const { return m_results; }
    // What the kept answer held, while it is reported before the fresh one.
    const QList<FamilySearchMatchResult> &cachedResults() const { return m_results; }
    bool hasMorePotentialResults() const { return m_hasMore; }
    // Asks for the next page into this job: it reports again when that page was read. Nothing is
    // asked while there is no further page or the job still runs.
    void queryMoreResults(FamilySearchCoordinator *coordinator);

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QString m_firstName, m_lastName, m_birthDate, m_birthPlace, m_deathDate, m_deathPlace;
    QString m_fatherFirstName, m_fatherLastName, m_motherFirstName, m_motherLastName;
    int m_offset = 0;
    // The pages before the one asked for now: a page read twice (kept, then fresh) is added once.
    QList<FamilySearchMatchResult> m_earlierPages;
    QList<FamilySearchMatchResult> m_results;
    bool m_hasMore = false;
};
