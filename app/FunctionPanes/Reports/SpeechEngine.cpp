#include "app/FunctionPanes/Reports/SpeechEngine.h"

#include "platform/Localization.h"
#include "platform/OnDemandLibrary.h"

namespace {
// Where the program's speech part cannot be loaded: no voices, with the reason.
class MissingSpeechEngine : public SpeechEngine
{
public:
    QString unavailableReason() const override
    {
        return L("Localizable", "_NarrativeReportPane_NoSpeechEngineInstalled");
    }
    QList<Voice> availableVoices(const QString &) const override { return {}; }
    Voice defaultVoice() const override { return Voice(); }
    bool startSpeaking(const QString &, const QString &) override { return false; }
    void stopSpeaking() override { }
};

SpeechEngine::Factory &installedFactory()
{
    // Built on first use, so setFactory() may be called at any time, even during static
    // initialization.
    static SpeechEngine::Factory factory;
    return factory;
}
} // namespace

SpeechEngine::SpeechEngine(QObject *parent)
    : QObject(parent)
{
}

SpeechEngine::~SpeechEngine() = default;

std::unique_ptr<SpeechEngine> SpeechEngine::create()
{
    if (installedFactory())
        return installedFactory()();
    // The desktop's synthesizer is loaded with the first text read aloud.
    using Make = SpeechEngine *(*)();
    // The cast checks nothing: Make must keep the signature of kwMakeSpeechEngine(). The plain
    // pointer it returns is owned from here on.
    if (const auto make =
            reinterpret_cast<Make>(OnDemandLibrary::resolve("kinweave_speech", "kwMakeSpeechEngine")))
        return std::unique_ptr<SpeechEngine>(make());
    return std::make_unique<MissingSpeechEngine>();
}

void SpeechEngine::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

QString SpeechEngine::voiceIdentifierForLanguage(
    const QList<Voice> &voices, const Voice &defaultVoice, const QString &languageIdentifier)
{
    QList<Voice> ordered = voices;
    // Moves the default voice to the front without listing it twice. With B (en_US) and C (en_GB)
    // listed and C the default, "en" gives C; without a default it gives B.
    ordered.removeAll(defaultVoice);
    if (!defaultVoice.identifier.isEmpty())
        ordered.prepend(defaultVoice);
    for (const Voice &voice : std::as_const(ordered)) {
        if (voice.localeIdentifier.startsWith(languageIdentifier))
            return voice.identifier;
    }
    return QString();
}
