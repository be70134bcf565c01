/*
 * Adds reading aloud to the narrative report pane. One button toggles it: a press picks an engine
 * and a voice, then has the report generator write the story and hands it to the engine. The pane
 * owns an engine only while it reads, so that pointer is also the speaking state. A pending flag
 * covers the wait for the missing-voice alert. Each way of ending goes through stopSpeak, which
 * clears both.
 */
#include "app/FunctionPanes/Reports/NarrativeReportPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ChoiceQuestion.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Reports/NarrativeReportGenerator.h"

#include "platform/Localization.h"

#include <QMessageBox>

KW_REGISTER_FUNCTION_PANE(NarrativeReportPane)

namespace {
constexpr char textTable[] = "Localizable";

QString text(const char *key)
{
    return L(textTable, key);
}

// An alert of its own over the application, with one button; done runs once it
// is closed.
void showAlert(const QString &message, const QString &informative, std::function<void()> done)
{
    QMessageBox *alert = askChoiceQuestion(
        nullptr, message, informative, {L("CoreCommon", "_Common_OKButton")}, [done = std::move(done)](int) {
            // The unavailable alert passes no follow-up, so the function may be empty.
            if (done)
                done();
        });
    alert->setIcon(QMessageBox::Warning);
    alert->setObjectName(QStringLiteral("narrativeReportSpeechAlert"));
}
} // namespace

NarrativeReportPane::NarrativeReportPane(const FunctionPaneDescription &description)
    : PersonReportPaneOf(description)
{
}

NarrativeReportPane::~NarrativeReportPane()
{
    // A virtual call from a base destructor would no longer reach this class, so its own teardown
    // is run here.
    teardown();
}

// Returned by reference so that callers can add to the one set, which lasts until the program
// ends.
QSet<QString> &NarrativeReportPane::warnedLanguages()
{
    static QSet<QString> languages;
    return languages;
}

ButtonBarButton *NarrativeReportPane::speakButtonBarButton()
{
    // The QPointer turns null if the button is destroyed elsewhere, and the next call then makes a
    // new one.
    if (!m_speakButton) {
        m_speakButton = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SpeakButton")),
            text("_NarrativeReportPane_SpeakButton"), QString(), this,
            [this](QWidget *) { startStopSpeak(); });
        m_speakButton->setObjectName(QStringLiteral("speakButton"));
    }
    return m_speakButton;
}

void NarrativeReportPane::populateBottomButtonBar(ButtonBar *bar)
{
    PersonReportPaneOf::populateBottomButtonBar(bar);
    if (bar)
        bar->addView(speakButtonBarButton(), true, ButtonBar::PositionCenter);
}

void NarrativeReportPane::startStopSpeak()
{
    if (m_speechSynthesizer) {
        stopSpeak();
        return;
    }
    // The language is noted as warned before the alert closes, so without this check a second
    // press would start reading behind the open alert.
    if (m_startPending)
        return;
    const QString language =
        valueForKey(QString::fromLatin1(ReportPaneKeys::LocalizationIdentifierKey)).toString();
    // Held locally until reading has begun, so an early return destroys it.
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    // An empty reason means the engine can be used.
    if (const QString reason =
            engine ? engine->unavailableReason() : text("_NarrativeReportPane_NoSpeechEngineInstalled");
        !reason.isEmpty()) {
        tellSpeechIsUnavailable(reason);
        return;
    }
    const QString voice = SpeechEngine::voiceIdentifierForLanguage(
        engine->availableVoices(language), engine->defaultVoice(), language);
    if (voice.isEmpty() && !warnedLanguages().contains(language)) {
        // Told once per language and run; the story is then read with the default
        // voice.
        warnedLanguages().insert(language);
        m_startPending = true;
        // The alert has no parent and can outlive the pane.
        QPointer<NarrativeReportPane> self(this);
        // std::function needs a copyable callable, so the move-only engine pointer is wrapped in a
        // shared one.
        auto waiting = std::make_shared<std::unique_ptr<SpeechEngine>>(std::move(engine));
        showAlert(text("_NarrativeReportPane_NoLanguageFoundMessage"),
            text("_NarrativeReportPane_NoLanguageFoundInformative"), [self, waiting, language] {
                // stopSpeak clears the flag, so closing the alert after that starts nothing.
                if (!self || !self->m_startPending)
                    return;
                self->m_startPending = false;
                self->speak(std::move(*waiting), language, QString());
            });
        return;
    }
    // The voice is empty here if the user was told about this language earlier; the default voice
    // then reads.
    speak(std::move(engine), language, voice);
}

void NarrativeReportPane::speak(
    std::unique_ptr<SpeechEngine> engine, const QString &language, const QString &voiceIdentifier)
{
    auto *narrative = qobject_cast<NarrativeReportGenerator *>(configuredReportGenerator());
    if (!narrative || !engine)
        return;
    // Set before the story is generated, so that the text and the voice share a language.
    narrative->setLocalizationIdentifier(language);
    const QString story = narrative->generateNarrativeString();
    SpeechEngine *speaking = engine.get();
    // Connected before the start so no signal is missed. The comparison ignores an engine that is
    // no longer the current one.
    connect(speaking, &SpeechEngine::didFinishSpeaking, this, [this, speaking](bool) {
        if (m_speechSynthesizer.get() == speaking)
            stopSpeak();
    });
    // On failure the local pointer destroys the engine, and the pane stays in its silent state.
    if (!speaking->startSpeaking(story, voiceIdentifier))
        return;
    m_speechSynthesizer = std::move(engine);
    speakButtonBarButton()->setGlows(true);
}

void NarrativeReportPane::stopSpeak()
{
    // A start waiting for the missing-voice alert is given up as well.
    m_startPending = false;
    if (!m_speechSynthesizer)
        return;
    // The member is emptied before the engine is stopped, so a nested call finds nothing left to
    // stop.
    std::unique_ptr<SpeechEngine> engine = std::move(m_speechSynthesizer);
    engine->disconnect(this);
    engine->stopSpeaking();
    // It may be telling us it finished right now: it goes once its call has
    // returned.
    engine.release()->deleteLater();
    if (m_speakButton)
        m_speakButton->setGlows(false);
}

void NarrativeReportPane::tellSpeechIsUnavailable(const QString &reason)
{
    if (m_speakButton)
        m_speakButton->setToolTip(text("_NarrativeReportPane_NoSpeechEngineToolTip"));
    showAlert(text("_NarrativeReportPane_NoSpeechEngineMessage"), reason, nullptr);
}

// The story being read belongs to the old report, so reading ends before the rebuild.
void NarrativeReportPane::reportWillRebuild()
{
    stopSpeak();
    PersonReportPaneOf::reportWillRebuild();
}

void NarrativeReportPane::paneWillBeRemoved()
{
    stopSpeak();
    PersonReportPaneOf::paneWillBeRemoved();
}

void NarrativeReportPane::teardown()
{
    // Speech stops first, before the base class takes the rest of the pane down.
    stopSpeak();
    PersonReportPaneOf::teardown();
}
