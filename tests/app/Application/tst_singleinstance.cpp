#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/Application/DialogAnswers.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/SingleInstance.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

QString program()
{
    return QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/bin/kinweave");
}

// Runs the program as a shell does, and answers its exit status with what it wrote.
int runProgram(const QStringList &arguments, QString *out = nullptr, QString *err = nullptr)
{
    QProcess process;
    process.start(program(), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (out)
        *out = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (err)
        *err = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Sets an environment variable for the scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        removeAllSettings();
        DatabasesManager::sharedDatabasesManager()->startup();
        clearFolder(databasesFolder());
    }

    void cleanup() { closeAlerts(); }

    // "kinweave royal.ged" while the program runs with a changed tree: the running program asks
    // for the new tree's name after the second one has gone, and nothing is lost. The same for a
    // tree handed over from outside the databases folder, which is first asked to move there.
    void aFileHandedOverIsOpenedAfterTheSenderHasGone_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("GEDCOM file") << false;
        QTest::newRow("tree from outside") << true;
    }

    void aFileHandedOverIsOpenedAfterTheSenderHasGone()
    {
        QFETCH(bool, package);
        const ScopedEnvironment display("DISPLAY", ":7");
        ControllerFixture fixture;
        const QString tree = databasesFolder() + QStringLiteral("/Mine.kwvpkg");
        makePackage(tree, 1);
        fixture.controller->openDocumentWithContentsOfURL(tree, true, {});
        MyDocument *mine = fixture.controller->documentForURL(tree);
        QVERIFY(mine);
        mine->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("Unsaved"));
        QVERIFY(mine->isDocumentEdited());

        SingleInstance running;
        QVERIFY(
            running.listen([&fixture](const QStringList &files) { fixture.controller->openFiles(files); }));
        DialogAnswers answers;
        QTemporaryDir outside;
        QString handed = testDataPath(QStringLiteral("gedcom/sample.ged"));
        if (package) {
            handed = outside.path() + QStringLiteral("/Handed.kwvpkg");
            makePackage(handed, 2);
            answers.add(QStringLiteral("DatabaseNotInContainerAlert"),
                [](QWidget *window) { QTest::keyClick(window, Qt::Key_Return); });
        } else {
            answers.add(QStringLiteral("CustomSaveSheet"), [](QWidget *window) {
                auto *field = window->findChild<QLineEdit *>(QStringLiteral("saveName"));
                field->selectAll();
                QTest::keyClicks(field, QStringLiteral("Handed"));
                QTest::keyClick(field, Qt::Key_Return);
            });
            answers.answerCopyMedia(false);
            answers.closeImportIssues();
        }
        QProcess second;
        second.start(program(), {handed});
        QVERIFY(second.waitForStarted());
        // The second program hands the file over and ends at once, with success.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            fixture.controller->documentForURL(databasesFolder() + QStringLiteral("/Handed.kwvpkg")), 30000);
        QVERIFY(answers.allAnswered());
        // The changed tree is still open with its change.
        QCOMPARE(fixture.controller->documentForURL(tree), mine);
        QVERIFY(mine->isDocumentEdited());
    }

    // Each login session and display runs a program of its own: the socket is in the session's
    // private runtime folder and named after the display.
    void theProgramOfAnotherDisplayIsNotReached()
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QVERIFY(!runtime.isEmpty());
        QString first;
        {
            const ScopedEnvironment display("DISPLAY", ":1");
            const ScopedEnvironment wayland("WAYLAND_DISPLAY", QByteArray());
            first = SingleInstance::standardServerName();
        }
        QVERIFY2(first.startsWith(runtime + QLatin1Char('/')), qPrintable(first));
        SingleInstance onFirst(first);
        QStringList handed;
        QVERIFY(onFirst.listen([&handed](const QStringList &files) { handed = files; }));

        const auto sendFrom = [](const QByteArray &x11, const QByteArray &waylandName) {
            const ScopedEnvironment display("DISPLAY", x11);
            const ScopedEnvironment wayland("WAYLAND_DISPLAY", waylandName);
            const QString name = SingleInstance::standardServerName();
            std::atomic<int> taken = -1;
            // The sender waits for the answer: it runs beside the event loop that gives it.
            std::thread sender([&taken, name] {
                SingleInstance instance(name);
                taken = instance.sendToRunningInstance({QStringLiteral("/a.ged")}, 3000) ? 1 : 0;
            });
            (void)QTest::qWaitFor([&taken] { return taken >= 0; }, 10000);
            sender.join();
            return taken == 1;
        };
        QVERIFY(!sendFrom(":2", QByteArray()));
        QVERIFY(!sendFrom(":1", "wayland-0"));
        QVERIFY(handed.isEmpty());
        QVERIFY(sendFrom(":1", QByteArray()));
        QTRY_COMPARE(handed, QStringList({"/a.ged"}));
    }

    void theCommandLineIsAnswered_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::newRow("--version") << QStringList({"--version"}) << 0 << "Kinweave " KW_VERSION_STRING;
        QTest::newRow("--help") << QStringList({"--help"}) << 0 << "--continue-activity <file>";
        QTest::newRow("-h among Qt's own options")
            << QStringList({"-platform", "offscreen", "-h"}) << 0 << "Family trees and GEDCOM files";
        QTest::newRow("an unknown option")
            << QStringList({"--frobnicate"}) << 2 << "Unknown option 'frobnicate'";
    }

    void theCommandLineIsAnswered()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QString out;
        QString err;
        QCOMPARE(runProgram(arguments, &out, &err), status);
        QVERIFY2((status == 0 ? out : err).contains(output), qPrintable(out + err));
        // Nothing was started: no settings, no databases folder written by it.
        QVERIFY(QDir(databasesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
};

KW_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
