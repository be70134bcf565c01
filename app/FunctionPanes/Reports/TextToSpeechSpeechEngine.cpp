#include "app/FunctionPanes/Reports/TextToSpeechSpeechEngine.h"

#include "platform/Localization.h"

#include <QTextToSpeech>
#include <QVoice>

namespace {
SpeechEngine::Voice voiceOf(const QVoice &voice)
{
    const QString locale = voice.locale().name();
    return {voice.name() + QLatin1Char('|') + locale, voice.name(), locale};
}
} // namespace

TextToSpeechSpeechEngine::TextToSpeechSpeechEngine(QObject *parent)
    : SpeechEngine(parent)
{
    if (QTextToSpeech::availableEngines().isEmpty())
        return;
    m_speech = new QTextToSpeech(this);
    if (m_speech->state() == QTextToSpeech::Error)
        return;
    const QVoice standard = m_speech->voice();
    m_defaultVoice = voiceOf(standard);
    // The module lists the voices of one locale at a time.
    const QLocale standardLocale = m_speech->locale();
    for (const QLocale &locale : m_speech->availableLocales()) {
        m_speech->setLocale(locale);
        for (const QVoice &voice : m_speech->availableVoices()) {
            const Voice entry = voiceOf(voice);
            if (m_voiceByIdentifier.contains(entry.identifier))
                continue;
            m_voices << entry;
            m_voiceByIdentifier.insert(entry.identifier, QVariant::fromValue(voice));
        }
    }
    m_speech->setLocale(standardLocale);
    m_speech->setVoice(standard);
    if (!m_voiceByIdentifier.contains(m_defaultVoice.identifier))
        m_voiceByIdentifier.insert(m_defaultVoice.identifier, QVariant::fromValue(standard));
    connect(m_speech, &QTextToSpeech::stateChanged, this,
        [this](QTextToSpeech::State state) { stateChanged(int(state)); });
}

TextToSpeechSpeechEngine::~TextToSpeechSpeechEngine()
{
    if (m_speech && m_speaking) {
        m_stopping = true;
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    }
}

QString TextToSpeechSpeechEngine::unavailableReason() const
{
    if (!m_speech)
        return L("Localizable", "_NarrativeReportPane_NoSpeechEngineInstalled");
    if (m_speech->state() == QTextToSpeech::Error) {
        const QString detail = m_speech->errorString().trimmed();
        return detail.isEmpty() ? L("Localizable", "_NarrativeReportPane_SpeechServiceNotRunning") : detail;
    }
    return QString();
}

QList<SpeechEngine::Voice> TextToSpeechSpeechEngine::availableVoices() const
{
    return m_voices;
}

bool TextToSpeechSpeechEngine::startSpeaking(const QString &text, const QString &voiceIdentifier)
{
    if (!m_speech || m_speech->state() == QTextToSpeech::Error || text.trimmed().isEmpty())
        return false;
    const QVariant chosen =
        m_voiceByIdentifier.value(voiceIdentifier.isEmpty() ? m_defaultVoice.identifier : voiceIdentifier);
    if (chosen.canConvert<QVoice>()) {
        const QVoice voice = chosen.value<QVoice>();
        m_speech->setLocale(voice.locale());
        m_speech->setVoice(voice);
    }
    m_stopping = false;
    m_speaking = true;
    m_speech->say(text);
    return true;
}

void TextToSpeechSpeechEngine::stopSpeaking()
{
    if (!m_speech || !m_speaking)
        return;
    m_stopping = true;
    m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void TextToSpeechSpeechEngine::stateChanged(int state)
{
    if (!m_speaking)
        return;
    if (state == QTextToSpeech::Ready)
        finish(!m_stopping);
    else if (state == QTextToSpeech::Error)
        finish(false);
}

void TextToSpeechSpeechEngine::finish(bool finished)
{
    m_speaking = false;
    m_stopping = false;
    emit didFinishSpeaking(finished);
}
