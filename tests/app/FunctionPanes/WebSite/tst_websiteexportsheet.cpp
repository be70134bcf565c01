/*
 * Drives the web site export from the user's side with Qt Test: folder export, FTP upload, disc
 * image, the password store and the text helpers behind them. Most tests open a database in a
 * fixture window, wait for the web site pane, click its start button to get the export sheet, then
 * press the sheet's own buttons and answer the alerts by object name. Results are checked outside
 * the sheet: files on disk, the tree an FTP test server received, xorriso's listing of an image,
 * and the stored settings. Settings are shared by the whole process, so the export keys are
 * cleared before each test function.
 */
#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/FTPTestServer.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportExportToSheet.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportFTPKeyChain.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/WebSite/FTPUploadController.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"

#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace K = WebSiteExportExportToSheetKeys;

namespace {

// The import's result and message are not looked at, so a file that fails to load shows up later
// as checks that miss their data. The path climbs two folders from what testDataPath gives.
void importSampleTree(ManagedObjectContext *context)
{
    GedcomImporter importer(context);
    Message error;
    importer.importFileAtPath(
        testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error);
}

// One named person is enough for tests that care about the sheet or the transfer rather than the
// pages, and it keeps each export short.
void smallTree(ManagedObjectContext *context)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QStringLiteral("Only"));
    person->setLastName(QStringLiteral("Person"));
}

QString common(const char *key)
{
    return L("CoreCommon", key);
}

QString siteText(const char *key)
{
    return L(WebSiteExportKeys::TextTable, key);
}

// Every file under folder with its bytes, by its path inside it.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so a stray dot file makes two trees differ. Folders themselves
    // are not recorded, so an empty one goes unnoticed in a comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // Keys are relative to the folder, which lets trees with different roots be compared with
        // a plain QCOMPARE of the two maps.
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// Returns what xorriso printed, with standard output and error merged so that callers need not
// know which of the two carries a line. If the program can't start or prints nothing, the text is
// empty and the callers' contains() checks fail.
QString runXorriso(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xorriso"), arguments);
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAll());
}

