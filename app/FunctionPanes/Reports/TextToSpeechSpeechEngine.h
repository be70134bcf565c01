#pragma once

#include "app/FunctionPanes/Reports/SpeechEngine.h"

#include <QHash>

class QTextToSpeech;

// The desktop's synthesizer through Qt's text-to-speech module (on Linux the speech dispatcher).
class TextToSpeechSpeechEngine : public SpeechEngine
{
    Q_OBJECT
public:
    explicit TextToSpeechSpeechEngine(QObject *parent = nullptr);
    ~TextToSpeechSpeechEngine() override;

    QString unavailableReason() const override;
    QList<Voice> availableVoices() const override;
    Voice defaultVoice() const override { return m_defaultVoice; }
    bool startSpeaking(const QString &text, const QString &voiceIdentifier) override;
    void stopSpeaking() override;

private:
    void stateChanged(int state);
    void finish(bool finished);

    QTextToSpeech *m_speech = nullptr;
    QList<Voice> m_voices;
    QHash<QString, QVariant> m_voiceByIdentifier;
    Voice m_defaultVoice;
    bool m_speaking = false;
    bool m_stopping = false;
};
