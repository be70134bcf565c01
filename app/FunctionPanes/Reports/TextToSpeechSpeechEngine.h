#pragma once

#include "app/FunctionPanes/Reports/SpeechEngine.h"

#include <QHash>
#include <QPointer>

class QTextToSpeech;

// The desktop's synthesizer through Qt's text-to-speech module (on Linux the speech dispatcher). The
// engines share one synthesizer; each speaks one text.
class TextToSpeechSpeechEngine : public SpeechEngine
{
    Q_OBJECT
public:
    explicit TextToSpeechSpeechEngine(QObject *parent = nullptr);
    ~TextToSpeechSpeechEngine() override;

    QString unavailableReason() const override;
    QList<Voice> availableVoices(const QString &localePrefix = QString()) const override;
    Voice defaultVoice() const override { return m_defaultVoice; }
    bool startSpeaking(const QString &text, const QString &voiceIdentifier) override;
    void stopSpeaking() override;

private:
    static QTextToSpeech *sharedSynthesizer();
    // The engine whose text the shared synthesizer speaks now.
    static TextToSpeechSpeechEngine *&speakingEngine();
    void stateChanged(int state);
    void finish(bool finished);

    QPointer<QTextToSpeech> m_speech;
    // The voices listed so far, to speak with them by identifier.
    mutable QHash<QString, QVariant> m_voiceByIdentifier;
    Voice m_defaultVoice;
    bool m_speaking = false;
    bool m_stopping = false;
};
