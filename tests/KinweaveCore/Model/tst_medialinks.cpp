/*
 * Runs a table of typed links through two static functions of MediaURL, one for web addresses and
 * one for mail addresses. Each row is put to both, and no row expects both to answer. Where the
 * text has no scheme one is added, https for a host and mailto for a mail address. The rows with
 * any scheme other than http, https and mailto expect a refusal from both.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/MediaURL.h"

// What a typed link becomes: a web address the view may load, a mail address, or neither.
class TestMediaLinks : public QObject
{
    Q_OBJECT
private slots:
    // In both result columns an empty text stands for a refusal.
    void linksAsWebAndMailAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("mail");
        QTest::newRow("https") << "https://example.org/a?b=1"
                               << "https://example.org/a?b=1"
                               << "";
        // Spaces at either end are dropped before the address is read, whereas spaces inside, as
        // in a row further down, make the text no link at all.
        QTest::newRow("http, spaces around") << "  http://example.org  "
                                             << "http://example.org"
                                             << "";
        QTest::newRow("upper-case scheme") << "HTTP://example.org"
                                           << "http://example.org"
                                           << "";
        QTest::newRow("bare host") << "example.org"
                                   << "https://example.org"
                                   << "";
        QTest::newRow("bare host with path") << "example.org/register"
                                             << "https://example.org/register"
                                             << "";
        // "localhost:" could be read as a scheme, but here the text counts as a host with a port,
        // so https is put in front.
        QTest::newRow("host and port") << "localhost:8080/x"
                                       << "https://localhost:8080/x"
                                       << "";
        QTest::newRow("mail address") << "anna@example.org"
                                      << ""
                                      << "mailto:anna@example.org";
        QTest::newRow("mailto") << "mailto:anna@example.org"
                                << ""
                                << "mailto:anna@example.org";
        QTest::newRow("file") << "file:///etc/passwd"
                              << ""
                              << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << ""
                                    << "";
        QTest::newRow("data") << "data:text/html,<b>x</b>"
                              << ""
                              << "";
        QTest::newRow("ftp") << "ftp://example.org"
                             << ""
                             << "";
        QTest::newRow("custom scheme") << "kinweave://open"
                                       << ""
                                       << "";
        // A permitted scheme is not enough by itself; a host must follow it.
        QTest::newRow("no host") << "https://"
                                 << ""
                                 << "";
        QTest::newRow("text with spaces") << "my grandmother's page"
                                          << ""
                                          << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("two at signs") << "a@b@example.org"
                                      << ""
                                      << "";
        // Behind a web scheme the at sign separates a user name from the host, so the link stays a
        // web address and gives no mail address.
        QTest::newRow("user in a web address") << "https://anna@example.org"
                                               << "https://anna@example.org"
                                               << "";
    }
    void linksAsWebAndMailAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, website);
        QFETCH(QString, mail);
        const QUrl web = MediaURL::validWebsiteURLForString(typed);
        // An invalid URL is turned into an empty text first, so the check does not depend on what
        // toString() makes of it. QString compares a null text equal to the empty one in the
        // table.
        QCOMPARE(web.isValid() ? web.toString() : QString(), website);
        const QUrl mailTo = MediaURL::mailToURLForString(typed);
        QCOMPARE(mailTo.isValid() ? mailTo.toString() : QString(), mail);
    }
};

KW_TEST_MAIN(TestMediaLinks)
#include "tst_medialinks.moc"
