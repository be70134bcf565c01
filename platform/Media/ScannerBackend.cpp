#include "platform/Media/ScannerBackend.h"

#include "platform/OnDemandLibrary.h"

#include <mutex>

namespace {
// Where the program's scanner part cannot be loaded: a service that does not start.
class MissingScannerBackend : public ScannerBackend
{
public:
    bool start() override { return false; }
    QList<ScannerDeviceInfo> devices() override { return {}; }
    std::unique_ptr<ScannerDevice> open(const QString &, QString *) override { return nullptr; }
};

// The system's scanner service, loaded with its first use.
std::unique_ptr<ScannerBackend> systemBackend()
{
    using Make = ScannerBackend *(*)();
    if (const auto make =
            reinterpret_cast<Make>(OnDemandLibrary::resolve("kwplatform_sane", "kwMakeScannerBackend")))
        return std::unique_ptr<ScannerBackend>(make());
    return std::make_unique<MissingScannerBackend>();
}

ScannerBackend::Factory &factory()
{
    static ScannerBackend::Factory made;
    return made;
}
} // namespace

ScannerDevice::~ScannerDevice() = default;
ScannerBackend::~ScannerBackend() = default;

// Matches parts of the lowercased name, and the first group that fits wins. "Negative Film"
// contains "film" too, so the negative test has to run before the positive one. "normal" counts as
// flatbed only as the whole name; an empty name gives Other.
ScannerFunctionalUnit::Type ScannerFunctionalUnit::typeOfSource(const QString &source)
{
    const QString name = source.toLower();
    const auto has = [&name](const char *word) {
        return name.contains(QLatin1String(word));
    };
    if (has("negative"))
        return NegativeTransparency;
    if (has("transparen") || has("positive") || has("slide") || has("film") || has("tpu") || has("tma"))
        return PositiveTransparency;
    if (has("adf") || has("feeder") || has("automatic document") || has("duplex") || has("simplex"))
        return DocumentFeeder;
    if (has("flatbed") || has("platen") || has("glass") || name == QLatin1String("normal"))
        return Flatbed;
    return Other;
}

std::unique_ptr<ScannerBackend> ScannerBackend::create()
{
    if (factory())
        return factory()();
    return systemBackend();
}

void ScannerBackend::setFactory(Factory made)
{
    factory() = std::move(made);
}

bool ScannerBackend::isAvailable()
{
    // A factory's service is made and started anew on each call, so a newly set factory counts at
    // once; a factory that returns null means unavailable.
    if (factory()) {
        const std::unique_ptr<ScannerBackend> service = factory()();
        return service && service->start();
    }
    // Starting the system's service takes a moment and does not change while the program runs.
    static std::once_flag asked;
    static bool available = false;
    // Threads arriving during the first start wait here, so none reads the flag too early. The
    // service made for the question is destroyed straight after it.
    std::call_once(asked, [] { available = systemBackend()->start(); });
    return available;
}
