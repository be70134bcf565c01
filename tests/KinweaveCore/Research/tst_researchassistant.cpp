/*
 * Fills small family trees with known gaps and checks which questions the assistant asks about
 * them and what the answers do. A test builds its records in a fresh context, limits the assistant
 * to one question class and takes a batch. It then answers a question with a button tag and a list
 * of control values. The effect is checked on the record and in the next batch, where a closed or
 * marked gap must be missing. Pending changes have to be processed before the undo manager is
 * used, so that an answer can be undone as a step.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Research/ResearchAssistant.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QSignalSpy>

#include <functional>

namespace {

using namespace ResearchAssistantKeys;

// Gender is 0 for the man of a family, 1 for the woman and 2 for unknown. An empty date is not set
// at all, so the record keeps the gap that a test asks about.
Person *person(
    ManagedObjectContext &context, int gender, const QString &birth, const QString &death = QString())
{
    Person *p = context.createNewPerson();
    p->setFirstName(QStringLiteral("Ada"));
    p->setLastName(QStringLiteral("Holm"));
    p->setGender(gender);
    if (!birth.isEmpty())
        p->setBirthDate(birth);
    if (!death.isEmpty())
        p->setDeathDate(death);
    return p;
}

// A mother born in motherBirth with one child born in childBirth.
Family *familyWithChild(ManagedObjectContext &context, const QString &motherBirth, const QString &childBirth)
{
    // No marriage date is set, which is the gap the marriage tests count on. The father is always
    // born in 1800, so only the mother's age at the birth varies between the rows.
    Family *family = context.createNewFamily();
    family->setMan(person(context, 0, QStringLiteral("1800")));
    family->setWoman(person(context, 1, motherBirth));
    family->addChildToFamily(person(context, 1, childBirth));
    return family;
}

// The chosen class stays set on the assistant after the call. Each call takes a new batch, so
// calling it again after an answer shows whether the gap is closed. The default of 50 is far above
// the number of questions expected from it.
ResearchAssistantQuestionList questionsOfKind(
    ResearchAssistant &assistant, const char *className, int count = 50)
{
    assistant.setQuestionClassesToAsk({ResearchAssistant::questionClassNamed(QLatin1String(className))});
    return assistant.questions(count);
}

// Builds the answer as the questions read it: one map per control, holding its tag and its value.
// For example {{0, "Lund"}, {3, "Sweden"}} gives two maps, for the controls 0 and 3.
QVariantList states(std::initializer_list<std::pair<int, QVariant>> values)
{
    QVariantList list;
    for (const auto &[tag, value] : values)
        list.append(QVariantMap {{QLatin1String(ControlsTag), tag}, {QLatin1String(ControlsValue), value}});
    return list;
}

} // namespace

// Each test has its own context, but the standard user defaults outlive a test:
// marksKeepQuestionsAway leaves the days for "later" at 14.
class TestResearchAssistant : public QObject
{
    Q_OBJECT

private slots:
    // Each kind asks about its own gap and only about it.
    void eachKindAsksAboutItsGap_data()
    {
        QTest::addColumn<QString>("kind");
        // A row stores how to make its records, not the records. The test function runs it on a
        // new context, so rows cannot influence each other.
        QTest::addColumn<std::function<void(ManagedObjectContext &)>>("fill");
        QTest::addColumn<int>("questions");
        using Fill = std::function<void(ManagedObjectContext &)>;
        // The lambdas run after this function has returned, so they must capture the date by
        // value; a reference would dangle.
        const QString born = QStringLiteral("12 MAR 1950");
        // The streamed values must match the columns in order and type, hence the conversion of
        // the class name to a QString.
        const auto row = [](const char *name, const char *kind, Fill fill, int count) {
            QTest::newRow(name) << QString::fromLatin1(kind) << fill << count;
        };
        row(
            "unknown gender", "ResearchAssistantGenderQuestion", [born](auto &c) { person(c, 2, born); }, 1);
        row(
            "known gender", "ResearchAssistantGenderQuestion", [born](auto &c) { person(c, 1, born); }, 0);
        row(
            "no birth date", "ResearchAssistantBirthDateQuestion", [](auto &c) { person(c, 1, QString()); },
            1);
        row(
            "birth date", "ResearchAssistantBirthDateQuestion", [born](auto &c) { person(c, 1, born); }, 0);
        row(
            "no birth place", "ResearchAssistantBirthPlaceQuestion", [born](auto &c) { person(c, 1, born); },
            1);
        row(
            "birth place", "ResearchAssistantBirthPlaceQuestion",
            [born](auto &c) { person(c, 1, born)->setBirthPlace(QStringLiteral("Lund")); }, 0);
        // Born in 1900 is old enough to be asked about, while the row for 100 years ago expects no
        // question, so the age limit lies above 100.
        row(
            "born 1900 without death", "ResearchAssistantStillLivingQuestion",
            [](auto &c) { person(c, 1, QStringLiteral("1900")); }, 1);
        row(
            "born 1900 with death", "ResearchAssistantStillLivingQuestion",
            [](auto &c) { person(c, 1, QStringLiteral("1900"), QStringLiteral("1980")); }, 0);
        // Counted from today's year, so the person is 99 or 100 whenever the test runs and the row
        // does not age past the limit.
        row(
            "born 100 years ago", "ResearchAssistantStillLivingQuestion",
            [](auto &c) { person(c, 1, QString::number(QDate::currentDate().year() - 100)); }, 0);
        row(
            "dead without death date", "ResearchAssistantDeathDateQuestion",
            [born](auto &c) {
                // A burial without a death date is enough for the person to count as dead, so the
                // date of death is missing.
                person(c, 1, born)
                    ->eventWithIdentifierCreatingIfNeeded(
                        QLatin1String(ModelKeys::PersonEventBurialIdentifier));
            },
            1);
        row(
            "nothing says dead", "ResearchAssistantDeathDateQuestion",
            [born](auto &c) { person(c, 1, born); }, 0);
        // The birth and the death event of one person, neither with a source.
        row(
            "events without sources", "ResearchAssistantMissingSourceQuestion",
            [](auto &c) { person(c, 1, QStringLiteral("1900"), QStringLiteral("1980")); }, 2);
        row(
            "event with source", "ResearchAssistantMissingSourceQuestion",
            [born](auto &c) {
                Person *p = person(c, 1, born);
                // Setting the birth date made the birth event, so it can be found here and cited.
                // No death date is set, so no second event is left without a source.
                c.createNewSource()->addObjectToSource(
                    p->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier)));
            },
            0);
        // Three people and one family give a single question, as it is asked of the family and not
        // of its partners.
        row(
            "family without marriage date", "ResearchAssistantMarriageDateQuestion",
            [](auto &c) { familyWithChild(c, QStringLiteral("1830"), QStringLiteral("1860")); }, 1);
        row(
            "death before birth", "ResearchAssistantContradictingDatesQuestion",
            [](auto &c) { person(c, 1, QStringLiteral("1900"), QStringLiteral("1899")); }, 1);
        // From 1830 to 1841 the mother is 11 at the birth. Full dates on the same day of the year
        // make the age exact, so this row and the next lie on either side of the lower limit: 11
        // is asked about, 12 is not.
        row(
            "mother of 11", "ResearchAssistantContradictingDatesQuestion",
            [](auto &c) { familyWithChild(c, QStringLiteral("1 JAN 1830"), QStringLiteral("1 JAN 1841")); },
            1);
        row(
            "mother of 12", "ResearchAssistantContradictingDatesQuestion",
            [](auto &c) { familyWithChild(c, QStringLiteral("1 JAN 1830"), QStringLiteral("1 JAN 1842")); },
            0);
        // 60 is the last age accepted and 61 in the next row the first one questioned. The father
        // would be about 90 here and still no question is expected, so his age does not count.
        row(
            "mother of 60", "ResearchAssistantContradictingDatesQuestion",
            [](auto &c) { familyWithChild(c, QStringLiteral("1 JAN 1830"), QStringLiteral("1 JAN 1890")); },
            0);
        row(
            "mother of 61", "ResearchAssistantContradictingDatesQuestion",
            [](auto &c) { familyWithChild(c, QStringLiteral("1 JAN 1830"), QStringLiteral("1 JAN 1891")); },
            1);
    }
    void eachKindAsksAboutItsGap()
    {
        QFETCH(QString, kind);
        QFETCH(std::function<void(ManagedObjectContext &)>, fill);
        QFETCH(int, questions);
        ManagedObjectContext context;
        fill(context);
        ResearchAssistant assistant(&context);
        // The temporary byte array lives until the end of this statement, which covers the whole
        // call that uses its pointer.
        const ResearchAssistantQuestionList asked = questionsOfKind(assistant, kind.toLatin1().constData());
        QCOMPARE(asked.size(), questions);
        for (const ResearchAssistantQuestionPointer &question : asked) {
            QCOMPARE(question->questionClass()->className(), kind);
            QVERIFY(!question->question().isEmpty());
            QVERIFY(!question->buttons().isEmpty());
        }
    }

    // A date that does not read is refused with a reason; a date that reads is stored, and Undo takes
    // the whole answer back.
    void aDateAnswerIsCheckedStoredAndUndoneAsOneStep()
    {
        ManagedObjectContext context;
        Person *ada = person(context, 1, QString());
        // Processes the creation of the person and then drops it from the undo stack, so that the
        // count of 1 below stands for the answer alone.
        context.processPendingChanges();
        context.undoManager()->removeAllActions();
        ResearchAssistant assistant(&context);
        ResearchAssistantQuestionList asked =
            questionsOfKind(assistant, "ResearchAssistantBirthDateQuestion");
        QCOMPARE(asked.size(), 1);
        const ResearchAssistantQuestionPointer question = asked.first();
        const int answer = ResearchAssistantBaseQuestion::AnswerTag;
        QString reason;
        // Checking only judges the input. The reason quotes the refused text, so the user can see
        // what did not read.
        QVERIFY(!question->canQuestionBeAnsweredWithButtonTag(
            answer, states({{0, QStringLiteral("31 Febtember")}}), &reason));
        QVERIFY(reason.contains(QStringLiteral("31 Febtember")));
        QVERIFY(!question->canQuestionBeAnsweredWithButtonTag(answer, {}, &reason));
        QVERIFY(!reason.isEmpty());
        // Putting it off or not knowing needs no date.
        QVERIFY(question->canQuestionBeAnsweredWithButtonTag(
            ResearchAssistantBaseQuestion::LaterTag, {}, nullptr));

        // Connected before the check and the answer, so the count of 1 covers both: only storing
        // the answer sends the signal.
        QSignalSpy answered(&assistant, &ResearchAssistant::previouslyAnsweredQuestionsChanged);
        const QVariantList date = states({{0, QStringLiteral("12 March 1850")}});
        QVERIFY(question->canQuestionBeAnsweredWithButtonTag(answer, date, &reason));
        question->questionHasBeenAsweredWithButtonTag(answer, date);
        QCOMPARE(ada->birthDate(), QStringLiteral("12 March 1850"));
        QCOMPARE(answered.count(), 1);
        QCOMPARE(assistant.previouslyAnsweredQuestions(), ResearchAssistantQuestionList {question});
        QVERIFY(questionsOfKind(assistant, "ResearchAssistantBirthDateQuestion").isEmpty());
        // The changes reach the undo manager as a step only when they are processed; without this
        // call the count below could not be relied on.
        context.processPendingChanges();
        QCOMPARE(context.undoManager()->undoCount(), 1);
        context.undoManager()->undo();
        QVERIFY(ada->birthDate().isEmpty());
        // The question depends on the record, so taking back the date opens the gap again.
        QCOMPARE(questionsOfKind(assistant, "ResearchAssistantBirthDateQuestion").size(), 1);
    }

    // Every kind writes its answer where the next batch sees it: the gap is closed.
    void answersCloseTheirGaps()
    {
        ManagedObjectContext context;
        // One person with several gaps: gender 2, no death, no birth place and no sources. It is
        // made before the family, and the answers below expect to find it as the first question of
        // a kind.
        Person *old = person(context, 2, QStringLiteral("1900"));
        Family *family = familyWithChild(context, QStringLiteral("1830"), QStringLiteral("1860"));
        Source *census = context.createNewSource();
        census->setTitle(QStringLiteral("Census 1910"));
        ResearchAssistant assistant(&context);
        // Answers the first question of a kind, after checking that the answer is accepted. The
        // QVERIFY2 macros return from the lambda only, so after a failure here the test still runs
        // the lines that follow.
        const auto answerFirst = [&](const char *kind, int tag, const QVariantList &given) {
            const ResearchAssistantQuestionList asked = questionsOfKind(assistant, kind);
            QVERIFY2(!asked.isEmpty(), kind);
            QString reason;
            QVERIFY2(
                asked.first()->canQuestionBeAnsweredWithButtonTag(tag, given, &reason), qPrintable(reason));
            asked.first()->questionHasBeenAsweredWithButtonTag(tag, given);
        };
        // The button tag is 1, and the control 0 holds the chosen gender, also 1.
        answerFirst("ResearchAssistantGenderQuestion", 1, states({{0, 1}}));
        QCOMPARE(old->gender(), 1);
        // Still living? No: a death event, and with it the question for the date of death.
        answerFirst("ResearchAssistantStillLivingQuestion", 11, {});
        QVERIFY(!old->isLiving());
        // Only this person is now known to be dead. The three in the family have no death event,
        // so they are not asked for a date.
        QCOMPARE(questionsOfKind(assistant, "ResearchAssistantDeathDateQuestion").size(), 1);
        answerFirst("ResearchAssistantDeathDateQuestion", 1, states({{0, QStringLiteral("1985")}}));
        QCOMPARE(old->deathDate(), QStringLiteral("1985"));
        // The place is given in parts through two controls, so the result is searched for "Lund"
        // and not compared as a whole.
        answerFirst("ResearchAssistantBirthPlaceQuestion", 1,
            states({{0, QStringLiteral("Lund")}, {3, QStringLiteral("Sweden")}}));
        QCOMPARE(old->birthPlace().contains(QStringLiteral("Lund")), true);
        // The chosen source is cited; a typed title makes a new source.
        answerFirst("ResearchAssistantMissingSourceQuestion", 1, states({{100, kvcVariant(census)}}));
        QCOMPARE(census->sourceRelations().size(), 1);
        answerFirst(
            "ResearchAssistantMissingSourceQuestion", 1, states({{0, QStringLiteral("Church book")}}));
        // The census and the new "Church book" make two; citing the census before must not have
        // made another source.
        QCOMPARE(context.sourceCountInContext(), 2);
        answerFirst("ResearchAssistantMarriageDateQuestion", 1, states({{0, QStringLiteral("1855")}}));
        QCOMPARE(family->marriageDate(), QStringLiteral("1855"));
        QVERIFY(questionsOfKind(assistant, "ResearchAssistantMarriageDateQuestion").isEmpty());
    }

    // Contradicting dates must be corrected into agreement, or declared right.
    void contradictionsAreCorrectedOrAccepted()
    {
        ManagedObjectContext context;
        Person *ada = person(context, 1, QStringLiteral("1900"), QStringLiteral("1899"));
        ResearchAssistant assistant(&context);
        // value(0) gives a null pointer for an empty list, so a missing question fails the check
        // below, where first() would not be allowed.
        ResearchAssistantQuestionPointer question =
            questionsOfKind(assistant, "ResearchAssistantContradictingDatesQuestion").value(0);
        QVERIFY(question);
        QString reason;
        // Control 0 is the birth and 1 the death. Giving the same dates again leaves the death a
        // year before the birth, so the answer is refused.
        QVERIFY(!question->canQuestionBeAnsweredWithButtonTag(
            1, states({{0, QStringLiteral("1900")}, {1, QStringLiteral("1899")}}), &reason));
        QVERIFY(!reason.isEmpty());
        const QVariantList corrected = states({{0, QStringLiteral("1900")}, {1, QStringLiteral("1989")}});
        QVERIFY(question->canQuestionBeAnsweredWithButtonTag(1, corrected, &reason));
        question->questionHasBeenAsweredWithButtonTag(1, corrected);
        QCOMPARE(ada->deathDate(), QStringLiteral("1989"));

        // The mother is 5 at the birth, below the lower limit of 12. Ada's dates agree by now, so
        // the first question has to be about this mother.
        Family *young = familyWithChild(context, QStringLiteral("1 JAN 1830"), QStringLiteral("1 JAN 1835"));
        question = questionsOfKind(assistant, "ResearchAssistantContradictingDatesQuestion").value(0);
        QVERIFY(question);
        QCOMPARE(question->object(), young->woman());
        // Button 12 accepts the dates as they stand. Nothing in the records is corrected, yet the
        // question must not come back.
        question->questionHasBeenAsweredWithButtonTag(12, {});
        QVERIFY(questionsOfKind(assistant, "ResearchAssistantContradictingDatesQuestion").isEmpty());
    }

    // Later asks again once the days have passed (or after a reset); "don't know", ignoring a
    // record and ignoring a question do not ask again until everything is reset.
    void marksKeepQuestionsAway()
    {
        ManagedObjectContext context;
        // Both lack the gender and the birth date. The second gap shows further down whether a
        // mark covers one kind of question or all of them.
        Person *ada = person(context, 2, QString());
        Person *bo = person(context, 2, QString());
        ResearchAssistant assistant(&context);
        const char *gender = "ResearchAssistantGenderQuestion";
        ResearchAssistantQuestionList asked = questionsOfKind(assistant, gender);
        QCOMPARE(asked.size(), 2);
        // Puts off Ada's question, the first of the two, so that only Bo's is left in the next
        // batch.
        asked.at(0)->questionHasBeenAsweredWithButtonTag(ResearchAssistantBaseQuestion::LaterTag, {});
        asked = questionsOfKind(assistant, gender);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first()->object(), bo);
        // A later mark older than the setting's days no longer counts.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            0, QLatin1String(ResearchAssistant::laterTimeoutDaysKey));
        QCOMPARE(questionsOfKind(assistant, gender).size(), 2);
        // With 14 days the mark made a moment ago counts again. The setting is applied when
        // questions are asked; the 0 above hid the mark without removing it.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            14, QLatin1String(ResearchAssistant::laterTimeoutDaysKey));
        QCOMPARE(questionsOfKind(assistant, gender).size(), 1);
        // The setting is still 14, so both questions can only return because the mark itself is
        // gone.
        assistant.resetAllQuestionsAnsweredWithLaterWithTimeout(0);
        QCOMPARE(questionsOfKind(assistant, gender).size(), 2);

        asked = questionsOfKind(assistant, gender);
        // Bo is the second in the batch. This mark covers the gender question only, while the next
        // line closes all questions for Ada.
        asked.at(1)->questionHasBeenAsweredWithButtonTag(ResearchAssistantBaseQuestion::DontKnowTag, {});
        ResearchAssistant::markAsCompletedForAllQuestions(ada);
        QVERIFY(questionsOfKind(assistant, gender).isEmpty());
        // The one left is Bo's: not knowing the gender does not stop the question for the birth
        // date.
        QVERIFY(questionsOfKind(assistant, "ResearchAssistantBirthDateQuestion").size() == 1);
        // Undo gives the record back its questions.
        context.processPendingChanges();
        // One step brings back one gender question and not two, so the other mark stays.
        context.undoManager()->undo();
        QCOMPARE(questionsOfKind(assistant, gender).size(), 1);
        assistant.resetAllQuestions();
        QCOMPARE(questionsOfKind(assistant, gender).size(), 2);
        // Closes this single kind for Bo without a question at hand, which leaves Ada's.
        ResearchAssistant::questionClassNamed(QLatin1String(gender))
            ->markQuestionAsCompletedForObject(bo, QVariant());
        QCOMPARE(questionsOfKind(assistant, gender).size(), 1);
    }

    // A batch stops at its size; a restriction to a person asks about that person and its families.
    void batchesAndRestriction()
    {
        ManagedObjectContext context;
        for (int i = 0; i < 60; ++i)
            person(context, 2, QStringLiteral("1950"));
        Family *family = familyWithChild(context, QStringLiteral("1830"), QStringLiteral("1860"));
        ResearchAssistant assistant(&context);
        // Sixty people of unknown gender give more than 50 questions, so the batch is cut at
        // exactly the size asked for. No classes have been chosen yet, so the assistant uses its
        // default ones.
        QCOMPARE(assistant.questions(50).size(), 50);
        assistant.setObjectsToUseForQuestions({family->woman()});
        for (const ResearchAssistantQuestionPointer &question : assistant.questions(50)) {
            // A question may be about the family rather than the woman herself, such as the one
            // for the missing marriage date, so both are accepted.
            QVERIFY(question->objectToUseForVisualization() == family->woman()
                || question->objectToUseForVisualization() == family);
        }
        // An empty list means that nothing is asked, unlike an assistant for which no classes were
        // ever set.
        assistant.setQuestionClassesToAsk({});
        QVERIFY(assistant.questions(50).isEmpty());
    }
};

// The class with Q_OBJECT stands in a source file, so its moc output has to be included after it.
KW_TEST_MAIN(TestResearchAssistant)
#include "tst_researchassistant.moc"
