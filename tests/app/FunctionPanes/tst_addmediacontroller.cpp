/*
 * Drives the add-media popover with real clicks and key presses, and checks which rows it offers
 * and what media ends up on the record. A Fixture opens a package, makes one person and has the
 * ClassRegistry create the controller; from there openRows leads to the popover,
 * panelAfterClicking to a file panel, and choose fills that panel in. Results come back through
 * DelegateSpy and are compared with the person's own media. The scanner and camera fakes have to
 * be set before the rows are first opened, because a controller keeps the rows it built.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/FakeScannerBackend.h"
#include "tests/app/FunctionPanes/Media/FakeCaptureBackend.h"

#include "app/Controls/ButtonsOptionsWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/AddMediaController/AddMediaController.h"

#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct DelegateSpy : AddMediaControllerDelegate
{
    // One entry per delegate call, so a call that brings no media (an empty inner list) can be
    // told from no call at all.
    QList<QList<BaseMedia *>> calls;
    void didAddMedia(const QList<BaseMedia *> &media) override { calls.append(media); }
};

// Empty data asks for a real 30 by 20 image, saved in the format the name's suffix implies; other
// data is written as it is, which is how the tests make unreadable files.
QString writtenFile(const QString &name, const QByteArray &data = QByteArray())
{
    const QString folder = TestEnvironment::current()->path() + QStringLiteral("/chosen");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    if (data.isEmpty()) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(path);
    } else {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(data);
    }
    return path;
}

QStringList rowTitles(ButtonsOptionsWidget *widget)
{
    QStringList titles;
    for (ButtonsOptionsWidgetButton *button : widget->buttons())
        titles.append(button->text());
    return titles;
}

// Finds a row by its localized title, so key is a localization key and not the visible text; null
// if the popover has no such row.
ButtonsOptionsWidgetButton *row(ButtonsOptionsWidget *widget, const char *key)
{
    for (ButtonsOptionsWidgetButton *button : widget->buttons())
        if (button->text() == L("Localizable", key))
            return button;
    return nullptr;
}

// Chooses files in the open panel as a user does: types their names and presses Return.
bool choose(QFileDialog *panel, const QStringList &names)
{
    // This is the object name of the name field inside Qt's own file dialog. A null panel, or one
    // without that field, ends in false.
    auto *name = panel ? panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name)
        return false;
    // The names typed below are bare, so the panel must already stand in the folder that
    // writtenFile fills.
    panel->setDirectory(TestEnvironment::current()->path() + QStringLiteral("/chosen"));
    QStringList quoted;
    // Qt's dialog takes several names as quoted words, such as "broken.jpg" "portrait.png"; a
    // single name is typed without quotes.
    for (const QString &n : names)
        quoted.append(names.size() > 1 ? QLatin1Char('"') + n + QLatin1Char('"') : n);
    name->setText(quoted.join(QLatin1Char(' ')));
    QTest::keyClick(name, Qt::Key_Return);
    // The panel may be deleted while this waits, so it is watched through a QPointer; gone and
    // hidden both count as closed.
    return QTest::qWaitFor([panel = QPointer<QFileDialog>(panel)] { return !panel || !panel->isVisible(); });
}

struct Fixture
{
    // Members are initialised in this order: path has to come before package, which is looked up
    // by it, and window before anchor, which becomes its child and is deleted with it.
    QString path;
    CoreDataPackageController *package = nullptr;
    QWidget window;
    QPushButton *anchor = new QPushButton(QStringLiteral("+"), &window);
    Person *person = nullptr;
    std::unique_ptr<AddMediaControllerOperations> controller;
    DelegateSpy spy;

    // Fixtures that live at the same time get different names, so each works on a package path of
    // its own.
    explicit Fixture(const QString &name = QStringLiteral("Adding"))
        : path(TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg"))
        , package(CoreDataPackageController::getOrCreatePackageControllerForURL(path))
    {
        Message error;
        package->open(&error);
        person = package->managedObjectContext()->createNewPerson();
        window.resize(400, 300);
        anchor->move(150, 200);
        window.show();
        // The template arguments name the constructor's parameter types exactly; person is passed
        // as a MediaContainer, not as a Person.
        controller.reset(ClassRegistry::create<AddMediaControllerOperations, MediaContainer *, QWidget *,
            ManagedObjectContext *, QWidget *>(
            QStringLiteral("AddMediaController"), person, &window, package->managedObjectContext(), anchor));
        if (controller)
            controller->setDelegate(&spy);
    }
    ~Fixture()
    {
        // The controller works on the package's context and person, so it goes first. Left to
        // member destruction, it would outlive the package's removal.
        controller.reset();
        CoreDataPackageController::removePackageController(package);
    }
    AddMediaController *adding() const { return dynamic_cast<AddMediaController *>(controller.get()); }
    // Opens the popover and waits until it shows; null if it does not. Tests call createWidget
    // again later to ask about the same popover, which relies on it handing back the existing
    // widget.
    ButtonsOptionsWidget *openRows()
    {
        controller->open();
        ButtonsOptionsWidget *rows = adding()->createWidget();
        return rows && QTest::qWaitFor([rows] { return rows->isOpen(); }) ? rows : nullptr;
    }
    QFileDialog *panelAfterClicking(const char *key)
    {
        ButtonsOptionsWidget *rows = openRows();
        ButtonsOptionsWidgetButton *button = rows ? row(rows, key) : nullptr;
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        // The condition assigns panel at each poll, so afterwards it holds what openPanel() last
        // returned, null if no panel came.
        QFileDialog *panel = nullptr;
        (void)QTest::qWaitFor([&] { return (panel = adding()->openPanel()) && panel->isVisible(); });
        return panel;
    }
};

} // namespace

// Adding media to a record through the popover of sources, as a user does.
class TestAddMediaController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void theRowsAreTheSourcesThisComputerHas()
    {
        // No pictures folder, and a scanner service that does not start.
        FakeScanners::Installed scanners;
        FakeScanners::shared().change([](FakeScanners &fakes) { fakes.starts = false; });
        // A computer without camera or microphone.
        FakeCaptureDevices devices;
        devices.camera = false;
        devices.microphone = false;
        FakeCaptureBackend::Installed capture(devices);
        Fixture fixture;
        QVERIFY(fixture.adding());
        ButtonsOptionsWidget *rows = fixture.openRows();
        // The list comparison checks order and count as well as titles, so an extra or misplaced
        // row fails too.
        QVERIFY(rows);
        // The microphone's row is always there: its sheet tells of a missing microphone itself.
        const QStringList withoutCamera = {L("Localizable", "_AddMediaController_AddPictureFromFileButton"),
            L("Localizable", "_AddMediaController_AddPDFButton"),
            L("Localizable", "_AddMediaController_AddAudioButton"),
            L("Localizable", "_AddMediaController_RecordAudioButton"),
            L("Localizable", "_AddMediaController_AddVideoButton"),
            L("Localizable", "_AddMediaController_AddURLButton"),
            L("Localizable", "_AddMediaController_AddExistingMedia")};
        QCOMPARE(rowTitles(rows), withoutCamera);
        for (ButtonsOptionsWidgetButton *button : rows->buttons())
            QVERIFY(!button->icon().isNull());
        const QString screenshots = qEnvironmentVariable("KW_SCREENSHOT_DIR");
        if (!screenshots.isEmpty() && rows->popoverWindow())
            rows->popoverWindow()->grab().save(screenshots + QStringLiteral("/AddMediaController.png"));
        rows->close();

        // With a camera its two rows come: the still second, the film after the video files.
        QStringList withCamera = withoutCamera;
        withCamera.insert(1, L("Localizable", "_AddMediaController_RecordPictureButton"));
        // The first insertion has already moved the video files row from index 4 to 5, so 6 is the
        // place right after it.
        withCamera.insert(6, L("Localizable", "_AddMediaController_RecordVideoButton"));
        for (const bool available : {false, true}) {
            capture.devices.camera = available;
            Fixture another(available ? QStringLiteral("WithCamera") : QStringLiteral("WithoutCamera"));
            ButtonsOptionsWidget *built = another.openRows();
            QVERIFY(built);
            QCOMPARE(rowTitles(built), available ? withCamera : withoutCamera);
            // Built once: a camera plugged in later changes nothing until the next controller.
            capture.devices.camera = !available;
            built->close();
            // openRows only waits for isOpen(), so the popover must be closed first, or the wait
            // would be met by the old opening.
            QTRY_VERIFY(!built->isOpen());
            QCOMPARE(rowTitles(another.openRows()), available ? withCamera : withoutCamera);
        }
        // A scanner service that starts brings its row after the picture files.
        FakeScanners::shared().change([](FakeScanners &fakes) { fakes.starts = true; });
        // The last pass of the loop set the camera back to false, so the scanner's row is the only
        // addition to expect.
        QStringList withScanner = withoutCamera;
        withScanner.insert(1, L("Localizable", "_AddMediaController_ScanPictureButton"));
        Fixture scanning(QStringLiteral("WithScanner"));
        QCOMPARE(rowTitles(scanning.openRows()), withScanner);
    }

    void twoPicturesChosenOneUnreadableAddOneAtTheEnd()
    {
        Fixture fixture;
        // A link that is there beforehand shows whether the new picture is placed after existing
        // media.
        auto *link = fixture.person->createNewMediaURL();
        writtenFile(QStringLiteral("portrait.png"));
        writtenFile(QStringLiteral("broken.jpg"), QByteArray("this is no picture"));
        QFileDialog *panel = fixture.panelAfterClicking("_AddMediaController_AddPictureFromFileButton");
        QVERIFY(panel);
        QVERIFY(!fixture.adding()->createWidget()->isOpen());
        QVERIFY(panel->nameFilters().join(QString()).contains(QStringLiteral("*.png")));
        // The unreadable file is named first, so the test also shows that a failure does not stop
        // the files after it.
        QVERIFY(choose(panel, {QStringLiteral("broken.jpg"), QStringLiteral("portrait.png")}));
        QTRY_COMPARE(fixture.spy.calls.size(), 1);
        QCOMPARE(fixture.spy.calls.first().size(), qsizetype(1));
        auto *picture = dynamic_cast<MediaPicture *>(fixture.spy.calls.first().first());
        QVERIFY(picture);
        // The title is the file's name without its suffix.
        QCOMPARE(picture->title(), QStringLiteral("portrait"));
        QCOMPARE(fixture.person->allMedia(), (QList<BaseMedia *> {link, picture}));

        // A picture panel whose files all fail tells nothing.
        panel = fixture.panelAfterClicking("_AddMediaController_AddPictureFromFileButton");
        QVERIFY(choose(panel, {QStringLiteral("broken.jpg")}));
        QCOMPARE(fixture.spy.calls.size(), 1);
    }

    void aDocumentPanelAlwaysTellsAndALinkIsMadeAtOnce()
    {
        Fixture fixture;
        writtenFile(QStringLiteral("letter.pdf"), QByteArray("no document inside"));
        QFileDialog *panel = fixture.panelAfterClicking("_AddMediaController_AddPDFButton");
        QVERIFY(choose(panel, {QStringLiteral("letter.pdf")}));
        QTRY_COMPARE(fixture.spy.calls.size(), 1);
        // Unlike the picture panel, the document panel calls the delegate even when no file could
        // be used, here with an empty list.
        QVERIFY(fixture.spy.calls.first().isEmpty());

        ButtonsOptionsWidget *rows = fixture.openRows();
        QTest::mouseClick(row(rows, "_AddMediaController_AddURLButton"), Qt::LeftButton);
        // No waiting here: the link must exist and be reported by the time the click returns.
        QCOMPARE(fixture.spy.calls.size(), 2);
        QCOMPARE(fixture.spy.calls.last().size(), qsizetype(1));
        QVERIFY(dynamic_cast<MediaURL *>(fixture.spy.calls.last().first()));
        // The link is the person's only medium, so the failed document left nothing behind.
        QCOMPARE(fixture.person->allMedia(), fixture.spy.calls.last());
        QTRY_VERIFY(!rows->isOpen());
    }
};

KW_TEST_MAIN(TestAddMediaController)
#include "tst_addmediacontroller.moc"
