/*
 * Checks two things against the shared user defaults: the counting of what the user opens, and the
 * showing of announcements taken from a local or web source. The tests set up state in the
 * defaults (counters, the source, the list of announcements already shown), so init empties them
 * before each run. For announcements a test stores a source, starts a check on the one shared
 * BRAds object and reads from a recording delegate what was presented. A check of a local or
 * unusable source ends within the call. A check of a web source ends later, from the event loop,
 * and checkFinished tells when.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Stats/BRAds.h"
#include "KinweaveCore/Stats/BRAdsDelegateProtocol.h"
#include "KinweaveCore/Stats/BrelinStats.h"
#include "KinweaveCore/Stats/BrelinStatsDelegateProtocol.h"

#include "platform/UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

struct RecordingStatsDelegate : BrelinStatsDelegateProtocol
{
    int updates = 0;
    void updateStatisticValuesBeforeFinishedForStats(BrelinStats *) override { ++updates; }
};

// Answers the questions of the ads object and keeps what it is shown. The answers are plain
// fields, so a test can change one between two checks, as the local source test does with the
// language.
struct RecordingAdsDelegate : BRAdsDelegateProtocol
{
    QString application = QStringLiteral("Kinweave 8");
    QString version = QStringLiteral("1.2");
    // A language with a region on purpose: the entry "german" lists only "de", so it is shown only
    // if the comparison goes by the language without its region.
    QString language = QStringLiteral("de-CH");
    QStringList presented;
    QString applicationIdentifierForAds(BRAds *) override { return application; }
    QString applicationVersionForAds(BRAds *) override { return version; }
    QString applicationLanguageIdentifierForAds(BRAds *) override { return language; }
    void presentAnnouncementForAds(BRAds *, const BRAdsAnnouncement &announcement) override
    {
        presented.append(announcement.identifier);
        // Overwritten by each announcement, so after a check it holds the link of the last one
        // presented.
        lastLink = announcement.link;
    }
    QString lastLink;
};

// Nine entries, of which four suit the default delegate: "for-everyone", "in-range", "german" and
// "unsafe-link". The others fall out by application name, by version (1.2 is below 2.0 and above
// 1.1.9), by language, or for want of a message. "unsafe-link" must stay the last of the four,
// because the local source test reads its link from lastLink.
QByteArray announcementsDocument()
{
    // The extra keys are taken by value and completed with the three that a usable entry has, so
    // each caller names only what sets its entry apart.
    auto entry = [](const char *identifier, QJsonObject extra = {}) {
        extra.insert(QStringLiteral("identifier"), QLatin1String(identifier));
        extra.insert(QStringLiteral("title"), QStringLiteral("Title"));
        extra.insert(QStringLiteral("message"), QStringLiteral("Message of ") + QLatin1String(identifier));
        return extra;
    };
    QJsonArray entries {
        entry("for-everyone", {{QStringLiteral("link"), QStringLiteral("https://kinweave.example/news")}}),
        entry("other-application", {{QStringLiteral("application"), QStringLiteral("Another Program")}}),
        entry("too-new", {{QStringLiteral("minimumVersion"), QStringLiteral("2.0")}}),
        entry("too-old", {{QStringLiteral("maximumVersion"), QStringLiteral("1.1.9")}}),
        entry("in-range",
            {{QStringLiteral("minimumVersion"), QStringLiteral("1.2")},
                {QStringLiteral("maximumVersion"), QStringLiteral("1.2")}}),
        entry("german",
            {{QStringLiteral("languages"), QJsonArray {QStringLiteral("fr"), QStringLiteral("de")}}}),
        entry("english", {{QStringLiteral("languages"), QJsonArray {QStringLiteral("en")}}}),
        entry("unsafe-link", {{QStringLiteral("link"), QStringLiteral("file:///etc/passwd")}}),
        QJsonObject {{QStringLiteral("identifier"), QStringLiteral("without-message")}},
    };
    return QJsonDocument(QJsonObject {{QStringLiteral("announcements"), entries}}).toJson();
}

// Replaces a file of the same name, so the data rows that share "bad.json" do not see each other's
// content. The file is closed, and with that written out, when the function returns. An empty path
// tells that it could not be opened.
QString writeFile(const QString &name, const QByteArray &data)
{
    const QString path = TestEnvironment::current()->path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(data);
    return path;
}
} // namespace

class TestStats : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. Without it an opt-out, a
    // source or a list of shown announcements would reach the next test.
    void init()
    {
        for (const QString &key : defaults()->allKeys())
            defaults()->removeObjectForKey(key);
    }

    void countsStayInTheSettings()
    {
        // Counting works before the application made its statistics object.
        BrelinStats *early = BrelinStats::sharedStats();
        QVERIFY(early);
        QVERIFY(early->collectingStatsAllowed());
        early->incrementCounterForStatsKey(QStringLiteral("EditPersonSheetPane"));

        // Declared before the statistics object that points to it, so it is destroyed after it.
        RecordingStatsDelegate delegate;
        {
            // The inner scope ends the life of this object: while it lives it is the shared one,
            // and afterwards the earlier object is shared again.
            BrelinStats stats(&delegate, true);
            QCOMPARE(BrelinStats::sharedStats(), &stats);
            QVERIFY(stats.usesAutomaticUserQuests());
            stats.incrementCounterForStatsKey(QStringLiteral("EditPersonSheetPane"));
            stats.incrementCounterForStatsKey(QStringLiteral("Open User Guide"));
            // A null key adds no counter: the count of all counters below stays at two.
            stats.incrementCounterForStatsKey(QString());
            // One count came from the early object and one from this one, which shows that the
            // counters belong to the settings and not to an object.
            QCOMPARE(stats.counterForStatsKey(QStringLiteral("EditPersonSheetPane")), 2);
            QCOMPARE(stats.counterForStatsKey(QStringLiteral("Open User Guide")), 1);
            QCOMPARE(stats.allCounters().size(), 2);
            stats.appWillTerminate();
            QCOMPARE(delegate.updates, 1);
        }
        QCOMPARE(BrelinStats::sharedStats(), early);
        QCOMPARE(early->counterForStatsKey(QStringLiteral("EditPersonSheetPane")), 2);
    }

    void optingOutStopsAndForgets()
    {
        BrelinStats *stats = BrelinStats::sharedStats();
        stats->incrementCounterForStatsKey(QStringLiteral("ChartPane"));
        stats->setCollectingStatsAllowed(false);
        QVERIFY(!stats->collectingStatsAllowed());
        // Opting out also drops what was counted before, here the one "ChartPane".
        QVERIFY(stats->allCounters().isEmpty());
        stats->incrementCounterForStatsKey(QStringLiteral("ChartPane"));
        QCOMPARE(stats->counterForStatsKey(QStringLiteral("ChartPane")), 0);
        stats->setCollectingStatsAllowed(true);
        stats->incrementCounterForStatsKey(QStringLiteral("ChartPane"));
        // One and not two or three: neither the count before opting out nor the one made while
        // opted out comes back.
        QCOMPARE(stats->counterForStatsKey(QStringLiteral("ChartPane")), 1);
    }

    void noSourceShowsNothing()
    {
        RecordingAdsDelegate delegate;
        // The spy has to be there before the check starts, because without a web source the signal
        // comes during the call and would be missed.
        QSignalSpy finished(BRAds::sharedAds(), &BRAds::checkFinished);
        BRAds::sharedAds()->checkAndShowAdsWithDelegate(&delegate);
        QCOMPARE(finished.count(), 1);
        QVERIFY(delegate.presented.isEmpty());
        QVERIFY(!BRAds::sharedAds()->isFetching());
    }

    void aLocalSourceShowsWhatIsMeantForUsOnce()
    {
        const QString path = writeFile(QStringLiteral("ads.json"), announcementsDocument());
        defaults()->setObjectForKey(path, QLatin1String(BRAds::sourceKey));
        RecordingAdsDelegate delegate;
        BRAds::sharedAds()->checkAndShowAdsWithDelegate(&delegate);
        // The list is compared whole, so the order of the document is tested along with the choice
        // of entries.
        QCOMPARE(delegate.presented,
            QStringList({QStringLiteral("for-everyone"), QStringLiteral("in-range"), QStringLiteral("german"),
                QStringLiteral("unsafe-link")}));
        // Only web pages are offered as links.
        QVERIFY(delegate.lastLink.isEmpty());

        // Shown once: the next launch shows nothing of it again.
        delegate.presented.clear();
        BRAds::sharedAds()->checkAndShowAdsWithDelegate(&delegate);
        QVERIFY(delegate.presented.isEmpty());

        // A file URL works as well as a path.
        defaults()->removeObjectForKey(QLatin1String(BRAds::shownAnnouncementsKey));
        // The shown list was removed just above; with it in place, entries already presented would
        // be held back in this check, too.
        defaults()->setObjectForKey(QUrl::fromLocalFile(path).toString(), QLatin1String(BRAds::sourceKey));
        // With "en" the two language entries change places: "english" fits and "german" does not.
        delegate.language = QStringLiteral("en");
        BRAds::sharedAds()->checkAndShowAdsWithDelegate(&delegate);
        QVERIFY(delegate.presented.contains(QStringLiteral("english")));
        QVERIFY(!delegate.presented.contains(QStringLiteral("german")));
    }

    // A row with a file name has its content written and the path of that file used as the source.
    // A row without one gives the source text itself.
    void badSourcesShowNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("source");
        QTest::newRow("malformed") << "bad.json" << QByteArray("{\"announcements\": [") << "";
        QTest::newRow("not a list") << "bad.json" << QByteArray("{\"announcements\": 3}") << "";
        QTest::newRow("too large") << "bad.json" << QByteArray(BRAds::maximumSourceSize + 10, ' ') << "";
        QTest::newRow("missing file") << "" << QByteArray() << "/no/such/ads.json";
        // Neither a file nor a web address: nothing is fetched.
        QTest::newRow("relative text") << "" << QByteArray() << "kinweave.example/ads.json";
        QTest::newRow("other scheme") << "" << QByteArray() << "ftp://kinweave.example/ads.json";
    }

    void badSourcesShowNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, source);
        defaults()->setObjectForKey(
            file.isEmpty() ? source : writeFile(file, content), QLatin1String(BRAds::sourceKey));
        RecordingAdsDelegate delegate;
        QSignalSpy finished(BRAds::sharedAds(), &BRAds::checkFinished);
        BRAds::sharedAds()->checkAndShowAdsWithDelegate(&delegate);
        // A refused source still ends the check with exactly one signal, so whoever waits for
        // checkFinished is not left waiting.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!BRAds::sharedAds()->isFetching());
        QVERIFY(delegate.presented.isEmpty());
    }

    void aWebSourceIsFetchedInTheBackground()
    {
        QTcpServer server;
        // No port is given, so the system picks a free one, which serverPort tells below.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        int requests = 0;
        const QByteArray body = announcementsDocument();
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                // The answer waits for the blank line that ends the headers of a request; data
                // without it is not answered yet.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                ++requests;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: "
                              "close\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                // The socket closes only after the pending answer is written, so the body is not
                // cut off.
                socket->disconnectFromHost();
            });
        });
        defaults()->setObjectForKey(QStringLiteral("http://127.0.0.1:%1/ads.json").arg(server.serverPort()),
            QLatin1String(BRAds::sourceKey));
        RecordingAdsDelegate delegate;
        QSignalSpy finished(BRAds::sharedAds(), &BRAds::checkFinished);
        BRAds::sharedAds()->checkAndShowAdsWithDelegate(&delegate);
        // The event loop has not run since the call, so the server cannot have answered yet: the
        // fetch is open and the delegate untouched.
        QVERIFY(BRAds::sharedAds()->isFetching());
        QVERIFY(delegate.presented.isEmpty());
        // Waiting runs the event loop, which the server of this same thread needs to accept and
        // answer the request.
        QVERIFY(finished.wait(5000));
        QCOMPARE(requests, 1);
        // The same four entries as from the local file.
        QCOMPARE(delegate.presented.size(), 4);
        QCOMPARE(delegate.presented.first(), QStringLiteral("for-everyone"));

        // An owner that goes away while the fetch runs is not called afterwards.
        defaults()->removeObjectForKey(QLatin1String(BRAds::shownAnnouncementsKey));
        // On the heap, so that it can be freed while the fetch is still running.
        auto *leaving = new RecordingAdsDelegate;
        BRAds::sharedAds()->checkAndShowAdsWithDelegate(leaving);
        // Has to come before the delete, as the running fetch would otherwise still hold a pointer
        // to freed memory.
        BRAds::sharedAds()->removeDelegate(leaving);
        delete leaving;
        // The fetch itself goes on without a delegate and still reports its end.
        QVERIFY(finished.wait(5000));
    }
};

// The moc output is included after this because the class with Q_OBJECT is declared in this source
// file and not in a header.
KW_TEST_MAIN(TestStats)
#include "tst_stats.moc"
