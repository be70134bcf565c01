/*
 * Chooses the capture back end that callers of create get: the factory set through setFactory
 * first, then the one resolved from the on-demand media library, and last a substitute without
 * devices. Where the library is absent create still hands back an object, and callers learn of the
 * lack from prepare returning false.
 */
#include "platform/Media/CaptureBackend.h"

#include "platform/OnDemandLibrary.h"

namespace {
// Where the program's media part cannot be loaded: no camera and no microphone.
class MissingCaptureBackend : public CaptureBackend
{
public:
    bool hasDefaultVideoDevice() const override { return false; }
    bool hasDefaultAudioDevice() const override { return false; }
    bool prepare(Mode) override { return false; }
    bool recordsSound() const override { return false; }
    QWidget *previewWidget() override { return nullptr; }
    void startSession() override { }
    void stopSession() override { }
    bool isSessionRunning() const override { return false; }
    void captureStill() override { }
    QString recordingFileSuffix() const override { return QString(); }
    void startRecording(const QString &) override { }
    void stopRecording() override { }
    bool isRecording() const override { return false; }
    QList<float> audioChannelLevels() const override { return {}; }
};

// A function-local static is built on first use, so setFactory works however early it is called.
CaptureBackend::Factory &factory()
{
    static CaptureBackend::Factory made;
    return made;
}
} // namespace

CaptureBackend::~CaptureBackend() = default;

std::unique_ptr<CaptureBackend> CaptureBackend::create()
{
    if (factory())
        return factory()();
    // The system's media library is loaded with the first look at the devices.
    using Make = CaptureBackend *(*)();
    // The library's function returns a bare pointer, which the unique_ptr takes over.
    if (const auto make =
            reinterpret_cast<Make>(OnDemandLibrary::resolve("kwplatform_qtmedia", "kwMakeCaptureBackend")))
        return std::unique_ptr<CaptureBackend>(make());
    return std::make_unique<MissingCaptureBackend>();
}

void CaptureBackend::setFactory(Factory made)
{
    factory() = std::move(made);
}
