/*
 * Drives the recording of sound, films and pictures into a record through the real sheets, with a
 * fake capture back end supplying devices, levels and files. A test installs the fake first, then
 * usually builds a place editor, opens a sheet from the Add popover and puts that sheet's
 * countdown on a SheetClock. Moving the clock runs the countdown, and Save, Cancel or Discard ends
 * the round. The outcome is read from the place's media relations, the temporary folder and the
 * windows on screen. One test skips the editor and runs two AddMediaControllers side by side.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/Media/FakeCaptureBackend.h"

#include "app/Controls/ButtonsOptionsWidget.h"
#include "app/Controls/ButtonsOptionsWidgetButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/AddMediaController/AddMediaController.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/FunctionPanes/Edit/RecordSheets/RecordLevelMeter.h"
#include "app/FunctionPanes/Edit/RecordSheets/RecordStatusView.h"

#include "KinweaveCore/Model/Entities/MediaAudio.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/MediaVideo.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <list>

namespace {

// Each call is kept as its own list, so two calls with one medium can be told apart from a single
// call with two.
struct DelegateSpy : AddMediaControllerDelegate
{
    QList<QList<BaseMedia *>> calls;
    void didAddMedia(const QList<BaseMedia *> &media) override { calls.append(media); }
};

// Rows are found by their translated text, so the tests look titles up by key instead of spelling
// them out.
QString rowTitle(const char *key)
{
    return L("Localizable", key);
}

// The sheets and their alerts take their texts from another table than the popover rows, hence a
// second helper.
QString recordText(const char *key)
{
    return L("RecordSheets", key);
}

// The rows of the add popover on screen.
QStringList visibleRowTitles()
{
    // The search goes through every top-level widget because the popover need not be a child of
    // the main window. If one top-level widget is a child of another, a title can appear twice, so
    // use the result for contains(), not for counting.
    QStringList titles;
    for (QWidget *top : QApplication::topLevelWidgets())
        for (auto *button : top->findChildren<ButtonsOptionsWidgetButton *>())
            if (button->isVisible())
                titles.append(button->text());
    return titles;
}

// The text must match exactly, so pass what rowTitle() returns. The answer is null when no such
// row is visible, which lets a wait use this function as its condition.
ButtonsOptionsWidgetButton *visibleRow(const QString &title)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        for (auto *button : top->findChildren<ButtonsOptionsWidgetButton *>())
            if (button->isVisible() && button->text() == title)
                return button;
    return nullptr;
}

// The recording sheets on screen with that class name, newest last.
QList<QDialog *> openSheets(const QString &className)
{
    // Hidden dialogs are left out, so a sheet that has closed but is not yet deleted no longer
    // counts. An empty list therefore means that no sheet of that class is open.
    QList<QDialog *> sheets;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(top))
            if (dialog->objectName() == className && dialog->isVisible())
                sheets.append(dialog);
    return sheets;
}

// Null means that no such alert is showing, so the same call serves to wait for an alert and to
// wait for its end.
QMessageBox *openAlert(const char *objectName)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top))
            if (box->objectName() == QLatin1String(objectName) && box->isVisible())
                return box;
    return nullptr;
}

// A null sheet and an unknown name both give null. Callers use the result directly, so they have
// to make sure of the sheet first.
QPushButton *button(QWidget *sheet, const char *name)
{
    return sheet ? sheet->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

// Plain files only; subfolders are not reported. The tests use an empty answer as proof that a
// recording left nothing behind.
QStringList filesInTemporaryFolder()
{
    return QDir(DatabasesManager::pathToKinweaveTempFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

// Runs a sheet's countdown on a clock the test moves: the status view ticks as in the program,
// reading this clock.
struct SheetClock
{
    qint64 now = 0;
    // Counts how often the view has asked for the time, which is how moveTo() knows that a tick
    // has happened.
    int reads = 0;
    // Becomes null when the sheet is deleted, so moveTo() then answers false instead of touching a
    // dead view.
    QPointer<RecordStatusView> status;
    explicit SheetClock(QWidget *sheet)
        : status(sheet ? sheet->findChild<RecordStatusView *>() : nullptr)
    {
        // The function handed to the view captures this object's address. A SheetClock must
        // therefore stay where it was built, neither copied nor moved, for as long as the view may
        // tick.
        if (status)
            status->setClock([this] {
                ++reads;
                return now;
            });
    }
    // Moves the clock and waits until the view has ticked at the new time.
    bool moveTo(qint64 milliseconds)
    {
        now = milliseconds;
        // Only reads after this point count, and they all return the new time. The wait runs the
        // event loop so that the view's own timer can fire; the answer is false if no read comes
        // in time.
        const int before = reads;
        return status && QTest::qWaitFor([this, before] { return reads > before; });
    }
};

// The place starts with one medium, a URL. That is why tests in which nothing gets saved expect
// exactly one relation at the end, and why a saved recording becomes the second.
void onePlace(ManagedObjectContext *context)
{
    Place *place = context->createNewPlace();
    place->setPlace(QStringLiteral("Brookfield"));
    place->createNewMediaURL()->setTitle(QStringLiteral("Parish pages"));
}

Place *thePlace(ManagedObjectContext *context)
{
    const QList<ManagedObject *> places = context->objectsOfEntity(QStringLiteral("Place"));
    return places.isEmpty() ? nullptr : dynamic_cast<Place *>(places.first());
}

// A new medium is expected at the end of the order. Had nothing been added, this would return the
// URL made by onePlace(), and the caller's cast to a sound, film or picture would give null.
BaseMedia *lastMedium(MediaContainer *container)
{
    const QList<MediaRelation *> relations = container->orderedMediaRelations();
    return relations.isEmpty() ? nullptr : relations.last()->baseMedia();
}

// The place editor of a database open in its main window, its media box's popover open.
struct PlaceWithMediaBox
{
    EditorPaneTestDatabase db;
    Place *place = nullptr;
    // Stays null when a step of the constructor fails, since a constructor cannot answer false.
    // Tests check it before anything else.
    QPointer<SharedEditSheetContentSubView_MediaContentView> box;

    explicit PlaceWithMediaBox(const QString &name)
        : db(name, onePlace)
    {
        // Without a window or the function there is no pane to wait for, so the constructor stops
        // here and leaves the box null.
        if (!db.window || !db.openFunction(QStringLiteral("EditPlaceSheet")))
            return;
        if (!QTest::qWaitFor([this] { return db.pane<EditPlaceSheetPane>() != nullptr; }))
            return;
        place = thePlace(db.context());
        db.pane<EditPlaceSheetPane>()->selectObject(place);
        box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(
            db.pane<EditPlaceSheetPane>()->editSheetView());
    }
    // Presses the box's Add and waits for its rows.
    bool openRows()
    {
        // The constructor only gets as far as the media box; the popover itself opens here, when
        // Add is pressed.
        if (!box || !box->addMediaButton())
            return false;
        QTest::mouseClick(box->addMediaButton(), Qt::LeftButton);
        // The URL row serves as the sign that the popover is up because it needs no capture
        // device: it is there even in the test without camera and microphone.
        return QTest::qWaitFor([] { return visibleRow(rowTitle("_AddMediaController_AddURLButton")); });
    }
    // Presses Add and the row; answers the sheet of that class that opened.
    QDialog *openSheetFromRow(const char *rowKey, const QString &className)
    {
        return openRows() ? clickRow(rowKey, className) : nullptr;
    }
    // Needs the popover open already, see openRows(). Null means either that the row is absent or
    // that no sheet of that class appeared in time.
    QDialog *clickRow(const char *rowKey, const QString &className)
    {
        if (!visibleRow(rowTitle(rowKey)))
            return nullptr;
        QTest::mouseClick(visibleRow(rowTitle(rowKey)), Qt::LeftButton);
        // The lambda stores the sheet while it waits, and value(0) gives null for an empty list.
        // The wait's own result can be dropped because a null sheet says the same.
        QDialog *sheet = nullptr;
        (void)QTest::qWaitFor([&] { return (sheet = openSheets(className).value(0)) != nullptr; });
        return sheet;
    }
};

// Record pressed, the countdown run out on the sheet's clock: the recording runs.
bool recordThroughTheCountdown(QDialog *sheet, SheetClock &clock)
{
    // The clock must already be attached when Record is pressed, so that the countdown is measured
    // on it from the start.
    QTest::mouseClick(button(sheet, "recordButton"), Qt::LeftButton);
    // The tick at 0 gives the countdown its starting point, and 3100 lies past its three seconds.
    // An enabled Save button shows that the countdown has ended.
    return clock.moveTo(0) && clock.moveTo(3100) && button(sheet, "saveButton")->isEnabled();
}

} // namespace

// Recording pictures, films and sound into a record as a user does, with a capture back end the test
// drives in place of camera and microphone.
class TestRecordSheets : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. Animations go off again because the
    // picture test turns them on, and the temporary folder is emptied so that later checks see
    // only files of the current test.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        DatabasesManager::cleanupKinweaveTempFolder();
    }

    void aUserRecordsSoundIntoAPlace()
    {
        // Declared before the editor, so the fake is in place when the popover looks for devices
        // and is destroyed only after the editor.
        FakeCaptureBackend::Installed capture;
        PlaceWithMediaBox editor(QStringLiteral("RecordSound"));
        QVERIFY(editor.box);
        QVERIFY(editor.openRows());
        const QStringList rows = visibleRowTitles();
        QVERIFY(rows.contains(rowTitle("_AddMediaController_RecordAudioButton")));
        QVERIFY(rows.contains(rowTitle("_AddMediaController_RecordPictureButton")));
        QVERIFY(rows.contains(rowTitle("_AddMediaController_RecordVideoButton")));

        QDialog *sheet =
            editor.clickRow("_AddMediaController_RecordAudioButton", QStringLiteral("RecordAudioSheet"));
        QVERIFY(sheet);
        // Window modal, so the sheet blocks its own window and leaves others usable; the test with
        // two windows depends on that.
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // Choosing a row must also close the popover, so its other rows are gone.
        QVERIFY(!visibleRow(rowTitle("_AddMediaController_AddURLButton")));
        SheetClock clock(sheet);
        QVERIFY(clock.status);
        // The meter's scale starts at -70 dB, so a level of -35 dB reads as 35.
        auto *meter = sheet->findChild<RecordLevelMeter *>();
        QVERIFY(meter);
        // The meter follows the microphone before anything is recorded.
        QTRY_COMPARE(meter->currentLevel(), -35.f + 70.f);
        QPushButton *save = button(sheet, "saveButton");
        QVERIFY(!save->isVisible());

        // Record: Save comes, but stays off until the countdown is over.
        QTest::mouseClick(button(sheet, "recordButton"), Qt::LeftButton);
        QVERIFY(!button(sheet, "recordButton")->isVisible());
        QVERIFY(save->isVisible() && !save->isEnabled());
        QVERIFY(clock.moveTo(0));
        // At 2900 ms the third second is still running, so the digit is 1 and the microphone must
        // not record yet.
        QVERIFY(clock.moveTo(2900));
        QCOMPARE(clock.status->countdownDigit(), 1);
        // A click on the disabled button must do nothing: neither start the recording early nor
        // close the sheet.
        QTest::mouseClick(save, Qt::LeftButton);
        FakeCaptureBackend *microphone = FakeCaptureBackend::last();
        QVERIFY(microphone && !microphone->isRecording());
        QVERIFY(sheet->isVisible());
        // 200 ms further on the three seconds are over, and the same button becomes usable.
        QVERIFY(clock.moveTo(3100));
        QTRY_VERIFY(save->isEnabled());
        QVERIFY(microphone->isRecording());
        QCOMPARE(microphone->recordedPaths.size(), 1);
        // The path is copied now because it is checked again after the sheet has closed.
        const QString recording = microphone->recordedPaths.first();
        QVERIFY(QFile::exists(recording));
        // Both sides go through absolutePath(), so a difference in how the folder is written, such
        // as a trailing slash, does not matter.
        QCOMPARE(QFileInfo(recording).absolutePath(),
            QDir(DatabasesManager::pathToKinweaveTempFolder()).absolutePath());

        // 65 s later the time reads 01:05 and the light blinks.
        auto *time = sheet->findChild<QLabel *>(QStringLiteral("timeTextField"));
        QVERIFY(time);
        // The recording began at the 3100 tick, so 65100 ms later it has run 65.1 s, which reads
        // 01:05 in whole seconds. The text is polled because it lags one tick behind the clock.
        QVERIFY(clock.moveTo(3100 + 65100));
        QTRY_COMPARE(time->text(), QStringLiteral("01:05"));
        QVERIFY(clock.status->isRecordingLightOn());
        // Pictures are written only when the variable names a folder. The folder has to exist, as
        // saving does not create it, and no check depends on the result.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/RecordAudioSheet.png"));

        // Save: one sound medium, titled, at the end of the place's media; the file is gone.
        const int before = editor.place->orderedMediaRelations().size();
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(openSheets(QStringLiteral("RecordAudioSheet")).isEmpty());
        // The model must already hold the new medium when the sheet is gone, so this is compared
        // at once, without waiting.
        QCOMPARE(editor.place->orderedMediaRelations().size(), before + 1);
        auto *sound = dynamic_cast<MediaAudio *>(lastMedium(editor.place));
        QVERIFY(sound);
        QCOMPARE(sound->title(), recordText("_RecordAudioSheet_NewRecordingTitle"));
        // Both sides of the comparison above come from the same lookup, so it would also hold if
        // the lookup just returned the key. This line rules that out.
        QVERIFY(sound->title() != QLatin1String("_RecordAudioSheet_NewRecordingTitle"));
        // The medium has a file of its own: it exists while the temporary recording is gone, so
        // the two cannot be the same path.
        QVERIFY(QFile::exists(sound->audioFilePath()));
        QVERIFY(!QFile::exists(recording));
        QVERIFY2(filesInTemporaryFolder().isEmpty(), qPrintable(filesInTemporaryFolder().join(u',')));
        // The box may catch up with the model a little later, so its count is polled.
        QTRY_COMPARE(editor.box->allMediaRelations().size(), before + 1);
    }

    void withoutMicrophoneTheRowStaysAndTheAlertComesInsteadOfTheSheet()
    {
        // The devices are described before the fake is installed, and the fake is installed before
        // the editor is built, since the popover chooses its rows by what is present.
        FakeCaptureDevices devices;
        devices.camera = false;
        devices.microphone = false;
        FakeCaptureBackend::Installed capture(devices);
        PlaceWithMediaBox editor(QStringLiteral("NoDevices"));
        QVERIFY(editor.box);
        QVERIFY(editor.openRows());
        // No camera: both camera rows are absent; the microphone's row stays.
        const QStringList rows = visibleRowTitles();
        QVERIFY(!rows.contains(rowTitle("_AddMediaController_RecordPictureButton")));
        QVERIFY(!rows.contains(rowTitle("_AddMediaController_RecordVideoButton")));
        QVERIFY(rows.contains(rowTitle("_AddMediaController_RecordAudioButton")));
        // Clicked directly instead of through clickRow(), which would wait in vain for a sheet
        // that must not come.
        QTest::mouseClick(visibleRow(rowTitle("_AddMediaController_RecordAudioButton")), Qt::LeftButton);
        QMessageBox *alert = nullptr;
        // The assignment is repeated with each try, so once the check passes the pointer holds the
        // alert that was found.
        QTRY_VERIFY((alert = openAlert("RecordSheetNoDeviceAlert")));
        QCOMPARE(alert->text(), recordText("_RecordAudioSheet_NoMicrophonFoundMessage"));
        QCOMPARE(alert->informativeText(), recordText("_RecordAudioSheet_NoMicrophonFoundInformative"));
        // The alert belongs to the main window, since there is no sheet to carry it. The cast
        // gives both sides of the comparison the same type.
        QCOMPARE(alert->parentWidget(), static_cast<QWidget *>(editor.db.window));
        QVERIFY(openSheets(QStringLiteral("RecordAudioSheet")).isEmpty());
        QList<QAbstractButton *> buttons = alert->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), L("CoreCommon", "_Common_OKButton"));
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QTRY_VERIFY(!openAlert("RecordSheetNoDeviceAlert"));
        QVERIFY(openSheets(QStringLiteral("RecordAudioSheet")).isEmpty());
        // Only the URL from onePlace() is left: dismissing the alert adds nothing.
        QCOMPARE(editor.place->orderedMediaRelations().size(), 1);
    }

    void aFilmWithoutMicrophoneStillRecords()
    {
        FakeCaptureDevices devices;
        devices.microphone = false;
        FakeCaptureBackend::Installed capture(devices);
        PlaceWithMediaBox editor(QStringLiteral("SilentFilm"));
        QVERIFY(editor.box);
        QDialog *sheet = editor.openSheetFromRow(
            "_AddMediaController_RecordVideoButton", QStringLiteral("RecordVideoSheet"));
        QVERIFY(sheet);
        // The camera's picture fills the frame; without sound the meter stays dark.
        QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("FakeCameraPreview")));
        auto *meter = sheet->findChild<RecordLevelMeter *>();
        // No microphone means nothing to measure, yet the meter view is still part of the sheet.
        QVERIFY(meter && !meter->isMonitoring());
        // A guarded pointer, because the end of the test checks that the camera is deleted; a
        // plain pointer could not show that.
        QPointer<FakeCaptureBackend> camera = FakeCaptureBackend::last();
        QVERIFY(camera && !camera->recordsSound() && camera->isSessionRunning());
        SheetClock clock(sheet);
        QVERIFY(recordThroughTheCountdown(sheet, clock));
        QVERIFY(camera->isRecording());
        // Taken from the camera while it still exists, as it is deleted along with the sheet.
        const QString recording = camera->recordedPaths.value(0);
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/RecordVideoSheet.png"));
        QTest::mouseClick(button(sheet, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(openSheets(QStringLiteral("RecordVideoSheet")).isEmpty());
        auto *film = dynamic_cast<MediaVideo *>(lastMedium(editor.place));
        QVERIFY(film);
        QCOMPARE(film->title(), recordText("_RecordVideoSheet_NewRecordingTitle"));
        QVERIFY(!QFile::exists(recording));
        // The camera goes with the sheet.
        QTRY_VERIFY(!camera);
    }

    void aPictureTakenBecomesAPictureWithItsJpeg()
    {
        FakeCaptureBackend::Installed capture;
        PlaceWithMediaBox editor(QStringLiteral("Snapshot"));
        QVERIFY(editor.box);
        QDialog *sheet = editor.openSheetFromRow(
            "_AddMediaController_RecordPictureButton", QStringLiteral("RecordPictureSheet"));
        QVERIFY(sheet);
        QPushButton *take = button(sheet, "takeSnapshotButton");
        // Before a picture exists only Take and Cancel are offered; Save and Discard have nothing
        // to act on.
        QVERIFY(take->isVisible() && button(sheet, "cancelButton")->isVisible());
        QVERIFY(!button(sheet, "saveButton")->isVisible() && !button(sheet, "discardButton")->isVisible());
        FakeCaptureBackend *camera = FakeCaptureBackend::last();
        QVERIFY(camera && camera->isSessionRunning());

        // Take: the countdown, then the picture is shown to keep or take again.
        SheetClock clock(sheet);
        // The first round ends with Discard and must lead back to the start. The second runs on
        // the same sheet and camera, and its picture is the one that gets saved.
        for (int round = 0; round < 2; ++round) {
            // The second time with animations on: a white window over the screen flashes.
            UserDefaults::standardUserDefaults()->setBoolForKey(
                round == 1, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
            QTest::mouseClick(take, Qt::LeftButton);
            // Take is off while the countdown runs, so a second click cannot start another one.
            QVERIFY(!take->isEnabled());
            // The rounds run from 0 to 3100 and from 10000 to 13100, so the clock never goes back.
            // The first move of each pair gives that countdown its starting point.
            QVERIFY(clock.moveTo(round * 10000) && clock.moveTo(round * 10000 + 3100));
            if (round == 1) {
                // The flash is a window of its own, the size of the whole screen, so it is looked
                // for among the top-level widgets and not inside the sheet.
                QWidget *flash = nullptr;
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (top->objectName() == QLatin1String("RecordPictureSheetFlash") && top->isVisible())
                        flash = top;
                QVERIFY(flash);
                QCOMPARE(flash->palette().color(QPalette::Window), QColor(Qt::white));
                QCOMPARE(flash->geometry(), sheet->screen()->geometry());
            }
            QTRY_VERIFY(button(sheet, "saveButton")->isVisible());
            QVERIFY(button(sheet, "discardButton")->isVisible() && !take->isVisible());
            // The camera rests while the picture is shown; Discard has to start it again, as
            // checked below.
            QVERIFY(!camera->isSessionRunning());
            auto *image = sheet->findChild<QLabel *>(QStringLiteral("imageView"));
            QVERIFY(image && image->isVisible() && !image->pixmap().isNull());
            if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && round == 1)
                sheet->grab().save(
                    QString::fromLocal8Bit(folder) + QStringLiteral("/RecordPictureSheet.png"));
            if (round == 0) {
                QTest::mouseClick(button(sheet, "discardButton"), Qt::LeftButton);
                QVERIFY(take->isVisible() && take->isEnabled() && camera->isSessionRunning());
            }
        }
        // The lambda is called inside the macro, so the windows are searched afresh with each try
        // until the flash has gone.
        QTRY_VERIFY([] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("RecordPictureSheetFlash") && top->isVisible())
                    return false;
            return true;
        }());
        QTest::mouseClick(button(sheet, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(openSheets(QStringLiteral("RecordPictureSheet")).isEmpty());
        auto *picture = dynamic_cast<MediaPicture *>(lastMedium(editor.place));
        QVERIFY(picture);
        QCOMPARE(picture->title(), recordText("_RecordPictureSheet_NewPictureTitle"));
        // A JPEG stream starts with the bytes FF D8, so the record holds encoded data and not raw
        // pixels.
        QVERIFY(picture->pictureData().startsWith("\xFF\xD8"));
        // Decoding the data shows that it is a whole picture and not just the right opening bytes.
        QCOMPARE(QImage::fromData(picture->pictureData()).size(), QSize(64, 48));
    }

    void aCameraWithoutPictureLeavesOnlyCancel()
    {
        FakeCaptureDevices devices;
        // The camera is present and its session runs; only the taking of the picture fails. The
        // sheet therefore opens as usual, and the failure shows after the countdown.
        devices.stillFails = true;
        FakeCaptureBackend::Installed capture(devices);
        PlaceWithMediaBox editor(QStringLiteral("NoPicture"));
        QVERIFY(editor.box);
        QDialog *sheet = editor.openSheetFromRow(
            "_AddMediaController_RecordPictureButton", QStringLiteral("RecordPictureSheet"));
        QVERIFY(sheet);
        SheetClock clock(sheet);
        QTest::mouseClick(button(sheet, "takeSnapshotButton"), Qt::LeftButton);
        QVERIFY(clock.moveTo(0) && clock.moveTo(3100));
        FakeCaptureBackend *camera = FakeCaptureBackend::last();
        QTRY_VERIFY(!camera->isSessionRunning());
        QVERIFY(!button(sheet, "saveButton")->isVisible());
        // After the failure Take stays off and Save hidden, so Cancel is the one way out that this
        // test finds working.
        QVERIFY(!button(sheet, "takeSnapshotButton")->isEnabled());
        QTest::mouseClick(button(sheet, "cancelButton"), Qt::LeftButton);
        QTRY_VERIFY(openSheets(QStringLiteral("RecordPictureSheet")).isEmpty());
        QCOMPARE(editor.place->orderedMediaRelations().size(), 1);
    }

    void twoRecordingsNeverShareAFileAndEachReachesTheDelegate()
    {
        FakeCaptureBackend::Installed capture;
        const QString path = TestEnvironment::current()->path() + QStringLiteral("/TwoRecordings.kwvpkg");
        CoreDataPackageController *package =
            CoreDataPackageController::getOrCreatePackageControllerForURL(path);
        Message error;
        // The package has to be open before its context is used to create the person.
        QVERIFY(package->open(&error));
        Person *person = package->managedObjectContext()->createNewPerson();
        // An existing medium makes the order visible: the recordings must come after it, not in
        // front.
        MediaPicture *portrait = person->createNewMediaPicture();
        // Two windows, each recording sound at the same time.
        QWidget first;
        QWidget second;
        DelegateSpy spy;
        {
            // The inner block ends both controllers before the package is removed and before the
            // windows go.
            AddMediaController one(person, &first, package->managedObjectContext(), &first);
            AddMediaController other(person, &second, package->managedObjectContext(), &second);
            for (QWidget *window : {&first, &second}) {
                window->resize(700, 500);
                window->show();
            }
            // recordAudio() must return while its sheet is still open; otherwise the second
            // controller would not get its turn and two sheets could not be up together.
            for (AddMediaController *controller : {&one, &other}) {
                controller->setDelegate(&spy);
                controller->recordAudio();
            }
            QList<QDialog *> sheets;
            QTRY_COMPARE((sheets = openSheets(QStringLiteral("RecordAudioSheet"))).size(), 2);
            QVERIFY(sheets[0]->parentWidget() != sheets[1]->parentWidget());
            // Each sheet keeps its own clock while it lives.
            std::list<SheetClock> clocks;
            // A list, because its elements keep their address as it grows. Each clock has handed
            // its own address to a view, and a vector could move the earlier one when the second
            // is added.
            for (QDialog *sheet : sheets)
                QVERIFY(recordThroughTheCountdown(sheet, clocks.emplace_back(sheet)));
            QStringList recordings;
            // Entries can be null, so each is checked before use. Only back ends still recording
            // contribute their paths.
            for (FakeCaptureBackend *backend : FakeCaptureBackend::made())
                if (backend && backend->isRecording())
                    recordings += backend->recordedPaths;
            QCOMPARE(recordings.size(), 2);
            QVERIFY(recordings[0] != recordings[1]);
            QVERIFY(QFile::exists(recordings[0]) && QFile::exists(recordings[1]));

            // Both are saved: two media after the portrait, each told on its own.
            for (QDialog *sheet : sheets)
                QTest::mouseClick(button(sheet, "saveButton"), Qt::LeftButton);
            QTRY_VERIFY(openSheets(QStringLiteral("RecordAudioSheet")).isEmpty());
            // One call for each saved sheet; saving one recording must not report the other again.
            QCOMPARE(spy.calls.size(), 2);
            const QList<MediaRelation *> relations = person->orderedMediaRelations();
            QCOMPARE(relations.size(), 3);
            QCOMPARE(relations.first()->baseMedia(), static_cast<BaseMedia *>(portrait));
            // Calls and relations run in the same order, with the portrait in front: call 0
            // belongs to relation 1 and call 1 to relation 2.
            for (int call = 0; call < 2; ++call) {
                QCOMPARE(spy.calls[call].size(), 1);
                QVERIFY(dynamic_cast<MediaAudio *>(spy.calls[call].first()));
                QCOMPARE(relations[call + 1]->baseMedia(), spy.calls[call].first());
            }
            QVERIFY(!QFile::exists(recordings[0]) && !QFile::exists(recordings[1]));
        }
        // Comes last because the person, the relations and the media belong to the package's
        // context and must not be used afterwards.
        CoreDataPackageController::removePackageController(package);
    }

    void cancelAndAFailedRecordingLeaveNoFile_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("cancel while recording") << false;
        QTest::newRow("the recording breaks") << true;
    }

    void cancelAndAFailedRecordingLeaveNoFile()
    {
        QFETCH(bool, fails);
        FakeCaptureDevices devices;
        // The recording starts normally even in the failing case. The error shows only when Save
        // is pressed, and the alert must carry exactly this text.
        if (fails)
            devices.recordingError = QStringLiteral("The microphone went away.");
        FakeCaptureBackend::Installed capture(devices);
        PlaceWithMediaBox editor(
            fails ? QStringLiteral("BrokenRecording") : QStringLiteral("CancelledRecording"));
        QVERIFY(editor.box);
        QDialog *sheet = editor.openSheetFromRow(
            "_AddMediaController_RecordAudioButton", QStringLiteral("RecordAudioSheet"));
        QVERIFY(sheet);
        SheetClock clock(sheet);
        QVERIFY(recordThroughTheCountdown(sheet, clock));
        const QString recording = FakeCaptureBackend::last()->recordedPaths.value(0);
        QVERIFY(QFile::exists(recording));
        if (fails) {
            QTest::mouseClick(button(sheet, "saveButton"), Qt::LeftButton);
            QMessageBox *alert = nullptr;
            QTRY_VERIFY((alert = openAlert("RecordSheetRecordingFailedAlert")));
            QCOMPARE(alert->text(), recordText("_RecordAudioSheet_RecordingFailedMessage"));
            QCOMPARE(alert->informativeText(), devices.recordingError);
            // The file must be gone while the alert is still up, not only after it is dismissed.
            QVERIFY(!QFile::exists(recording));
            alert->buttons().first()->click();
        } else {
            QTest::mouseClick(button(sheet, "cancelButton"), Qt::LeftButton);
            // Cancel removes the file at once, so this is checked without waiting.
            QVERIFY(!QFile::exists(recording));
        }
        QTRY_VERIFY(openSheets(QStringLiteral("RecordAudioSheet")).isEmpty());
        QCOMPARE(editor.place->orderedMediaRelations().size(), 1);
        QTRY_VERIFY(filesInTemporaryFolder().isEmpty());
    }
};

// The test class has Q_OBJECT and lives in a source file, so its generated moc code must be
// included after it.
KW_TEST_MAIN(TestRecordSheets)
#include "tst_recordsheets.moc"
