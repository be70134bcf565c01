/*
 * Drives the research assistant pane as a user would, with clicks, typed text and menu actions,
 * and then checks the model, the question list and the layout. The first four tests open the pane
 * in a real document window: a fill function builds a small family database, openAssistant chooses
 * the menu command and waits for the first question, and the test works on the pane from there.
 * The remaining tests need no window of the application: they build a bare context, an assistant
 * and a ShownQuestion with prescribed text and controls, and measure the question view made from
 * it. Views are fetched again through questionView after an answer, because the pane can replace
 * them.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Application/Menus/MainMenu.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/DateCheckTextField.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantOptionsPresenter.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantPane.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantPane_SubViews.h"
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantQuestionView.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/UserDefaults.h"
#include "platform/Widgets/ResponderChain.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace {

using namespace ResearchAssistantKeys;

// Ada has a birth place that a source backs, a gender, and no birth date: the birth date is the only
// gap of the tree.
void fillAdaWithoutBirthDate(ManagedObjectContext *context)
{
    Person *ada = context->createNewPerson();
    ada->setFirstName(QStringLiteral("Ada"));
    ada->setLastName(QStringLiteral("Holm"));
    ada->setGender(1);
    ada->setBirthPlace(QStringLiteral("Lund"));
    Source *church = context->createNewSource();
    church->setTitle(QStringLiteral("Church book of Lund"));
    // The source is attached to the birth event and not to the person, so it is the birth place
    // that counts as backed.
    church->addObjectToSource(
        ada->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier)));
}

// Gives null for an empty database and for one with several persons. Callers use the result
// without checking it, so this only fits databases that hold exactly one person, such as the one
// filled with Ada alone.
Person *onlyPerson(ManagedObjectContext *context)
{
    const QList<Person *> persons = context->allPersonsInContext();
    return persons.size() == 1 ? persons.first() : nullptr;
}

// Opens Edit ▸ Research Assistant from the window's menu and waits until it has asked.
ResearchAssistantPane *openAssistant(EditorPaneTestDatabase &db)
{
    if (!db.chooseFunction(QStringLiteral("ResearchAssistant")))
        return nullptr;
    // The pane can exist before it shows anything, so waiting for the pane alone is too early.
    // Either outcome ends the wait: a question, or the notice that nothing is left, which a
    // reopened database may show at once. Running pane animations also hold it back, since clicks
    // and sizes are only dependable once the views stand still.
    EditorPaneTestDatabase::waitUntil([&db] {
        auto *pane = db.pane<ResearchAssistantPane>();
        return pane && pane->questionSubView()
            && (pane->questionSubView()->questionView() || pane->questionSubView()->noMoreQuestionsView())
            && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    return db.pane<ResearchAssistantPane>();
}

// Null when the pane or its question sub-view is absent, which lets a test pass on the result of
// openAssistant directly and check just once.
ResearchAssistantQuestionView *questionView(ResearchAssistantPane *pane)
{
    return pane && pane->questionSubView() ? pane->questionSubView()->questionView() : nullptr;
}

// Answer buttons are found by object name, made of a fixed prefix and the answer's tag, so tag 3
// looks for "answerButton_3". The result is null for a null view or an unknown tag.
QPushButton *answerButton(ResearchAssistantQuestionView *view, int tag)
{
    return view ? view->findChild<QPushButton *>(QStringLiteral("answerButton_%1").arg(tag)) : nullptr;
}

void triggerUndo(EditorPaneTestDatabase &db)
{
    // The action is recognised by the name stored in its responder chain property and not by its
    // visible text, so a changed or translated menu title does not matter. The first match is
    // triggered and ends the search.
    for (QAction *action : db.window->menuBar()->findChildren<QAction *>()) {
        if (action->property(ResponderChain::actionPropertyName).toString()
            == QLatin1String(MainMenu::undoAction)) {
            action->trigger();
            return;
        }
    }
    // QFAIL records the failure and leaves this helper only; the calling test still runs on to its
    // next check.
    QFAIL("no Undo in the menu");
}

// A question made for looking at the view: its text, buttons and controls as given.
class ShownQuestion : public ResearchAssistantBaseQuestion
{
public:
    // The base class wants a question class, and the first registered one is passed just to
    // satisfy it; the overrides below decide what is shown. The list of question classes must
    // therefore not be empty.
    ShownQuestion(
        ResearchAssistant *assistant, BaseObject *object, const QString &text, const QVariantList &controls)
        : ResearchAssistantBaseQuestion(assistant, ResearchAssistant::allQuestionClasses().first(), object)
        , m_text(text)
        , m_controls(controls)
    {
    }

protected:
    QString questionText() const override { return m_text; }
    QVariantList controlDescriptions() const override { return m_controls; }
    // Answering changes nothing in the model, so tests that use this question look at the view
    // alone.
    void applyAnswer(int, const QVariantList &) override { }

private:
    QString m_text;
    QVariantList m_controls;
};

// Builds one control description in the form the question view reads. Keys are left out and not
// stored empty: control(ControlsTypeTextField, 0, "Place:") has three entries,
// control(ControlsTypePlaceSelection, 4) has two, and an invalid QVariant as tag makes the
// untagged control that reports -256.
QVariantMap control(const char *type, const QVariant &tag, const QString &label = QString())
{
    QVariantMap map {{QLatin1String(ControlsType), QString::fromLatin1(type)}};
    // The test is for validity and not for truth, because 0 is a proper tag and has to be kept.
    if (tag.isValid())
        map.insert(QLatin1String(ControlsTag), tag);
    if (!label.isEmpty())
        map.insert(QLatin1String(ControlsDescription), label);
    return map;
}

} // namespace

// Qt Test runs the private slots as test functions; a slot whose name ends in _data supplies the
// rows for the slot of the same name, which then runs once for each row.
class TestResearchAssistantPane : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init before each test function. With interface animations off, the checks
        // that directly follow a click do not meet views that are still moving.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    // The user answers the birth-date question: a date that does not read is refused with its reason
    // and stays typed; a good one is stored, the next question comes, and Undo takes the date back.
    // With the kind switched off in the options nothing is left to ask.
    void answeringTheBirthDateQuestion()
    {
        EditorPaneTestDatabase db(QStringLiteral("ResearchAda"), fillAdaWithoutBirthDate);
        ResearchAssistantPane *pane = openAssistant(db);
        QVERIFY(pane);
        ResearchAssistantQuestionView *view = questionView(pane);
        QVERIFY(view);
        QCOMPARE(view->question()->questionClass()->className(),
            QStringLiteral("ResearchAssistantBirthDateQuestion"));
        QVERIFY(view->questionTextField()->text().contains(QStringLiteral("Ada Holm")));
        auto *date = view->findChild<DateCheckTextField *>();
        QVERIFY(date);
        // The date field has the focus to begin with, so the user can type the answer without
        // clicking first.
        QCOMPARE(view->firstResponderControl(), date);
        // The Touch Bar offers the same answers.
        auto *bar = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(bar);
        QCOMPARE(bar->items().size(), view->answerButtons().size());
        QVERIFY(bar->defaultItemIdentifiers().first().startsWith(QStringLiteral("answerButton###0###")));
        db.grab(QStringLiteral("ResearchAssistantQuestion"));

        QTest::keyClicks(date, QStringLiteral("31 Febtember"));
        // The click has to return while the alert is still open, so the refusal must be shown
        // without blocking; a blocking dialog would keep the test from ever reaching the wait
        // below.
        QTest::mouseClick(answerButton(view, ResearchAssistantBaseQuestion::AnswerTag), Qt::LeftButton);
        auto *alert = waitForVisible<QMessageBox>(QStringLiteral("researchAssistantRefusalAlert"));
        QVERIFY(alert);
        QVERIFY(alert->text().contains(QStringLiteral("31 Febtember")));
        alert->accept();
        // The same view object must still be there: a refusal neither rebuilds the question nor
        // moves on. The pointer to the date field also stays usable for the second attempt because
        // of this.
        QCOMPARE(questionView(pane), view);
        QCOMPARE(date->text(), QStringLiteral("31 Febtember"));
        QVERIFY(onlyPerson(db.context())->birthDate().isEmpty());

        // The refused text is still in the field, and keyClicks would add the new date to it.
        date->clear();
        QTest::keyClicks(date, QStringLiteral("12 March 1850"));
        QTest::mouseClick(answerButton(view, ResearchAssistantBaseQuestion::AnswerTag), Qt::LeftButton);
        // The date is expected in the model as soon as the click returns; only the next question
        // is waited for. From here on the view is asked for anew, since the old pointer belonged
        // to the question just answered.
        QCOMPARE(onlyPerson(db.context())->birthDate(), QStringLiteral("12 March 1850"));
        // Born so long ago, is she still living?
        QVERIFY(EditorPaneTestDatabase::waitUntil([pane] { return questionView(pane) != nullptr; }));
        QCOMPARE(questionView(pane)->question()->questionClass()->className(),
            QStringLiteral("ResearchAssistantStillLivingQuestion"));
        // The answered question heads the list.
        auto *list = db.window->findChild<AquaSelectionContextualTableView *>(
            QStringLiteral("questionsToAskTableView"));
        QVERIFY(list);
        // One row for the answered question and one for the question now being asked.
        QCOMPARE(list->model()->rowCount(), 2);
        QVERIFY(list->model()->index(0, 1).data().toString().startsWith(
            QStringLiteral("When was Ada Holm born")));
        // A colour of its own marks the answered row; the open question supplies none and so keeps
        // the table's normal text colour.
        QVERIFY(list->model()->index(0, 1).data(Qt::ForegroundRole).isValid());
        QVERIFY(!list->model()->index(1, 1).data(Qt::ForegroundRole).isValid());
        // Choosing the answered question in the list shows it again.
        list->selectRow(0);
        QCOMPARE(pane->currentQuestion(), pane->previouslyAnsweredQuestions().first());
        list->selectRow(1);
        QCOMPARE(pane->currentQuestion(), pane->currentQuestions().first());

        // Pending changes are worked into the context first, so that Undo finds the answer as a
        // finished step.
        db.context()->processPendingChanges();
        triggerUndo(db);
        QVERIFY(onlyPerson(db.context())->birthDate().isEmpty());

        // Options: the box of the birth-date kind switches it off; only the box does.
        QVERIFY(pane->optionsButton());
        QTest::mouseClick(pane->optionsButton(), Qt::LeftButton);
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [pane] { return pane->optionsWidget() && pane->optionsWidget()->isOpen(); }));
        auto *options =
            qobject_cast<ResearchAssistantOptionsPresenter *>(pane->optionsController()->optionsPresenter());
        QVERIFY(options);
        QTableView *kinds = options->tableView();
        // The row is taken from the position in allQuestionClasses, which relies on the options
        // table listing the kinds in that same order.
        const int row = int(ResearchAssistant::allQuestionClasses().indexOf(
            ResearchAssistant::questionClassNamed(QStringLiteral("ResearchAssistantBirthDateQuestion"))));
        // Editing the text in column 2 must be refused, with setData returning false, and must
        // leave the list of disabled kinds empty. Column 0 accepts a change through its check
        // state.
        QVERIFY(!kinds->model()->setData(kinds->model()->index(row, 2), QStringLiteral("x"), Qt::EditRole));
        QVERIFY(pane->disabledQuestionClassNames().isEmpty());
        QVERIFY(kinds->model()->setData(kinds->model()->index(row, 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(pane->disabledQuestionClassNames(),
            QStringList {QStringLiteral("ResearchAssistantBirthDateQuestion")});
        // Undo has made the missing birth date the only gap again, so switching off this one kind
        // is enough to use up all questions.
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [pane] { return pane->questionSubView()->noMoreQuestionsView(); }));
        ResearchAssistantNoMoreQuestionsView *none = pane->questionSubView()->noMoreQuestionsView();
        QCOMPARE(none->message(), QStringLiteral("There are no more questions."));
        // The button for asking about everybody has no purpose here, because the questions were
        // not restricted to chosen objects. The test with the tree covers the opposite case.
        QVERIFY(!none->useAllObjectsButton());
        db.grab(QStringLiteral("ResearchAssistantNoMoreQuestions"));
        // Ticking the box again empties the disabled list and brings a question back at once,
        // without reopening the pane.
        QVERIFY(kinds->model()->setData(kinds->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(pane->disabledQuestionClassNames().isEmpty());
        QVERIFY(questionView(pane));
        pane->optionsWidget()->close();
    }

    // A click on a person in the tree asks only about that person; the use-all button asks about
    // everybody again.
    void aClickInTheTreeRestrictsTheQuestions()
    {
        EditorPaneTestDatabase db(
            QStringLiteral("ResearchMotherAndChild"), [](ManagedObjectContext *context) {
                fillAdaWithoutBirthDate(context);
                // Taking the first person is sound here because Ada is still the only one; Bo is
                // created afterwards.
                Person *ada = context->allPersonsInContext().first();
                // Closes Ada's only gap, so that the first question concerns Bo. The test also
                // relies on 1950 raising nothing else about her, whereas the date of 1850 in the
                // first test led to the question whether she is still living.
                ada->setBirthDate(QStringLiteral("1950"));
                Person *bo = context->createNewPerson();
                bo->setFirstName(QStringLiteral("Bo"));
                bo->setLastName(QStringLiteral("Holm"));
                Family *family = context->createNewFamily();
                family->setWoman(ada);
                family->addChildToFamily(bo);
            });
        ResearchAssistantPane *pane = openAssistant(db);
        QVERIFY(pane);
        QVERIFY(questionView(pane));
        auto *person = dynamic_cast<Person *>(questionView(pane)->question()->objectToUseForVisualization());
        QVERIFY(person && person->firstName() == QStringLiteral("Bo"));
        // The context sub-view may be a child object of the pane or be known only to its
        // container, so it is looked up by type first and then by its name.
        auto *context = pane->findChild<ResearchAssistantPane_Context *>();
        if (!context) {
            auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
            context = qobject_cast<ResearchAssistantPane_Context *>(
                container->functionPaneSubViewControllerWithName(
                    QStringLiteral("ResearchAssistantPane_Context")));
        }
        QVERIFY(context);
        InteractiveTreeView *tree = context->interactiveTreeView();
        QVERIFY(tree && tree->isVisible());
        // The tree is rooted at the person the current question is about, here Bo.
        QCOMPARE(tree->rootObject(), kvcVariant(person));
        Person *ada = nullptr;
        for (Person *each : db.context()->allPersonsInContext())
            ada = each->firstName() == QStringLiteral("Ada") ? each : ada;
        // Ada is in Bo's tree as his mother, but the tree may need some time before it has an
        // entry for her. The click below passes that entry on, so it has to exist by then.
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] { return tree->infoContainer()->infoForPerson(ada); }));
        // The click handler is called directly, which spares the test from working out where Ada
        // is drawn.
        context->interactiveTreeViewDidClickOnInfo(
            tree, tree->infoContainer()->infoForPerson(ada), 1, QPointF());
        QCOMPARE(pane->objectsToAskQuestions(), QList<BaseObject *> {ada});
        ResearchAssistantNoMoreQuestionsView *none = pane->questionSubView()->noMoreQuestionsView();
        QVERIFY(none);
        QCOMPARE(none->message(), QStringLiteral("There are no more questions about this person."));
        // Without a current question there is nobody to show, so the tree is hidden together with
        // the question.
        QVERIFY(!context->interactiveTreeView()->isVisible());
        QVERIFY(none->useAllObjectsButton());
        QTest::mouseClick(none->useAllObjectsButton(), Qt::LeftButton);
        // An empty list means no restriction, not that nobody is to be asked about.
        QVERIFY(pane->objectsToAskQuestions().isEmpty());
        QVERIFY(questionView(pane));
        // The person picker of the bottom bar restricts the same way.
        QVERIFY(pane->selectPersonButton());
        QTest::mouseClick(pane->selectPersonButton(), Qt::LeftButton);
        PersonSelectionWidget *picker = pane->personSelectionWidget();
        // The picker's inspector view is not there right after the click; the selection can only
        // be set once it exists. Nothing takes effect in the pane until commit.
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [picker] { return picker->segmentedInspectorView() != nullptr; }));
        picker->segmentedInspectorView()->setSelectedObjects({kvcVariant(ada)});
        picker->commit();
        QCOMPARE(pane->objectsToAskQuestions(), QList<BaseObject *> {ada});
        QVERIFY(pane->questionSubView()->noMoreQuestionsView());
    }

    // Ignoring a question is kept in the database: reopened, it does not ask again.
    void anIgnoredQuestionStaysIgnoredAfterReopening()
    {
        const QString name = QStringLiteral("ResearchIgnored");
        {
            EditorPaneTestDatabase db(name, fillAdaWithoutBirthDate);
            ResearchAssistantPane *pane = openAssistant(db);
            ResearchAssistantQuestionView *view = questionView(pane);
            QVERIFY(view && view->optionsButton());
            // The entry is found by its object name, and its wording is checked separately, since
            // the text speaks of a person because the question is about one.
            QAction *ignore =
                view->optionsButton()->menu()->findChild<QAction *>(QStringLiteral("ignoreObject"));
            QVERIFY(ignore);
            QCOMPARE(ignore->text(), QStringLiteral("Ask Nothing More About This Person"));
            ignore->trigger();
            QVERIFY(pane->questionSubView()->noMoreQuestionsView());
            // Saving is done explicitly before closing; the ignored state has to reach the stored
            // database for the second half of the test to find it.
            QVERIFY(db.document->coreDataPackageController()->save());
            db.document->close();
        }
        EditorPaneTestDatabase db(name, fillAdaWithoutBirthDate);
        ResearchAssistantPane *pane = openAssistant(db);
        QVERIFY(pane);
        // The same fill function is passed as before, and Ada still has no birth date, so an empty
        // list here can only be due to the remembered choice.
        QVERIFY(pane->currentQuestions().isEmpty());
        QVERIFY(pane->questionSubView()->noMoreQuestionsView());
        // The options ask everything answered or ignored again.
        QTest::mouseClick(pane->optionsButton(), Qt::LeftButton);
        auto *options =
            qobject_cast<ResearchAssistantOptionsPresenter *>(pane->optionsController()->optionsPresenter());
        QVERIFY(options);
        // After the reset the birth-date question must return, which also shows that ignoring it
        // had left the gap itself untouched.
        QTest::mouseClick(options->resetAllQuestionsButton(), Qt::LeftButton);
        QVERIFY(questionView(pane));
        QCOMPARE(questionView(pane)->question()->questionClass()->className(),
            QStringLiteral("ResearchAssistantBirthDateQuestion"));
        pane->optionsWidget()->close();
    }

    // The list splitter keeps the list 199 to 499 points wide; the context splitter leaves the tree
    // at least 200 points and the question at least 320.
    void theSplittersStopAtTheirLimits()
    {
        EditorPaneTestDatabase db(QStringLiteral("ResearchSplitters"), fillAdaWithoutBirthDate);
        ResearchAssistantPane *pane = openAssistant(db);
        QVERIFY(pane);
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        FunctionPaneContainerViewSplitterView *list =
            container->splitterForIdentifier(QStringLiteral("questionListSplitter"));
        FunctionPaneContainerViewSplitterView *context =
            container->splitterForIdentifier(QStringLiteral("contextSplitter"));
        QVERIFY(list && context);
        // Fixed bounds make the expected numbers independent of the real window size.
        const QRectF bounds(0, 0, 1000, 700);
        pane->splitterHasBeenDraggedByDelta(list, -5000, bounds);
        // The list lies to the right of its splitter, and the 1 subtracted is the splitter's own
        // width. A drag far to the left stops at position 500, as 1000 - 500 - 1 = 499; a drag far
        // to the right stops at 800, which leaves 199.
        QCOMPARE(bounds.width() - pane->questionListSplitterPosition(bounds) - 1, 499.0);
        pane->splitterHasBeenDraggedByDelta(list, 5000, bounds);
        QCOMPARE(bounds.width() - pane->questionListSplitterPosition(bounds) - 1, 199.0);
        pane->splitterHasBeenDraggedByDelta(context, 5000, bounds);
        // The position is the height given to the question. At 500 of 700 the tree keeps its 200
        // points; dragged the other way, the question stops at 320.
        QCOMPARE(pane->contextSplitterPosition(bounds), 500);
        pane->splitterHasBeenDraggedByDelta(context, -5000, bounds);
        QCOMPARE(pane->contextSplitterPosition(bounds), 320);
        // A window too low for both: the tree keeps its 200 points.
        pane->splitterHasBeenDraggedByDelta(context, 100, bounds);
        QCOMPARE(pane->contextSplitterPosition(QRectF(0, 0, 1000, 450)), 250);
    }

    // The question text gets smaller type as it grows.
    void theTextSizeFollowsTheLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("pointSize");
        // The rows lie on both sides of each step: up to 100 characters give 20 points, 101 to 150
        // give 16, and 151 gives 12.
        QTest::newRow("100") << 100 << 20;
        QTest::newRow("101") << 101 << 16;
        QTest::newRow("150") << 150 << 16;
        QTest::newRow("151") << 151 << 12;
    }
    void theTextSizeFollowsTheLength()
    {
        QFETCH(int, length);
        QFETCH(int, pointSize);
        // Declared in order of dependence: locals are destroyed in reverse, so the view goes
        // before the question, the question before the assistant, and the assistant before the
        // context.
        ManagedObjectContext context;
        ResearchAssistant assistant(&context);
        auto question = std::make_shared<ShownQuestion>(
            &assistant, context.createNewPerson(), QString(length, QLatin1Char('a')), QVariantList());
        ResearchAssistantQuestionView view(nullptr, question);
        QCOMPARE(view.questionTextField()->font().pointSize(), pointSize);
    }

    // Answer buttons: each as wide as it needs plus 4, the default one 24 more, 6 apart, the row
    // centred in the controls.
    void theAnswerButtonsAreCentredInARow()
    {
        ManagedObjectContext context;
        ResearchAssistant assistant(&context);
        auto question = std::make_shared<ShownQuestion>(
            &assistant, context.createNewPerson(), QStringLiteral("Well?"), QVariantList());
        ResearchAssistantQuestionView view(nullptr, question);
        view.resize(700, 500);
        const auto &buttons = view.answerButtons();
        QCOMPARE(buttons.size(), 3);
        QVERIFY(buttons.first()->font().bold());
        // The first button is the default one, in bold, and gets 4 + 24 = 28 on top of its size
        // hint. With a hint of 80 it would be 108 wide and an ordinary button 84.
        QCOMPARE(buttons.first()->width(), buttons.first()->sizeHint().width() + 28);
        QCOMPARE(buttons.at(1)->width(), buttons.at(1)->sizeHint().width() + 4);
        QVERIFY(!buttons.at(1)->font().bold());
        // QRect::right() is x + width - 1, hence the extra 1 before the gap of 6. A button at x 10
        // with width 84 has its right edge at 93, so the next one starts at 100.
        for (int i = 1; i < buttons.size(); ++i)
            QCOMPARE(buttons.at(i)->x(), buttons.at(i - 1)->geometry().right() + 1 + 6);
        const int left = buttons.first()->x();
        const int right = view.controlsContainerView()->width() - buttons.last()->geometry().right() - 1;
        // An odd remainder cannot be halved in whole pixels, so the two margins may differ by one.
        QVERIFY2(std::abs(left - right) <= 1, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        // The row of buttons ends flush with the bottom of the controls container.
        QCOMPARE(buttons.first()->y() + buttons.first()->height(), view.controlsContainerView()->height());
    }

    // The control column: a picker of places only when the database has places (no gap without),
    // an untagged control reports -256, an empty field its tag alone.
    void theControlColumnLeavesOutWhatCannotBeChosen_data()
    {
        QTest::addColumn<bool>("withPlace");
        QTest::newRow("no places") << false;
        QTest::newRow("a place") << true;
    }
    void theControlColumnLeavesOutWhatCannotBeChosen()
    {
        QFETCH(bool, withPlace);
        ManagedObjectContext context;
        // The place is created before the view, because the view decides while it is being built
        // whether to offer the picker.
        if (withPlace)
            context.createNewPlace()->setPlace(QStringLiteral("Lund"));
        ResearchAssistant assistant(&context);
        // Four descriptions go in, but the last has an unknown type and gets no control. That
        // leaves three with a place in the database and two without, and the untagged note field
        // comes last in both cases.
        const QVariantList controls {control(ControlsTypeTextField, 0, QStringLiteral("Place:")),
            control(ControlsTypePlaceSelection, 4),
            control(ControlsTypeTextField, QVariant(), QStringLiteral("Note:")), control("SomethingElse", 9)};
        auto question = std::make_shared<ShownQuestion>(
            &assistant, context.createNewPerson(), QStringLiteral("Where?"), controls);
        ResearchAssistantQuestionView view(nullptr, question);
        view.resize(600, 500);
        QCOMPARE(view.controls().size(), withPlace ? 3 : 2);
        QWidget *last = view.controls().last();
        QCOMPARE(ResearchAssistantQuestionView::tagOfControl(last), -256);
        const int pickerHeight = withPlace ? view.controlWithTag(4)->height() + 6 : 0;
        // The first field takes 24 points and a gap of 6, so the note field starts at 30 without a
        // picker. With one, it moves down by the picker's height and another 6.
        QCOMPARE(last->y(), 24 + 6 + pickerHeight);
        // The fields start at 150, to the right of their labels, and take up the remaining width
        // of the container.
        QCOMPARE(last->x(), 150);
        QCOMPARE(view.controlWithTag(0)->width(), view.controlsContainerView()->width() - 150);
        const QVariantList states = view.controlStates();
        // Two states in both rows: the text fields report even when empty, while a place picker
        // with nothing chosen is left out. The map of the empty note field holds the tag and no
        // value entry.
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.last().toMap(), (QVariantMap {{QLatin1String(ControlsTag), -256}}));
        QCOMPARE(view.firstResponderControl(), view.controlWithTag(0));
    }

    // A source chosen with the picker fills title and date, locks them and is reported under the
    // tag of the button that opened the picker, whatever that tag is.
    void theSourcePickerReportsUnderItsButtonsTag()
    {
        ManagedObjectContext context;
        Person *ada = context.createNewPerson();
        ada->setBirthDate(QStringLiteral("1850"));
        Source *census = context.createNewSource();
        census->setTitle(QStringLiteral("Census 1860"));
        census->setDate(QStringLiteral("1860"));
        ResearchAssistant assistant(&context);
        PersonEvent *birth =
            ada->firstEventWithIdentifier(QLatin1String(ModelKeys::PersonEventBirthIdentifier));
        // The picker's tag 7 matches neither its position in the list nor the tags of the two
        // fields, so a result filed under a fixed or counted number would be noticed.
        const QVariantList controls {control(ControlsTypeSourceSelection, 7),
            control(ControlsTypeTextField, 0, QStringLiteral("Title:")),
            control(ControlsTypeTextField, 1, QStringLiteral("Date:"))};
        auto question =
            std::make_shared<ShownQuestion>(&assistant, birth, QStringLiteral("Which source?"), controls);
        ResearchAssistantQuestionView view(nullptr, question);
        view.resize(600, 500);
        view.show();
        // The view has to be on screen before its button is clicked and the picker opens from it.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Nothing chosen yet: the picker's button reports nothing.
        QCOMPARE(view.controlStates().size(), 2);
        QTest::mouseClick(qobject_cast<QPushButton *>(view.controlWithTag(7)), Qt::LeftButton);
        auto *picker = view.findChild<SourceSelectionWidget *>();
        QVERIFY(picker);
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [picker] { return picker->segmentedInspectorView() != nullptr; }));
        picker->segmentedInspectorView()->setSelectedObjects({kvcVariant(census)});
        picker->commit();
        // The chosen source fills the fields by tag: 0 takes the title and 1 the date. The title
        // field is disabled afterwards, so what it shows cannot drift away from the chosen source.
        QCOMPARE(qobject_cast<QLineEdit *>(view.controlWithTag(0))->text(), QStringLiteral("Census 1860"));
        QVERIFY(!view.controlWithTag(0)->isEnabled());
        QCOMPARE(qobject_cast<QLineEdit *>(view.controlWithTag(1))->text(), QStringLiteral("1860"));
        // The state must carry the very source object that was picked, which is compared by
        // pointer, and not just its title.
        QCOMPARE(
            kvcObjectAs<Source>(ResearchAssistantBaseQuestion::valueForTag(view.controlStates(), 7)), census);
    }
};

// The test class uses Q_OBJECT inside a .cpp file, so the output of moc is included at the end,
// where the class is already fully declared.
KW_TEST_MAIN(TestResearchAssistantPane)
#include "tst_researchassistantpane.moc"
