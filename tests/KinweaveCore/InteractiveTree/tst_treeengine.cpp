/*
 * Drives an InteractiveTreeEngine over small family models built in memory and checks what it
 * shows, selects, offers as actions and tells its delegate. A recording delegate keeps the
 * callbacks in lists and answers questions from fields that a test sets beforehand. Most tests
 * start from a ready family of two parents and a son, find an action by identifier in the actions
 * of an item, perform it and compare the recordings with the model. Plain edits of the model reach
 * the tree when the event loop runs, so the tests pump it before they look; added relatives are
 * reported before perform() returns.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewDelegate.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewFamilyInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

namespace {

// Writes down what the tree tells and answers its questions as a test sets them.
class RecordingDelegate : public InteractiveTreeViewDelegate
{
public:
    // Holds "replacement" and "focus <first name>" entries in the order in which they arrive; the
    // other callbacks have lists of their own.
    QStringList calls;
    QList<InteractiveTreeViewBaseInfo *> shownNew;
    QList<ManagedObject *> notShownNew;
    QList<ManagedObject *> deleteRequests;
    QList<ManagedObject *> editRequests;
    // One entry per report, so the size counts the notifications and last() is the latest
    // selection. An empty entry means that the selection was cleared.
    QList<QVariantList> selections;
    // One entry per rebuild, true when the root changed with it.
    QList<bool> rebuilds;
    QStringList questionOptions;
    int answer = -1; // the option the "user" picks; -1 leaves the question open
    // Kept so that a test can hand back a person later, and more than once. It is empty until the
    // tree asks for an existing person.
    ExistingPersonReturn existingReturn;
    QVariant existingUser;
    // Stays an invalid QVariant unless a test sets it, which tells the tree that the owner has no
    // replacement to offer.
    QVariant replacementRoot;

    void interactiveTreeViewDidRebuild(InteractiveTreeView *, bool rootChanged) override
    {
        rebuilds.append(rootChanged);
    }
    void interactiveTreeViewDidShowNewlyUserCreatedInfo(
        InteractiveTreeView *, InteractiveTreeViewBaseInfo *info) override
    {
        shownNew.append(info);
    }
    void interactiveTreeViewDidNotShowNewlyUserCreatedObject(
        InteractiveTreeView *, ManagedObject *object) override
    {
        notShownNew.append(object);
    }
    void interactiveTreeViewDidSelectObjects(InteractiveTreeView *, const QVariantList &objects) override
    {
        selections.append(objects);
    }
    // Only records the request. The object stays in the model, so a test can go on using Ann after
    // performing her delete action.
    bool interactiveTreeViewWantsToDeleteObject(InteractiveTreeView *, ManagedObject *object) override
    {
        deleteRequests.append(object);
        return true;
    }
    void interactiveTreeViewRequestsEditModeForObject(InteractiveTreeView *, ManagedObject *object) override
    {
        editRequests.append(object);
    }
    // Runs the callback before returning, so the effect of an answer is complete when perform()
    // returns. The answer is an index into the options, counted from 0.
    void interactiveTreeViewWantsToAskQuestionWithTitle(InteractiveTreeView *, const QString &,
        const QString &, const QStringList &options, QObject *,
        const std::function<void(int)> &callback) override
    {
        questionOptions = options;
        if (answer >= 0)
            callback(answer);
    }
    // Answers nothing by itself: the test calls the stored function and passes the stored user
    // value back with it.
    void interactiveTreeViewRequestsExistingPersonForAdd(InteractiveTreeView *, QObject *,
        const ExistingPersonReturn &returnAction, const QVariant &user) override
    {
        existingReturn = returnAction;
        existingUser = user;
    }
    QVariant interactiveTreeViewRootObjectHasBeenDeletedAndRequestsReplacementObject(
        InteractiveTreeView *, ManagedObject *) override
    {
        calls.append(QStringLiteral("replacement"));
        return replacementRoot;
    }
    // Expects an info whose selection object is a Person, because the first name is read straight
    // from the result of the cast.
    void interactiveTreeViewDidClickOnFocusOnPersonInfo(
        InteractiveTreeView *, InteractiveTreeViewBaseInfo *info) override
    {
        calls.append(QStringLiteral("focus ") + kvcObjectAs<Person>(info->objectForSelection())->firstName());
    }
};

// Gender is 1 for the women and 0 for the men in these tests, the same value that "addSister"
// gives to a new person.
Person *person(ManagedObjectContext &context, const char *name, int gender)
{
    Person *p = context.createNewPerson();
    p->setFirstName(QLatin1String(name));
    p->setGender(gender);
    return p;
}

// Searches depth first: an action is compared before its nested ones, and the first match wins.
// That way "addExistingPartner" is found inside "addExistingRelative", which is itself inside
// "addRelative". A null result means that the action is not offered, which several tests check
// for.
const InteractiveTreeViewInfoAction *findAction(
    const QList<InteractiveTreeViewInfoAction> &actions, const char *id)
{
    for (const InteractiveTreeViewInfoAction &action : actions) {
        if (action.identifier() == QLatin1String(id))
            return &action;
        if (const InteractiveTreeViewInfoAction *sub = findAction(action.subActions(), id))
            return sub;
    }
    return nullptr;
}

// Lists one level only, so nested groups need a call of their own. Separators appear as "---",
// which lets the expected lists check the grouping as well as the order.
QStringList identifiers(const QList<InteractiveTreeViewInfoAction> &actions)
{
    QStringList ids;
    for (const InteractiveTreeViewInfoAction &action : actions)
        ids.append(action.isSeparator() ? QStringLiteral("---") : action.identifier());
    return ids;
}

// The second pass gives work that was queued during the first one a chance to run before the test
// looks at the result.
void endOfEvent()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Ann and Bert with their son Carl.
struct Family3
{
    // Declared first because the initialisers of the persons below use it, and members are
    // initialised in the order of declaration. It is also destroyed last, after the engine that
    // points to it.
    ManagedObjectContext context;
    Person *ann = person(context, "Ann", 1);
    Person *bert = person(context, "Bert", 0);
    Person *carl = person(context, "Carl", 0);
    Family *family = nullptr;
    RecordingDelegate delegate;
    // Declared after the delegate, so it is destroyed before it and the delegate pointer set in
    // the constructor stays valid for the engine's whole life. The null argument means that there
    // is no FamilySearch coordinator.
    InteractiveTreeEngine engine {&context, nullptr};

    Family3()
    {
        family = context.createNewFamily();
        family->setMan(bert);
        family->setWoman(ann);
        family->addChildToFamily(carl);
        // The delegate has to be in place before the root is set, otherwise the first build would
        // go unrecorded. With this order each test starts with rebuilds equal to {true}.
        engine.setDelegate(&delegate);
        engine.setRootObject(kvcVariant(carl));
    }
    InteractiveTreeViewBaseInfo *info(Person *p) const { return engine.infoContainer()->infoForPerson(p); }
};

// Claims to be signed in without any login, so the FamilySearch actions can be tested without an
// account.
class SignedInCoordinator : public FamilySearchCoordinator
{
public:
    using FamilySearchCoordinator::FamilySearchCoordinator;
    bool isLoggedIn() const override { return true; }
};

// Makes setState callable from the tests, so a state can be set by hand instead of waiting for a
// query to deliver it.
class SettableStatusController : public FamilySearchPersonStatusController
{
public:
    using FamilySearchPersonStatusController::FamilySearchPersonStatusController;
    using FamilySearchPersonStatusController::setState;
};

} // namespace

// Every test builds its own context and engine, so none depends on what another left behind or on
// the order in which they run.
class TestTreeEngine : public QObject
{
    Q_OBJECT

private slots:
    void rootInfosAndSelection()
    {
        Family3 f;
        QCOMPARE(f.delegate.rebuilds, QList<bool> {true});
        QCOMPARE(f.engine.rootObjectInfo(), f.info(f.carl));
        QVERIFY(f.info(f.ann) && f.info(f.bert));
        QVERIFY(f.engine.infoContainer()->infoForFamily(f.family));

        // Three entries give one selected info: the repeated Ann counts once, and the string that
        // matches no item is dropped. The delegate hears of it once.
        f.engine.setSelectedObjects({kvcVariant(f.ann), kvcVariant(f.ann), QStringLiteral("not shown")});
        QCOMPARE(f.engine.selectedInfos(), QList<InteractiveTreeViewBaseInfo *> {f.info(f.ann)});
        QCOMPARE(f.delegate.selections.size(), qsizetype(1));
        // Setting the same root again builds nothing; a rebuild keeps the infos and the selection.
        InteractiveTreeViewBaseInfo *annInfo = f.info(f.ann);
        f.engine.setRootObject(kvcVariant(f.carl));
        QCOMPARE(f.delegate.rebuilds.size(), qsizetype(1));
        f.engine.rebuild();
        QCOMPARE(f.delegate.rebuilds.last(), false);
        // Compares pointers, not contents: the rebuild has to reuse the same info object, so that
        // whoever holds it can keep it.
        QCOMPARE(f.info(f.ann), annInfo);
        QCOMPARE(f.engine.selectedObjects(), QVariantList {kvcVariant(f.ann)});
        // A selected person who leaves the tree leaves the selection, and the delegate hears it.
        f.family->setWoman(nullptr);
        endOfEvent();
        QVERIFY(f.engine.selectedObjects().isEmpty());
        QCOMPARE(f.delegate.selections.last(), QVariantList());
    }

    // Changes of the model build the tree again once per pass of the event loop.
    void followsTheModel()
    {
        Family3 f;
        const qsizetype before = f.delegate.rebuilds.size();
        f.ann->setFirstName(QStringLiteral("Anna"));
        f.bert->setFirstName(QStringLiteral("Bertil"));
        endOfEvent();
        // Two renames in one pass cost a single rebuild, so the count goes from 1 to 2 and not to
        // 3.
        QCOMPARE(f.delegate.rebuilds.size(), before + 1);
        Person *sister = person(f.context, "Dora", 1);
        f.family->addChildToFamily(sister);
        endOfEvent();
        QVERIFY(f.info(sister));
    }

    void deletedRootIsReplaced_data()
    {
        QTest::addColumn<bool>("ownerChooses");
        QTest::newRow("the owner chooses") << true;
        QTest::newRow("the start person") << false;
    }
    void deletedRootIsReplaced()
    {
        QFETCH(bool, ownerChooses);
        Family3 f;
        // Bert is the start person in both rows, so the first row also shows that the owner's
        // choice of Ann goes before the start person.
        f.context.setStartPerson(f.bert);
        if (ownerChooses)
            f.delegate.replacementRoot = kvcVariant(f.ann);
        f.context.removePerson(f.carl);
        endOfEvent();
        // The owner is asked exactly once in both rows, even when there is no answer and the tree
        // falls back to Bert.
        QCOMPARE(f.delegate.calls, QStringList {QStringLiteral("replacement")});
        QCOMPARE(f.engine.rootPerson(), ownerChooses ? f.ann : f.bert);
        QCOMPARE(f.delegate.rebuilds.last(), true);
    }

    void actionsOfAnItem_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("rootActions");
        QTest::addColumn<QStringList>("motherActions");
        // Carl is the root already, so only Ann has "setAsRoot". Read-only mode drops the groups
        // that change the tree together with their separators, leaving no stray "---" at the end.
        QTest::newRow("writable") << false << QStringList {"edit", "---", "addRelative", "---", "delete"}
                                  << QStringList {"edit", "setAsRoot", "---", "addRelative", "---", "delete"};
        QTest::newRow("read-only") << true << QStringList {"edit"} << QStringList {"edit", "setAsRoot"};
    }
    void actionsOfAnItem()
    {
        QFETCH(bool, readOnly);
        Family3 f;
        f.engine.setIsInReadOnlyMode(readOnly);
        QTEST(identifiers(f.info(f.carl)->availableActions()), "rootActions");
        QTEST(identifiers(f.info(f.ann)->availableActions()), "motherActions");
        if (readOnly)
            return;
        // Carl has both parents: no new father or mother; the existing ones are a nested group.
        const InteractiveTreeViewInfoAction *add =
            findAction(f.info(f.carl)->availableActions(), "addRelative");
        QCOMPARE(identifiers(add->subActions()),
            (QStringList {
                "addPartner", "addChild", "addBrother", "addSister", "---", "addExistingRelative"}));
        // The group of existing relatives comes last, hence last(). It has one sibling entry where
        // the new relatives have a brother and a sister.
        QCOMPARE(identifiers(add->subActions().last().subActions()),
            (QStringList {"addExistingPartner", "addExistingChild", "addExistingSibling"}));
        // Ann has no parents in this family, so her father's place is free, unlike Carl's.
        QVERIFY(findAction(f.info(f.ann)->availableActions(), "addFather"));
        // The family joint: edit it and add children.
        QCOMPARE(identifiers(f.engine.infoContainer()->infoForFamily(f.family)->availableActions()),
            (QStringList {"edit", "---", "addChild", "addExistingChild"}));
        // The actions run through the delegate.
        findAction(f.info(f.ann)->availableActions(), "setAsRoot")->perform();
        findAction(f.info(f.ann)->availableActions(), "edit")->perform();
        findAction(f.info(f.ann)->availableActions(), "delete")->perform();
        QCOMPARE(f.delegate.calls, QStringList {QStringLiteral("focus Ann")});
        QCOMPARE(f.delegate.editRequests, QList<ManagedObject *> {f.ann});
        QCOMPARE(f.delegate.deleteRequests, QList<ManagedObject *> {f.ann});
        // Changing the read-only state announces new actions to those who watch them.
        int announced = 0;
        f.info(f.ann)->addObserver(QStringLiteral("availableActions"), &f.engine, [&] { ++announced; });
        f.engine.setIsInReadOnlyMode(true);
        QCOMPARE(announced, 1);
    }

    // A new relative is made, reported as new, and shown (or, when the tree leaves it out, reported
    // as not shown).
    void newRelativesAreReported()
    {
        Family3 f;
        findAction(f.info(f.carl)->availableActions(), "addSister")->perform();
        QCOMPARE(f.delegate.shownNew.size(), qsizetype(1));
        // The cast gives null for any other kind of info, so this also checks that a person was
        // reported and not a family.
        auto *sibling = qobject_cast<InteractiveTreeViewLocalPersonInfo *>(f.delegate.shownNew.first());
        QVERIFY(sibling && sibling->person() != f.carl);
        QCOMPARE(sibling->person()->gender(), 1);
        QVERIFY(f.family->allChildsInFamily().contains(sibling->person()));

        // Level 0 keeps brothers and sisters out of the tree, so the next sister can be added to
        // the model but not shown.
        f.engine.builder()->setBrothersAndSistersMaximumLevel(0);
        endOfEvent();
        findAction(f.info(f.carl)->availableActions(), "addSister")->perform();
        QCOMPARE(f.delegate.notShownNew.size(), qsizetype(1));
        // Carl and two sisters make three: the sister who is not shown still belongs to the
        // family.
        QCOMPARE(f.family->allChildsInFamily().size(), qsizetype(3));
    }

    // A child of a person with two families: the user says which; the last option cancels.
    void childOfWhichFamily()
    {
        Family3 f;
        // Bert becomes the man of a second family, so "addChild" on him is ambiguous and has to
        // ask.
        Person *second = person(f.context, "Berta", 1);
        Family *other = f.context.createNewFamily();
        other->setMan(f.bert);
        other->setWoman(second);
        f.engine.rebuild();
        // The options are the two families at 0 and 1 and the cancel entry at 2, so this answer
        // must create no child.
        f.delegate.answer = 2;
        findAction(f.info(f.bert)->availableActions(), "addChild")->perform();
        QCOMPARE(f.delegate.questionOptions.size(), qsizetype(3));
        QCOMPARE(f.delegate.shownNew.size(), qsizetype(0));
        // Index 1 picks the family with Berta. It gets its first child, while the family with Ann
        // still has only Carl.
        f.delegate.answer = 1;
        findAction(f.info(f.bert)->availableActions(), "addChild")->perform();
        QCOMPARE(other->allChildsInFamily().size(), qsizetype(1));
        QCOMPARE(f.family->allChildsInFamily().size(), qsizetype(1));
    }

    // Choosing an existing person goes through the delegate, which hands the choice back.
    void existingPersonAsFather()
    {
        // The ready family does not fit here: its son has both parents, and this test needs a
        // child whose father's place is free.
        ManagedObjectContext context;
        Person *child = person(context, "Child", 0);
        Person *chosen = person(context, "Chosen", 0);
        RecordingDelegate delegate;
        InteractiveTreeEngine engine(&context, nullptr);
        engine.setDelegate(&delegate);
        engine.setRootObject(kvcVariant(child));
        findAction(engine.infoContainer()->infoForPerson(child)->availableActions(), "addExistingFather")
            ->perform();
        QVERIFY(delegate.existingReturn);
        delegate.existingReturn(chosen, delegate.existingUser);
        QCOMPARE(child->allParents(), QList<Person *> {chosen});
        // Linking a person who existed before is reported through the same callback as a newly
        // made one.
        QCOMPARE(delegate.shownNew.size(), qsizetype(1));
        // The father's place is taken now.
        QVERIFY(!findAction(
            engine.infoContainer()->infoForPerson(child)->availableActions(), "addExistingFather"));
        // A person is never linked to itself.
        delegate.existingReturn(child, delegate.existingUser);
        QCOMPARE(child->allParents(), QList<Person *> {chosen});
    }

    // The names are seen from the root: the same Carl has no name while he is the root himself and
    // is "Son" once Ann is.
    void kinshipOfCards()
    {
        Family3 f;
        QCOMPARE(f.engine.kinshipNameOfPerson(f.ann), QStringLiteral("Mother"));
        QCOMPARE(f.engine.kinshipNameOfPerson(f.carl), QString());
        f.engine.setRootObject(kvcVariant(f.ann));
        QCOMPARE(f.engine.kinshipNameOfPerson(f.carl), QStringLiteral("Son"));
        QCOMPARE(f.engine.kinshipNameOfPerson(f.bert), QStringLiteral("Husband"));
    }

    void firstPerson()
    {
        ManagedObjectContext context;
        RecordingDelegate delegate;
        InteractiveTreeEngine engine(&context, nullptr);
        engine.setDelegate(&delegate);
        engine.setIsInReadOnlyMode(true);
        // Read-only mode refuses even in an empty context, and the result is null.
        QVERIFY(!engine.createFirstPerson());
        engine.setIsInReadOnlyMode(false);
        Person *first = engine.createFirstPerson();
        QVERIFY(first);
        // The first person becomes the start person, the root and the selection in one call.
        QCOMPARE(context.startPerson(), first);
        QCOMPARE(engine.rootPerson(), first);
        QCOMPARE(engine.selectedObjects(), QVariantList {kvcVariant(first)});
        QCOMPARE(delegate.shownNew.size(), qsizetype(1));
        // Only the first.
        QVERIFY(!engine.createFirstPerson());
        // The refused second call must not leave a person behind, so the count is still 1.
        QCOMPARE(context.personCountInContext(), 1);
    }

    // Signed in, the tree offers the FamilySearch actions; the status of a person is observable.
    void familySearch()
    {
        ManagedObjectContext context;
        Person *local = person(context, "Local", 0);
        FamilySearchCoordinator signedOut(&context);
        SignedInCoordinator signedIn(&context);
        {
            // The block ends the life of this engine before the next one is made on the same
            // context.
            InteractiveTreeEngine engine(&context, &signedOut);
            engine.setRootObject(kvcVariant(local));
            QVERIFY(!findAction(engine.rootObjectInfo()->availableActions(), "showFamilySearchMatches"));
        }
        InteractiveTreeEngine engine(&context, &signedIn);
        engine.setRootObject(kvcVariant(local));
        QVERIFY(findAction(engine.rootObjectInfo()->availableActions(), "showFamilySearchMatches"));

        FamilySearchPersonStatusController outside(local, &signedOut);
        outside.start();
        // Starting without being signed in leaves the state at None; the signed-in controller
        // below goes to Processing.
        QCOMPARE(outside.state(), int(FamilySearchPersonStatusController::None));
        SettableStatusController status(local, &signedIn);
        // Set up before start() so that it sees both changes: the one to Processing and the one
        // made by setState, 2 in all.
        QSignalSpy changes(&status, &FamilySearchPersonStatusController::stateChanged);
        status.start();
        QCOMPARE(status.state(), int(FamilySearchPersonStatusController::Processing));
        status.setState(FamilySearchPersonStatusController::MatchQueryResultsAvailable);
        QCOMPARE(changes.size(), 2);
        status.stop();
        QVERIFY(!status.isRunning());
        QCOMPARE(status.state(), 6);
    }
};

// The include that follows brings in the meta-object code, which a Q_OBJECT class declared in a
// .cpp file needs in order to link.
KW_TEST_MAIN(TestTreeEngine)
#include "tst_treeengine.moc"
