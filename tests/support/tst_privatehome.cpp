#include "tests/support/TestSupport.h"

#include <QProcess>

// The check every test program gets from the test support: one that ends outside a home of its
// own fails, even when its tests passed.
class TestPrivateHome : public QObject
{
    Q_OBJECT

private slots:
    void aProgramOutsideItsHomeFails_data()
    {
        QTest::addColumn<bool>("inheritsHome");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("started by a test, in its home") << true << 0;
        QTest::newRow("run by hand, in the user's home") << false << 1;
    }

    void aProgramOutsideItsHomeFails()
    {
        QFETCH(bool, inheritsHome);
        QFETCH(int, exitCode);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!inheritsHome) {
            environment.remove(QStringLiteral("KW_TEST_HOME"));
            environment.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent-user-home"));
        }
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-passes")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitCode);
        QCOMPARE(child.readAllStandardError().contains("outside a home of its own"), exitCode != 0);
    }
};

int main(int argc, char *argv[])
{
    // A program that does nothing wrong but run where the environment it got points.
    if (argc == 2 && qstrcmp(argv[1], "--child-passes") == 0)
        return 0;
    TestEnvironment environment;
    QApplication app(argc, argv);
    kwTestApplicationStarted();
    TestPrivateHome tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_privatehome.moc"
