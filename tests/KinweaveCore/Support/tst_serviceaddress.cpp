/*
 * Checks how ServiceAddress judges the address of a service and how it cuts an address down for a
 * log. A table pairs addresses with expected verdicts, which travel as int and are cast back for
 * the comparison. A separate test covers the loggable form.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Support/ServiceAddress.h"

class TestServiceAddress : public QObject
{
    Q_OBJECT

private slots:
    void addressRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("verdict");
        using V = ServiceAddress::Verdict;
        QTest::newRow("https anywhere") << "https://api.example.org/x" << int(V::Permitted);
        QTest::newRow("http to loopback") << "http://127.0.0.1:5984/" << int(V::Permitted);
        QTest::newRow("http to 127.8.9.1") << "http://127.8.9.1/" << int(V::Permitted);
        QTest::newRow("http to localhost") << "http://localhost:8080/" << int(V::Permitted);
        QTest::newRow("http to ::1") << "http://[::1]:8080/" << int(V::Permitted);
        QTest::newRow("http to a remote host") << "http://example.org/" << int(V::PlainToRemoteHost);
        QTest::newRow("http to a private address") << "http://192.168.1.2/" << int(V::PlainToRemoteHost);
        // The host only begins with "localhost"; a prefix test would wrongly permit it.
        QTest::newRow("http to a look-alike") << "http://localhost.example.org/" << int(V::PlainToRemoteHost);
        QTest::newRow("credentials") << "https://ann:pw@example.org/" << int(V::CarriesCredentials);
        // With a path but no host this is Invalid, whereas gopher with a host gives
        // UnsupportedScheme.
        QTest::newRow("file") << "file:///etc/passwd" << int(V::Invalid);
        QTest::newRow("other scheme") << "gopher://example.org/" << int(V::UnsupportedScheme);
        QTest::newRow("relative") << "/path" << int(V::Invalid);
    }
    void addressRule()
    {
        QFETCH(QString, address);
        QFETCH(int, verdict);
        QCOMPARE(int(ServiceAddress::check(QUrl(address))), verdict);
    }

    void loggableAddressDropsTokensAndCredentials()
    {
        // User, password, query and fragment all go; scheme, host and path stay.
        QCOMPARE(ServiceAddress::loggable(QUrl("https://ann:pw@example.org/p/q?access_token=abc#f")),
            QStringLiteral("https://example.org/p/q"));
    }
};

KW_TEST_MAIN(TestServiceAddress)
#include "tst_serviceaddress.moc"
