/*
 * Drives the sound and video player panes and the video tile of the place editor through the user
 * interface, for the most part with a fake playback back end that the test moves by hand. A test
 * fills a database with a place and its media, opens the medium's pane from the place editor, then
 * tells the back end what happened and compares all the controls as one line of text. The back end
 * also records the calls made on it, so the order of pause, seek and play can be checked. One test
 * runs without the fake, on a WAV file it writes itself, and is skipped where the system cannot
 * play it.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/Media/FakeMediaPlaybackBackend.h"

#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPanes.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/MediaPlaybackSubViews.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/FunctionPanes/View/TiledImagesViewer.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneSubViewContainerView.h"
#include "app/MainWindow/ObjectEditDescriptions.h"

#include "KinweaveCore/Model/Entities/MediaAudio.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaVideo.h"
#include "KinweaveCore/Model/Entities/Place.h"

#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>

namespace {

// A mono 16-bit sound of that many milliseconds: a quiet tone.
QString writeWAV(const QString &path, int milliseconds)
{
    // The product is worked out in int before the division, so the length must stay below about
    // 268 seconds. 2500 ms gives 8000 * 2500 / 1000 = 20000 samples, 40000 bytes of sound.
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm(samples * 2, '\0');
    // A square wave: 20 samples up and 20 down make a period of 40, which at 8000 samples a second
    // is 200 Hz.
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i % 40 < 20) ? 2000 : -2000), pcm.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        // WAV numbers are little-endian. The assignment yields the parameter itself, so its
        // converted bytes can be appended on any host.
        wav.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 4);
    };
    auto u16 = [&wav](quint16 v) {
        wav.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 2);
    };
    wav.append("RIFF");
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk with its
    // header, 8 for the data chunk's header, then the samples. For 40000 bytes of samples it is
    // 40036.
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    // The format chunk has 16 bytes, filled in a fixed order by the next six values: PCM, one
    // channel, samples per second, bytes per second, bytes per sample frame and bits per sample.
    // The byte rate and the frame size must change along with the sample width or the channel
    // count.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    wav.append(pcm);
    QFile file(path);
    // An empty path tells the caller that the file could not be opened or took fewer bytes than it
    // was given.
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
        return QString();
    return path;
}

// Fills the database for the tests with the fake back end: one place with one sound and one video.
// The media get titles but no file, since the length and the state come from the fake.
void placeWithMedia(ManagedObjectContext *context)
{
    Place *place = context->createNewPlace();
    place->setPlace(QStringLiteral("Uppsala"));
    auto *sound = context->insertNew<MediaAudio>(QStringLiteral("MediaAudio"));
    sound->setTitle(QStringLiteral("Grandmother sings"));
    place->addMedia(sound);
    auto *video = context->insertNew<MediaVideo>(QStringLiteral("MediaVideo"));
    video->setTitle(QStringLiteral("Harvest 1962"));
    place->addMedia(video);
}

// Takes the first object of the entity, which is unambiguous only while the database holds one of
// that kind. An empty list gives null, and so does an object of another class.
template<class Media>
Media *onlyMedium(ManagedObjectContext *context, const char *entity)
{
    return dynamic_cast<Media *>(context->objectsOfEntity(QString::fromLatin1(entity)).value(0));
}

// Looks the player up by the name the pane itself gives for its viewer. Null for no pane, for a
// content view that is no container, or for a player of another type, so it can be polled while
// the pane is still being built.
template<class SubView>
SubView *playerOf(BaseEditMediaSheetPane *pane)
{
    auto *container = pane ? qobject_cast<FunctionPaneContainerView *>(pane->contentView()) : nullptr;
    return container
        ? qobject_cast<SubView *>(container->functionPaneSubViewControllerWithName(pane->viewerSubViewName()))
        : nullptr;
}

// The place editor, then the medium's own editor opened from it; answers the medium's player.
template<class SubView>
SubView *openPlayer(const EditorPaneTestDatabase &db, BaseMedia *medium)
{
    // The place editor has to be there first: it is the pane that going back in the history
    // returns to.
    if (!medium || !db.openFunction(QStringLiteral("EditPlaceSheet"))
        || !QTest::qWaitFor([&] { return db.pane<EditPlaceSheetPane>() != nullptr; }))
        return nullptr;
    ObjectEditDescriptions::showEditorOfObject(db.controller(), medium);
    SubView *player = nullptr;
    (void)QTest::qWaitFor([&] {
        // The current pane may still be the place editor, or show another medium, so both the type
        // and the medium are checked. The player is set anew at each poll, and after a timeout it
        // is null, which callers must check.
        auto *pane = qobject_cast<BaseEditMediaSheetPane *>(db.controller()->currentPaneController());
        player = pane && pane->mediaObject() == medium ? playerOf<SubView>(pane) : nullptr;
        return player != nullptr;
    });
    return player;
}

// The state of the controls, as a user reads them.
QString controls(BaseMediaPlaybackSubView *player)
{
    // The two texts go in with one call, so a percent sign in the first could not be taken for a
    // place marker. The enabled states come out as 1 or 0.
    return QStringLiteral("%1 %2 play:%3 stop:%4 slider:%5/%6")
        .arg(player->currentTimeTextField()->text(), player->endTimeTextField()->text())
        .arg(player->playButton()->isEnabled())
        .arg(player->stopButton()->isEnabled())
        .arg(player->timeSlider()->value())
        .arg(player->timeSlider()->maximum());
}

} // namespace

// Each test builds its own database and opens its own pane, so no test relies on what another has
// played or selected.
class TestPlaybackPanes : public QObject
{
    Q_OBJECT
private slots:
    void timesAndSliderFollowTheDuration_data()
    {
        // Durations are in milliseconds, while the controls count whole seconds, rounded down:
        // 125500 becomes 125, shown as 02:05. Minutes run on past 59 with no hours, so 7500
        // seconds read 125:00. A sound of 900 ms has a slider of no length, yet it can be played.
        QTest::addColumn<bool>("video");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("shown");
        QTest::newRow("video of 2 min 5.5 s")
            << true << qint64(125500) << "00:00 02:05 play:1 stop:0 slider:0/125";
        QTest::newRow("sound of 125 min")
            << false << qint64(7500000) << "00:00 125:00 play:1 stop:0 slider:0/7500";
        QTest::newRow("sound under a second")
            << false << qint64(900) << "00:00 00:00 play:1 stop:0 slider:0/0";
    }
    void timesAndSliderFollowTheDuration()
    {
        QFETCH(bool, video);
        QFETCH(qint64, duration);
        QFETCH(QString, shown);
        // Declared before the database, so that it is in place when the pane makes its back end,
        // and is destroyed after the database.
        FakePlayback fake;
        EditorPaneTestDatabase db(QStringLiteral("Playback"), placeWithMedia);
        // The two branches have different pointer types, so one is cast to the common base to give
        // the expression a type. The player below needs the same.
        BaseMedia *medium = video
            ? static_cast<BaseMedia *>(onlyMedium<MediaVideo>(db.context(), "MediaVideo"))
            : onlyMedium<MediaAudio>(db.context(), "MediaAudio");
        BaseMediaPlaybackSubView *player = video
            ? static_cast<BaseMediaPlaybackSubView *>(
                openPlayer<EditVideoMediaSheetPane_VideoSubView>(db, medium))
            : openPlayer<EditAudioMediaSheetPane_AudioSubView>(db, medium);
        QVERIFY(player);
        auto *pane = qobject_cast<BaseEditMediaSheetPane *>(db.controller()->currentPaneController());
        FakeMediaPlaybackBackend *backend = FakeMediaPlaybackBackend::last;
        // Makes sure that the back end the test moves is the one this player listens to.
        QVERIFY(backend && backend == player->backend());

        // Nothing can be pressed until the file is ready.
        QCOMPARE(controls(player), QStringLiteral("00:00 00:00 play:0 stop:0 slider:0/0"));
        QVERIFY(!player->timeSlider()->isEnabled());
        backend->becomeReady(duration);
        QCOMPARE(controls(player), shown);
        QVERIFY(player->timeSlider()->isEnabled());
        // The picture is taken once the panes have come to rest, or it would show them on their
        // way.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        QVERIFY(db.sheetBlock<EditSheetViewContentView>(pane->editSheetView()));
        db.grab(QStringLiteral("media-player-")
            + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        // Only a video has a picture to place: the back end's widget must sit directly in the
        // pane's movie view.
        if (video) {
            auto *movie = static_cast<EditVideoMediaSheetPane_VideoSubView *>(player)->movieViewSuperView();
            QVERIFY(movie && backend->videoWidget()->parentWidget() == movie);
        }
    }

    void playingSeekingAndTheEnd()
    {
        FakePlayback fake;
        EditorPaneTestDatabase db(QStringLiteral("Playback"), placeWithMedia);
        auto *player = openPlayer<EditVideoMediaSheetPane_VideoSubView>(
            db, onlyMedium<MediaVideo>(db.context(), "MediaVideo"));
        QVERIFY(player);
        FakeMediaPlaybackBackend *backend = FakeMediaPlaybackBackend::last;
        backend->becomeReady(125500);
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());

        // Play: stop becomes the one to press; time runs on the slider and the elapsed time.
        QTest::mouseClick(player->playButton(), Qt::LeftButton);
        QVERIFY(backend->isPlaying());
        // 61900 ms is 61 whole seconds, hence 01:01 and 61 on the slider.
        backend->playTo(61900);
        QCOMPARE(controls(player), QStringLiteral("01:01 02:05 play:0 stop:1 slider:61/125"));

        // Dragging the slider while playing pauses, seeks to the exact second and plays on.
        backend->calls.clear();
        // Setting the value stands for the drag. The slider counts seconds and the back end
        // milliseconds, so 100 becomes a seek to 100000.
        player->timeSlider()->setValue(100);
        QCOMPARE(backend->calls, (QStringList {"pause", "seek 100000", "play"}));
        QVERIFY(backend->isPlaying());
        QCOMPARE(controls(player), QStringLiteral("01:40 02:05 play:0 stop:1 slider:100/125"));

        // Running to the end stops (milliseconds against milliseconds, at or past the duration).
        backend->playTo(125500);
        QVERIFY(!backend->isPlaying());
        QCOMPARE(controls(player), QStringLiteral("02:05 02:05 play:1 stop:0 slider:125/125"));

        // Play at the end starts again from the beginning.
        backend->calls.clear();
        QTest::mouseClick(player->playButton(), Qt::LeftButton);
        // The seek must come before the play, or playback would start at the end, where it stops
        // at once.
        QCOMPARE(backend->calls, (QStringList {"seek 0", "play"}));

        // Stop keeps the position; a drag while stopped only moves it.
        backend->playTo(3000);
        QTest::mouseClick(player->stopButton(), Qt::LeftButton);
        QCOMPARE(controls(player), QStringLiteral("00:03 02:05 play:1 stop:0 slider:3/125"));
        backend->calls.clear();
        player->timeSlider()->setValue(10);
        // No pause and no play around the seek this time, as there was no playback to interrupt or
        // resume.
        QCOMPARE(backend->calls, (QStringList {"seek 10000"}));
        QVERIFY(!backend->isPlaying());

        // Leaving the pane while it plays stops it.
        QTest::mouseClick(player->playButton(), Qt::LeftButton);
        QVERIFY(backend->isPlaying());
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        QTRY_VERIFY(!backend || !backend->isPlaying());
    }

    void aFileThatCannotBePlayedKeepsTheControlsOff()
    {
        FakePlayback fake;
        EditorPaneTestDatabase db(QStringLiteral("Playback"), placeWithMedia);
        auto *player = openPlayer<EditAudioMediaSheetPane_AudioSubView>(
            db, onlyMedium<MediaAudio>(db.context(), "MediaAudio"));
        QVERIFY(player);
        FakeMediaPlaybackBackend::last->fail(QStringLiteral("No decoder for this sound."));
        QCOMPARE(controls(player), QStringLiteral("00:00 00:00 play:0 stop:0 slider:0/0"));
        QCOMPARE(player->playButton()->toolTip(), QStringLiteral("No decoder for this sound."));
        QCOMPARE(player->timeSlider()->toolTip(), QStringLiteral("No decoder for this sound."));
        // Called directly, because a click on the disabled button would never reach the player:
        // play itself must refuse when the file has failed.
        player->play();
        QVERIFY(!FakeMediaPlaybackBackend::last->isPlaying());
    }

    // The system's playback on a real file: the sound pane shows its length.
    void aRealSoundFileShowsItsLength()
    {
        QTemporaryDir files;
        // 2500 ms is no whole number of seconds, so the pane must round it down to 00:02 and give
        // the slider a maximum of 2.
        const QString wav = writeWAV(files.filePath(QStringLiteral("Lullaby.wav")), 2500);
        QVERIFY(!wav.isEmpty());
        EditorPaneTestDatabase db(QStringLiteral("RealSound"), [&](ManagedObjectContext *context) {
            Place *place = context->createNewPlace();
            place->setPlace(QStringLiteral("Lund"));
            QVERIFY(place->createNewMediaAudioWithPath(wav));
        });
        auto *player = openPlayer<EditAudioMediaSheetPane_AudioSubView>(
            db, onlyMedium<MediaAudio>(db.context(), "MediaAudio"));
        // No fake is set up in this test, so the player has the system's back end. Whether that
        // can play depends on the machine: an error, or loading that outlasts ten seconds, skips
        // the test instead of failing it.
        QVERIFY(player && player->backend());
        (void)QTest::qWaitFor(
            [&] { return player->backend()->status() != MediaPlaybackBackend::Status::Loading; }, 10000);
        if (player->backend()->status() != MediaPlaybackBackend::Status::Ready)
            QSKIP(qPrintable(QStringLiteral("The system cannot play sound here: ")
                + (player->backend()->errorString().isEmpty() ? QStringLiteral("still loading")
                                                              : player->backend()->errorString())));
        QTRY_COMPARE(player->endTimeTextField()->text(), QStringLiteral("00:02"));
        QCOMPARE(player->timeSlider()->maximum(), 2);
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        QCOMPARE(player->view()->height(), 64);
        QVERIFY(db.sheetBlock<EditSheetViewContentView>(db.pane<EditAudioMediaSheetPane>()->editSheetView()));
        db.grab(QStringLiteral("media-sound-pane"));
    }

    // A video's tile shows the first picture the back end gives, and its kind's icon until then.
    void aVideoTileShowsItsFirstPicture()
    {
        FakePlayback fake;
        QTemporaryDir files;
        const QString film = files.filePath(QStringLiteral("Harvest.mp4"));
        {
            // The bytes are given with their length of 24, the size the box states in its first
            // four bytes, since a plain C string would end at the first zero. The literal is split
            // after \x18 because the f of ftyp is a hex digit and would be read as part of the
            // escape.
            QFile file(film);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // An MP4 container's first box, then nothing a decoder could use.
            file.write(QByteArray("\0\0\0\x18"
                                  "ftypmp42\0\0\0\0mp42isom",
                           24)
                + QByteArray(4096, '\x01'));
        }
        EditorPaneTestDatabase db(QStringLiteral("VideoTile"), [&](ManagedObjectContext *context) {
            Place *place = context->createNewPlace();
            place->setPlace(QStringLiteral("Gävle"));
            QVERIFY(place->createNewMediaVideoWithPath(film));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        auto *place = dynamic_cast<Place *>(db.context()->objectsOfEntity(QStringLiteral("Place")).value(0));
        db.pane<EditPlaceSheetPane>()->selectObject(place);
        auto *box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(
            db.pane<EditPlaceSheetPane>()->editSheetView());
        QVERIFY(box);
        QTRY_COMPARE(box->allMediaRelations().size(), 1);
        // The tile stands for the relation between place and medium, not for the medium, so it is
        // looked up by the link.
        MediaRelation *link = box->allMediaRelations().first();
        auto *video = dynamic_cast<MediaVideo *>(link->baseMedia());
        TiledImagesViewerItemView *tile = box->tiledImageViewer()->findItemViewForRepresentedObject(link);
        QVERIFY(video && tile);
        QTRY_VERIFY(FakeMediaPlaybackBackend::last);
        // The back end must be given the video's own stored path, which is not assumed to be the
        // path it was imported from.
        QCOMPARE(FakeMediaPlaybackBackend::last->loadedPath, video->videoFilePath());
        // Kept before any frame is sent, to prove later that the picture has replaced it.
        const QImage icon = tile->image();
        // One flat colour survives scaling, so a single pixel can be compared exactly. The tile's
        // picture is 256 wide, 0.4 of 640, and 360 * 0.4 gives the height of 144; the pixel at
        // 128, 72 is its middle.
        QImage frame(640, 360, QImage::Format_RGB32);
        frame.fill(QColor(250, 140, 0));
        emit FakeMediaPlaybackBackend::last->firstFrameAvailable(frame);
        QTRY_COMPARE(tile->image().size(), QSize(256, 144));
        const QImage shown = tile->image();
        QVERIFY(shown != icon);
        QCOMPARE(shown.pixelColor(128, 72), QColor(250, 140, 0));
    }
};

KW_TEST_MAIN(TestPlaybackPanes)
#include "tst_playbackpanes.moc"
