#pragma once

// A speech engine that speaks nowhere, for the tests of reading aloud (machines
// running the tests have no sound): it records what it was asked to say, with
// which voice, and finishes when told.

#include "app/FunctionPanes/Reports/SpeechEngine.h"

#include <QPointer>
#include <QStringList>

class FakeSpeechEngine : public SpeechEngine
{
    Q_OBJECT
public:
    // What the desktop offers, as the test sets it, and what was spoken.
    struct Desktop
    {
        QList<Voice> voices;
        Voice defaultVoice;
        QString unavailableReason;
        QStringList spokenTexts;
        QStringList spokenVoices;
        int stops = 0;
        QPointer<FakeSpeechEngine> speaking;
    };
    static Desktop &desktop()
    {
        static Desktop shared;
        return shared;
    }

    QString unavailableReason() const override { return desktop().unavailableReason; }
    QList<Voice> availableVoices(const QString &localePrefix) const override
    {
        QList<Voice> voices;
        for (const Voice &voice : std::as_const(desktop().voices)) {
            if (voice.localeIdentifier.startsWith(localePrefix))
                voices << voice;
        }
        return voices;
    }
    Voice defaultVoice() const override { return desktop().defaultVoice; }
    bool startSpeaking(const QString &text, const QString &voiceIdentifier) override
    {
        desktop().spokenTexts << text;
        desktop().spokenVoices << voiceIdentifier;
        desktop().speaking = this;
        return true;
    }
    void stopSpeaking() override
    {
        ++desktop().stops;
        if (desktop().speaking == this)
            desktop().speaking = nullptr;
    }
    // The text has been read to its end.
    void finish()
    {
        desktop().speaking = nullptr;
        emit didFinishSpeaking(true);
    }
};

// Puts the fake in the desktop's place while it lives, with a fresh desktop.
struct FakeSpeechInstalled
{
    FakeSpeechInstalled()
    {
        FakeSpeechEngine::desktop() = {};
        SpeechEngine::setFactory([] { return std::make_unique<FakeSpeechEngine>(); });
    }
    ~FakeSpeechInstalled() { SpeechEngine::setFactory({}); }
};
