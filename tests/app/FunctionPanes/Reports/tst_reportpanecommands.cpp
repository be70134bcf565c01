/*
 * Drives the report pane's commands in a live window and checks what they leave behind: PDF files,
 * shared files, saved reports, an opened editor. The tests install their list of share services
 * before they open a report with OpenReport, because the share menu and the Touch Bar show what
 * the service provider returns. Commands are then chosen from the pane's own menu by object name.
 * Some finish inside the trigger, others open a panel, sheet or dialog that the test has to wait
 * for among the visible widgets.
 */
#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/Reports/ReportPaneTestDatabase.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Model/Entities/SavedReport.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"

#include "platform/ClassRegistry.h"
#include "platform/ShareService.h"
#include "platform/Widgets/WindowController.h"

#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

using namespace ReportPaneTest;

namespace {

// A service of the desktop stood in for: it keeps what it was handed.
class RecordingShareService : public ShareService
{
public:
    // The share menu names its item "share_" followed by this text, so the tests that choose or
    // expect "share_recording" depend on it.
    QString identifier() const override { return QStringLiteral("recording"); }
    QString title() const override { return QStringLiteral("Recording"); }
    // Each call replaces the list, so a size of 1 means that the last call brought one file. It
    // does not count the calls.
    bool performWithItems(const QList<QUrl> &items) override
    {
        received = items;
        return true;
    }
    QList<QUrl> received;
};

// The desktop's services for the test's run, given back at its end.
struct Services
{
    // The list is captured by value, so the provider keeps the services alive after the
    // constructor's argument is gone. It ignores its own argument and returns the same list for
    // whatever it is asked about.
    explicit Services(ShareService::List services)
    {
        ShareService::setServiceProvider([services](const QString &) { return services; });
    }
    // An empty provider lets go of the captured services. The tests declare Services before
    // OpenReport, and locals are destroyed in reverse order, so the window is gone before the
    // provider is reset.
    ~Services() { ShareService::setServiceProvider({}); }
};

// Object names rather than visible texts keep the comparison free of translation. Separators
// become "-", so the grouping and the order of the items are compared too.
QStringList menuItems(QMenu *menu)
{
    QStringList items;
    for (QAction *action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return items;
}

// A failing check in here returns from this helper alone; the calling test runs on with the
// failure recorded. What the item does directly has happened when this returns, but a panel or
// sheet it opens still has to be waited for.
void choose(PersonReportPane *pane, const QString &item)
{
    QMenu *menu = pane->menuForButtonBarPopUpButton(pane->shareSheetPopupButton());
    QVERIFY(menu);
    QAction *action = menu->findChild<QAction *>(item);
    QVERIFY2(action, qPrintable(item));
    action->trigger();
}

// The panel is a window of its own, so it is looked for among the top-level widgets. The result is
// null when no file dialog becomes visible in time, which callers check before they use it. If
// several are visible, the last one found is returned.
QFileDialog *waitForPanel()
{
    QFileDialog *found = nullptr;
    OpenReport::waitUntil([&found] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                found = dialog;
        }
        return found != nullptr;
    });
    return found;
}

QList<SavedReport *> savedReportsOf(ManagedObjectContext *context)
{
    return context->objectsOfEntityAs<SavedReport>(SavedReport::entityNameOfClass());
}

// Looks at every second pixel of every second row and calls the image blank unless one is darker
// than mid grey, so a 100 by 100 image costs at most 2500 looks. Very thin or pale content can
// slip through. A null image has no pixels and counts as blank.
bool isBlank(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 2)
        for (int x = 0; x < rgb.width(); x += 2)
            if (qGray(rgb.pixel(x, y)) < 128)
                return false;
    return true;
}

} // namespace

// Each test builds its own services and database, so none depends on what another left behind. Qt
// Test runs namesTheFilesItWrites once for each row of its _data slot.
class TestReportPaneCommands : public QObject
{
    Q_OBJECT
private slots:

