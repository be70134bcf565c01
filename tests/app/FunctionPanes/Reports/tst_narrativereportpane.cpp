/*
 * Drives the narrative report pane through its speak button and checks what a recording speech
 * engine was asked to say, with a table test for the choice of voice and one test for the
 * descendancy report. The speech tests declare FakeSpeechInstalled before OpenStory, so the window
 * opens with the fake in place and is torn down before the factory is reset. All fake engines
 * share one static desktop, so spoken texts and stops add up over a test. Expected stories are
 * mostly generated afresh for the same person and language instead of being written out.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/Reports/FakeSpeechEngine.h"
#include "tests/app/FunctionPanes/Reports/ReportPaneTestDatabase.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Reports/DescendancyReportPane.h"
#include "app/FunctionPanes/Reports/NarrativeReportPane.h"
#include "app/FunctionPanes/Reports/ReportView.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/NarrativeReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"

#include "platform/UserDefaults.h"

#include "tests/support/ReportText.h"
#include "tests/support/TestSupport.h"

namespace {
using Voice = SpeechEngine::Voice;

// Passed to EditorPaneTestDatabase as the callback that fills the database. The tests below count
// on this tree containing John Abernethy.
void importSampleTree(ManagedObjectContext *context)
{
    GedcomImporter importer(context);
    Message error;
    importer.importFileAtPath(
        testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error);
}

// Matches the full name, unlike the function of the same name in ReportPaneTest, which compares
// first names. Returns null when nobody matches.
Person *personNamed(ManagedObjectContext *context, const QString &name)
{
    for (Person *person : context->allPersonsInContext()) {
        if (person->fullName() == name)
            return person;
    }
    return nullptr;
}

// The sample tree in its window, the narrative report open as the user opens
// it.
struct OpenStory : EditorPaneTestDatabase
{
    // User defaults outlive the pane, so a language or a hidden section left behind by one test
    // would otherwise shape the stories of the next.
    OpenStory()
        : EditorPaneTestDatabase(QStringLiteral("NarrativeSampleTree"), importSampleTree)
    {
        // Each test starts from the report's standard options.
        for (const char *key : {"localizationIdentifier", "showParents", "showFamilies", "showNotes"})
            UserDefaults::standardUserDefaults()->removeObjectForKey(
                QStringLiteral("NarrativeReportPane_") + QLatin1String(key));
    }
    NarrativeReportPane *narrative() const { return pane<NarrativeReportPane>(); }
    // The function from its category's page, or from the Navigation menu.
    bool open(const QString &function = QStringLiteral("NarrativeReport"), bool fromMenu = false) const
    {
        // A function that can't be chosen fails at once, without waiting for a report that won't
        // come.
        if (!(fromMenu ? chooseFunction(function) : openFunction(function)))
            return false;
        using ReportPaneTest::OpenReport;
        return OpenReport::waitUntil([this] {
            // Cast to the common base because open serves both the narrative and the descendancy
            // report. While another kind of pane, or none, is current, the cast gives null and the
            // polling goes on.
            auto *report =
                qobject_cast<BaseReportFunctionPaneController *>(controller()->currentPaneController());
            return report && OpenReport::shown(report->reportView())
                && !controller()->areAnyPaneAnimationsInProgress();
        });
    }
    // Looked up by object name on every call, so it follows the panes as they change; null when
    // the window has no such button.
    ButtonBarButton *speakButton() const
    {
        return window->findChild<ButtonBarButton *>(QStringLiteral("speakButton"));
    }
    // Needs a successful open() first, since the click goes to whatever speakButton() finds.
    void pressSpeak() const { QTest::mouseClick(speakButton(), Qt::LeftButton); }
    // What the pane would read for its person now.
    QString storyOf(Person *person, const QString &language = QStringLiteral("en")) const
    {
        // A separate generator with only language and person set; the other options stay at its
        // defaults. It therefore matches the pane only while the pane's options are the standard
        // ones, and can't be used for comparison once showNotes is off.
        NarrativeReportGenerator generator(context());
        generator.setLocalizationIdentifier(language);
        generator.setPerson(person);
        return generator.generateNarrativeString();
    }
    // Uses the pane's setter by key, the same route by which a test below switches showNotes, so
    // it counts as a change of option and ends a running reading.
    void setLanguage(const QString &language) const
    {
        narrative()->setValueForKey(language, QStringLiteral("localizationIdentifier"));
    }
};

// Two regions for each language let the tests tell a language prefix from a full locale: "en" fits
// both en_GB and en_US, while "en_US" fits only the second.
const Voice englishDefault {QStringLiteral("en-default"), QStringLiteral("Moira"), QStringLiteral("en_GB")};
const Voice englishOther {QStringLiteral("en-other"), QStringLiteral("Alex"), QStringLiteral("en_US")};
const Voice german {QStringLiteral("de-1"), QStringLiteral("Anna"), QStringLiteral("de_DE")};
const Voice germanSwiss {QStringLiteral("de-2"), QStringLiteral("Petra"), QStringLiteral("de_CH")};

// Every alert the pane shows, read and answered as it appears.
struct AlertCounter
{
    // Each entry is the text, a bar and the informative text, so a test checks the text with
    // startsWith and the informative text with endsWith.
    QStringList messages;
    QTimer timer;
    AlertCounter()
    {
        // Polls with a timer because an alert may block in an event loop of its own; the timer
        // still fires there and can answer it.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                // Only visible boxes with the pane's object name are touched, and one already
                // marked is skipped if it is still on screen at a later tick.
                if (!box || !box->isVisible()
                    || box->objectName() != QLatin1String("narrativeReportSpeechAlert")
                    || box->property("counted").toBool())
                    continue;
                // Marked before the click, since the click may run further events, and another
                // tick could then count the same box again.
                box->setProperty("counted", true);
                messages << box->text() + QLatin1Char('|') + box->informativeText();
                box->buttons().first()->click();
            }
        });
        timer.start();
    }
};
} // namespace

class TestNarrativeReportPane : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The warned languages are static, so without this a
    // language warned about in one test would stay silent in the next.
    void init() { NarrativeReportPane::warnedLanguages().clear(); }

    // The default voice first, then the others in the desktop's order; a plain
    // prefix test.
    void choosesTheVoiceOfTheLanguage_data()
    {
        QTest::addColumn<QList<Voice>>("voices");
        QTest::addColumn<Voice>("standard");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("chosen");
        // The American voice stands before the default one on purpose: a choice by list order
        // alone would answer en-other in the first row.
        const QList<Voice> all {englishOther, german, englishDefault, germanSwiss};
        QTest::newRow("en: the default voice") << all << englishDefault << "en"
                                               << "en-default";
        // The default voice is en_GB and doesn't start with "en_US", so it is passed over and the
        // list decides.
        QTest::newRow("en_US: the first that matches") << all << englishDefault << "en_US"
                                                       << "en-other";
        QTest::newRow("de: the first German voice") << all << englishDefault << "de"
                                                    << "de-1";
        // The default wins again, although de-1 comes earlier in the list.
        QTest::newRow("de with a Swiss default") << all << germanSwiss << "de"
                                                 << "de-2";
        QTest::newRow("fr: none") << all << englishDefault << "fr"
                                  << "";
        QTest::newRow("no voices") << QList<Voice> {} << Voice {} << "en"
                                   << "";
    }
    void choosesTheVoiceOfTheLanguage()
    {
        QFETCH(QList<Voice>, voices);
        QFETCH(Voice, standard);
        QFETCH(QString, language);
        QFETCH(QString, chosen);
        // Works on the given values alone, so this test needs neither the fake engine nor a
        // window.
        QCOMPARE(SpeechEngine::voiceIdentifierForLanguage(voices, standard, language), chosen);
    }

    void readsAloudAndStopsOnTheSecondPress()
    {
        FakeSpeechInstalled fake;
        FakeSpeechEngine::desktop().voices = {englishOther, englishDefault, german};
        FakeSpeechEngine::desktop().defaultVoice = englishDefault;
        OpenStory story;
        QVERIFY(story.open());
        QVERIFY(story.speakButton());
        QVERIFY(story.speakButton()->isVisible());
        QVERIFY(!story.speakButton()->glows());

        Person *start = story.narrative()->selectedPerson();
        QVERIFY(start);
        story.pressSpeak();
        QVERIFY(story.narrative()->isSpeaking());
        QVERIFY(story.speakButton()->glows());
        QCOMPARE(FakeSpeechEngine::desktop().spokenTexts, QStringList {story.storyOf(start)});
        // The comparison above would also hold for two empty stories; the name at the front rules
        // that out.
        QVERIFY(FakeSpeechEngine::desktop().spokenTexts.first().startsWith(start->fullName()));
        QCOMPARE(FakeSpeechEngine::desktop().spokenVoices, QStringList {QStringLiteral("en-default")});
        story.grab(QStringLiteral("NarrativeReportPaneSpeaking"));

        story.pressSpeak();
        QVERIFY(!story.narrative()->isSpeaking());
        QVERIFY(!story.speakButton()->glows());
        // Only the second press stops: the first one found nothing to end.
        QCOMPARE(FakeSpeechEngine::desktop().stops, 1);
        QVERIFY(!FakeSpeechEngine::desktop().speaking);

        // Read to its end: silent again, and the next press reads anew.
        story.pressSpeak();
        QVERIFY(FakeSpeechEngine::desktop().speaking);
        // The fake forgets its speaker and then emits didFinishSpeaking, so the pane learns of the
        // end through the signal and not through a press.
        FakeSpeechEngine::desktop().speaking->finish();
        QVERIFY(!story.narrative()->isSpeaking());
        QVERIFY(!story.speakButton()->glows());
        story.pressSpeak();
        // Three readings: the first press, the one after the stop and the one after the natural
        // end. The stopping press adds no text.
        QCOMPARE(FakeSpeechEngine::desktop().spokenTexts.size(), 3);
    }

    void anotherPersonOrLeavingStopsTheReading()
    {
        FakeSpeechInstalled fake;
        FakeSpeechEngine::desktop().voices = {englishDefault};
        FakeSpeechEngine::desktop().defaultVoice = englishDefault;
        OpenStory story;
        QVERIFY(story.open());
        story.pressSpeak();
        QVERIFY(story.narrative()->isSpeaking());

        Person *john = personNamed(story.context(), QStringLiteral("John Abernethy"));
        QVERIFY(john);
        story.narrative()->setSelectedPerson(john);
        // The rebuild may come later than the selection, so wait for it before looking at the
        // speech state.
        QTRY_COMPARE(story.narrative()->lastPersonUsedForRebuild(), john);
        QVERIFY(!story.narrative()->isSpeaking());
        QVERIFY(!story.speakButton()->glows());
        QCOMPARE(FakeSpeechEngine::desktop().stops, 1);

        story.pressSpeak();
        QCOMPARE(FakeSpeechEngine::desktop().spokenTexts.last(), story.storyOf(john));
        QVERIFY(FakeSpeechEngine::desktop().spokenTexts.last().startsWith(
            QStringLiteral("John Abernethy was born")));

        // Another option regenerates and stops as well.
        story.narrative()->setValueForKey(false, QStringLiteral("showNotes"));
        // Checked without waiting: the reading has to be over by the time the setter returns.
        QVERIFY(!story.narrative()->isSpeaking());
        story.pressSpeak();
        QVERIFY(
            !FakeSpeechEngine::desktop().spokenTexts.last().contains(QStringLiteral("furniture factory")));

        // Leaving for the descendancy report: the reading ends with the pane.
        QVERIFY(story.open(QStringLiteral("DescendancyReport"), true));
        // This alone would also pass if the engine were merely destroyed, because the QPointer
        // then clears itself. The count below shows that stopSpeaking was really called.
        QVERIFY(!FakeSpeechEngine::desktop().speaking);
        // One stop each for the change of person, the change of option and leaving the pane.
        QCOMPARE(FakeSpeechEngine::desktop().stops, 3);
    }

    // One alert per language and run; the story is read with the default voice
    // all the same.
    void warnsOncePerLanguageWithoutAVoice()
    {
        FakeSpeechInstalled fake;
        // Only English voices, so both "de" and "nl" find none.
        FakeSpeechEngine::desktop().voices = {englishDefault, englishOther};
        FakeSpeechEngine::desktop().defaultVoice = englishDefault;
        AlertCounter alerts;
        OpenStory story;
        QVERIFY(story.open());
        story.setLanguage(QStringLiteral("de"));
        Person *start = story.narrative()->selectedPerson();

        story.pressSpeak();
        // The alert is read and answered by the timer, so the count may rise only after the press
        // has returned.
        QTRY_COMPARE(alerts.messages.size(), 1);
        QVERIFY(alerts.messages.first().startsWith(
            L("Localizable", "_NarrativeReportPane_NoLanguageFoundMessage")));
        // Waits again, as the reading may start only after the alert has been answered.
        QTRY_VERIFY(story.narrative()->isSpeaking());
        QCOMPARE(FakeSpeechEngine::desktop().spokenVoices.last(), QString());
        QCOMPARE(FakeSpeechEngine::desktop().spokenTexts.last(), story.storyOf(start, QStringLiteral("de")));
        QVERIFY(FakeSpeechEngine::desktop().spokenTexts.last().contains(QStringLiteral(" geboren.")));

        // The first press ends the reading and the second starts it again. The count stays at 1
        // because German has already been warned about.
        story.pressSpeak();
        story.pressSpeak();
        QVERIFY(story.narrative()->isSpeaking());
        QCOMPARE(alerts.messages.size(), 1);

        // Another language without a voice warns once more; one with a voice not at
        // all.
        story.setLanguage(QStringLiteral("nl"));
        // This press starts a reading instead of stopping one, because the change of language has
        // already ended the German reading.
        story.pressSpeak();
        QTRY_COMPARE(alerts.messages.size(), 2);
        QTRY_VERIFY(story.narrative()->isSpeaking());
        // Ends the Dutch reading, so that the press after the switch to English starts a new one.
        story.pressSpeak();
        story.setLanguage(QStringLiteral("en"));
        story.pressSpeak();
        QVERIFY(story.narrative()->isSpeaking());
        // Still 2: one alert for German, one for Dutch and none for English, which has a voice.
        QCOMPARE(alerts.messages.size(), 2);
        QCOMPARE(FakeSpeechEngine::desktop().spokenVoices.last(), QStringLiteral("en-default"));
    }

    // Without a synthesizer the press says why instead of doing nothing.
    void saysSoWithoutASpeechEngine()
    {
        FakeSpeechInstalled fake;
        FakeSpeechEngine::desktop().unavailableReason = QStringLiteral("The speech service is not running.");
        AlertCounter alerts;
        OpenStory story;
        QVERIFY(story.open());
        story.pressSpeak();
        QTRY_COMPARE(alerts.messages.size(), 1);
        // The engine's reason has to arrive word for word as the informative text, after the bar.
        QVERIFY(alerts.messages.first().endsWith(QStringLiteral("|The speech service is not running.")));
        QVERIFY(!story.narrative()->isSpeaking());
        QVERIFY(!story.speakButton()->glows());
        // The fake records every text it is handed and would have accepted this one, so an empty
        // list shows that the pane never asked it to speak.
        QVERIFY(FakeSpeechEngine::desktop().spokenTexts.isEmpty());
        QCOMPARE(
            story.speakButton()->toolTip(), L("Localizable", "_NarrativeReportPane_NoSpeechEngineToolTip"));
    }

    // The descendancy report as the user opens it: the start person's
    // descendants.
    void opensTheDescendancyReport()
    {
        // No fake engine here, since this test doesn't press the speak button.
        OpenStory story;
        QVERIFY(story.open(QStringLiteral("DescendancyReport")));
        auto *descendancy = story.pane<DescendancyReportPane>();
        QVERIFY(descendancy);
        Person *start = descendancy->selectedPerson();
        QVERIFY(start);
        QVERIFY(descendancy->displayName().endsWith(start->fullName()));
        Person *john = personNamed(story.context(), QStringLiteral("John Abernethy"));
        descendancy->setSelectedPerson(john);
        // Until the rebuild has happened the report still holds the start person's elements, and
        // the text below would be theirs.
        QTRY_COMPARE(descendancy->lastPersonUsedForRebuild(), john);
        // Reads the text from the report's elements, not from the drawn view, so scrolling and
        // page layout don't matter. If the check fails, the first 400 characters are printed.
        const QString shown =
            reportElementsText(descendancy->reportView()->reportController()->reportElements());
        QVERIFY2(shown.contains(QStringLiteral("Generation 2")), qPrintable(shown.left(400)));
        story.grab(QStringLiteral("DescendancyReportPane"));
    }
};

// The moc include after this is needed because the Q_OBJECT class is declared in a source file and
// not in a header.
KW_TEST_MAIN(TestNarrativeReportPane)
#include "tst_narrativereportpane.moc"
