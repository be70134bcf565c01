#include "platform/Media/MediaPlaybackBackend.h"

#include "platform/Media/QtMediaPlaybackBackend.h"

namespace {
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
    return std::make_unique<QtMediaPlaybackBackend>(kind);
}

void MediaPlaybackBackend::setFactory(Factory made)
{
    factory() = std::move(made);
}
