/*
 * Tests the family quiz from its arithmetic up to play with the mouse. The rounding and width
 * rules are checked from tables, the card with a delegate that counts, and the question generator
 * on bare contexts, none of which needs a pane. The last two tests each fill a database and open
 * the pane through openQuiz. There a click on the card reaches the view's score, which in turn
 * drives the score text and the restart button; a tree with too little data brings an error badge
 * instead of a card.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPane.h"
#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPaneQuestionLayer.h"
#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPaneView.h"

#include "KinweaveCore/Drawing/TextButtonLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Research/QuizGenerator.h"

#include "platform/UserDefaults.h"

#include <QPushButton>

namespace {

// Gender is 0 for the men and 1 for the women of these trees. The shared last name makes full
// names such as "Bob Quiz", which the generator test compares with literally.
Person *person(ManagedObjectContext *context, const QString &first, int gender, const char *birth)
{
    Person *made = context->createNewPerson();
    made->setFirstName(first);
    made->setLastName(QStringLiteral("Quiz"));
    made->setGender(gender);
    made->setBirthDate(QString::fromLatin1(birth));
    return made;
}

// Three generations: four men, four women, each couple with children.
void fillFamily(ManagedObjectContext *context)
{
    Person *tom = person(context, QStringLiteral("Tom"), 0, "1900");
    Person *eva = person(context, QStringLiteral("Eva"), 1, "1902");
    Person *joe = person(context, QStringLiteral("Joe"), 0, "1925");
    Person *ann = person(context, QStringLiteral("Ann"), 1, "1927");
    Person *bob = person(context, QStringLiteral("Bob"), 0, "1950");
    Person *sue = person(context, QStringLiteral("Sue"), 1, "1952");
    Person *max = person(context, QStringLiteral("Max"), 0, "1955");
    Person *mia = person(context, QStringLiteral("Mia"), 1, "1980");
    // The families are chained through their children: Joe is a child of the first and the man of
    // the second, Bob a child of the second and the man of the third. Mia's father is therefore
    // Bob, the answer the generator test expects.
    Family *first = context->createNewFamily();
    first->setMan(tom);
    first->setWoman(eva);
    first->addChildToFamily(joe);
    Family *second = context->createNewFamily();
    second->setMan(joe);
    second->setWoman(ann);
    for (Person *child : {bob, sue, max})
        second->addChildToFamily(child);
    Family *third = context->createNewFamily();
    third->setMan(bob);
    third->setWoman(sue);
    third->addChildToFamily(mia);
    context->setStartPerson(mia);
}

// Keeps right and wrong reports apart, so a card that reported a second click would show in one of
// the two counts.
struct Recorder : FamilyQuizPaneQuestionLayerDelegate
{
    void didSelectCorrectAnswer() override { ++correct; }
    void didSelectWrongAnswer() override { ++wrong; }
    int correct = 0;
    int wrong = 0;
};

// Returns null when the window's placeholder never shows, when the function can't be opened or
// when the pane has no quiz view, so callers must check the result before using it.
FamilyQuizPaneView *openQuiz(EditorPaneTestDatabase &db)
{
    if (!QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }))
        return nullptr;
    if (!db.openFunction(QStringLiteral("FamilyQuiz")))
        return nullptr;
    (void)EditorPaneTestDatabase::waitUntil([&] {
        auto *pane = db.pane<FamilyQuizPane>();
        return pane && pane->quizView() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    // The result of the wait is dropped because the pane is looked up again here. After a timeout
    // this gives null for a missing pane, or whatever view the pane has by then.
    auto *pane = db.pane<FamilyQuizPane>();
    return pane ? pane->quizView() : nullptr;
}

} // namespace

class TestFamilyQuiz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set once for the whole class: the cards and panes then change without animation, and the
        // tests need not wait for any to end.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void percentages_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        // 3 / 7 is 42.86 percent, which rounds up to 43.
        QTest::newRow("3 of 7") << 3 << 7 << 43;
        // A total of 0 must give 0, the state before the first answer and after a restart.
        QTest::newRow("none") << 0 << 0 << 0;
        // 1 / 8 is exactly 12.5 percent, and the half goes up to 13.
        QTest::newRow("half up") << 1 << 8 << 13;
        QTest::newRow("all") << 5 << 5 << 100;
    }

    void percentages()
    {
        QFETCH(int, correct);
        QFETCH(int, total);
        QFETCH(int, percent);
        QCOMPARE(FamilyQuizPaneView::percentage(correct, total), percent);
    }

    void buttonWidths_data()
    {
        QTest::addColumn<QList<qreal>>("required");
        QTest::addColumn<qreal>("inner");
        QTest::addColumn<int>("width");
        // The widest button decides for all of them: 150 + 10 = 160.
        QTest::newRow("widest plus 10") << QList<qreal> {100, 150} << qreal(400) << 160;
        // 101 + 10 = 111 is odd and goes down to 110, not up to 112.
        QTest::newRow("made even") << QList<qreal> {101} << qreal(400) << 110;
        // The 510 wanted doesn't fit. The cap lies below the inner width of 301 itself, and the
        // result is even here too.
        QTest::newRow("capped by the card") << QList<qreal> {500} << qreal(301) << 280;
        // An empty list gives 0, not the bare margin of 10.
        QTest::newRow("no buttons") << QList<qreal>() << qreal(400) << 0;
    }

    void buttonWidths()
    {
        QFETCH(QList<qreal>, required);
        QFETCH(qreal, inner);
        QFETCH(int, width);
        QCOMPARE(FamilyQuizPaneQuestionLayer::buttonWidthFor(required, inner), width);
    }

    // The first click answers the card: every button is out of play afterwards, and a wrong
    // answer shows the right one too.
    void theFirstClickAnswersTheCard()
    {
        // Declared before the card, which is given its address, so that it is destroyed after the
        // card.
        Recorder recorder;
        FamilyQuizPaneQuestionLayer card(
            {QStringLiteral("Who?"),
                {QStringLiteral("A.B."), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}, 2},
            &recorder);
        // A space follows each full stop, the last one included, so the title differs from the
        // answer it was made from.
        QCOMPARE(card.buttons().first()->title(), QStringLiteral("A. B. "));
        card.buttons().at(0)->performClick();
        // Answer 2 is the right one, but the card was already answered by the click on answer 0.
        // The click must not be reported, so correct stays 0.
        card.buttons().at(2)->performClick();
        QCOMPARE(recorder.wrong, 1);
        QCOMPARE(recorder.correct, 0);
        for (TextButtonLayer *button : card.buttons())
            QVERIFY(!button->isEnabled());
        // Button 0, clicked wrongly, carries mark 2; button 2, the right answer, carries mark 1
        // although its own click didn't count.
        QCOMPARE(card.buttons().at(0)->icon(), FamilyQuizPaneQuestionLayer::markImage(2));
        QCOMPARE(card.buttons().at(2)->icon(), FamilyQuizPaneQuestionLayer::markImage(1));
    }

    // Questions come from the tree with their wrong answers from the tree; a small tree has none.
    void theGeneratorUsesTheTree()
    {
        // Three persons can't supply three wrong answers beside a right one, so the very first
        // request comes back empty.
        ManagedObjectContext small;
        Family *family = small.createNewFamily();
        family->setMan(person(&small, QStringLiteral("Tom"), 0, "1900"));
        family->setWoman(person(&small, QStringLiteral("Eva"), 1, "1901"));
        family->addChildToFamily(person(&small, QStringLiteral("Kim"), 1, "1930"));
        small.processPendingChanges();
        QVERIFY(!QuizGenerator(&small).nextQuestion());

        ManagedObjectContext context;
        fillFamily(&context);
        context.processPendingChanges();
        QuizGenerator generator(&context, 7);
        QStringList names;
        for (Person *each : context.objectsOfEntityAs<Person>(QStringLiteral("Person")))
            names << each->fullName();
        int questions = 0;
        // The loop ends only when the generator has no further question, so the test also relies
        // on the generator running out.
        while (std::optional<QuizQuestionObject> question = generator.nextQuestion()) {
            ++questions;
            QCOMPARE(question->localizedAnswers.size(), qsizetype(4));
            // As a set drops duplicates, a size of 4 proves that no answer is offered twice.
            QCOMPARE(
                QSet<QString>(question->localizedAnswers.cbegin(), question->localizedAnswers.cend()).size(),
                4);
            QVERIFY(question->correctAnswerIndex >= 0 && question->correctAnswerIndex < 4);
            // The question is recognised by its text and checked only if it turns up; its position
            // in the sequence doesn't matter.
            if (question->localizedQuestionString == QStringLiteral("Who is the father of Mia Quiz?"))
                QCOMPARE(
                    question->localizedAnswers.at(question->correctAnswerIndex), QStringLiteral("Bob Quiz"));
            // Only these questions must have persons as answers, each the full name of someone in
            // the tree. Other questions may be answered with something other than a name.
            if (question->localizedQuestionString.startsWith(QStringLiteral("Who is the")))
                for (const QString &answer : question->localizedAnswers)
                    QVERIFY(names.contains(answer));
        }
        // Without this lower bound a generator that stopped at once would pass, since the checks
        // in the loop would never run.
        QVERIFY(questions >= 10);
    }

    // View ▸ Family Quiz: a card comes, a click on the right answer scores; the score is kept in
    // the pane's description; restarting while a card shows brings a new card and a zero score.
    void playingTheQuiz()
    {
        EditorPaneTestDatabase db(QStringLiteral("QuizFamily"), fillFamily);
        FamilyQuizPaneView *view = openQuiz(db);
        QVERIFY(view);
        QVERIFY(EditorPaneTestDatabase::waitUntil([view] { return view->currentQuestionLayer(); }));
        FamilyQuizPaneQuestionLayer *card = view->currentQuestionLayer();
        // With no answer given yet there is nothing to restart; the button comes into play with
        // the first one.
        QVERIFY(!view->restartButton()->isEnabled());
        db.grab(QStringLiteral("family-quiz-card"));
        TextButtonLayer *right = card->buttons().at(card->quizQuestionObject().correctAnswerIndex);
        // The button is a layer and not a widget, so its centre is converted out of layer
        // coordinates and the click is sent to the view that holds it.
        const QPointF at = right->convertPoint(right->bounds().center(), nullptr);
        QTest::mouseClick(view, Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(view->correctAnswers(), 1);
        QCOMPARE(view->totalAnswers(), 1);
        // One right answer of one is 100 percent.
        QVERIFY(view->correctAnswersTextLayer()->string().contains(QStringLiteral("100")));
        QVERIFY(view->restartButton()->isEnabled());
        const QVariantMap &attributes =
            db.pane<FamilyQuizPane>()->functionPaneDescription().localFunctionPaneAttributes();
        QCOMPARE(attributes.value(QStringLiteral("correctAnswers")).toInt(), 1);

        // Six more, three right: 4 of 7.
        for (int i = 0; i < 3; ++i)
            view->didSelectCorrectAnswer();
        // These calls go straight to the view, without a card being clicked, so the count doesn't
        // depend on which questions come.
        for (int i = 0; i < 3; ++i)
            view->didSelectWrongAnswer();
        // With the click above that makes 1 + 3 = 4 right of 1 + 3 + 3 = 7, and 4 / 7 = 57.1
        // percent is shown as 57.
        QVERIFY(view->correctAnswersTextLayer()->string().contains(QStringLiteral("4 of 7")));
        QVERIFY(view->correctAnswersTextLayer()->string().contains(QStringLiteral("57")));

        QTest::mouseClick(view->restartButton(), Qt::LeftButton);
        QCOMPARE(view->totalAnswers(), 0);
        QVERIFY(!view->restartButton()->isEnabled());
        // The old card is only compared by address, never read, as it may be gone after the
        // restart.
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [view, card] { return view->currentQuestionLayer() && view->currentQuestionLayer() != card; }));
        QVERIFY(view->correctAnswersTextLayer()->string().contains(QStringLiteral("0 of 0")));
    }

    void aTinyTreeHasNoQuiz()
    {
        EditorPaneTestDatabase db(QStringLiteral("QuizTiny"), [](ManagedObjectContext *context) {
            Family *family = context->createNewFamily();
            family->setMan(person(context, QStringLiteral("Tom"), 0, "1900"));
            family->setWoman(person(context, QStringLiteral("Eva"), 1, "1901"));
            Person *kim = person(context, QStringLiteral("Kim"), 1, "1930");
            family->addChildToFamily(kim);
            context->setStartPerson(kim);
        });
        FamilyQuizPaneView *view = openQuiz(db);
        QVERIFY(view);
        // The badge takes the place of the card, so this waits for the badge; waiting for a card
        // would run into the timeout.
        QVERIFY(EditorPaneTestDatabase::waitUntil([view] { return view->errorBadge(); }));
        QCOMPARE(view->errorBadge()->objectName(), QStringLiteral("_FamilyQuizPane_NotEnoughData"));
        QVERIFY(!view->currentQuestionLayer());
    }
};

KW_TEST_MAIN(TestFamilyQuiz)
#include "tst_familyquiz.moc"
