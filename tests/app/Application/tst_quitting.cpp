#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/Application/DocumentTestFixtures.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>

namespace {

// Trees open in their windows, as the user has them.
struct OpenTrees
{
    explicit OpenTrees(const QStringList &names)
        : fixture(true)
    {
        for (const QString &name : names) {
            const QString path = databasesFolder() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
            makePackage(path, 1);
            fixture.controller->openDocumentWithContentsOfURL(path, true, {});
            documents.append(fixture.controller->documentForURL(path));
            paths.append(path);
        }
    }
    void change(int index)
    {
        documents.at(index)->managedObjectContext()->createNewPerson()->setFirstName(QStringLiteral("New"));
    }
    // File > Quit in the tree's window (Ctrl+Q where the desktop binds it).
    void pressQuit(int index)
    {
        MainWindow *window = documents.at(index)->mainWindow();
        QMenu *file = menuOf(window, QStringLiteral("FileMenu"));
        QVERIFY(file);
        for (QAction *item : file->actions()) {
            if (item->text() == L("Localizable", "_MainMenu_Quit")) {
                QCOMPARE(item->shortcut(), QKeySequence(QKeySequence::Quit));
                item->trigger();
                return;
            }
        }
        QFAIL("No Quit item");
    }
    int quits() const { return int(fixture.log.calls.count(QStringLiteral("quit"))); }

    ControllerFixture fixture;
    QList<QPointer<MyDocument>> documents;
    QStringList paths;
};

// Answers the save question of the tree with the button of that text.
void answerSaveQuestion(const QString &button)
{
    QVERIFY(answerAlert(QStringLiteral("SaveChangesAlert"), button));
}

QString dontSave()
{
    return L("Localizable", "_MyDocument_DontSaveButton");
}

} // namespace

class TestQuitting : public QObject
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

    void quitClosesEveryTreeAndEnds()
    {
        OpenTrees trees({QStringLiteral("One"), QStringLiteral("Two")});
        trees.pressQuit(0);
        QTRY_COMPARE(trees.quits(), 1);
        QVERIFY(!trees.documents.at(0) || trees.documents.at(0)->isClosed());
        QVERIFY(!trees.documents.at(1) || trees.documents.at(1)->isClosed());
        QVERIFY(trees.fixture.log.calls.contains(QStringLiteral("history.close")));
    }

    // Cancel at a tree's question ends this quit; the next one asks again, and Don't Save goes on
    // with the rest.
    void cancelEndsThisQuitAndDontSaveGoesOn()
    {
        OpenTrees trees({QStringLiteral("Changed"), QStringLiteral("Other")});
        trees.change(0);
        trees.pressQuit(1);
        answerSaveQuestion(L("CoreCommon", "_Common_CancelButton"));
        QTest::qWait(50);
        QCOMPARE(trees.quits(), 0);
        QVERIFY(trees.documents.at(0) && !trees.documents.at(0)->isClosed());
        QVERIFY(trees.documents.at(1) && !trees.documents.at(1)->isClosed());
        QVERIFY(!trees.fixture.log.calls.contains(QStringLiteral("history.close")));

        trees.pressQuit(1);
        answerSaveQuestion(dontSave());
        QTRY_COMPARE(trees.quits(), 1);
        QVERIFY(!trees.documents.at(1) || trees.documents.at(1)->isClosed());
        // What was not saved is not in the tree.
        QCOMPARE(personCountOf(trees.paths.at(0)), 1);
    }

    // After a quit was cancelled, the end of the session still ends the program, keeping the
    // changes.
    void terminationAfterACancelledQuitSaves()
    {
        OpenTrees trees({QStringLiteral("Kept")});
        trees.change(0);
        trees.pressQuit(0);
        answerSaveQuestion(L("CoreCommon", "_Common_CancelButton"));
        QTest::qWait(50);
        trees.fixture.controller->terminateWithoutAsking();
        QCOMPARE(trees.quits(), 1);
        QCOMPARE(personCountOf(trees.paths.at(0)), 2);
    }

    // The program never outlives its last window, also after a quit was cancelled.
    void closingTheLastWindowEndsTheProgram()
    {
        OpenTrees trees({QStringLiteral("Last")});
        trees.fixture.controller->setQuitsWhenLastWindowCloses(true);
        trees.change(0);
        trees.pressQuit(0);
        answerSaveQuestion(L("CoreCommon", "_Common_CancelButton"));
        QTest::qWait(50);
        QCOMPARE(trees.quits(), 0);
        trees.documents.at(0)->mainWindow()->close();
        answerSaveQuestion(dontSave());
        QTRY_VERIFY(!trees.documents.at(0));
        // What the program's main loop announces when its last window has gone.
        emit qApp->lastWindowClosed();
        QTRY_COMPARE(trees.quits(), 1);
    }
};

KW_TEST_MAIN(TestQuitting)
#include "tst_quitting.moc"
