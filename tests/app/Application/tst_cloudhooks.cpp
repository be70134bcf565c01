#include "tests/support/TestSupport.h"

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Application/Menus/MainMenu.h"
#include "app/Controls/ApplicationTexts.h"
#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Store/DatabaseMessages.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// A package's cloud side that a test drives: it says whether its sync can be cancelled, whether it
// shares, and what it answers about the sharing limits.
class FakeDatabaseHandler : public CloudKitCoordinatorDatabaseHandler
{
public:
    using CloudKitCoordinatorDatabaseHandler::CloudKitCoordinatorDatabaseHandler;
    bool canCancelSync() const override { return cancellable; }
    void cancelSync() override { ++cancelled; }
    bool sharingIsEnabled() const override { return sharing; }
    void shouldDisplaySharingWarningWhenOpeningFamilyTreeWithCompletionHandler(
        std::function<void(bool)> completion) override
    {
        ++asked;
        QTimer::singleShot(0, this, [this, completion] { completion(tooLarge); });
    }
    void startSync() { tellDelegatesDidStartToSync(); }
    bool cancellable = false;
    bool sharing = true;
    bool tooLarge = true;
    int cancelled = 0;
    int asked = 0;
};

// The visible alert of that name, once it appears.
QMessageBox *waitForAlert(const QString &objectName, int timeout = 5000)
{
    QMessageBox *box = nullptr;
    (void)QTest::qWaitFor([&] { return (box = visibleMessageBox(objectName)) != nullptr; }, timeout);
    return box;
}

// Answers the next application-modal question with the button of that title.
void answerNextQuestionWith(const QString &objectName, const QString &button)
{
    QTimer::singleShot(0, [objectName, button] {
        QMessageBox *box = waitForAlert(objectName);
        QVERIFY(box);
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == button)
                candidate->click();
        }
    });
}

} // namespace

