/*
 * Tests the person search job by calling it directly: one test sets fields and reads the query
 * they make, the other hands answer bytes to readResponse(). page() builds such an answer and
 * ids() reduces the results to identifiers in their order. The paging test keeps one job through
 * all its answers, so each step starts from what the one before left behind.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/FamilySearch/FamilySearchSearchPersonsJob.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A page of the search's feed: persons named by identifier with their scores, and the total.
QByteArray page(const QList<std::pair<QString, double>> &results, qint64 total)
{
    QJsonArray entries;
    for (const auto &[id, score] : results) {
        const QJsonObject person {{QStringLiteral("id"), id},
            {QStringLiteral("names"),
                QJsonArray {QJsonObject {{QStringLiteral("nameForms"),
                    QJsonArray {
                        QJsonObject {{QStringLiteral("fullText"), QStringLiteral("Person ") + id}}}}}}}};
        entries.append(QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("score"), score},
            {QStringLiteral("content"),
                QJsonObject {{QStringLiteral("gedcomx"),
                    QJsonObject {{QStringLiteral("persons"), QJsonArray {person}}}}}}});
    }
    QJsonObject feed {{QStringLiteral("entries"), entries}};
    // A negative total leaves the key out, which gives an answer without a total; a total of zero
    // would still be written.
    if (total >= 0)
        feed.insert(QStringLiteral("results"), total);
    return QJsonDocument(feed).toJson();
}

QStringList ids(const QList<FamilySearchMatchResult> &results)
{
    QStringList found;
    for (const FamilySearchMatchResult &result : results)
        found.append(result.personEntry.familySearchID);
    return found;
}

} // namespace

class TestFamilySearchSearchJob : public QObject
{
    Q_OBJECT

private slots:
    // What the user types becomes one term each: blanks and colons are quoted, quotes dropped, so
    // that no field adds terms of its own; empty fields are left out.
    void queryTerms_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << "Anna"
                               << ""
                               << "givenName:Anna";
        // Outer blanks go and inner runs shrink to one, so the quoted name holds a single blank.
        QTest::newRow("blanks") << "  Anna   Maria "
                                << "Frome, Somerset"
                                << "givenName:\"Anna Maria\" birthLikePlace:\"Frome, Somerset\"";
        QTest::newRow("a term typed in") << "Anna surname:Berg"
                                         << ""
                                         << "givenName:\"Anna surname:Berg\"";
        QTest::newRow("colon alone") << "x:y"
                                     << ""
                                     << "givenName:\"x:y\"";
        // The typed quotes do not count as a reason for quoting: An"na becomes Anna and stays
        // bare, while "Bath" x becomes Bath x and is quoted once because of its blank.
        QTest::newRow("quotes") << "An\"na"
                                << "\"Bath\" x"
                                << "givenName:Anna birthLikePlace:\"Bath x\"";
        // A field of blanks alone counts as empty and adds no term.
        QTest::newRow("nothing") << ""
                                 << "  "
                                 << "";
    }
    void queryTerms()
    {
        QFETCH(QString, first);
        QFETCH(QString, place);
        QFETCH(QString, query);
        FamilySearchSearchPersonsJob job(nullptr);
        job.setFirstNameToSearch(first);
        job.setBirthPlaceToSearch(place);
        QCOMPARE(job.query(), query);
        // FullyDecoded undoes the percent encoding, so the colons, quotes and blanks of the
        // request can be compared with the plain query.
        QCOMPARE(job.request().query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), query);
        QVERIFY(job.request().cacheable);
    }

    // Results best first; more exist while the total says so (or, without one, after a full page);
    // a page read again (kept answer, then fresh) replaces itself; no answer is no results.
    void pagesAndMore()
    {
        FamilySearchSearchPersonsJob job(nullptr);
        Message error;
        // Two results against a total of 3 leave one to fetch. The scores are given lowest first,
        // so the order B, A shows that the job sorts.
        QVERIFY(job.readResponse(page({{"A", 0.2}, {"B", 0.9}}, 3), &error));
        QCOMPARE(ids(job.results()), (QStringList {"B", "A"}));
        QVERIFY(job.hasMorePotentialResults());
        QVERIFY(job.readResponse(page({{"A", 0.2}, {"B", 0.9}, {"C", 0.5}}, 3), &error));
        QVERIFY(!job.hasMorePotentialResults());

        // An empty body is a success that clears the three results held before; text that is not
        // JSON is a failure with a message.
        QVERIFY(job.readResponse(QByteArray(), &error));
        QVERIFY(job.results().isEmpty());
        QVERIFY(!job.hasMorePotentialResults());
        QVERIFY(!job.readResponse("not json", &error));
        QVERIFY(!error.text().isEmpty());

        QList<std::pair<QString, double>> full;
        // Exactly pageSize results, together with the total of -1 below, make a full page without
        // a total.
        for (int i = 0; i < FamilySearchSearchPersonsJob::pageSize; ++i)
            full.append({QStringLiteral("P%1").arg(i), i});
        QVERIFY(job.readResponse(page(full, -1), &error));
        QVERIFY(job.hasMorePotentialResults());
    }
};

KW_TEST_MAIN(TestFamilySearchSearchJob)
#include "tst_familysearchsearchjob.moc"
