#include "platform/Media/CaptureBackend.h"

#include "platform/Media/QtCaptureBackend.h"

namespace {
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
    return std::make_unique<QtCaptureBackend>();
}

void CaptureBackend::setFactory(Factory made)
{
    factory() = std::move(made);
}
