#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The speech synthesizer of the desktop, as the panes that read aloud need it: its voices with their
// locales, its default voice, speaking one text and stopping. One engine speaks one text; it tells
// when it is done, whether the text ended or was cut short.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    struct Voice
    {
        QString identifier;
        QString name;
        // As "en_US" or "de": language, then region.
        QString localeIdentifier;
        bool operator==(const Voice &other) const = default;
    };

    using Factory = std::function<std::unique_ptr<SpeechEngine>()>;

    explicit SpeechEngine(QObject *parent = nullptr);
    ~SpeechEngine() override;

    // A new engine over the desktop's synthesizer, or what the installed factory makes (tests).
    static std::unique_ptr<SpeechEngine> create();
    // An empty factory goes back to the desktop's synthesizer.
    static void setFactory(Factory factory);

    // Why nothing can be spoken (no synthesizer installed, its service not running); empty when
    // speech works.
    virtual QString unavailableReason() const = 0;
    // The voices whose locale begins with the prefix ("en": every English voice), in the engine's
    // order; every voice for an empty prefix. Asking for one language spares listing them all.
    virtual QList<Voice> availableVoices(const QString &localePrefix = QString()) const = 0;
    virtual Voice defaultVoice() const = 0;
    // Speaks text with the voice of that identifier (empty: the default voice). Answers false when
    // it cannot start; didFinishSpeaking then never comes.
    virtual bool startSpeaking(const QString &text, const QString &voiceIdentifier) = 0;
    virtual void stopSpeaking() = 0;

    // The voice for a language: the default voice first, then the others in the engine's order, the
    // first whose locale begins with the language identifier ("en" matches "en_GB"). Empty when none
    // matches.
    static QString voiceIdentifierForLanguage(
        const QList<Voice> &voices, const Voice &defaultVoice, const QString &languageIdentifier);

signals:
    // Once per text: finished is true when the whole text was spoken.
    void didFinishSpeaking(bool finished);
};