// A database window plus the steps these tests share. The usual order is open(), perhaps
// setTitle(), then openSheet(); the last two work on the pane that open() has waited for.
struct ExportSite : EditorPaneTestDatabase
{
    explicit ExportSite(
        const QString &name, const std::function<void(ManagedObjectContext *)> &fill = smallTree)
        : EditorPaneTestDatabase(name, fill)
    {
    }
    WebSiteExportPreviewPane *site() const { return pane<WebSiteExportPreviewPane>(); }
    bool open() const
    {
        // The wait tests the pane pointer first because the pane can still be missing while the
        // function opens. Waiting out the animations as well means later clicks land on widgets
        // that have stopped moving.
        return openFunction(QStringLiteral("WebSiteCreate"))
            && waitUntil([this] { return site() && !controller()->areAnyPaneAnimationsInProgress(); });
    }
    void setTitle(const QString &title) const
    {
        QLineEdit *field = site()->webSiteTitleTextField();
        field->setText(title);
        // setText() alone does not emit editingFinished, so the signal is sent by hand to make the
        // pane take the title as if the user had left the field.
        emit field->editingFinished();
    }
    // The pane's start button, as the user clicks it; the sheet it opens.
    WebSiteExportExportToSheet *openSheet() const
    {
        // A null result stands for any step that failed: no pane, no start button, no visible
        // dialog, or no exposed sheet. Callers check it with QVERIFY before using the sheet.
        if (!site() || !site()->startButton())
            return nullptr;
        QTest::mouseClick(site()->startButton(), Qt::LeftButton);
        if (!waitForVisible<QDialog>(QStringLiteral("WebSiteExportExportToSheet")))
            return nullptr;
        // The visible dialog proves that something opened; the sheet object itself is found among
        // the window's open sheets by its type. Waiting for exposure matters because the tests go
        // on to send it mouse and key events.
        for (BaseSheet *sheet : BaseSheet::openSheetsOnWindow(window)) {
            auto *found = qobject_cast<WebSiteExportExportToSheet *>(sheet);
            if (found && QTest::qWaitForWindowExposed(found->sheet()))
                return found;
        }
        return nullptr;
    }
    void shot(QWidget *widget, const QString &name) const
    {
        // Pictures are taken when KW_SCREENSHOT_DIR names a folder. Without it the function
        // returns before the wait, so normal runs lose no time here.
        const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR");
        if (folder.isEmpty() || !widget)
            return;
        QTest::qWait(100);
        widget->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

// An identifier that matches no item clicks nothing and reports nothing; the caller's next check
// on the page or the selected item has to catch that.
void clickMenuItem(WebSiteExportExportToSheet *sheet, const char *identifier)
{
    for (WebSiteExportExportToMenuItemView *item : sheet->menuView()->menuItemViews()) {
        if (item->identifier() == QLatin1String(identifier))
            QTest::mouseClick(item, Qt::LeftButton);
    }
}

void chooseInPanel(const char *name, const QString &path)
{
    auto *panel = waitForVisible<QFileDialog>(QLatin1String(name));
    // QVERIFY2 returns from this helper alone. The test is marked as failed, but its calling
    // function carries on with the next statement.
    QVERIFY2(panel, name);
    panel->selectFile(path);
    // QFileDialog declares accept() as protected, so it is called by name through the meta-object.
    // This serves both the folder panel and the disc image panel.
    QMetaObject::invokeMethod(panel, "accept");
}

void fillFTPPage(
    WebSiteExportExportToSheet *sheet, const FTPTestServer &server, const QString &password, bool tls)
{
    clickMenuItem(sheet, "upload");
    QCOMPARE(sheet->containerView()->page(), sheet->ftpUploadView());
    // The sheet can come up with remembered values, and keyClicks() inserts into whatever text is
    // there, so the fields are emptied first.
    for (QLineEdit *field : {sheet->serverTextField(), sheet->portTextField(), sheet->pathTextField(),
             sheet->userTextField(), sheet->passwordSecureTextField()})
        field->clear();
    QTest::keyClicks(sheet->serverTextField(), QStringLiteral("127.0.0.1"));
    // The port is asked of the running server, never written as a constant here.
    QTest::keyClicks(sheet->portTextField(), QString::number(server.port()));
    QTest::keyClicks(sheet->pathTextField(), QStringLiteral("www"));
    QTest::keyClicks(sheet->userTextField(), QLatin1String(FTPTestServer::user));
    QTest::keyClicks(sheet->passwordSecureTextField(), password);
    // Clicks when the state differs from the one wanted, since a click toggles. The point is 5
    // pixels from the left edge, on the box itself; the default is the widget's centre, which may
    // lie beyond the label and miss.
    if (sheet->useTLSCheckBox()->isChecked() != tls)
        QTest::mouseClick(
            sheet->useTLSCheckBox(), Qt::LeftButton, {}, QPoint(5, sheet->useTLSCheckBox()->height() / 2));
    QCOMPARE(sheet->useTLSCheckBox()->isChecked(), tls);
    // The warning about sending in plain text must be on screen exactly when TLS is off.
    QCOMPARE(sheet->plainTextWarning()->isVisible(), !tls);
}

} // namespace

class TestWebSiteExportSheet : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Without it a folder or
    // server remembered by one test would prefill the sheet of the next, and the first test's
    // check that export waits for a folder would fail. Stored passwords are not touched here.
    void init()
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        for (const char *key :
            {K::SavedDestination, K::FTPUser, K::FTPServer, K::FTPPort, K::FTPPath, K::FTPUseTLS})
            defaults->removeObjectForKey(QLatin1String(key));
    }

    // Runs one folder through its whole life: chosen, written, kept on Cancel, replaced on
    // Replace, and forgotten once it is gone. The stages build on each other, so their order can't
    // be changed.
    void theSiteIsSavedIntoAFolderAndReplacedOnlyWhenAsked()
    {
        ExportSite db(QStringLiteral("SiteExportFolder"), importSampleTree);
        QVERIFY(db.open());
        db.setTitle(QStringLiteral("My Tree"));
        WebSiteExportExportToSheet *sheet = db.openSheet();
        QVERIFY(sheet);
        // It opens on the folder page, whose export waits for a folder.
        QCOMPARE(sheet->menuView()->selectedMenuItemView()->identifier(), QStringLiteral("save"));
        QCOMPARE(sheet->containerView()->page(), sheet->saveView());
        QVERIFY(!sheet->exportButton()->isEnabled());
        QTemporaryDir chosen;
        QTest::mouseClick(
            sheet->saveView()->findChild<QPushButton *>(QStringLiteral("chooseDestinationButton")),
            Qt::LeftButton);
        chooseInPanel("exportFolderPanel", chosen.path());
        // Choosing a folder is what enables the export, and it also stores the path at once,
        // before anything has been exported.
        QVERIFY(db.waitUntil([&] { return sheet->exportButton()->isEnabled(); }));
        QCOMPARE(
            UserDefaults::standardUserDefaults()->objectForKey(QLatin1String(K::SavedDestination)).toString(),
            chosen.path());
        db.shot(sheet->sheet(), QStringLiteral("exportsheet-folder"));
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        // Writing the sample tree's pages can take a while, hence the longer limit of 60000 ms.
        QMessageBox *result = waitForVisible<QMessageBox>(QStringLiteral("exportResultAlert"), 60000);
        QVERIFY(result);
        QCOMPARE(result->text(), siteText("_WebSiteExport_ExportTo_Export_Successful"));
        db.shot(result, QStringLiteral("exportsheet-result"));
        QVERIFY(answerAlert(QStringLiteral("exportResultAlert"), common("_Common_OKButton")));
        // The title "My Tree" needs no cleaning, so the site folder inside the chosen one bears
        // exactly that name.
        const QString site = chosen.filePath(QStringLiteral("My Tree"));
        QVERIFY(QFileInfo::exists(site + QStringLiteral("/index.html")));
        // Nothing of the writing is left beside it.
        QCOMPARE(QDir(chosen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList {QStringLiteral("My Tree")});

        // Again: the folder is there. Cancel keeps it as it is, Replace writes the new site.
        QFile mark(site + QStringLiteral("/kept.txt"));
        // An empty file that the export does not write itself. Whether it survives tells a folder
        // left alone from one that was replaced.
        QVERIFY(mark.open(QIODevice::WriteOnly));
        mark.close();
        // Cancel has to come first: it must find the marker still there, while Replace removes it.
        for (const char *answer : {"_Common_CancelButton", "_Common_ReplaceButton"}) {
            sheet = db.openSheet();
            QVERIFY(sheet);
            // A new sheet starts with the remembered folder, so the export button can be pressed
            // without opening the panel again.
            QCOMPARE(sheet->currentDestinationPathControl()->text(), chosen.path());
            QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
            QVERIFY2(answerAlert(QStringLiteral("replaceQuestion"), common(answer)),
                qPrintable(visibleMessageBox(QString())
                        ? visibleMessageBox(QString())->objectName() + visibleMessageBox(QString())->text()
                        : QStringLiteral("no box")));
            if (QLatin1String(answer) == QLatin1String("_Common_CancelButton")) {
                // Absence can't be waited for, so an alert gets 200 ms to appear before the test
                // concludes that none will.
                QTest::qWait(200);
                QVERIFY(!visibleMessageBox(QStringLiteral("exportResultAlert")));
                QVERIFY(mark.exists());
            } else {
                QVERIFY(answerAlert(QStringLiteral("exportResultAlert"), common("_Common_OKButton")));
                // The marker being gone shows that the old folder was replaced as a whole, not
                // merely written over file by file.
                QVERIFY(!mark.exists());
                QVERIFY(QFileInfo::exists(site + QStringLiteral("/index.html")));
            }
        }

        // A remembered folder that is gone is forgotten, and export waits for another.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            chosen.filePath(QStringLiteral("gone")), QLatin1String(K::SavedDestination));
        // The setting now names "gone" inside the temporary folder, which was never created. The
        // sheet must start with an empty path, a disabled button and the setting itself removed.
        sheet = db.openSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->currentDestinationPathControl()->text().isEmpty());
        QVERIFY(!sheet->exportButton()->isEnabled());
        QVERIFY(!UserDefaults::standardUserDefaults()
                     ->objectForKey(QLatin1String(K::SavedDestination))
                     .isValid());
        sheet->closeSheet();
    }

    // Visits each page and checks the sheet's size against the page and the menu beside it, then
    // tries the disc page's rule for its button.
    void theSheetTakesTheSizeOfEachPage()
    {
        ExportSite db(QStringLiteral("SiteExportPages"));
        QVERIFY(db.open());
        WebSiteExportExportToSheet *sheet = db.openSheet();
        QVERIFY(sheet);
        const int menuWidth = sheet->menuView()->requiredSize().width();
        // The sum comes to 84, the least width the menu may ask for.
        QVERIFY(menuWidth >= 64 + 2 * 5 + 2 * 5);
        for (const char *identifier : {"burn", "upload", "save"}) {
            clickMenuItem(sheet, identifier);
            QWidget *page = sheet->containerView()->page();
            QCOMPARE(sheet->menuView()->selectedMenuItemView()->identifier(), QLatin1String(identifier));
            // Menu and page stand side by side: their widths add up, while the height is that of
            // the taller one.
            QCOMPARE(sheet->contentView()->width(), menuWidth + page->width());
            QCOMPARE(sheet->contentView()->height(),
                std::max(page->height(), sheet->menuView()->requiredSize().height()));
            // The menu's items stack from the top.
            const auto items = sheet->menuView()->menuItemViews();
            QCOMPARE(items.first()->y(), 5);
            // bottom() in Qt is y + height - 1, so 1 leads to the first pixel below the item and 5
            // is the gap. An item 70 high at y 5 has its bottom at 74, and the next one starts at
            // 80.
            QCOMPARE(items.at(1)->y(), items.first()->geometry().bottom() + 1 + 5);
            db.shot(sheet->sheet(), QStringLiteral("exportsheet-") + QLatin1String(identifier));
        }
        // The disc page's Burn waits for a name.
        clickMenuItem(sheet, "burn");
        QVERIFY(!sheet->burnButton()->isEnabled());
        // A single character is enough to enable the button.
        QTest::keyClicks(sheet->currentCDDVDNameTextField(), QStringLiteral("X"));
        QVERIFY(sheet->burnButton()->isEnabled());
        sheet->closeSheet();
    }

    // Each row gives a title as typed and the one folder name it must become. A result must not
    // hold a path separator, or the export could leave the chosen folder.
    void theTitleBecomesOneSafeFolderName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "My Tree"
                               << "My Tree";
        // %C3%A9 is the two-byte UTF-8 form of é, so the escapes have to be decoded together as
        // UTF-8 and not one character each.
        QTest::newRow("escapes decoded") << "My%20Tree%C3%A9"
                                         << "My Treeé";
        QTest::newRow("parent folder") << "../x"
                                       << "x";
        // Decoding gives "a/../b". The slashes turn into spaces, leaving "a .. b", where the dots
        // are harmless as the middle of a single name.
        QTest::newRow("encoded separators") << "a%2F..%2Fb"
                                            << "a .. b";
        // "zz" is not hexadecimal, so the text stays as it was typed instead of losing characters.
        QTest::newRow("broken escape as typed") << "%zz"
                                                << "%zz";
        QTest::newRow("lone per cent") << "100%"
                                       << "100%";
        // The title decodes to "..", of which nothing usable remains, so the fixed name steps in
        // as it does for an empty title.
        QTest::newRow("nothing left") << "%2E%2E"
                                      << "Kinweave";
        QTest::newRow("no title") << ""
                                  << "Kinweave";
    }
    void theTitleBecomesOneSafeFolderName()
    {
        QFETCH(QString, title);
        QFETCH(QString, folder);
        // The function is static and needs no pane, so these rows run without opening a database.
        QCOMPARE(WebSiteExportPreviewPane::exportFolderNameForTitle(title), folder);
    }

    void anUnsafeTitleExportsInsideTheChosenFolder()
    {
        ExportSite db(QStringLiteral("SiteExportUnsafe"));
        QVERIFY(db.open());
        QTemporaryDir outer;
        // The chosen folder lies one level down inside the temporary one, so that a title climbing
        // out of it would land in a place the test can inspect.
        const QString chosen = outer.filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));
        // A folder of that name outside must never be the one replaced.
        QVERIFY(QDir().mkpath(outer.filePath(QStringLiteral("b"))));
        // Taken as paths from the chosen folder, both titles lead to the outer "b": the first
        // directly, the second as "a/../../b" once decoded.
        for (const QString &title : {QStringLiteral("../b"), QStringLiteral("a%2F..%2F..%2Fb")}) {
            db.setTitle(title);
            // Called directly, without the sheet, because what matters is the path from title to
            // folder.
            db.site()->startExportTo(chosen);
            QVERIFY(answerAlert(QStringLiteral("exportResultAlert"), common("_Common_OKButton")));
        }
        QVERIFY(QFileInfo::exists(chosen + QStringLiteral("/b/index.html")));
        // Each of the three decoded slashes has become a space, giving "a .. .. b" inside the
        // chosen folder.
        QVERIFY(QFileInfo::exists(chosen + QStringLiteral("/a .. .. b/index.html")));
        QVERIFY(QDir(outer.filePath(QStringLiteral("b"))).isEmpty());
    }

    // Uploads to a live test server, compares what arrived with what was exported, then opens the
    // sheet again to check what was remembered and how a refused login ends.
    void theSiteIsUploadedAndThePasswordKept()
    {
        FTPTestServer server;
        // A server that didn't start is reported with its own account of the problem, before a
        // window is opened.
        QVERIFY2(server.isRunning(), qPrintable(server.problem()));
        ExportSite db(QStringLiteral("SiteExportFTP"));
        QVERIFY(db.open());
        WebSiteExportExportToSheet *sheet = db.openSheet();
        QVERIFY(sheet);
        fillFTPPage(sheet, server, QLatin1String(FTPTestServer::password), false);
        db.shot(sheet->sheet(), QStringLiteral("exportsheet-ftp"));
        // A stale file of an earlier export is not sent.
        const QString folder = db.site()->ftpUploadFolder();
        QVERIFY(folder.startsWith(DatabasesManager::pathToKinweaveTempFolder()));
        QDir().mkpath(folder);
        QFile stale(folder + QStringLiteral("/stale.html"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QTest::mouseClick(sheet->uploadButton(), Qt::LeftButton);
        QMessageBox *done = waitForVisible<QMessageBox>(QStringLiteral("uploadFinishedAlert"), 60000);
        QVERIFY2(done, qPrintable(server.log()));
        QVERIFY(done->informativeText().contains(QStringLiteral("127.0.0.1")));
        QVERIFY(answerAlert(QStringLiteral("uploadFinishedAlert"), common("_Common_OKButton")));
        // The local upload folder is still there after the upload and serves as the reference: it
        // has the new index.html and has lost the stale file.
        const QMap<QString, QByteArray> sent = filesUnder(folder);
        QVERIFY(sent.contains(QStringLiteral("index.html")));
        QVERIFY(!sent.contains(QStringLiteral("stale.html")));
        // Compares paths and bytes in both directions, so a missing, extra or damaged file on the
        // server fails the test.
        QCOMPARE(filesUnder(server.root() + QStringLiteral("/www")), sent);

        // The sheet closed: the fields are in the settings, the password in the keychain only.
        QVERIFY(db.waitUntil([&] { return BaseSheet::openSheetsOnWindow(db.window).isEmpty(); }));
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults->objectForKey(QLatin1String(K::FTPServer)).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(
            defaults->objectForKey(QLatin1String(K::FTPPort)).toString(), QString::number(server.port()));
        QCOMPARE(defaults->objectForKey(QLatin1String(K::FTPUseTLS)).toBool(), false);
        // Settings are written out first, because the next lines read the file itself and not the
        // values in memory.
        defaults->synchronize();
        QFile settings(UserDefaults::storageFilePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // Searches the raw bytes of the whole file, so the password would be found under whatever
        // key it had been stored.
        QVERIFY(!settings.readAll().contains(FTPTestServer::password));
        QCOMPARE(WebSiteExportFTPKeyChain::passwordForFTPAccountFromKeychainForServer(
                     QStringLiteral("127.0.0.1"), QLatin1String(FTPTestServer::user)),
            QLatin1String(FTPTestServer::password));
        // The next sheet has it all back.
        sheet = db.openSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->passwordSecureTextField()->text(), QLatin1String(FTPTestServer::password));
        QVERIFY(!sheet->useTLSCheckBox()->isChecked());

        // A wrong password: the failure alert with the server's words, and the page is idle again.
        sheet->passwordSecureTextField()->setText(QStringLiteral("wrong"));
        clickMenuItem(sheet, "upload");
        QTest::mouseClick(sheet->uploadButton(), Qt::LeftButton);
        QMessageBox *failed = waitForVisible<QMessageBox>(QStringLiteral("uploadFailedAlert"), 60000);
        QVERIFY(failed);
        QCOMPARE(failed->text(), siteText("_WebSiteExport_Export_Upload_Failed"));
        // 530 is the FTP reply for a login that was refused. Finding it shows that the server's
        // answer reaches the user.
        QVERIFY2(
            failed->informativeText().contains(QStringLiteral("530")), qPrintable(failed->informativeText()));
        QVERIFY(answerAlert(QStringLiteral("uploadFailedAlert"), common("_Common_OKButton")));
        QVERIFY(sheet->uploadButton()->isEnabled());
        QVERIFY(!sheet->progressIndicator()->isVisible());
        // With nothing uploading, Cancel closes the sheet.
        QTest::mouseClick(
            sheet->ftpUploadView()->findChild<QPushButton *>(QStringLiteral("cancelUploadButton")),
            Qt::LeftButton);
        QVERIFY(db.waitUntil([&] { return BaseSheet::openSheetsOnWindow(db.window).isEmpty(); }));
    }

    // Cancel has two meanings: during an upload it stops the transfer and keeps the sheet, while
    // on an idle page it closes the sheet. This test covers the first, the end of the previous one
    // the second.
    void cancelDuringTheUploadReturnsToIdle()
    {
        FTPTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.problem()));
        // The sample tree gives the transfer more to send than a single person would, so that it
        // is still under way when Cancel is clicked.
        ExportSite db(QStringLiteral("SiteExportFTPCancel"), importSampleTree);
        QVERIFY(db.open());
        WebSiteExportExportToSheet *sheet = db.openSheet();
        QVERIFY(sheet);
        fillFTPPage(sheet, server, QLatin1String(FTPTestServer::password), false);
        // The export runs inside the click; the transfer has just begun when it returns.
        QTest::mouseClick(sheet->uploadButton(), Qt::LeftButton);
        QVERIFY(sheet->ftpUploadController()->isUploading());
        QVERIFY(!sheet->uploadButton()->isEnabled());
        QTest::mouseClick(
            sheet->ftpUploadView()->findChild<QPushButton *>(QStringLiteral("cancelUploadButton")),
            Qt::LeftButton);
        // The transfer ends some time after the click, so the state is polled before the idle page
        // is checked.
        QVERIFY(db.waitUntil([&] { return !sheet->ftpUploadController()->isUploading(); }));
        // The sheet stays, idle, and nothing says the upload finished.
        QVERIFY(!visibleMessageBox(QStringLiteral("uploadFinishedAlert")));
        QVERIFY(sheet->isOpen());
        QVERIFY(sheet->uploadButton()->isEnabled());
        QVERIFY(!sheet->progressIndicator()->isVisible());
        sheet->closeSheet();
    }

    // Answers the question about the server's certificate first with No and then with Yes, on the
    // same sheet.
    void anUntrustedCertificateIsAskedAbout()
    {
        FTPTestServer server({.tls = true});
        QVERIFY2(server.isRunning(), qPrintable(server.problem()));
        ExportSite db(QStringLiteral("SiteExportFTPTrust"));
        QVERIFY(db.open());
        WebSiteExportExportToSheet *sheet = db.openSheet();
        QVERIFY(sheet);
        fillFTPPage(sheet, server, QLatin1String(FTPTestServer::password), true);
        QTest::mouseClick(sheet->uploadButton(), Qt::LeftButton);
        QMessageBox *question = waitForVisible<QMessageBox>(QStringLiteral("trustQuestion"), 60000);
        QVERIFY(question);
        QVERIFY(question->text().contains(QStringLiteral("127.0.0.1")));
        // No is what Return answers.
        QCOMPARE(question->defaultButton()->text(), common("_Common_CancelButton"));
        db.shot(question, QStringLiteral("exportsheet-trust"));
        QVERIFY(answerAlert(QStringLiteral("trustQuestion"), common("_Common_CancelButton")));
        QVERIFY(db.waitUntil([&] { return sheet->uploadButton()->isEnabled(); }));
        // After No the server has no "www" folder, so nothing was created there before the user
        // had agreed.
        QVERIFY(!QFileInfo::exists(server.root() + QStringLiteral("/www")));
        // Yes goes on: the login goes over TLS with the server's own key. (The test server's passive
        // TLS data connections fail with this client, so the end is its failure alert.)
        QTest::mouseClick(sheet->uploadButton(), Qt::LeftButton);
        QVERIFY(answerAlert(QStringLiteral("trustQuestion"), common("_Common_OKButton")));
        // The login line in the server's log proves that the control connection got past the
        // certificate. The text must match what the test server writes for its user.
        QVERIFY(QTest::qWaitFor(
            [&] { return server.log().contains(QStringLiteral("USER 'webmaster' logged in")); }, 30000));
        // That data connection's failure is told (as a question to retry, whose default is No, or
        // as the failure alert, by how it failed); either way the page goes back to idle.
        QVERIFY(QTest::qWaitFor(
            [] {
                return visibleMessageBox(QStringLiteral("retryQuestion"))
                    || visibleMessageBox(QStringLiteral("uploadFailedAlert"));
            },
            30000));
        // Looks at which of the two boxes appeared and answers that one. Declining the retry
        // matters, as accepting would start over and leave the upload running.
        if (QMessageBox *retry = visibleMessageBox(QStringLiteral("retryQuestion"))) {
            QCOMPARE(retry->defaultButton()->text(), common("_Common_CancelButton"));
            QVERIFY(answerAlert(QStringLiteral("retryQuestion"), common("_Common_CancelButton")));
        } else {
            QVERIFY(answerAlert(QStringLiteral("uploadFailedAlert"), common("_Common_OKButton")));
        }
        QVERIFY(QTest::qWaitFor([&] { return !sheet->ftpUploadController()->isUploading(); }, 30000));
        QVERIFY(sheet->uploadButton()->isEnabled());
    }

    void progressAndDurationAreWrittenForPeople()
    {
        // 5242880 / (1024 * 1024) is 5, shown with one decimal.
        QCOMPARE(WebSiteExportExportToSheet::megabytes(5242880), QStringLiteral("5.0"));
        // 3723 seconds are 3600 + 2 * 60 + 3. The next line has 25 * 3600 = 90000, so hours run on
        // past 24 and do not wrap into days.
        QCOMPARE(WebSiteExportExportToSheet::duration(3723), QStringLiteral("01:02:03"));
        QCOMPARE(WebSiteExportExportToSheet::duration(90000), QStringLiteral("25:00:00"));
        ExportSite db(QStringLiteral("SiteExportProgress"));
        QVERIFY(db.open());
        WebSiteExportExportToSheet *sheet = db.openSheet();
        QVERIFY(sheet);
        // The progress method is called by hand with no upload running. Half of the bytes must put
        // the bar at 500.
        sheet->uploadedBytes(5242880, 10485760);
        QCOMPARE(sheet->progressTextField()->text(),
            LF(WebSiteExportKeys::TextTable, "_WebSiteExport_Export_Uploaded_X_Of_Y_MB", 5.0, 10.0));
        // Repeats the check against literal text. The comparison above takes its wording from the
        // same text table as the sheet and would agree with itself even if the entry were wrong.
        QVERIFY(sheet->progressTextField()->text().startsWith(QStringLiteral("5.0 of 10.0")));
        QCOMPARE(sheet->progressIndicator()->value(), 500);
        // An empty site divides by nothing.
        sheet->uploadedBytes(0, 0);
        QVERIFY(sheet->progressTextField()->text().startsWith(QStringLiteral("0.0 of 0.0")));
        sheet->closeSheet();
    }

    void theKeychainKeepsOnePasswordPerServerAndUser()
    {
        // Switched before the first access, so the passwords written below stay in memory and out
        // of the user's real keychain.
        SecretStore::setUsesMemoryStore(true);
        using Chain = WebSiteExportFTPKeyChain;
        const QString service = Chain::serviceName();
        // Service name and account key together address an entry. Changing either would leave
        // passwords saved earlier unreachable, so both are fixed here as literal text.
        QCOMPARE(service, QStringLiteral("Kinweave FTP Upload"));
        QCOMPARE(Chain::accountKeyForFTPServer(QStringLiteral("ftp.example.org"), QStringLiteral("ann")),
            QStringLiteral("ftp.example.org-ann"));
        // Nothing is written without server, user and password.
        struct Case
        {
            const char *password, *server, *user;
        };
        // Each case leaves out a different one of the three values. The store is read directly,
        // without the class under test, to see that no entry was made.
        for (const Case &c : {Case {"", "s", "u"}, Case {"p", "", "u"}, Case {"p", "s", ""}}) {
            Chain::setPassword(QLatin1String(c.password), QLatin1String(c.server), QLatin1String(c.user));
            QVERIFY(!SecretStore::read(
                service, Chain::accountKeyForFTPServer(QLatin1String(c.server), QLatin1String(c.user)))
                         .ok());
        }
        QVERIFY(Chain::passwordForFTPAccountFromKeychainForServer(QString(), QStringLiteral("u")).isEmpty());
        QCOMPARE(Chain::setPassword(QStringLiteral("one"), QStringLiteral("s"), QStringLiteral("u")),
            SecretStore::Status::Ok);
        QCOMPARE(Chain::passwordForFTPAccountFromKeychainForServer(QStringLiteral("s"), QStringLiteral("u")),
            QStringLiteral("one"));
        // Another user or server is another entry.
        QVERIFY(Chain::passwordForFTPAccountFromKeychainForServer(QStringLiteral("s"), QStringLiteral("v"))
                    .isEmpty());
        QVERIFY(Chain::passwordForFTPAccountFromKeychainForServer(QStringLiteral("t"), QStringLiteral("u"))
                    .isEmpty());
        // Writes for user "v" and then checks that the entry of "u" on the same server still holds
        // "one".
        Chain::setPassword(QStringLiteral("two"), QStringLiteral("s"), QStringLiteral("v"));
        QCOMPARE(Chain::passwordForFTPAccountFromKeychainForServer(QStringLiteral("s"), QStringLiteral("u")),
            QStringLiteral("one"));
        // A second write for the same pair replaces the value: "three" is read back, not "one".
        Chain::setPassword(QStringLiteral("three"), QStringLiteral("s"), QStringLiteral("u"));
        QCOMPARE(Chain::passwordForFTPAccountFromKeychainForServer(QStringLiteral("s"), QStringLiteral("u")),
            QStringLiteral("three"));
    }

    // Writes disc images through the user's path and by direct call, then has xorriso read them
    // back. It is skipped where the burning program isn't installed.
    void theSiteBecomesADiscImage()
    {
        if (DiscBurnService::program().isEmpty())
            QSKIP("xorriso is missing: run scripts/setup");
        ExportSite db(QStringLiteral("SiteExportDisc"));
        QVERIFY(db.open());
        WebSiteExportExportToSheet *sheet = db.openSheet();
        QVERIFY(sheet);
        clickMenuItem(sheet, "burn");
        QTest::keyClicks(sheet->currentCDDVDNameTextField(), QStringLiteral("Family Disc"));
        QTest::mouseClick(sheet->burnButton(), Qt::LeftButton);
        QTemporaryDir out;
        const QString image = out.filePath(QStringLiteral("family.iso"));
        // No drive in this computer: the question offers the image instead.
        QVERIFY(answerAlert(
            QStringLiteral("burnSetupQuestion"), siteText("_WebSiteExport_Burn_WriteImageButton")));
        chooseInPanel("discImagePanel", image);
        QVERIFY(answerAlert(QStringLiteral("burnResultAlert"), common("_Common_OKButton")));
        QVERIFY(QFileInfo(image).size() > 0);
        const QString listing = runXorriso({QStringLiteral("-indev"), image, QStringLiteral("-find"),
            QStringLiteral("/"), QStringLiteral("-name"), QStringLiteral("index.html")});
        // xorriso prints paths in quotes, so this matches index.html at the root of the disc and
        // not inside a subfolder.
        QVERIFY2(listing.contains(QStringLiteral("'/index.html'")), qPrintable(listing));
        QVERIFY(runXorriso({QStringLiteral("-indev"), image, QStringLiteral("-pvd_info")})
                    .contains(QStringLiteral("Volume id    : 'Family Disc'")));
        // The staging folder is already gone by the time the result alert has been answered.
        QVERIFY(!QFileInfo::exists(db.site()->burnFolderURL()));

        // An empty name burns as "Kinweave"; cancelling on the way removes the staging folder.
        db.site()->startBurnWithTitle(QString());
        QVERIFY(waitForVisible<QMessageBox>(QStringLiteral("burnSetupQuestion")));
        // Checked while the question is still open: the pages are written before the user is asked
        // where they should go.
        QVERIFY(QFileInfo::exists(db.site()->htmlFolderURL() + QStringLiteral("/index.html")));
        QVERIFY(answerAlert(
            QStringLiteral("burnSetupQuestion"), siteText("_WebSiteExport_Burn_WriteImageButton")));
        const QString unnamed = out.filePath(QStringLiteral("unnamed.iso"));
        chooseInPanel("discImagePanel", unnamed);
        QVERIFY(answerAlert(QStringLiteral("burnResultAlert"), common("_Common_OKButton")));
        QVERIFY(runXorriso({QStringLiteral("-indev"), unnamed, QStringLiteral("-pvd_info")})
                    .contains(QStringLiteral("Volume id    : 'Kinweave'")));
        db.site()->startBurnWithTitle(QStringLiteral("Cancelled"));
        QVERIFY(answerAlert(QStringLiteral("burnSetupQuestion"), common("_Common_CancelButton")));
        // Removal follows the answer with some delay, so it is polled for.
        QVERIFY(db.waitUntil([&] { return !QFileInfo::exists(db.site()->burnFolderURL()); }));
    }
};

// The engine's sandbox is off for this test's own process only: the tests may run as the
// administrator and on a display without graphics acceleration.
int main(int argc, char *argv[])
{
    // Both variables are set before the application object exists, so they are in place whenever
    // the engine starts and reads them.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-dev-shm-usage");
    // Declared before the application, so it is set up first and destroyed last.
    TestEnvironment environment;
    // The pane's preview loads the web engine later, as a library of its own.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    kwTestApplicationStarted();
    // Fixes the resolution used for fonts, so text and the sizes that follow from it don't vary
    // with the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWebSiteExportSheet tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_websiteexportsheet.moc"
