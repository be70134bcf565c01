/*
 * Drives a person's FamilySearch status through three layers: the controller that holds the state,
 * the view that swaps its sub-view to fit it, and the popover that carries the view. A fake server
 * plays the service. Some tests go the whole way from the person editor with real mouse clicks;
 * others put a controller and a view on a plain context and sign in directly. What the server
 * should answer is scripted before the controller asks. Answers arrive through the event loop, so
 * results of a request are awaited, while results of a click or a state change are mostly checked
 * at once.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FamilySearch/FamilySearchTestWindow.h"
#include "tests/app/FunctionPanes/InteractiveTreeTestData.h"
#include "tests/support/FakeFamilySearchServer.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonCompareViewSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusViewWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchQuickSearchView.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace K = FamilySearchKeys;

using namespace FamilySearchTestWindow;

namespace {

// Shared by the whole process, so a key that a test sets stays set until cleanup() removes it.
UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// Takes the first person with this first name, or null if there is none. The name is compared as
// Latin-1, which is enough for the plain names used here.
Person *named(ManagedObjectContext *context, const char *firstName)
{
    for (Person *person : context->allPersonsInContext()) {
        if (person->firstName() == QLatin1String(firstName))
            return person;
    }
    return nullptr;
}

// Anna is in no tree yet; Ben is linked and the service changed him since he was marked current.
void annaAndBen(ManagedObjectContext *context)
{
    // Anna gets no FamilySearch ID, so selecting her leads to a question for matches. Her first
    // name is the key under which init() scripts them.
    Person *anna = context->createNewPerson();
    anna->setFirstName(QStringLiteral("Anna"));
    anna->setLastName(QStringLiteral("Berg"));
    anna->setGender(1);
    Person *ben = context->createNewPerson();
    ben->setFirstName(QStringLiteral("Ben"));
    ben->setLastName(QStringLiteral("Miller"));
    ben->setGender(0);
    ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
    // init() has the server report 2000 as this person's modification, against the 1000 marked
    // here. That difference is what puts Ben in the PinnedAndUpdated state.
    ben->setFamilySearchVersionMarkedCurrent(QStringLiteral("1000"));
}

// Null if the widget is null, if the view is empty, or if it shows another kind of sub-view. A
// QVERIFY on the result therefore checks both that the popover opened and that it shows the
// expected kind.
template<class View>
View *shownSubView(FamilySearchPersonStatusViewWidget *widget)
{
    return widget ? qobject_cast<View *>(widget->familySearchPersonStatusView()->currentView()) : nullptr;
}

// Clicks the editor's button as a user would and returns the popover once it reports itself open.
// Null if the button is missing or stays hidden, if the topmost floating widget after the click is
// of another type, or if it does not finish opening. The topmost widget is read right after the
// click, so any older popover should be closed first where it could be mistaken for the new one.
FamilySearchPersonStatusViewWidget *openStatusPopover(EditPersonSheetPane *pane)
{
    ButtonBarButton *button = pane->familySearchButton();
    if (!button || !EditorPaneTestDatabase::waitUntil([button] { return button->isVisible(); }))
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    auto *widget =
        qobject_cast<FamilySearchPersonStatusViewWidget *>(BaseFloatingWidget::currentTopmostWidget());
    return widget && EditorPaneTestDatabase::waitUntil([widget] { return widget->isOpen(); }) ? widget
                                                                                              : nullptr;
}

// A controller whose state the test sets.
class SettableStatus : public FamilySearchPersonStatusController
{
public:
    using FamilySearchPersonStatusController::FamilySearchPersonStatusController;
    using FamilySearchPersonStatusController::setState;
};

// Keeps each size the view reports, in order, so that a test can count the reports as well as see
// that they came.
class SizeRecorder : public FamilySearchPersonStatusViewDelegate
{
public:
    void familySearchPersonStatusViewDidChangeSizeTo(
        FamilySearchPersonStatusView *, const QSize &size) override
    {
        sizes.append(size);
    }
    QList<QSize> sizes;
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so every run starts with a new server and the same scripted persons.
class TestFamilySearchPersonStatus : public QObject
{
    Q_OBJECT

    FakeFamilySearchServer *server = nullptr;

private slots:
    void initTestCase() { setUpTestProgram(); }

    void init()
    {
        QVERIFY(startService(server, this, false));
        // Matches are scripted for Anna alone. The tests rely on that: Ben once unlinked, and
        // Cleo, both end as not found.
        server->setMatches(
            QStringLiteral("Anna"), {{QStringLiteral("KWCB-HZW"), 0.92}, {QStringLiteral("KWZP-8K5"), 0.71}});
        // The first value is newer than the 1000 Ben was marked with. The second is for Anna's
        // better match, and is the version she should hold once linked: "500".
        server->setPersonModified(QStringLiteral("KWCB-HZV"), 2000);
        server->setPersonModified(QStringLiteral("KWCB-HZW"), 500);
    }

    void cleanup()
    {
        // A failed QVERIFY or QCOMPARE leaves the test function early and may leave a popover
        // open. cleanup() still runs then, so the popover is closed here before the next test
        // looks for the topmost one.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        // linkedCountsFollowTheSettings() ends with this setting at true. Left in place, it would
        // change the record hint count in later tests.
        defaults()->removeObjectForKey(
            QLatin1String(FamilySearchStatusKeys::OnlyShowPendingRecordMatchesCountKey));
        delete server;
    }

    // Person editor, signed in: Anna's FamilySearch button shows the question under way, then her two
    // matches with their scores; Link on the first links her and the popover turns to linked, at its
    // new size. Ben, changed on the service, glows and shows as changed; Mark as Current takes the
    // service's version and he is linked as before.
    void statusPopoverFromThePersonEditor()
    {
        EditorPaneTestDatabase db(QStringLiteral("AnnaAndBen"), annaAndBen);
        QVERIFY(db.window);
        // Held back before signing in and selecting Anna, because a quick answer could otherwise
        // move her past Processing before the test has looked at it.
        server->holdAnswers(QStringLiteral("/platform/tree/matches"));
        QVERIFY(logInDirectly(db.document->familySearchCoordinator()));
        EditPersonSheetPane *pane = openPersonEditor(db);
        QVERIFY(pane);
        Person *anna = named(db.context(), "Anna"), *ben = named(db.context(), "Ben");
        pane->selectObject(anna);
        // The controller is checked for null first, since the condition is polled from the moment
        // of the selection. Checking the person as well makes sure that the state read next is
        // Anna's.
        QTRY_VERIFY(pane->familySearchPersonStatusController()
            && pane->familySearchPersonStatusController()->person() == anna);
        // Can be compared without waiting: the state cannot move on while the answer is held.
        QCOMPARE(pane->familySearchPersonStatusController()->state(),
            int(FamilySearchPersonStatusController::Processing));

        FamilySearchPersonStatusViewWidget *widget = openStatusPopover(pane);
        QVERIFY(widget);
        QVERIFY(shownSubView<ProcessingFamilySearchStatusSubView>(widget));
        keepScreenshot(widget->popoverWindow(), QStringLiteral("familysearch-status-processing"));
        server->releaseHeldAnswers();
        QTRY_VERIFY(shownSubView<MatchQueryResultsFamilySearchStatusSubView>(widget));
        auto *matches = shownSubView<MatchQueryResultsFamilySearchStatusSubView>(widget);
        QAbstractItemModel *rows = matches->tableView()->model();
        // Both scripted matches appear in the order given, the better score first. Column 0 holds
        // the score as text with two decimals, column 1 the name.
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("0.92"));
        QCOMPARE(rows->index(0, 1).data().toString(), QStringLiteral("Martha Dale"));
        QCOMPARE(rows->index(1, 0).data().toString(), QStringLiteral("0.71"));
        QCOMPARE(rows->index(1, 1).data().toString(), QStringLiteral("Thomas Miller"));
        QVERIFY(pane->familySearchButton()->glows());
        // The match actions wait for a choice.
        QVERIFY(!matches->matchButton()->isEnabled());
        // Kept now, because the same popover is resized once Anna is linked and the sizes are
        // compared then.
        const QSizeF matchesSize = widget->popoverContentSize();
        keepScreenshot(widget->popoverWindow(), QStringLiteral("familysearch-status-matches"));
        // Item views take mouse events on their viewport, and visualRect() is given in the
        // viewport's coordinates, so the click goes there rather than to the table itself.
        QTest::mouseClick(matches->tableView()->viewport(), Qt::LeftButton, {},
            matches->tableView()->visualRect(rows->index(0, 1)).center());
        QVERIFY(matches->matchButton()->isEnabled());
        QTest::mouseClick(matches->matchButton(), Qt::LeftButton);
        QTRY_VERIFY(shownSubView<PinnedFamilySearchStatusSubView>(widget));
        // The ID comes from the chosen row and the version from the server's modification value
        // for that person, 500, stored as text. Marking it at once is what lets her show as linked
        // and not as changed.
        QCOMPARE(anna->familySearchID(), QStringLiteral("KWCB-HZW"));
        QCOMPARE(anna->familySearchVersionMarkedCurrent(), QStringLiteral("500"));
        QVERIFY(widget->popoverContentSize() != matchesSize);
        auto *pinned = shownSubView<PinnedFamilySearchStatusSubView>(widget);
        QCOMPARE(pinned->familySearchIDTextField()->text(), QStringLiteral("KWCB-HZW"));
        // The view takes the size of its sub-view. The popover's change of size, checked above,
        // follows from this.
        QCOMPARE(widget->familySearchPersonStatusView()->size(), pinned->size());
        // The count arrives with an answer of its own after the sub-view is shown, so it is
        // awaited. It is 0 because this test scripts no sources for her.
        QTRY_COMPARE(pinned->sourcesCountTextField()->text(), QStringLiteral("Sources: 0"));
        keepScreenshot(widget->popoverWindow(), QStringLiteral("familysearch-status-pinned"));
        // Closed before Ben is opened, since openStatusPopover() takes whatever floating widget is
        // topmost.
        widget->close();

        pane->selectObject(ben);
        QTRY_VERIFY(pane->familySearchPersonStatusController()
            && pane->familySearchPersonStatusController()->state()
                == FamilySearchPersonStatusController::PinnedAndUpdated);
        QVERIFY(pane->familySearchButton()->glows());
        widget = openStatusPopover(pane);
        QVERIFY(widget);
        auto *updated = shownSubView<PinnedAndUpdatedFamilySearchStatusSubView>(widget);
        QVERIFY(updated);
        QCOMPARE(updated->familySearchIDTextField()->text(), QStringLiteral("KWCB-HZV"));
        keepScreenshot(widget->popoverWindow(), QStringLiteral("familysearch-status-pinned-updated"));
        // Moves Ben's marked version from 1000 to 2000, the value the server reports. With the two
        // equal he counts as linked and unchanged, so the plain linked view returns and the button
        // stops glowing.
        QTest::mouseClick(updated->setVersionToCurrentButton(), Qt::LeftButton);
        QTRY_VERIFY(shownSubView<PinnedFamilySearchStatusSubView>(widget));
        QCOMPARE(ben->familySearchVersionMarkedCurrent(), QStringLiteral("2000"));
        QVERIFY(!pane->familySearchButton()->glows());
    }

    // Unlinking asks first in both linked views; Cancel keeps the link, Unlink ends it and the
    // person's matches are asked for again. Rejecting every match leaves the person not found, with
    // the rejected ones to reset.
    void unlinkAndRejectMatches()
    {
        EditorPaneTestDatabase db(QStringLiteral("AnnaAndBenUnlink"), annaAndBen);
        QVERIFY(db.window);
        QVERIFY(logInDirectly(db.document->familySearchCoordinator()));
        EditPersonSheetPane *pane = openPersonEditor(db);
        QVERIFY(pane);
        Person *anna = named(db.context(), "Anna"), *ben = named(db.context(), "Ben");
        pane->selectObject(ben);
        // Person and state are tested together, so a state belonging to another selection cannot
        // end the wait.
        QTRY_VERIFY(pane->familySearchPersonStatusController()
            && pane->familySearchPersonStatusController()->person() == ben
            && pane->familySearchPersonStatusController()->state()
                == FamilySearchPersonStatusController::PinnedAndUpdated);
        FamilySearchPersonStatusViewWidget *widget = openStatusPopover(pane);
        // A popover that failed to open comes back as null, and shownSubView() passes that on, so
        // the one check below covers both cases.
        auto *updated = shownSubView<PinnedAndUpdatedFamilySearchStatusSubView>(widget);
        QVERIFY(updated);
        // Cancel has to come first: it leaves the link and this sub-view in place, so the second
        // round can press the same unpin button again. After Unlink the link is gone.
        for (const char *choice : {"Cancel", "Unlink"}) {
            QTest::mouseClick(updated->unpinButton(), Qt::LeftButton);
            // The question is itself a floating widget and is expected on top as soon as the click
            // returns.
            auto *alert = qobject_cast<AlertBoxWidget *>(BaseFloatingWidget::currentTopmostWidget());
            QVERIFY(alert);
            QPushButton *button = nullptr;
            // Finds the button by its label. If no label matches, the pointer stays null and the
            // check below fails instead of a click going astray.
            for (QPushButton *each : alert->contentView()->findChildren<QPushButton *>())
                button = each->text() == QLatin1String(choice) ? each : button;
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            if (QLatin1String(choice) == QLatin1String("Cancel"))
                QCOMPARE(ben->familySearchID(), QStringLiteral("KWCB-HZV"));
        }
        QVERIFY(ben->familySearchID().isEmpty());
        // Losing the link starts a new question for matches, hence the wait. The server has none
        // for Ben, so the answer ends in NotFound.
        QTRY_COMPARE(pane->familySearchPersonStatusController()->state(),
            int(FamilySearchPersonStatusController::NotFound));

        pane->selectObject(anna);
        QTRY_VERIFY(pane->familySearchPersonStatusController()->person() == anna
            && pane->familySearchPersonStatusController()->state()
                == FamilySearchPersonStatusController::MatchQueryResultsAvailable);
        widget = openStatusPopover(pane);
        auto *matches = shownSubView<MatchQueryResultsFamilySearchStatusSubView>(widget);
        QVERIFY(matches);
        // Rejecting needs no answer from the service, so the not-found view is expected at once,
        // without waiting.
        QTest::mouseClick(matches->rejectAllButton(), Qt::LeftButton);
        auto *notFound = shownSubView<NotFoundFamilySearchStatusSubView>(widget);
        QVERIFY(notFound);
        // The rejected IDs are kept on the person, in the order of the rows. They are also what
        // gives the reset button something to do.
        QCOMPARE(anna->knownBadFamilySearchMatchIDList(), (QStringList {"KWCB-HZW", "KWZP-8K5"}));
        QVERIFY(notFound->removeRejectedMatchResultsButton()->isEnabled());
        QVERIFY(notFound->uploadPersonButton()->isEnabled());
        QVERIFY(notFound->pinButton()->isEnabled());
        QVERIFY(notFound->searchButton()->isEnabled());
        keepScreenshot(widget->popoverWindow(), QStringLiteral("familysearch-status-not-found"));
        QTest::mouseClick(notFound->removeRejectedMatchResultsButton(), Qt::LeftButton);
        // The rejected IDs are gone as soon as the click returns, but the matches have to be asked
        // for again, so the match view is awaited.
        QVERIFY(!anna->hasFamilySearchIDsMarkedAsBadPersonPatches());
        QTRY_VERIFY(shownSubView<MatchQueryResultsFamilySearchStatusSubView>(widget));

        // Rejected again, Search opens the quick search, which searches for Anna at once.
        QTest::mouseClick(shownSubView<MatchQueryResultsFamilySearchStatusSubView>(widget)->rejectAllButton(),
            Qt::LeftButton);
        // Fetched again because the earlier not-found view was replaced when the matches came
        // back; the old pointer must not be used.
        notFound = shownSubView<NotFoundFamilySearchStatusSubView>(widget);
        QVERIFY(notFound);
        QTest::mouseClick(notFound->searchButton(), Qt::LeftButton);
        // A QPointer becomes null when its widget is deleted, so the last check can test for a
        // quick search that was destroyed without touching freed memory.
        QPointer<FamilySearchQuickSearchViewWidget> quick =
            qobject_cast<FamilySearchQuickSearchViewWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(quick);
        QCOMPARE(quick->searchView()->firstNameTextField()->text(), QStringLiteral("Anna"));
        // One request with no further click shows that opening the quick search starts the search
        // by itself, and does so once.
        QTRY_COMPARE(server->requestCount("GET", QStringLiteral("/platform/tree/search")), 1);
        // Still open after the status popover it came from went away.
        QVERIFY(quick && quick->isOpen());
    }

    // Each state shows its kind of sub-view: a new kind is made and resizes the view (the widget
    // follows), the same kind is only updated, a state of no kind empties the view at its size.
    void subViewFollowsTheState()
    {
        // Nobody signs in here: the states are set by hand, so no answer from the service is
        // needed. The order of declaration matters, since locals are destroyed in reverse: the
        // view goes before the controller, and the controller before the coordinator and the
        // context that holds the person.
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        person->setFamilySearchID(QStringLiteral("KWCB-HZV"));
        FamilySearchCoordinator coordinator(&context);
        SettableStatus status(person, &coordinator);
        FamilySearchPersonStatusView view(nullptr, QRect(0, 0, 750, 300));
        SizeRecorder recorder;
        view.setFamilySearchPersonStatusViewDelegate(&recorder);
        view.setFamilySearchPersonStatusController(&status);
        QVERIFY(!view.currentView());
        using S = FamilySearchPersonStatusController;
        // One state to set, the class name of the sub-view it should lead to, and whether that
        // sub-view should be a new object.
        struct Step
        {
            int state;
            const char *kind;
            bool replaced;
        };
        // PinnedAndMerged stands directly after Pinned on purpose. The two share a kind, so this
        // is the step that shows a sub-view being kept; with another kind between them it would
        // have to be made anew.
        const Step steps[] = {{S::Processing, "ProcessingFamilySearchStatusSubView", true},
            {S::Pinned, "PinnedFamilySearchStatusSubView", true},
            {S::PinnedAndMerged, "PinnedFamilySearchStatusSubView", false},
            {S::MatchQueryResultsAvailable, "MatchQueryResultsFamilySearchStatusSubView", true},
            {S::PinnedAndUpdated, "PinnedAndUpdatedFamilySearchStatusSubView", true},
            {S::NotFound, "NotFoundFamilySearchStatusSubView", true}};
        for (const Step &step : steps) {
            // A QPointer rather than a plain pointer: if the old sub-view is deleted and the new
            // one lands at the same address, a plain pointer would make them look like the same
            // object.
            QPointer<BaseFamilySearchPersonStatusSubView> before = view.currentView();
            const qsizetype told = recorder.sizes.size();
            status.setState(step.state);
            QVERIFY2(view.currentView(), step.kind);
            QCOMPARE(view.currentView()->metaObject()->className(), step.kind);
            QCOMPARE(view.currentView() != before.data(), step.replaced);
            // A report is due exactly when the sub-view is replaced. Over the six steps that makes
            // five sizes, with none for PinnedAndMerged.
            QCOMPARE(recorder.sizes.size(), told + (step.replaced ? 1 : 0));
            QCOMPARE(view.size(), view.currentView()->size());
        }
        const QSize last = view.size();
        // A value for which the view has no sub-view. The size must stay that of the not-found
        // view shown last, not shrink to nothing.
        status.setState(7);
        QVERIFY(!view.currentView());
        QCOMPARE(view.size(), last);
        // Without a controller the view lets go of it and is empty.
        status.setState(S::Pinned);
        // The controller lives on after this, so the state change that follows tests that the view
        // no longer listens to it.
        view.setFamilySearchPersonStatusController(nullptr);
        QVERIFY(!view.currentView());
        status.setState(S::Processing);
        QVERIFY(!view.currentView());

        // In a popover, the view of the new kind sits in the middle and the popover takes its size.
        FamilySearchPersonStatusViewWidget widget(&status, nullptr);
        // The popover is attached to this widget, so it has to be on screen first. The empty
        // QSizeF passes no size, leaving that to the sub-view.
        QWidget anchor;
        anchor.resize(40, 20);
        anchor.show();
        widget.showAttachedToView(&anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
        QTRY_VERIFY(widget.isOpen());
        // The popover was made while the state was Processing, so this change replaces the
        // sub-view while it is open. That is the case where size and position have to be brought
        // up to date.
        status.setState(S::MatchQueryResultsAvailable);
        FamilySearchPersonStatusView *shown = widget.familySearchPersonStatusView();
        QCOMPARE(shown->size(), shown->currentView()->size());
        // The popover measures in QSizeF and the view in QSize, so the first is rounded before
        // they are compared.
        QCOMPARE(widget.popoverContentSize().toSize(), shown->size());
        QCOMPARE(shown->geometry().center(), widget.containerView()->rect().center());
        widget.close();
    }

    // The linked view's counts as the service answers them: record hints all, or the pending ones
    // only when so set; discussions of a person that is not living; ordinances only with access.
    void linkedCountsFollowTheSettings()
    {
        // Three hints, of which R1 and R3 are pending. The count should read 3 with the setting
        // off and 2 with it on.
        server->setPersonResource(QStringLiteral("KWCB-HZV"), QStringLiteral("matches?records"),
            R"({"entries":[{"id":"R1","matchInfo":{"status":"Pending"}},{"id":"R2","matchInfo":{"status":"Accepted"}},
               {"id":"R3","matchInfo":{"status":"Pending"}}]})");
        server->setPersonResource(QStringLiteral("KWCB-HZV"), QStringLiteral("discussion-references"),
            R"({"persons":[{"id":"KWCB-HZV","discussion-references":[{"resourceId":"D1"},{"resourceId":"D2"}]}]})");
        server->setPersonResource(QStringLiteral("KWCB-HZV"), QStringLiteral("sources"),
            R"({"persons":[{"id":"KWCB-HZV","sources":[{"id":"S1"}]}]})");
        ManagedObjectContext context;
        Person *ben = context.createNewPerson();
        // No version is marked current for him here, and he is expected in the plain linked view
        // although the server reports a modification of 2000. Having no marked version does not
        // count as changed.
        ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
        FamilySearchCoordinator coordinator(&context);
        QVERIFY(logInDirectly(&coordinator));
        // Controller and view are built anew in each round, after the setting is written, so no
        // count from the round before can satisfy a check.
        for (const bool pendingOnly : {false, true}) {
            defaults()->setBoolForKey(
                pendingOnly, QLatin1String(FamilySearchStatusKeys::OnlyShowPendingRecordMatchesCountKey));
            FamilySearchPersonStatusController status(ben, &coordinator);
            FamilySearchPersonStatusView view(nullptr, QRect(0, 0, 750, 300));
            view.setFamilySearchPersonStatusController(&status);
            // Started after the view is attached, so that the view follows the controller from its
            // first change of state.
            status.start();
            QTRY_VERIFY(qobject_cast<PinnedFamilySearchStatusSubView *>(view.currentView()));
            auto *pinned = qobject_cast<PinnedFamilySearchStatusSubView *>(view.currentView());
            // Sources, hints and discussions are filled in separately, so each is awaited by
            // itself. For the hints the wait ends at the first text that is not empty, and that
            // text must already be the right one.
            QTRY_COMPARE(pinned->sourcesCountTextField()->text(), QStringLiteral("Sources: 1"));
            QTRY_VERIFY(!pinned->recordHintsCountTextField()->text().isEmpty());
            QCOMPARE(pinned->recordHintsCountTextField()->text(),
                pendingOnly ? QStringLiteral("Pending: 2") : QStringLiteral("Hints: 3"));
            QTRY_COMPARE(pinned->discussionsCountTextField()->text(), QStringLiteral("Discussions: 2"));
            QVERIFY(pinned->discussionsHelpTextField()->text().isEmpty());
            // Access to ordinances is not granted in this test, so the button stays disabled and
            // the ready count empty, even for a linked person.
            QVERIFY(!pinned->ordinancesButton()->isEnabled());
            QVERIFY(pinned->readyOrdinancesTextField()->text().isEmpty());
            QVERIFY(pinned->webPageButton()->isEnabled());
            if (!pendingOnly)
                keepScreenshot(&view, QStringLiteral("familysearch-status-pinned-counts"));
        }
    }

    // With access to temple ordinances, the ready ones of a linked person are counted (and make the
    // editor's button glow).
    void readyOrdinancesWithAccess()
    {
        // Builds one ordinance as the service writes it, with type and status both as full URIs
        // that end in the given word.
        const auto ordinance = [](const char *type, const char *state) {
            return QJsonObject {
                {QStringLiteral("type"), QStringLiteral("http://lds.org/") + QLatin1String(type)},
                {QStringLiteral("status"), QStringLiteral("http://lds.org/") + QLatin1String(state)}};
        };
        // Granted before signing in, because ordinancesEnabled() is checked right after that
        // without waiting.
        server->setOrdinanceAccess(true);
        // Two ordinances with different states, so that the result tells counting the ready ones
        // (1) from counting all of them (2).
        server->setPersonResource(QStringLiteral("KWCB-HZV"), QStringLiteral("ordinances"),
            QJsonDocument(QJsonObject {{QStringLiteral("persons"),
                              QJsonArray {QJsonObject {{QStringLiteral("id"), QStringLiteral("KWCB-HZV")},
                                  {QStringLiteral("ordinances"),
                                      QJsonArray {ordinance("Baptism", "Ready"),
                                          ordinance("Endowment", "Completed")}}}}}})
                .toJson());
        ManagedObjectContext context;
        Person *ben = context.createNewPerson();
        ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
        FamilySearchCoordinator coordinator(&context);
        QVERIFY(logInDirectly(&coordinator));
        QVERIFY(coordinator.ordinancesEnabled());
        FamilySearchPersonStatusController status(ben, &coordinator);
        FamilySearchPersonStatusView view(nullptr, QRect(0, 0, 750, 300));
        view.setFamilySearchPersonStatusController(&status);
        status.start();
        // Waits on the controller and then reads the view without waiting again: the view has to
        // be up to date by the time the controller holds the results.
        QTRY_COMPARE(status.readyOrdinancesResults().size(), qsizetype(1));
        auto *pinned = qobject_cast<PinnedFamilySearchStatusSubView *>(view.currentView());
        QVERIFY(pinned);
        QCOMPARE(pinned->readyOrdinancesTextField()->text(), QStringLiteral("Ready: 1"));
    }

    // A person merged on the service into another is linked still, in the same view, naming the
    // survivor; a person the service cannot read is told on the window, and nothing changes.
    void mergedAndFailedReads()
    {
        server->setMergedPerson(QStringLiteral("KWCB-HZV"), QStringLiteral("KWZP-8K5"));
        ManagedObjectContext context;
        Person *ben = context.createNewPerson();
        ben->setFamilySearchID(QStringLiteral("KWCB-HZV"));
        // An ID for which nothing is scripted, so reading this person fails with the service's own
        // message.
        Person *gone = context.createNewPerson();
        gone->setFamilySearchID(QStringLiteral("KWZZ-000"));
        FamilySearchCoordinator coordinator(&context);
        QVERIFY(logInDirectly(&coordinator));
        FamilySearchPersonStatusController merged(ben, &coordinator);
        merged.start();
        // Being merged is a state of its own, yet the local link is not moved: Ben keeps KWCB-HZV,
        // and the survivor KWZP-8K5 is merely reported by the controller.
        QTRY_COMPARE(merged.state(), int(FamilySearchPersonStatusController::PinnedAndMerged));
        QCOMPARE(merged.mergedIntoFamilySearchID(), QStringLiteral("KWZP-8K5"));
        QCOMPARE(ben->familySearchID(), QStringLiteral("KWCB-HZV"));

        QWidget window;
        window.show();
        FamilySearchPersonStatusController failing(gone, &coordinator);
        // The window on which errors are shown; the message box must have it as its parent. It is
        // set before start(), so it is in place when the failure comes.
        failing.setWindowForFamilySearchErrorSheets(&window);
        failing.start();
        QMessageBox *told = waitForVisible<QMessageBox>(QStringLiteral("FamilySearchErrorAlert"));
        QVERIFY(told);
        QVERIFY(told->informativeText().contains(QStringLiteral("Person not found.")));
        QCOMPARE(told->parentWidget(), &window);
        // Closes the box before its parent window, a local, goes out of scope.
        told->done(0);
        // The failed read must not be taken for "not found" or for a lost link: the state stays
        // None and the stored ID is kept.
        QCOMPARE(failing.state(), int(FamilySearchPersonStatusController::None));
        QCOMPARE(gone->familySearchID(), QStringLiteral("KWZZ-000"));
    }

    // The person's page on the service's web site exists only for an identifier of the service's
    // form, so nothing else typed into the database reaches the address.
    void webPageOnlyForServiceIdentifiers_data()
    {
        // Each row gives an ID and whether a page is expected for it. The accepted rows have four
        // characters, a hyphen and then three or four, in capitals and digits. The others each
        // break that form in one way: nothing at all, a relative path, lower case, or a query
        // added to a valid ID.
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("page");
        QTest::newRow("service form") << "KWCB-HZV" << true;
        QTest::newRow("four and four") << "L1ZX-9QRT" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("path") << "../admin" << false;
        QTest::newRow("lower case") << "kwcb-hzv" << false;
        QTest::newRow("query") << "KWCB-HZV?x=1" << false;
    }

    void webPageOnlyForServiceIdentifiers()
    {
        QFETCH(QString, id);
        ManagedObjectContext context;
        FamilySearchCoordinator coordinator(&context);
        // Needs no sign-in, as the address is built from the ID alone. An empty URL is how a
        // refused ID is reported.
        const QUrl page = coordinator.urlLinkForFamilySearchPersonOnFamilySearchUserWebSite(id);
        // QTEST compares with the "page" column of the current row, which is a bool and distinct
        // from the local URL of the same name.
        QTEST(!page.isEmpty(), "page");
        // For an accepted ID the path must end in exactly that ID, unchanged.
        if (!page.isEmpty())
            QCOMPARE(page.path(), QStringLiteral("/tree/person/details/") + id);
    }

    // A person the tree does not have is added to it: the service names the new person, the
    // local person is linked to it and shows as linked.
    void addingAPersonToTheTreeLinksIt()
    {
        // Set in advance, so the ID the server gives to the next person created is known and can
        // be compared with the one stored on Cleo.
        server->setNextCreatedPersonID(QStringLiteral("KWZP-8K5"));
        ManagedObjectContext context;
        Person *cleo = context.createNewPerson();
        cleo->setFirstName(QStringLiteral("Cleo"));
        cleo->setLastName(QStringLiteral("Lind"));
        FamilySearchCoordinator coordinator(&context);
        QVERIFY(logInDirectly(&coordinator));
        FamilySearchPersonStatusController status(cleo, &coordinator);
        status.start();
        // The search for matches has to finish first. It finds none for Cleo, and adding her
        // starts from that state.
        QTRY_COMPARE(status.state(), int(FamilySearchPersonStatusController::NotFound));
        status.uploadPersonToFamilySearch();
        QTRY_COMPARE(status.state(), int(FamilySearchPersonStatusController::Pinned));
        QCOMPARE(cleo->familySearchID(), QStringLiteral("KWZP-8K5"));
        // Looks at what was sent, since a link alone would not show that her name went along with
        // the request.
        const QByteArray sent = server->lastRequest("POST", QStringLiteral("/platform/tree/persons")).body;
        QVERIFY(sent.contains("Cleo") && sent.contains("Lind"));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class it refers to.
KW_TEST_MAIN(TestFamilySearchPersonStatus)
#include "tst_familysearchpersonstatus.moc"
