#include "tests/support/TestSupport.h"

#include "tests/app/Application/DocumentTestFixtures.h"

#include "app/FunctionPanes/Reports/SpeechEngine.h"

#include "platform/Media/CaptureBackend.h"
#include "platform/Media/MediaPlaybackBackend.h"
#include "platform/Media/ScannerBackend.h"
#include "platform/OnDemandLibrary.h"
#include "platform/Widgets/Nib.h"

#include <QFile>

namespace {
// Whether a library whose file name contains name is mapped into this process.
bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

const char *const kSystemLibraries[] = {
    "libQt6WebEngineCore", "libQt6Pdf", "libQt6Multimedia", "libQt6TextToSpeech", "libsane"};
} // namespace

// The web engine, the PDF library, the media modules, speech and the scanner library come with the parts that
// use them, loaded when first needed: a main window open on a tree maps none of them, and each part is found
// beside the program's libraries when it is needed.
class TestOnDemandParts : public QObject
{
    Q_OBJECT
private slots:
    void theMainWindowMapsNoneAndEachPartLoadsWhenFirstUsed()
    {
        OpenDatabase db;
        QVERIFY(db.window);
        db.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        for (const char *library : kSystemLibraries)
            QVERIFY2(!mapped(library), library);
        // An interface file naming a class no one makes sends the loader to its plugins: the designer
        // plugins of the web view and the scene graph are never among them.
        const Nib unknown(QStringLiteral("Unknown"), QString(),
            QByteArrayLiteral("<ui version=\"4.0\"><class>Unknown</class>"
                              "<widget class=\"NoSuchWidget\" name=\"root\"/></ui>"));
        delete unknown.instantiate(nullptr, nullptr);
        for (const char *library : {"libQt6WebEngineCore", "libQt6Quick"})
            QVERIFY2(!mapped(library), library);

        // Each is the system's back end, not the stand-in for a part that is missing.
        const std::unique_ptr<MediaPlaybackBackend> player =
            MediaPlaybackBackend::create(MediaPlaybackBackend::Kind::Sound);
        QVERIFY(player && player->metaObject()->className() != QByteArray("MediaPlaybackBackend"));
        QVERIFY(OnDemandLibrary::isLoaded("kwplatform_qtmedia"));
        QVERIFY(mapped("libQt6Multimedia"));
        QVERIFY(CaptureBackend::create());
        QVERIFY(ScannerBackend::create());
        QVERIFY(OnDemandLibrary::isLoaded("kwplatform_sane"));
        QVERIFY(mapped("libsane"));
        const std::unique_ptr<SpeechEngine> speech = SpeechEngine::create();
        QVERIFY(speech);
        QVERIFY(OnDemandLibrary::isLoaded("kinweave_speech"));
        QVERIFY(mapped("libQt6TextToSpeech"));
        QVERIFY(OnDemandLibrary::resolve("kinweave_web", "kwMakeLinkedWebView"));
        QVERIFY(mapped("libQt6WebEngineCore"));
        QVERIFY(OnDemandLibrary::resolve("kinweave_pdf", "kwPDFDocumentViewFunctions"));
        QVERIFY(mapped("libQt6Pdf"));

        // A part that is not there is no crash: it answers nothing.
        QVERIFY(!OnDemandLibrary::resolve("kinweave_nothing", "kwMake"));
        QVERIFY(!OnDemandLibrary::resolve("kinweave_speech", "kwNoSuchFunction"));
    }
};

KW_TEST_MAIN(TestOnDemandParts)
#include "tst_ondemandparts.moc"