    // The long report shown as one continuous page is saved as a PDF paged by the page setup.
    void theBarSavesThePDFPagedByThePageSetup()
    {
        Services services({});
        OpenReport db;
        QVERIFY(db.openReport());
        PersonReportPane *pane = db.pane();
        QVERIFY(pane->editButton() && pane->editButton()->isEnabled());
        QVERIFY(pane->shareSheetPopupButton() && pane->shareSheetPopupButton()->isEnabled());
        db.context()->setStartPerson(personNamed(db.context(), QStringLiteral("Many")));
        // Read before the rebuild starts. The wait below asks for a higher count as well as a
        // shown report; without the count, the report already on screen could satisfy it at once.
        const int rebuilds = pane->elementRebuildCount();
        pane->startRebuild();
        QVERIFY(OpenReport::waitUntil([pane, rebuilds] {
            return pane->elementRebuildCount() > rebuilds && OpenReport::shown(pane->reportView());
        }));
        // On screen the report is a single page, so the several pages found in the file further
        // down can come only from the writing of the PDF.
        QCOMPARE(pane->reportView()->reportController()->pageCount(), 1);
        db.grab(QStringLiteral("report-pane-with-its-bar"));

        // No service on the desktop: the menu ends with the PDF item, the strip's scrubber is empty.
        QCOMPARE(menuItems(pane->menuForButtonBarPopUpButton(pane->shareSheetPopupButton())),
            QStringList({QStringLiteral("printReport"), QStringLiteral("-"), QStringLiteral("saveReport"),
                QStringLiteral("-"), QStringLiteral("saveAsPDF")}));
        // The caller owns this bar, hence the unique_ptr; the bars that touchBar() returns in the
        // other tests are used without being deleted.
        std::unique_ptr<TouchBar> sharing(pane->touchBarForSharing());
        QCOMPARE(sharing->scrubberForIdentifier(QStringLiteral("shareScrubber"))->numberOfItems(), 0);

        choose(pane, QStringLiteral("saveAsPDF"));
        QFileDialog *panel = waitForPanel();
        QVERIFY(panel);
        // The proposed name is compared before the test selects a file itself. value(0) gives an
        // empty string when nothing is selected, so that case fails the comparison instead of
        // reading past the list.
        QCOMPARE(
            QFileInfo(panel->selectedFiles().value(0)).fileName(), reportTitle() + QStringLiteral(".pdf"));
        QTemporaryDir folder;
        panel->setDirectory(folder.path());
        panel->selectFile(reportTitle() + QStringLiteral(".pdf"));
        const QString path = folder.filePath(reportTitle() + QStringLiteral(".pdf"));
        // accept() is protected in QFileDialog, so it is called through the meta-object.
        QMetaObject::invokeMethod(panel, "accept");
        // A missing file and a file just created both have size 0, so this waits until something
        // has been written.
        QVERIFY(OpenReport::waitUntil([&] { return QFileInfo(path).size() > 0; }));
        const int pages = pdfFilePageCount(path);
        // A negative count is taken as the PDF tools not being installed. The test is then
        // skipped, not failed, and the checks above have already run.
        if (pages < 0)
            QSKIP("poppler-utils is installed by the setup");
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
        const QImage first = rasterisedPdfPage(path, 1, 50);
        const QSizeF a4 = db.document->printPageLayout().fullRect(QPageLayout::Point).size();
        // The page was rasterised at 50 dots per inch and a point is 1/72 inch, so a sheet 595
        // points wide should give 595 * 50 / 72, about 413 pixels. Two pixels either way allow for
        // rounding.
        QVERIFY(qAbs(first.width() - a4.width() * 50 / 72) <= 2);
        QVERIFY(!isBlank(first));
        if (const QByteArray shots = qgetenv("KW_SCREENSHOT_DIR"); !shots.isEmpty())
            first.save(QString::fromLocal8Bit(shots) + QStringLiteral("/report-saved-as-pdf.png"));
    }

