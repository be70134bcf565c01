#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"
#include "app/FunctionPanes/Reports/SpeechEngine.h"

#include <QPointer>
#include <QSet>

#include <memory>

class ButtonBarButton;

// The life story of the person chosen in the list, which it can also read
// aloud: the speak button of its bar starts the desktop's synthesizer with a
// voice of the report's language and stops it again. A new report (another
// person, another option) and leaving the pane stop the reading.
class NarrativeReportPane : public PersonReportPaneOf<NarrativeReportPane>
{
    Q_OBJECT
public:
    explicit NarrativeReportPane(const FunctionPaneDescription &description);
    ~NarrativeReportPane() override;

    // Made on the first call, kept for the pane's life.
    ButtonBarButton *speakButtonBarButton();
    void startStopSpeak();
    // Stops the reading, if any.
    void stopSpeak();
    // The synthesizer, present exactly while the pane reads.
    SpeechEngine *speechSynthesizer() const { return m_speechSynthesizer.get(); }
    bool isSpeaking() const { return bool(m_speechSynthesizer); }

    // The languages whose missing voice the user has been told of in this run,
    // shared by every narrative pane.
    static QSet<QString> &warnedLanguages();

    // Pane hooks.
    void populateBottomButtonBar(ButtonBar *bar) override;
    void reportWillRebuild() override;
    void paneWillBeRemoved() override;
    void teardown() override;

private:
    void speak(std::unique_ptr<SpeechEngine> engine, const QString &language, const QString &voiceIdentifier);
    void tellSpeechIsUnavailable(const QString &reason);

    QPointer<ButtonBarButton> m_speakButton;
    std::unique_ptr<SpeechEngine> m_speechSynthesizer;
    // Set while the missing-voice alert waits for the user, so a second start
    // waits too.
    bool m_startPending = false;
};
