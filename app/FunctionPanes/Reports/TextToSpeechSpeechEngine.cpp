/*
 * Speaks texts through one QTextToSpeech that all engines of the program share. Its state changes
 * reach every connected engine, so speakingEngine() records whose text is current and the others
 * ignore them. startSpeaking() claims that place, and the Ready or Error state that follows leads
 * through stateChanged() to finish(), which emits didFinishSpeaking(). Voices are found by
 * identifier in a table that the constructor starts with the default voice and availableVoices()
 * extends.
 */
#include "app/FunctionPanes/Reports/TextToSpeechSpeechEngine.h"

#include "platform/Localization.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QTextToSpeech>
#include <QVoice>

namespace {
// A voice "Anna" for de_DE gets the identifier "Anna|de_DE"; the locale keeps voices of the same
// name in different locales apart.
SpeechEngine::Voice voiceOf(const QVoice &voice)
{
    const QString locale = voice.locale().name();
    return {voice.name() + QLatin1Char('|') + locale, voice.name(), locale};
}
} // namespace

TextToSpeechSpeechEngine::TextToSpeechSpeechEngine(QObject *parent)
    : SpeechEngine(parent)
{
    m_speech = sharedSynthesizer();
    if (!m_speech || m_speech->state() == QTextToSpeech::Error)
        return;
    const QVoice standard = m_speech->voice();
    m_defaultVoice = voiceOf(standard);
    // Lets startSpeaking() find the default voice even if availableVoices() was never called.
    m_voiceByIdentifier.insert(m_defaultVoice.identifier, QVariant::fromValue(standard));
    connect(m_speech, &QTextToSpeech::stateChanged, this,
        [this](QTextToSpeech::State state) { stateChanged(int(state)); });
}

QTextToSpeech *TextToSpeechSpeechEngine::sharedSynthesizer()
{
    // Starting the desktop's synthesizer takes seconds (it asks the speech service for every voice):
    // it is started once, on the first reading, and serves every reading after.
    static QPointer<QTextToSpeech> shared;
    // Remembers the attempt even when it made nothing: without an installed engine, later calls
    // answer null and don't ask again.
    static bool tried = false;
    // A service that was not running may run now: a failed synthesizer is tried again.
    if (shared && shared->state() == QTextToSpeech::Error && !speakingEngine()) {
        // Engines made earlier hold the synthesizer in a QPointer, which turns null here. finish()
        // leaves speakingEngine() set, so this retry waits until the engine that spoke last is
        // destroyed.
        delete shared;
        tried = false;
    }
    if (!tried && QCoreApplication::instance()) {
        tried = true;
        if (!QTextToSpeech::availableEngines().isEmpty()) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            shared = new QTextToSpeech(QCoreApplication::instance());
            QGuiApplication::restoreOverrideCursor();
        }
    }
    return shared;
}

TextToSpeechSpeechEngine::~TextToSpeechSpeechEngine()
{
    if (m_speech && m_speaking && speakingEngine() == this) {
        // Set before stop(), so that a Ready state arriving during the call counts as cut short.
        m_stopping = true;
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    }
    // Leaves no pointer to a destroyed engine behind, and lets sharedSynthesizer() replace a
    // failed synthesizer.
    if (speakingEngine() == this)
        speakingEngine() = nullptr;
}

TextToSpeechSpeechEngine *&TextToSpeechSpeechEngine::speakingEngine()
{
    static TextToSpeechSpeechEngine *engine = nullptr;
    return engine;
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

QList<SpeechEngine::Voice> TextToSpeechSpeechEngine::availableVoices(const QString &localePrefix) const
{
    QList<Voice> voices;
    if (!m_speech || m_speech->state() == QTextToSpeech::Error)
        return voices;
    // The module lists the voices of one locale at a time; the desktop may have hundreds.
    const QLocale standardLocale = m_speech->locale();
    // Listing switches the locale of the shared synthesizer, so its settings are kept and put back
    // at the end. The locale is restored before the voice, because setting a locale makes the
    // synthesizer choose a voice for it.
    const QVoice standardVoice = m_speech->voice();
    QSet<QString> listed;
    for (const QLocale &locale : m_speech->availableLocales()) {
        if (!locale.name().startsWith(localePrefix))
            continue;
        m_speech->setLocale(locale);
        for (const QVoice &voice : m_speech->availableVoices()) {
            const Voice entry = voiceOf(voice);
            // A voice offered under more than one locale is listed once.
            if (listed.contains(entry.identifier))
                continue;
            listed.insert(entry.identifier);
            voices << entry;
            m_voiceByIdentifier.insert(entry.identifier, QVariant::fromValue(voice));
        }
    }
    m_speech->setLocale(standardLocale);
    m_speech->setVoice(standardVoice);
    return voices;
}

bool TextToSpeechSpeechEngine::startSpeaking(const QString &text, const QString &voiceIdentifier)
{
    if (!m_speech || m_speech->state() == QTextToSpeech::Error || text.trimmed().isEmpty())
        return false;
    // An identifier that was never listed gives an empty variant; the text is then spoken with the
    // voice the synthesizer has at that moment.
    const QVariant chosen =
        m_voiceByIdentifier.value(voiceIdentifier.isEmpty() ? m_defaultVoice.identifier : voiceIdentifier);
    if (chosen.canConvert<QVoice>()) {
        const QVoice voice = chosen.value<QVoice>();
        m_speech->setLocale(voice.locale());
        m_speech->setVoice(voice);
    }
    // One synthesizer serves every pane: a reading started elsewhere ends the one before.
    if (TextToSpeechSpeechEngine *other = speakingEngine(); other && other != this && other->m_speaking)
        other->finish(false);
    // All three are set before say(), because stateChanged() drops states that arrive while this
    // engine isn't current or isn't speaking.
    speakingEngine() = this;
    m_stopping = false;
    m_speaking = true;
    m_speech->say(text);
    return true;
}

void TextToSpeechSpeechEngine::stopSpeaking()
{
    if (!m_speech || !m_speaking || speakingEngine() != this)
        return;
    // Only asks for the end: didFinishSpeaking(false) follows when the synthesizer becomes Ready.
    m_stopping = true;
    m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void TextToSpeechSpeechEngine::stateChanged(int state)
{
    if (!m_speaking || speakingEngine() != this)
        return;
    // Ready means the whole text was spoken unless a stop was asked for. States other than Ready
    // and Error don't end the reading.
    if (state == QTextToSpeech::Ready)
        finish(!m_stopping);
    else if (state == QTextToSpeech::Error)
        finish(false);
}

void TextToSpeechSpeechEngine::finish(bool finished)
{
    // Cleared before the signal, so a receiver may start the next text at once without its flags
    // being wiped afterwards.
    m_speaking = false;
    m_stopping = false;
    emit didFinishSpeaking(finished);
}

// The engine of the speech part ("kinweave_speech"), which the program loads when it first reads a
// text aloud.
extern "C" Q_DECL_EXPORT SpeechEngine *kwMakeSpeechEngine()
{
    // The caller owns the engine. C linkage keeps the plain name by which SpeechEngine::create()
    // looks the function up.
    return new TextToSpeechSpeechEngine;
}
