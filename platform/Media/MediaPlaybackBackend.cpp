/*
 * Decides which playback back end a caller of create receives: a factory set by setFactory, else
 * the media library's own, resolved on demand, else a substitute that has already failed. The
 * substitute announces its state from load, so a caller that handles a failed file needs no
 * special case for an absent library.
 */
#include "platform/Media/MediaPlaybackBackend.h"

#include "platform/OnDemandLibrary.h"

namespace {
// Where the program's media part cannot be loaded: every file fails with the reason.
class MissingPlaybackBackend : public MediaPlaybackBackend
{
public:
    void load(const QString &) override { emit statusChanged(); }
    Status status() const override { return Status::Failed; }
    QString errorString() const override
    {
        return QStringLiteral("The part of the program that plays sound and video is missing.");
    }
    qint64 duration() const override { return 0; }
    qint64 position() const override { return 0; }
    bool isPlaying() const override { return false; }
    void play() override { }
    void pause() override { }
    void setPosition(qint64) override { }
};

MediaPlaybackBackend::Factory &factory()
{
    static MediaPlaybackBackend::Factory made;
    return made;
}
} // namespace

MediaPlaybackBackend::~MediaPlaybackBackend() = default;

std::unique_ptr<MediaPlaybackBackend> MediaPlaybackBackend::create(Kind kind)
{
    if (factory())
        return factory()(kind);
    // The system's media library is loaded with the first file played.
    using Make = MediaPlaybackBackend *(*)(int);
    // The kind crosses the library boundary as a plain int, and the returned pointer belongs to
    // the unique_ptr from here on.
    if (const auto make = reinterpret_cast<Make>(
            OnDemandLibrary::resolve("kwplatform_qtmedia", "kwMakeMediaPlaybackBackend")))
        return std::unique_ptr<MediaPlaybackBackend>(make(int(kind)));
    return std::make_unique<MissingPlaybackBackend>();
}

void MediaPlaybackBackend::setFactory(Factory made)
{
    factory() = std::move(made);
}
