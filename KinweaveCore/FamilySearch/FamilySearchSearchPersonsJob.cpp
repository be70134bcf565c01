/*
 * Builds a person search from the filled-in values and gathers its answers page by page. query()
 * joins the non-empty terms, request() asks for one page from m_offset on, and readResponse() adds
 * that page to the earlier ones and sorts the whole. queryMoreResults() moves the offset and puts
 * the same job into the queue again, so m_earlierPages must be set before the next answer comes.
 */
#include "KinweaveCore/FamilySearch/FamilySearchSearchPersonsJob.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"

#include <algorithm>

namespace {

// One term of the query. The user's text cannot end the term or add others: quotes are dropped and
// a value with blanks or colons is quoted whole.
QString term(const char *name, const QString &value)
{
    QString simplified = value.simplified();
    simplified.remove(QLatin1Char('"'));
    if (simplified.isEmpty())
        return QString();
    if (simplified.contains(QLatin1Char(' ')) || simplified.contains(QLatin1Char(':')))
        simplified = QLatin1Char('"') + simplified + QLatin1Char('"');
    return QLatin1String(name) + QLatin1Char(':') + simplified;
}

} // namespace

QString FamilySearchSearchPersonsJob::query() const
{
    const QStringList terms {term("givenName", m_firstName), term("surname", m_lastName),
        term("birthLikeDate", m_birthDate), term("birthLikePlace", m_birthPlace),
        term("deathLikeDate", m_deathDate), term("deathLikePlace", m_deathPlace),
        term("fatherGivenName", m_fatherFirstName), term("fatherSurname", m_fatherLastName),
        term("motherGivenName", m_motherFirstName), term("motherSurname", m_motherLastName)};
    QStringList present;
    for (const QString &t : terms) {
        if (!t.isEmpty())
            present.append(t);
    }
    return present.join(QLatin1Char(' '));
}

void FamilySearchSearchPersonsJob::queryMoreResults(FamilySearchCoordinator *coordinator)
{
    if (!coordinator || !m_hasMore || !isFinished() || isCancelled())
        return;
    // What is there becomes the earlier part: after 50 results the next request starts at 50.
    // Clearing m_hasMore makes a second call do nothing until the new page has been read.
    m_earlierPages = m_results;
    m_offset = int(m_results.size());
    m_hasMore = false;
    coordinator->addJobToQueAndStartWhenReady(this);
}

FamilySearchJob::Request FamilySearchSearchPersonsJob::request() const
{
    Request request;
    request.path = QStringLiteral("/platform/tree/search");
    request.query.addQueryItem(QStringLiteral("q"), query());
    request.query.addQueryItem(QStringLiteral("count"), QString::number(pageSize));
    if (m_offset > 0)
        request.query.addQueryItem(QStringLiteral("start"), QString::number(m_offset));
    request.accept = FamilySearchGedcomX::AtomMediaType;
    request.cacheable = true;
    return request;
}

bool FamilySearchSearchPersonsJob::readResponse(const QByteArray &body, Message *error)
{
    QString problem;
    QList<FamilySearchMatchResult> page;
    // The feed names how many persons the search found in all; without it a full page may have more.
    qint64 total = -1;
    if (!FamilySearchGedcomX::readMatchResults(body, &page, &problem, &total))
        return failWith(error, FamilySearchMessages::unreadableAnswer(problem));
    QList<FamilySearchMatchResult> all = m_earlierPages;
    all.append(page);
    // Stable, so that persons with equal scores keep the service's order and earlier pages stay
    // before later ones.
    std::stable_sort(all.begin(), all.end(),
        [](const FamilySearchMatchResult &a, const FamilySearchMatchResult &b) { return a.score > b.score; });
    // With offset 50, a page of 50 and a total of 120, 100 is below 120 and more can be asked for.
    // Without a total, a full page of 50 counts as a sign of more; an empty page ends the search
    // in either case.
    m_hasMore = !page.isEmpty() && (total >= 0 ? m_offset + page.size() < total : page.size() >= pageSize);
    m_results = std::move(all);
    return true;
}
