/*
 * Drives the scan sheet against a fake scanner backend: a test sets the shared fake's state,
 * operates the sheet's pop-ups and buttons, and checks what the sheet shows, what media the person
 * gains and what stays in the temporary folder. The Fixture opens a package with one person,
 * creates the sheet through the class registry and opens it over a plain window; its destructor
 * closes the sheet before it removes the package. Answers from the backend arrive later, so
 * results are polled with the QTRY macros. The hold flags keep an answer back, which lets a test
 * look at the sheet in the state between request and answer.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/FakeScannerBackend.h"

#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/ScanPictureSheet/ScanPictureSheet.h"
#include "app/FunctionPanes/View/AddMediaControllerOperations.h"

#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Expected labels are looked up by key instead of being spelled out, so the checks do not depend
// on the wording of a translation.
QString text(const char *key)
{
    return L("ScanPictureSheet", key);
}

// Units and resolution lists belong together by index: the flatbed has 75, 150 and 300, the feeder
// 200 and 400, and the third unit has none. Choosing unit 1 must therefore offer 200 and 400 DPI.
FakeScanners::Scanner scannerNamed(const QString &identifier, const QString &name)
{
    FakeScanners::Scanner scanner;
    scanner.info = {identifier, name};
    scanner.units = {{ScannerFunctionalUnit::Flatbed, QStringLiteral("Flatbed")},
        {ScannerFunctionalUnit::DocumentFeeder, QStringLiteral("ADF")},
        {ScannerFunctionalUnit::Other, QStringLiteral("Lightbox")}};
    scanner.resolutions = {{75, 150, 300}, {200, 400}, {}};
    return scanner;
}

// Returns the whole list in order, so a comparison also fails on an extra, missing or moved item.
QStringList itemsOf(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// The user's choice in a pop-up, as a click on its item gives it.
void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    // QComboBox sends activated() for user interaction only, not for setCurrentIndex(), so it is
    // emitted by hand. The index is set first because a handler may read it from the box.
    emit box->activated(index);
}

QStringList filesInTemporaryFolder()
{
    return QDir(DatabasesManager::pathToKinweaveTempFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

struct Fixture
{
    // Declared first, so the fake backend is in place before the constructor body creates the
    // sheet and is taken away after the other members are gone.
    FakeScanners::Installed fake;
    // Has to stay above package, whose initializer reads it; members are initialized in the order
    // of declaration.
    QString path;
    CoreDataPackageController *package = nullptr;
    QWidget window;
    Person *person = nullptr;
    // Becomes null when the sheet is deleted, which is how the tests notice that it has closed for
    // good.
    QPointer<ScanPictureSheet> sheet;

    explicit Fixture(const QString &name, const QList<FakeScanners::Scanner> &scanners = {})
        : path(TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg"))
        , package(CoreDataPackageController::getOrCreatePackageControllerForURL(path))
    {
        // The scanners are plugged in before the sheet opens, because opening it already starts a
        // lookup.
        FakeScanners::shared().change([&](FakeScanners &fakes) { fakes.scanners = scanners; });
        Message error;
        package->open(&error);
        person = package->managedObjectContext()->createNewPerson();
        window.resize(700, 500);
        window.show();
        // Made and opened as the add-media controller does.
        AddMediaSourceSheetOperations *made =
            ClassRegistry::create<AddMediaSourceSheetOperations>(QStringLiteral("ScanPictureSheet"));
        // If the registry creates nothing, the cast of null gives null, the sheet stays unset and
        // readyToScan() remains false instead of crashing.
        sheet = dynamic_cast<ScanPictureSheet *>(made);
        if (made)
            made->openSheetWithSheetWindow(&window, person);
    }
    ~Fixture()
    {
        if (sheet)
            sheet->close();
        // The sheet works on a person of this package, so its deletion is waited for before the
        // package goes. When the wait times out, the macro returns from the destructor and the
        // package is not removed.
        QTRY_VERIFY(!sheet);
        CoreDataPackageController::removePackageController(package);
    }
    // Tests for null first, since this is polled while the sheet may disappear. The enabled button
    // stands for a chosen scanner whose unit has been confirmed.
    bool readyToScan() const { return sheet && sheet->scanButton()->isEnabled(); }
};

} // namespace

// Scanning a picture into a record with scanners the test plugs in.
class TestScanPictureSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }
    // Later checks expect an empty folder, so files left by an earlier test must not be counted.
    void init() { DatabasesManager::cleanupKinweaveTempFolder(); }

    void theSheetIsThereExactlyWhenTheServiceStarts()
    {
        FakeScanners::Installed fake;
        QVERIFY(ClassRegistry::canCreate<AddMediaSourceSheetOperations>(QStringLiteral("ScanPictureSheet")));
        QVERIFY(AddMediaSourceSheets::isSheetAvailable(QStringLiteral("ScanPictureSheet")));
        // The same question was answered with yes two lines above, so an availability that was
        // remembered instead of asked anew would fail here.
        FakeScanners::shared().change([](FakeScanners &fakes) { fakes.starts = false; });
        QVERIFY(!ScanPictureSheet::isScanPictureSheetAvailable());
        QVERIFY(!AddMediaSourceSheets::isSheetAvailable(QStringLiteral("ScanPictureSheet")));
    }

    void scannersComingOnlineAndGoingAreListedOnceTheLookupSettles()
    {
        Fixture fixture(QStringLiteral("Arriving"));
        QVERIFY(fixture.sheet && fixture.sheet->isOpen());
        QTRY_COMPARE(FakeScanners::shared().read([](FakeScanners &f) { return f.lookups; }), 1);
        QComboBox *scanners = fixture.sheet->selectScannerPopUpButton();
        // With no scanner the pop-up still holds one item, a placeholder, and is disabled so that
        // it cannot be taken for a scanner.
        QCOMPARE(itemsOf(scanners), QStringList {text("_ScanPictureSheet_NoScannerFoundMenuItem")});
        QVERIFY(!scanners->isEnabled());
        QVERIFY(!fixture.sheet->functionalUnitsPopUpButton()->isEnabled());
        QVERIFY(!fixture.sheet->scanButton()->isEnabled());

        // Switched on while the sheet is open: nothing shows until the look has its answer.
        FakeScanners::shared().change([](FakeScanners &fakes) {
            // Set in the same change as the scanners and before the lookup starts, so the answer
            // cannot slip through early.
            fakes.holdLookups = true;
            fakes.scanners = {scannerNamed(QStringLiteral("net:acme"), QStringLiteral("Acme Scan 9")),
                scannerNamed(QStringLiteral("usb:nameless"), QString())};
        });
        fixture.sheet->lookForScanners();
        QTRY_COMPARE(FakeScanners::shared().read([](FakeScanners &f) { return f.heldLookups; }), 1);
        // The lookup is known to be held by now; running the event loop gives a premature update
        // the chance to show itself before the list is compared.
        QCoreApplication::processEvents();
        QCOMPARE(itemsOf(scanners), QStringList {text("_ScanPictureSheet_NoScannerFoundMenuItem")});
        FakeScanners::shared().change([](FakeScanners &fakes) { fakes.holdLookups = false; });
        // A scanner without a name is left out.
        QTRY_COMPARE(itemsOf(scanners), QStringList {QStringLiteral("Acme Scan 9")});
        QVERIFY(scanners->isEnabled());
        QTRY_VERIFY(fixture.readyToScan());
        // The unit of kind Other appears as Unknown, not under the name Lightbox that the backend
        // gives it.
        QCOMPARE(itemsOf(fixture.sheet->functionalUnitsPopUpButton()),
            (QStringList {text("_ScanPictureSheet_Flatbed"), text("_ScanPictureSheet_DocumentFeeder"),
                QStringLiteral("Unknown")}));
        QCOMPARE(itemsOf(fixture.sheet->resolutionPopUpButton()),
            (QStringList {QStringLiteral("75 DPI"), QStringLiteral("150 DPI"), QStringLiteral("300 DPI")}));
        // Nobody has touched the resolution pop-up, yet its first entry, 75, must have been sent
        // to the scanner.
        QTRY_VERIFY(FakeScanners::shared().read(
            [](FakeScanners &f) { return f.calls.contains(QStringLiteral("resolution net:acme 75")); }));

        // Switched off: gone from the pop-up, and nothing to scan with.
        FakeScanners::shared().change([](FakeScanners &fakes) { fakes.scanners.clear(); });
        fixture.sheet->lookForScanners();
        QTRY_COMPARE(itemsOf(scanners), QStringList {text("_ScanPictureSheet_NoScannerFoundMenuItem")});
        QVERIFY(!fixture.sheet->scanButton()->isEnabled());
        QVERIFY(!fixture.sheet->resolutionPopUpButton()->isEnabled());
    }

    void switchingTheUnitDisablesScanningUntilTheScannerConfirmsIt()
    {
        Fixture fixture(
            QStringLiteral("Switching"), {scannerNamed(QStringLiteral("a"), QStringLiteral("Acme"))});
        QTRY_VERIFY(fixture.readyToScan());
        // The hold comes after the sheet is ready, so it catches the user's choice and not the
        // selection made on opening.
        FakeScanners::shared().change([](FakeScanners &fakes) { fakes.holdSelections = true; });
        choose(fixture.sheet->functionalUnitsPopUpButton(), 1);
        // Checked without waiting: the sheet has to lock itself while handling the choice, before
        // any answer can arrive.
        QVERIFY(!fixture.sheet->scanButton()->isEnabled());
        QVERIFY(!fixture.sheet->resolutionPopUpButton()->isEnabled());
        // Calling scan() directly goes round the disabled button, so the sheet itself must refuse
        // while the unit is unconfirmed.
        fixture.sheet->scan();
        // Looks for "scan" anywhere in the joined call log. The log entries contain scanner
        // identifiers, so an identifier with "scan" in it would match by mistake; here it is "a".
        QVERIFY(!FakeScanners::shared().read(
            [](FakeScanners &f) { return f.calls.join(u',').contains(u"scan"); }));
        FakeScanners::shared().change([](FakeScanners &fakes) { fakes.holdSelections = false; });
        QTRY_VERIFY(fixture.readyToScan());
        QCOMPARE(itemsOf(fixture.sheet->resolutionPopUpButton()),
            (QStringList {QStringLiteral("200 DPI"), QStringLiteral("400 DPI")}));

        // A unit of a kind of its own can be chosen too; naming no resolutions, it keeps the pop-up.
        choose(fixture.sheet->functionalUnitsPopUpButton(), 2);
        QTRY_VERIFY(fixture.readyToScan());
        // The request carries the backend's own unit name, although the pop-up shows this unit as
        // Unknown.
        QVERIFY(FakeScanners::shared().read(
            [](FakeScanners &f) { return f.calls.contains(QStringLiteral("select a Lightbox")); }));
    }

    void aScanBecomesOnePictureLeavesNoFileAndCloses()
    {
        Fixture fixture(
            QStringLiteral("Scanning"), {scannerNamed(QStringLiteral("a"), QStringLiteral("Acme"))});
        QTRY_VERIFY(fixture.readyToScan());

        // A scan that fails says so, adds nothing, leaves nothing and lets the user try again.
        FakeScanners::shared().change(
            [](FakeScanners &fakes) { fakes.scanners.first().scanError = QStringLiteral("Paper jam"); });
        QTest::mouseClick(fixture.sheet->scanButton(), Qt::LeftButton);
        QTRY_VERIFY(fixture.sheet->errorAlert());
        QVERIFY(fixture.sheet->errorAlert()->informativeText().contains(QStringLiteral("Paper jam")));
        fixture.sheet->errorAlert()->accept();
        QTRY_VERIFY(fixture.readyToScan());
        QVERIFY(fixture.sheet->selectScannerPopUpButton()->isEnabled());
        QVERIFY(fixture.sheet->progressIndicator()->isHidden());
        QVERIFY(fixture.person->allMedia().isEmpty());
        QVERIFY2(filesInTemporaryFolder().isEmpty(), qPrintable(filesInTemporaryFolder().join(u',')));

        FakeScanners::shared().change([](FakeScanners &fakes) { fakes.scanners.first().scanError.clear(); });
        QTest::mouseClick(fixture.sheet->scanButton(), Qt::LeftButton);
        // Either the scan is already through and the sheet deleted, or the button must be locked
        // against a second click.
        QVERIFY(!fixture.sheet || !fixture.sheet->scanButton()->isEnabled());
        // Success shows in the sheet deleting itself, so nothing below may use fixture.sheet.
        QTRY_VERIFY(!fixture.sheet);
        const QList<BaseMedia *> media = fixture.person->allMedia();
        // Exactly one also proves that the failed attempt before it added nothing.
        QCOMPARE(media.size(), qsizetype(1));
        auto *picture = dynamic_cast<MediaPicture *>(media.first());
        QVERIFY(picture);
        QCOMPARE(picture->title(), text("_ScanPictureSheet_ScannedPictureTitle"));
        // A record with just a title would pass the check above; the thumbnail shows that image
        // data came with it.
        QVERIFY(!picture->thumbnailWithSize(QSize(40, 40)).isNull());
        // The scanner wrote into a file of its own in the private folder, gone now.
        const QString written = FakeScanners::shared().read([](FakeScanners &f) { return f.lastScanPath; });
        QCOMPARE(QFileInfo(written).absolutePath(),
            QDir(DatabasesManager::pathToKinweaveTempFolder()).absolutePath());
        QVERIFY(QFileInfo(written).fileName() != QLatin1String("Scan.png"));
        QVERIFY(!QFileInfo::exists(written));
        QVERIFY(filesInTemporaryFolder().isEmpty());
    }

    void errorsOfAnotherScannerAreIgnored()
    {
        Fixture fixture(QStringLiteral("Two"),
            {scannerNamed(QStringLiteral("a"), QStringLiteral("Acme")),
                scannerNamed(QStringLiteral("b"), QStringLiteral("Brightline"))});
        QTRY_VERIFY(fixture.readyToScan());
        // The scanner listed first is chosen without the user doing anything.
        QCOMPARE(fixture.sheet->selectedScanner(), QStringLiteral("a"));
        // The first scanner refuses a unit, but answers only once the user has moved on to the second.
        FakeScanners::shared().change([](FakeScanners &fakes) {
            fakes.holdSelections = true;
            fakes.scanners.first().selectError = QStringLiteral("Cover open");
        });
        choose(fixture.sheet->functionalUnitsPopUpButton(), 1);
        choose(fixture.sheet->selectScannerPopUpButton(), 1);
        // Lets the refusal from "a" come in while "b" is chosen. The sheet must become ready for
        // "b" and show no alert.
        FakeScanners::shared().change([](FakeScanners &fakes) { fakes.holdSelections = false; });
        QTRY_VERIFY(fixture.readyToScan());
        QCOMPARE(fixture.sheet->selectedScanner(), QStringLiteral("b"));
        QVERIFY(!fixture.sheet->errorAlert());

        // The same refusal from the scanner chosen is shown.
        FakeScanners::shared().change(
            [](FakeScanners &fakes) { fakes.scanners.last().selectError = QStringLiteral("Cover open"); });
        choose(fixture.sheet->functionalUnitsPopUpButton(), 1);
        QTRY_VERIFY(fixture.sheet->errorAlert());
        // The refused unit was not confirmed, so there is nothing to scan with.
        QVERIFY(!fixture.sheet->scanButton()->isEnabled());

        const QString screenshots = qEnvironmentVariable("KW_SCREENSHOT_DIR");
        if (!screenshots.isEmpty()) {
            fixture.sheet->errorAlert()->accept();
            choose(fixture.sheet->functionalUnitsPopUpButton(), 0);
            QTRY_VERIFY(fixture.readyToScan());
            fixture.sheet->sheet()->grab().save(screenshots + QStringLiteral("/ScanPictureSheet.png"));
        }
    }
};

KW_TEST_MAIN(TestScanPictureSheet)
#include "tst_scanpicturesheet.moc"