    void namesTheFilesItWrites_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        // The report's title ends in the person's name, here only a last name.
        QTest::newRow("plain") << QStringLiteral("Smith") << QStringLiteral("Person Report Smith.pdf");
        // The title already ends in the extension, whatever its case, so none is added and the
        // capitals stay.
        QTest::newRow("extension in capitals")
            << QStringLiteral("Smith.PDF") << QStringLiteral("Person Report Smith.PDF");
        // The letters alone are no extension: without the dot before them ".pdf" is still added.
        QTest::newRow("pdf without a dot")
            << QStringLiteral("Smithpdf") << QStringLiteral("Person Report Smithpdf.pdf");
        // A slash would split the name into a folder and a file, so a space takes its place.
        QTest::newRow("slash") << QStringLiteral("A/B") << QStringLiteral("Person Report A B.pdf");
    }

    // The save panel proposes, and sharing writes, the same name; sharing writes into a folder only
    // the user can enter and follows no link planted in the shared temporary folder.
    void namesTheFilesItWrites()
    {
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        // The link bears the very name the report will get, directly in the temporary folder. Its
        // target does not exist yet, so a write that went through the link would create it, and
        // the check for the target further down would notice.
        const QString planted = QDir::tempPath() + QLatin1Char('/') + fileName;
        QTemporaryDir targets;
        const QString target = targets.filePath(QStringLiteral("planted target"));
        // QFile::link does not replace an existing file, so a leftover of an earlier run has to go
        // first.
        QFile::remove(planted);
        const bool linked = QFile::link(target, planted);
        // Runs on every way out, also when a check fails and returns early, and removes the path
        // only if this test made the link.
        auto unplant = qScopeGuard([&] {
            if (linked)
                QFile::remove(planted);
        });

        // Shared between the test, which reads what was received, and the provider's list.
        auto service = std::make_shared<RecordingShareService>();
        Services services({service});
        OpenReport db;
        Person *ann = personNamed(db.context(), QLatin1String(mainPersonName));
        // The names are changed before the report opens, so its title is built from them. With an
        // empty first name the title ends in the last name alone, which is the text under test.
        ann->setFirstName(QString());
        ann->setLastName(title);
        QVERIFY(db.openReport());
        PersonReportPane *pane = db.pane();
        choose(pane, QStringLiteral("share_recording"));
        // Sharing happens within the trigger, so there is nothing to wait for here.
        QCOMPARE(service->received.size(), 1);
        const QString path = service->received.first().toLocalFile();
        QCOMPARE(QFileInfo(path).fileName(), fileName);
        QCOMPARE(QFileInfo(path).absolutePath(), ShareService::sharedFilesFolder());
        QVERIFY(QFileInfo(path).absolutePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
        // All rights of the group and of others must be missing. A folder with mode 0700 passes;
        // with 0750 the group's read and enter bits remain and the comparison fails.
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions()
                & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                    | QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY(!QFileInfo::exists(target));

        choose(pane, QStringLiteral("saveAsPDF"));
        QFileDialog *panel = waitForPanel();
        QVERIFY(panel);
        QCOMPARE(QFileInfo(panel->selectedFiles().value(0)).fileName(), fileName);
        // The panel was opened only for its proposed name, so it is dismissed without saving.
        panel->reject();
    }

    // The Touch Bar prints and shares as the menu does; an empty report offers neither.
    void theTouchBarPrintsAndShares()
    {
        auto service = std::make_shared<RecordingShareService>();
        Services services({service});
        OpenReport db;
        QVERIFY(db.openReport());
        PersonReportPane *pane = db.pane();
        auto *bar = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(bar);
        QCOMPARE(bar->defaultItemIdentifiers(),
            QStringList({QStringLiteral("print"), QStringLiteral("share"),
                QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier)}));
        TouchBar *sharing = bar->popoverTouchBarForIdentifier(QStringLiteral("share"));
        QVERIFY(sharing);
        TouchBarButtonScrubber *scrubber = sharing->scrubberForIdentifier(QStringLiteral("shareScrubber"));
        QVERIFY(scrubber);
        QCOMPARE(scrubber->numberOfItems(), 1);
        QCOMPARE(scrubber->buttonDictionaries().first().title, QStringLiteral("Recording"));
        // Runs the button's action without a touch. The action takes the button's own dictionary
        // as its argument, so the same entry appears twice.
        scrubber->buttonDictionaries().first().action(scrubber->buttonDictionaries().first());
        QCOMPARE(service->received.size(), 1);

        // No person left to report on: nothing to print or share, and the commands say so.
        for (Person *person : db.context()->allPersonsInContext())
            db.context()->deleteObject(person);
        // The deletions are in the context, but the pane shows them once it is rebuilt; the wait
        // ends when the view has no elements left.
        pane->startRebuild();
        QVERIFY(OpenReport::waitUntil([pane] { return pane->reportView()->reportElementList().isEmpty(); }));
        QVERIFY(!pane->shareSheetPopupButton()->isEnabled() && !pane->editButton()->isEnabled());
        // The bar is asked for again because its items depend on there being a report. Print and
        // share are gone, and the proxy for other items remains.
        auto *empty = qobject_cast<TouchBar *>(pane->touchBar());
        QCOMPARE(empty->defaultItemIdentifiers(),
            QStringList({QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier)}));
    }

    // Print in the share menu prints the report through the document into a PDF file.
    void printsThroughTheDocument()
    {
        Services services({});
        OpenReport db;
        QVERIFY(db.openReport());
        const QString pdf = TestEnvironment::current()->path() + QStringLiteral("/printed.pdf");
        // Format and file name are set on the document's own printer before Print is chosen, so
        // the job goes into the file and needs no real printer.
        db.document->printInfo()->setOutputFormat(QPrinter::PdfFormat);
        db.document->printInfo()->setOutputFileName(pdf);
        choose(db.pane(), QStringLiteral("printReport"));
        // A QPointer turns null when the dialog is deleted. The wait after accept() relies on that
        // to see the dialog gone, which a plain pointer could not tell.
        QPointer<QPrintDialog> dialog = waitForVisible<QPrintDialog>(QStringLiteral("PrintDialog"));
        QVERIFY(dialog);
        dialog->accept();
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0 && !dialog; }, 5000));
        const QImage page = rasterisedPdfPage(pdf, 1, 50);
        // This has to come before the check for a blank page: without the tools the image is null,
        // and a null image counts as blank.
        if (page.isNull())
            QSKIP("poppler-utils is installed by the setup");
        QVERIFY(!isBlank(page));
    }

    // Save in the share menu keeps the report under the name typed; Cancel keeps nothing.
    void savesTheReportUnderTheNameTyped()
    {
        Services services({});
        OpenReport db;
        QVERIFY(db.openReport());
        // Cancel goes first. One count after the loop then covers both cases: had Cancel kept a
        // report, there would be two.
        for (const bool save : {false, true}) {
            choose(db.pane(), QStringLiteral("saveReport"));
            QDialog *sheet = nullptr;
            QVERIFY(OpenReport::waitUntil([&] {
                sheet = db.window->findChild<QDialog *>(QStringLiteral("CustomSaveSheet"));
                // Visibility is checked too, since a sheet from the first round could still exist
                // while hidden.
                return sheet && sheet->isVisible();
            }));
            auto *name = sheet->findChild<QLineEdit *>(QStringLiteral("saveName"));
            QCOMPARE(name->text(), reportTitle());
            // Selects the proposed title so that the typed name replaces it and is not added to
            // it.
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Ann as kept"));
            sheet
                ->findChild<QPushButton *>(
                    save ? QStringLiteral("saveButton") : QStringLiteral("cancelButton"))
                ->click();
            QVERIFY(OpenReport::waitUntil([&] { return !sheet || !sheet->isVisible(); }));
        }
        const QList<SavedReport *> saved = savedReportsOf(db.context());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first()->title(), QStringLiteral("Ann as kept"));
        QVERIFY(saved.first()->creationDate().isValid());
        // Reading the stored data back shows that it is a whole report: it must give as many
        // elements as the pane displays.
        std::unique_ptr<ReportController> kept =
            ReportController::reportControllerFromData(saved.first()->reportControllerData());
        QVERIFY(kept);
        QCOMPARE(kept->reportElements().size(), db.pane()->reportView()->reportElementList().size());
    }

    // Edit keeps the report in a saved report and opens the editor over it; without an editor
    // nothing opens and nothing is kept.
    void editOpensTheEditorOverASavedReport()
    {
        Services services({});
        OpenReport db;
        QVERIFY(db.openReport());
        PersonReportPane *pane = db.pane();
        // Has to exist before the click, since the button opens nothing without a registered
        // editor.
        EditorRegistration registration;
        QTest::mouseClick(pane->editButton(), Qt::LeftButton);
        QCOMPARE(StandInReportEditor::opened.size(), 1);
        StandInReportEditor *editor = StandInReportEditor::opened.first();
        const QList<SavedReport *> saved = savedReportsOf(db.context());
        QCOMPARE(saved.size(), 1);
        // Compares pointers: the editor must hold the very object in the context, not a copy.
        QCOMPARE(editor->savedReport, saved.first());
        QCOMPARE(saved.first()->title(), reportTitle());
        QCOMPARE(editor->elementCount, int(pane->reportView()->reportElementList().size()));
        QVERIFY(editor->deletesSavedChartIfDiscarded);
        QVERIFY(ReportController::reportControllerFromData(saved.first()->reportControllerData()));
        db.document->close();
    }

    // A read-only database offers no editing and no saving; printing, the PDF and sharing stay.
    void aReadOnlyDatabaseOffersNoEditingOrSaving()
    {
        Services services({std::make_shared<RecordingShareService>()});
        OpenReport db;
        // Set before the report opens, so the pane is built for a read-only database from the
        // start.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        QVERIFY(db.openReport());
        PersonReportPane *pane = db.pane();
        // Here the button does not exist at all, while for an empty report it exists and is
        // disabled.
        QVERIFY(!pane->editButton());
        // Saving disappears together with one separator, so no two separators meet. The services
        // follow the PDF item in a group of their own.
        QCOMPARE(menuItems(pane->menuForButtonBarPopUpButton(pane->shareSheetPopupButton())),
            QStringList({QStringLiteral("printReport"), QStringLiteral("-"), QStringLiteral("saveAsPDF"),
                QStringLiteral("-"), QStringLiteral("share_recording")}));
    }
};

// A class with Q_OBJECT that is defined in a .cpp file needs its moc output included after the
// definition, which is why the include ends the file.
KW_TEST_MAIN(TestReportPaneCommands)
#include "tst_reportpanecommands.moc"