class TestCloudHooks : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        CloudKitCoordinator::setSharedCloudKitCoordinator(nullptr);
        closeAlerts();
    }

    void sleepCancelsOnlySyncsThatCanBeCancelled()
    {
        ControllerFixture fixture;
        FakeDatabaseHandler cancellable;
        cancellable.cancellable = true;
        FakeDatabaseHandler running;
        fixture.cloudKit.handlers = {&cancellable, &running};
        fixture.launch();
        QVERIFY(fixture.system->willSleep);

        fixture.system->willSleep();
        QCOMPARE(cancellable.cancelled, 1);
        QCOMPARE(running.cancelled, 0);

        // Once the controller is gone, sleep reaches nothing.
        fixture.controller.reset();
        QVERIFY(!fixture.system->willSleep);
    }

    void resetAndAcceptingAShareTellThatTheServiceIsMissing()
    {
        ControllerFixture fixture;
        fixture.launch();
        QVERIFY(!fixture.controller->validateAction(QLatin1String(MainMenu::hardResetCloudTreeAction)));

        fixture.cloudKit.available = true;
        QVERIFY(fixture.controller->validateAction(QLatin1String(MainMenu::hardResetCloudTreeAction)));

        // Cancel asks nothing of the service.
        const int opensBefore = fixture.welcome.opens;
        answerNextQuestionWith(QStringLiteral("ResetCloudKitAlert"), L("CoreCommon", "_Common_CancelButton"));
        fixture.controller->performAction(QLatin1String(MainMenu::hardResetCloudTreeAction), nullptr);
        QCOMPARE(fixture.welcome.opens, opensBefore);
        QVERIFY(!visibleMessageBox(QStringLiteral("CloudKitErrorAlert")));

        // Reset goes to the service; an account without trees has nothing to remove: the welcome
        // window opens and no error is told.
        answerNextQuestionWith(QStringLiteral("ResetCloudKitAlert"), L("CoreCommon", "_Common_ResetButton"));
        fixture.controller->performAction(QLatin1String(MainMenu::hardResetCloudTreeAction), nullptr);
        QCOMPARE(fixture.welcome.opens, opensBefore + 1);
        QVERIFY(!waitForAlert(QStringLiteral("CloudKitErrorAlert"), 500));

        fixture.controller->userDidAcceptCloudKitShareWithMetadata(
            {{QStringLiteral("zone"), QStringLiteral("z1")}});
        QCOMPARE(fixture.welcome.opens, opensBefore + 2);
        // Metadata that names no server is no share: the user is told so.
        QMessageBox *error = waitForAlert(QStringLiteral("CloudKitErrorAlert"));
        QVERIFY(error);
        QCOMPARE(error->informativeText(), L("CoreCloudKit", "_CloudKit_InvalidShareLink"));
        error->close();
        // A link handed by the desktop naming a server the program may not use is refused the same.
        fixture.controller->openFiles(
            {QStringLiteral("kinweave://share?server=http%3A%2F%2Fcouch.example.org&zone=z1")});
        error = waitForAlert(QStringLiteral("CloudKitErrorAlert"));
        QVERIFY(error);
        QCOMPARE(error->informativeText(), L("CoreCloudKit", "_CloudKit_InvalidShareLink"));
        // No progress window is left behind.
        auto progressShown = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) {
                return w->isVisible() && w->objectName() == QLatin1String("ProgressWindow");
            });
        };
        QTRY_VERIFY(!progressShown());
    }

    void sharingLimitWarningComesOnceForABurstOfSyncs()
    {
        ControllerFixture fixture(true);
        fixture.cloudKit.available = true;
        CloudKitCoordinator::setSharedCloudKitCoordinator(&fixture.cloudKit);
        const QString path = databasesFolder() + QStringLiteral("/Shared.kwvpkg");
        makePackage(path, 1);
        // The coordinator gives the package its handler before the document's window is set up.
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        FakeDatabaseHandler handler(package);
        package->setCloudKitCoordinatorDatabaseHandler(&handler);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        QPointer<MyDocument> document = fixture.controller->documentForURL(path);
        QVERIFY(document);
        QVERIFY(document->isPreparingToDisplaySharingLimitsOnCloudKit());
        handler.startSync();
        handler.startSync();
        handler.startSync();

        QMessageBox *warning = waitForAlert(
            QStringLiteral("CloudKitSharingLimitAlert"), MyDocument::cloudKitCheckDelayMilliseconds + 5000);
        QVERIFY(warning);
        QCOMPARE(handler.asked, 1);
        QCOMPARE(warning->text(),
            ApplicationTexts::mainTableText(
                QStringLiteral("_CloudKit_TooLargeToContinueSharingWarningMessage")));
        QVERIFY(document->alreadyDisplayedWarningOfSharingLimitsOnCloudKit());
        if (qEnvironmentVariableIsSet("KW_SCREENSHOT_DIR"))
            warning->grab().save(
                QDir(qEnvironmentVariable("KW_SCREENSHOT_DIR")).filePath("SharingLimitAlert.png"));
        warning->accept();

        // Shown once per open document: a later sync asks nothing more.
        handler.startSync();
        QTRY_VERIFY_WITH_TIMEOUT(!document->isPreparingToDisplaySharingLimitsOnCloudKit(),
            MyDocument::cloudKitCheckDelayMilliseconds + 5000);
        QCOMPARE(handler.asked, 1);
        QVERIFY(!visibleMessageBox(QStringLiteral("CloudKitSharingLimitAlert")));

        // A closed document leaves the handler.
        document->close();
        QVERIFY(handler.delegates().isEmpty());
        CoreDataPackageController::removePackageController(package);
    }

    void migrateTellsWhenTheMoveFails()
    {
        ControllerFixture fixture(true);
        CloudKitCoordinator::setSharedCloudKitCoordinator(&fixture.cloudKit);
        const QString path = databasesFolder() + QStringLiteral("/Drive.kwvpkg");
        makePackage(path, 1);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        MyDocument *document = fixture.controller->documentForURL(path);
        QVERIFY(document);
        document->migrateToCloudKit();
        QVERIFY(fixture.log.calls.contains(QStringLiteral("cloudkit.migrate:Drive.kwvpkg")));
        QMessageBox *failed = waitForAlert(QStringLiteral("MigrateToCloudKitFailedAlert"));
        QVERIFY(failed);
        // The package is not in the cloud drive: it stays where it is, and the alert says why.
        QCOMPARE(failed->informativeText(),
            Message::make(DatabaseMessages::Table, DatabaseMessages::NotInDrive, QStringLiteral("Drive"))
                .text());
        QVERIFY(QFileInfo::exists(path));
        failed->accept();
        document->close();
    }
};

KW_TEST_MAIN(TestCloudHooks)
#include "tst_cloudhooks.moc"
