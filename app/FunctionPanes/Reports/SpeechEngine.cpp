#include "app/FunctionPanes/Reports/SpeechEngine.h"

#include "app/FunctionPanes/Reports/TextToSpeechSpeechEngine.h"

namespace {
SpeechEngine::Factory &installedFactory()
{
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
    return std::make_unique<TextToSpeechSpeechEngine>();
}

void SpeechEngine::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

QString SpeechEngine::voiceIdentifierForLanguage(
    const QList<Voice> &voices, const Voice &defaultVoice, const QString &languageIdentifier)
{
    QList<Voice> ordered = voices;
    ordered.removeAll(defaultVoice);
    if (!defaultVoice.identifier.isEmpty())
        ordered.prepend(defaultVoice);
    for (const Voice &voice : std::as_const(ordered)) {
        if (voice.localeIdentifier.startsWith(languageIdentifier))
            return voice.identifier;
    }
    return QString();
}
