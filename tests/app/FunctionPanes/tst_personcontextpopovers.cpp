/*
 * Opens the popovers and the inline tree that show a person's relatives, timeline and implausible
 * dates, and checks what they display and whom a click hands back to the tree pane or the person
 * editor. The pane tests fill a small database with one of the family builders, open a pane with
 * openTree() or openPersons(), and fetch a popover opened by a button through topmost(). People
 * are then looked up by first name and compared by pointer. A click on a card needs a finished
 * layout, so the tree's rebuild is waited out before centreOf() is asked for a position.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"
#include "app/Controls/MiniTimelineView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPaneContentViews.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"
#include "app/FunctionPanes/Edit/PersonContext/MiniTimelineWidget.h"
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidget.h"
#include "app/FunctionPanes/Edit/PersonContext/PlausibilityWidget.h"
#include "app/FunctionPanes/Edit/PersonContext/SharedSubView_PersonContext.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewFamilyInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewLocalPersonInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QWheelEvent>

namespace {

// Creates one Berg in the context. A null date is left unset; gender 0 goes with setMan and 1 with
// setWoman in the families below. The surname is shared, so the first name is what tells people
// apart in named().
Person *person(ManagedObjectContext *context, const char *first, int gender, const char *birth,
    const char *death = nullptr)
{
    Person *p = context->createNewPerson();
    p->setFirstName(QLatin1String(first));
    p->setLastName(QStringLiteral("Berg"));
    p->setGender(gender);
    if (birth)
        p->setBirthDate(QLatin1String(birth));
    if (death)
        p->setDeathDate(QLatin1String(death));
    return p;
}

// Gustav and Greta with their son Erik, who was born after Greta died; Erik and Eva with Lina. Erik
// is the start person.
void threeGenerations(ManagedObjectContext *context)
{
    Person *gustav = person(context, "Gustav", 0, "1801", "1870");
    // Greta's death on 3 MAR 1830 lies before any day of Erik's birth year 1831, while Gustav
    // lives until 1870. That makes the mother, not the father, part of the single warning the
    // tests count.
    Person *greta = person(context, "Greta", 1, "1805", "3 MAR 1830");
    Person *erik = person(context, "Erik", 0, "1831", "1900");
    Person *eva = person(context, "Eva", 1, "1835", "1910");
    Person *lina = person(context, "Lina", 1, "1860");
    // Erik is a child in the first family and the man in the second, which gives the tree one
    // generation above him and one below.
    Family *old = context->createNewFamily();
    old->setMan(gustav);
    old->setWoman(greta);
    old->addChildToFamily(erik);
    Family *young = context->createNewFamily();
    young->setMan(erik);
    young->setWoman(eva);
    young->addChildToFamily(lina);
    // The panes open on the start person, so the tests can expect Erik without selecting him
    // first.
    context->setStartPerson(erik);
}

// Nils with his parents, three wives and eight children: a family wider than a popover.
void wideFamily(ManagedObjectContext *context)
{
    // Nils, two parents, three wives and eight children make 1 + 2 + 3 + 8 = 14 people, the
    // familySize of the matching row in theContextPopoverFitsTheFamily_data().
    Person *nils = person(context, "Nils", 0, "1820");
    Family *parents = context->createNewFamily();
    parents->setMan(person(context, "Olof", 0, "1790"));
    parents->setWoman(person(context, "Karin", 1, "1795"));
    parents->addChildToFamily(nils);
    const char *wives[] = {"Anna", "Brita", "Cajsa"};
    const char *children[] = {"Per", "Pål", "Stina", "Maja", "Lars", "Elin", "Jon", "Sara"};
    // Counts on across the marriages, so no child's name is used twice.
    int child = 0;
    for (int wife = 0; wife < 3; ++wife) {
        Family *marriage = context->createNewFamily();
        marriage->setMan(nils);
        marriage->setWoman(person(context, wives[wife], 1, "1825"));
        // The first two wives get three children and the last gets two: 3 + 3 + 2 = 8, the length
        // of the children array. A change here has to keep child within that array. Genders
        // alternate 0, 1, 0 within a marriage.
        for (int n = 0; n < (wife == 2 ? 2 : 3); ++n)
            marriage->addChildToFamily(person(context, children[child++], n % 2, "1850"));
    }
    context->setStartPerson(nils);
}

// Compares the first name alone and returns the first match in the order of allPersonsInContext(),
// or nullptr. Callers ask for names that the family builder has given once.
Person *named(ManagedObjectContext *context, const char *first)
{
    for (Person *p : context->allPersonsInContext())
        if (p->firstName() == QLatin1String(first))
            return p;
    return nullptr;
}

// Opens the tree function and waits up to five seconds for a pane that has a valid root object and
// no pane animation running. A pane that doesn't get that far counts as a failure and gives
// nullptr, so a non-null result has its root set.
InteractiveTreePane *openTree(EditorPaneTestDatabase &db)
{
    if (!db.openFunction(QStringLiteral("InteractiveTree")))
        return nullptr;
    InteractiveTreePane *found = nullptr;
    // The wait's own answer is dropped because found already holds it: it is set in the poll where
    // the conditions are met together.
    QTest::qWaitFor(
        [&] {
            InteractiveTreePane *pane = db.pane<InteractiveTreePane>();
            if (pane && pane->interactiveTreeView() && pane->interactiveTreeView()->rootObject().isValid()
                && !db.controller()->areAnyPaneAnimationsInProgress())
                found = pane;
            return found != nullptr;
        },
        5000);
    return found;
}

// Opens the person editor and waits until a person is loaded and the pane animations are over.
// Unlike openTree(), it returns the pane even after a timeout, so a non-null result alone doesn't
// promise a current person.
EditPersonSheetPane *openPersons(EditorPaneTestDatabase &db)
{
    if (!db.openFunction(QStringLiteral("EditPersonSheet")))
        return nullptr;
    (void)QTest::qWaitFor([&] {
        EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
        return pane && !db.controller()->areAnyPaneAnimationsInProgress() && pane->currentPerson();
    });
    return db.pane<EditPersonSheetPane>();
}

// Gives the root as a Person, so it can be compared by pointer with what named() returns.
Person *rootOf(InteractiveTreeView *tree)
{
    return kvcObjectAs<Person>(tree->rootObject());
}

// Turns a person's card into a click position in the viewer. The info container has to know the
// person already, which is why the tests wait for the tree's rebuild before calling this.
QPoint centreOf(InteractiveTreeView *tree, Person *p)
{
    return tree->viewer()->rectOfInfo(tree->infoContainer()->infoForPerson(p)).center().toPoint();
}

template<class Widget>
Widget *topmost()
{
    // The cast is repeated on each poll, since the popover on top can change while events run. It
    // gives null as long as another kind of widget, or none, is on top; after a timeout the value
    // of the last poll is returned.
    Widget *widget = nullptr;
    QTest::qWaitFor([&] {
        widget = qobject_cast<Widget *>(BaseFloatingWidget::currentTopmostWidget());
        return widget && widget->isOpen();
    });
    return widget;
}

// Records whom the context popover hands on.
class ContextDelegate : public QObject, public PersonContextWidgetDelegate
{
public:
    // Appends instead of replacing, so a test sees how often it was called as well as with whom:
    // one click on Gustav must leave exactly one entry.
    void personContextWidgetDidSelectPerson(QObject *, Person *person) override { selected.append(person); }
    QList<Person *> selected;
};

} // namespace

// Qt Test runs the private slots as separate tests, except init() and the _data slots, which
// supply rows. The tests build their own people; the settings and the topmost popover outlive a
// test and are reset in init().
class TestPersonContextPopovers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and, for a function with data, before each row.
    void init()
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        defaults->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        // theInlineContextInTheEditor() turns this setting on and leaves it on; removing the key
        // gives the next test the default again.
        defaults->removeObjectForKey(
            QString::fromLatin1(EditPersonKeys::ShowPersonContextInEditSheetViewsKey));
        // A failed check returns from its test at once and can leave a popover open. Closing it
        // here keeps topmost() from finding it in the next test.
        BaseFloatingWidget::closeCurrentTopmostWidget();
    }

    // The tree's plausibility button glows for Erik; its popover names Erik and his mother; ignoring
    // the warning stores the check on both, the list empties and the button stops glowing.
    void ignoringAWarningFromTheTree()
    {
        EditorPaneTestDatabase db(QStringLiteral("Implausible"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        Person *erik = named(db.context(), "Erik"), *greta = named(db.context(), "Greta");
        QCOMPARE(rootOf(pane->interactiveTreeView()), erik);
        // One button is followed through the whole test: it glows, stops as the popover opens, and
        // must stay dark once the warning has been ignored.
        ButtonBarButton *button = pane->showPlausibilityWidgetButton();
        QVERIFY(button && button->isEnabled() && button->isVisible());
        QVERIFY(button->glows());

        QTest::mouseClick(button, Qt::LeftButton);
        auto *widget = topmost<PlausibilityWidget>();
        QVERIFY(widget);
        QVERIFY(!button->glows());
        AquaSelectionInfoTableView *table = widget->resultsTableView();
        QVERIFY(table && table->isVisible());
        // The single row is Erik's birth after Greta's death. Any other implausible date added to
        // threeGenerations would break this count and the later count of zero.
        QCOMPARE(table->model()->rowCount(), 1);
        const QString warning = table->model()->index(0, 0).data().toString();
        QVERIFY2(
            warning.contains(QLatin1String("Erik Berg")) && warning.contains(QLatin1String("Greta Berg")),
            qPrintable(warning));
        // A row taller than a single line of text leaves room for a warning that wraps.
        QVERIFY(table->rowHeight(0) > table->fontMetrics().height());
        QPushButton *ignore = widget->ignoreResultButton();
        QVERIFY(ignore && ignore->isVisible() && ignore->isEnabled());

        QTest::mouseClick(ignore, Qt::LeftButton);
        const QStringList check {QStringLiteral("ChildBornAfterMotherDeathPlausibilityAnalyzer")};
        // The check is stored by class name on both people of the warning. Comparing whole lists
        // also rules out a second or repeated entry.
        QCOMPARE(erik->excludedPlausibilityAnalyzerClassNames(), check);
        QCOMPARE(greta->excludedPlausibilityAnalyzerClassNames(), check);
        // The open table has to drop the row at once, without the popover being opened again.
        QCOMPARE(table->model()->rowCount(), 0);
        QVERIFY(!ignore->isEnabled());
        BaseFloatingWidget::closeCurrentTopmostWidget();
        // The glow already ended when the popover opened, so the next check says something about
        // the ignored warning only after the pane has updated its button states.
        pane->updateBottomButtonStates();
        QVERIFY(!button->glows());
        // Saved with the database.
        QVERIFY(db.context()->hasChanges());
    }

    void noIgnoreInAReadOnlyDatabase()
    {
        // A bare context is enough here because the popover is made directly, without a pane or a
        // database window.
        ManagedObjectContext context;
        threeGenerations(&context);
        // Set after the family exists, since creating people is itself a change to the context.
        context.setReadOnly(true);
        Person *erik = named(&context, "Erik");
        // Declared after the context and therefore destroyed before it. The popover needs a widget
        // on screen to attach to, hence the wait for its exposure.
        QWidget anchor;
        anchor.resize(200, 100);
        anchor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anchor));
        auto *widget = new PlausibilityWidget(
            InteractiveTreePane::objectsForPlausibilityWidgetForPerson(erik), &context, nullptr);
        widget->showAttachedToView(&anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
        QTRY_VERIFY(widget->isOpen());
        // The warning is still found and listed: being read-only takes away the ignoring, not the
        // check.
        QCOMPARE(widget->results().size(), 1);
        // isHidden() asks whether the button itself is hidden, while !isVisible() would also hold
        // if merely a parent were not shown.
        QVERIFY(widget->ignoreResultButton()->isHidden());
        // Calls the action directly, past the hidden button, to show that the action itself writes
        // nothing in a read-only context.
        widget->ignoreSelectedResult();
        QVERIFY(erik->excludedPlausibilityAnalyzerClassNames().isEmpty());
        widget->close();
    }

    // Five generations when set before showing, three otherwise; the root comes with the opening;
    // a click on a person goes to the delegate, a click on a family does nothing.
    void theContextPopover()
    {
        EditorPaneTestDatabase db(QStringLiteral("Context"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        Person *erik = named(db.context(), "Erik");
        // 5 is passed to the setter, while 0 means that the setter is not called and the popover's
        // own default has to show.
        for (int generations : {5, 0}) {
            // Made as the other panes make it; it goes away by itself once closed.
            QPointer<PersonContextWidget> widget = qobject_cast<PersonContextWidget *>(
                ClassRegistry::create<BaseFloatingWidget, Person *, FamilySearchCoordinator *>(
                    QStringLiteral("PersonContextWidget"), erik, nullptr));
            // The popover is created through the registry by class name, so the cast has to be
            // checked. The same QPointer turns null once the popover is deleted, which the end of
            // the pass relies on.
            QVERIFY(widget);
            if (generations)
                widget->setGenerationsInInteractiveTreeView(generations);
            // A new delegate for each pass starts with an empty list. It lives on the stack, so
            // the popover is closed before the pass ends.
            ContextDelegate delegate;
            widget->setPersonContextWidgetDelegate(&delegate);
            widget->showAttachedToView(
                pane->showPlausibilityWidgetButton(), QSizeF(), BaseFloatingWidget::MinYEdge);
            QTRY_VERIFY(widget->isOpen());
            InteractiveTreeView *tree = widget->interactiveTreeView();
            QVERIFY(tree && tree->isVisible());
            // With 5, both levels must be 5; with 0, where the setter was left alone, both must be
            // 3.
            const int expected = generations ? 5 : 3;
            QCOMPARE(tree->builder()->maximumAncestorsLevel(), expected);
            QCOMPARE(tree->builder()->maximumDescendantsLevel(), expected);
            QCOMPARE(rootOf(tree), erik);
            // centreOf() reads the places of the cards, and these are not final until the engine
            // has rebuilt.
            QTRY_VERIFY(!tree->engine()->needsRebuild());

            Person *gustav = named(db.context(), "Gustav");
            QTest::mouseClick(tree->viewer(), Qt::LeftButton, {}, centreOf(tree, gustav));
            QCOMPARE(delegate.selected, QList<Person *> {gustav});
            Family *family = erik->familiesWithPersonAsChild().first();
            // The family click goes straight to the handler with an info made on the stack, so the
            // test needs no position of a family in the drawing.
            InteractiveTreeViewFamilyInfo familyInfo(family);
            widget->interactiveTreeViewDidClickOnInfo(tree, &familyInfo, 1, QPointF());
            // Still the one entry from the click on Gustav: the family added nobody.
            QCOMPARE(delegate.selected.size(), 1);
            widget->close();
            // By now the popover may be deleted or just closed. Testing the pointer first keeps
            // isOpen() from being called on null.
            QTRY_VERIFY(!widget || !widget->isOpen());
        }
    }

    // scrollWidth, legacy and needed are the input; width, shown and scrolls are what the rule
    // must answer.
    void theTimelineHeightRule_data()
    {
        QTest::addColumn<int>("scrollWidth");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<int>("needed");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("scrolls");
        // 380 is below the limit of 400, so the timeline shows at its full height and gets the
        // full width of 480.
        QTest::newRow("fits") << 480 << false << 380 << 480 << 380 << false;
        // The limit itself still fits: 400 shows as 400 without scrolling.
        QTest::newRow("just fits") << 480 << false << 400 << 480 << 400 << false;
        // 900 is cut to 400 and scrolls, but the timeline keeps the width of 480.
        QTest::newRow("too high") << 480 << false << 900 << 480 << 400 << true;
        // Legacy scroll bars take room beside the content: 480 - 20 = 460 is left for the
        // timeline, even though 380 fits and nothing scrolls.
        QTest::newRow("legacy scroll bars") << 480 << true << 380 << 460 << 380 << false;
    }

    void theTimelineHeightRule()
    {
        QFETCH(int, scrollWidth);
        QFETCH(bool, legacy);
        QFETCH(int, needed);
        QFETCH(int, width);
        QFETCH(int, shown);
        QFETCH(bool, scrolls);
        // No row expects -1, so the comparison of askedWidth fails if the function never asks for
        // a height.
        int askedWidth = -1;
        const MiniTimelineWidget::TimelineSize size =
            MiniTimelineWidget::timelineSizeForScrollViewWidth(scrollWidth, legacy, [&](int w) {
                // Plays the layout's part: it notes the width it is asked about and answers with
                // the row's height, so the rule is tested without a view.
                askedWidth = w;
                return needed;
            });
        QCOMPARE(askedWidth, width);
        QCOMPARE(size.timelineWidth, width);
        // The timeline keeps its full height even when less of it shows: in the row with 900,
        // timelineHeight is 900 and shownHeight is 400.
        QCOMPARE(size.timelineHeight, needed);
        QCOMPARE(size.shownHeight, shown);
        QCOMPARE(size.scrolls, scrolls);
    }

    // The tree's timeline button: the popover as high as its rows; a click on the father's row
    // re-roots the tree there and closes the popover. A long family scrolls in 400 points.
    void theTimelineFromTheTree()
    {
        EditorPaneTestDatabase db(QStringLiteral("Timeline"), threeGenerations);
        InteractiveTreePane *pane = openTree(db);
        QVERIFY(pane);
        QTest::mouseClick(pane->showMiniTimelineWidgetButton(), Qt::LeftButton);
        // Held weakly, since the click on a row further down closes the popover and may delete it.
        QPointer<MiniTimelineWidget> widget = topmost<MiniTimelineWidget>();
        QVERIFY(widget);
        MiniTimelineView *view = widget->miniTimelineView();
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->rootPerson(), named(db.context(), "Erik"));
        // Five rows, as many as threeGenerations has people.
        QCOMPARE(view->layout().rows().size(), 5);
        QVERIFY(view->height() <= MiniTimelineWidget::maximumHeight);
        QCOMPARE(widget->scrollView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The viewport is exactly as high as the view, so there is nothing to scroll and no empty
        // space below it.
        QCOMPARE(widget->scrollView()->viewport()->height(), view->height());
        Person *gustav = named(db.context(), "Gustav");
        // The row is found by its person and not by an index, so the order in which the layout
        // lists people doesn't matter here.
        QPointF row;
        for (const MiniTimelineLayout::Row &r : view->layout().rows())
            if (r.person == gustav)
                row = r.labelRect.center();
        QTest::mouseClick(view, Qt::LeftButton, {}, row.toPoint());
        // QTRY_COMPARE repeats the whole expression, so the pane and its root are read anew on
        // each try while the change of root is under way.
        QTRY_COMPARE(rootOf(db.pane<InteractiveTreePane>()->interactiveTreeView()), gustav);
        QTRY_VERIFY(!widget || !widget->isOpen());

        Person *erik = named(db.context(), "Erik");
        // Thirty people without any family link are enough, because the widget takes its list of
        // relatives from the caller. Their rows must add up to more than maximumHeight.
        QList<Person *> many;
        for (int i = 0; i < 30; ++i)
            many.append(person(db.context(), "Kid", i % 2, "1860"));
        auto *tall = new MiniTimelineWidget(erik, many, nullptr);
        tall->showAttachedToView(db.window, QSizeF(), BaseFloatingWidget::MinYEdge);
        QTRY_VERIFY(tall->isOpen());
        QVERIFY(tall->miniTimelineView()->height() > MiniTimelineWidget::maximumHeight);
        // The frame takes frameWidth() at the top and again at the bottom, so twice that comes off
        // first. With a frame of 1, for instance, the scroll view would be 402 high.
        QCOMPARE(tall->scrollView()->height() - 2 * tall->scrollView()->frameWidth(),
            MiniTimelineWidget::maximumHeight);
        QCOMPARE(tall->scrollView()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        tall->close();
    }

    // The person editor's bar: the plausibility button glows for Erik; a person clicked in the
    // context popover or on the timeline becomes the edited one.
    void thePopoversFromTheEditor()
    {
        EditorPaneTestDatabase db(QStringLiteral("EditorPopovers"), threeGenerations);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        QCOMPARE(pane->currentPerson(), named(db.context(), "Erik"));
        QVERIFY(pane->showPlausibilityWidgetButton() && pane->showPlausibilityWidgetButton()->glows());

        QVERIFY(pane->showPersonContextWidgetButton());
        QTest::mouseClick(pane->showPersonContextWidgetButton(), Qt::LeftButton);
        QPointer<PersonContextWidget> context = topmost<PersonContextWidget>();
        QVERIFY(context);
        InteractiveTreeView *tree = context->interactiveTreeView();
        // Both conditions matter for the click: the tree has to be visible, and its cards have to
        // be where centreOf() will say they are.
        QTRY_VERIFY(tree->isVisible() && !tree->engine()->needsRebuild());
        Person *gustav = named(db.context(), "Gustav");
        QTest::mouseClick(tree->viewer(), Qt::LeftButton, {}, centreOf(tree, gustav));
        // The pane has to take over the person the popover hands on, and the popover then closes
        // without being told to by the test.
        QTRY_COMPARE(pane->currentPerson(), gustav);
        QTRY_VERIFY(!context || !context->isOpen());
        // Gustav's family holds the warning about his son and wife; Lina's records hold none.
        QVERIFY(pane->showPlausibilityWidgetButton()->glows());
        // Lina is the counter-check: glowing for Erik and Gustav would also fit a button that
        // glows for everybody.
        pane->selectObject(named(db.context(), "Lina"));
        QTRY_VERIFY(!pane->showPlausibilityWidgetButton()->glows());

        QTest::mouseClick(pane->showMiniTimelineWidgetButton(), Qt::LeftButton);
        QPointer<MiniTimelineWidget> timeline = topmost<MiniTimelineWidget>();
        QVERIFY(timeline);
        // Erik is Lina's father, so he has a row in the timeline opened for her.
        Person *erik = named(db.context(), "Erik");
        QPointF row;
        for (const MiniTimelineLayout::Row &r : timeline->miniTimelineView()->layout().rows())
            if (r.person == erik)
                row = r.labelRect.center();
        QTest::mouseClick(timeline->miniTimelineView(), Qt::LeftButton, {}, row.toPoint());
        QTRY_COMPARE(pane->currentPerson(), erik);
        QTRY_VERIFY(!timeline || !timeline->isOpen());
    }

    // The popover shows the edited person's whole family as it opens: a wider one is zoomed out until
    // every card is inside it, but never so far that the names cannot be read (the rest is panned
    // to); one that fits keeps the tree's own zoom, never zoomed in.
    void theContextPopoverFitsTheFamily_data()
    {
        // familySize picks the family and is checked against the people found. wholeFamily says
        // whether the cards of all relatives, or just the root's, must lie inside the popover.
        QTest::addColumn<int>("familySize");
        QTest::addColumn<bool>("zoomedOut");
        QTest::addColumn<bool>("wholeFamily");
        // Just Nils is required to be wholly visible here, since the zoom stops at its lower limit
        // before the others need to fit.
        QTest::newRow("three partners, eight children") << 14 << true << false;
        // Erik, two parents, Eva and Lina: five people who must fit after zooming out.
        QTest::newRow("parents, partner, child") << 5 << true << true;
        // One card fits as it is, so the zoom must stay at the default instead of growing to fill
        // the space.
        QTest::newRow("alone") << 1 << false << true;
    }

    void theContextPopoverFitsTheFamily()
    {
        QFETCH(int, familySize);
        QFETCH(bool, zoomedOut);
        QFETCH(bool, wholeFamily);
        {
            // The size in the name gives each row a database name of its own, such as Context14.
            EditorPaneTestDatabase db(
                QStringLiteral("Context%1").arg(familySize), [familySize](ManagedObjectContext *context) {
                    if (familySize == 14)
                        wideFamily(context);
                    else if (familySize == 5)
                        threeGenerations(context);
                    else
                        context->setStartPerson(person(context, "Ebba", 1, "1900"));
                });
            EditPersonSheetPane *pane = openPersons(db);
            QVERIFY(pane);
            Person *root = pane->currentPerson();
            QVERIFY(root);
            QTest::mouseClick(pane->showPersonContextWidgetButton(), Qt::LeftButton);
            QPointer<PersonContextWidget> context = topmost<PersonContextWidget>();
            QVERIFY(context);
            InteractiveTreeView *tree = context->interactiveTreeView();
            QTRY_VERIFY(tree->isVisible() && !tree->engine()->needsRebuild());
            InteractiveTreeView3DViewer *viewer = tree->viewer();
            // The zoom and the places of the cards can still change during an animation, so
            // measuring starts after it.
            QTRY_VERIFY(!viewer->isAnimating());
            const QList<Person *> family =
                QList<Person *> {root} + root->allParents() + root->allPartners() + root->allChildren();
            // The root was added by hand, and with the relatives the count must come to
            // familySize. This also catches a person listed twice.
            QCOMPARE(family.size(), familySize);
            const QRectF room = viewer->roomForCards();
            // Asks for the rectangle on each call instead of storing it, because the cards move
            // when the view is panned below, while room stays as measured.
            const auto cardOf = [&](Person *member) {
                return viewer->rectOfInfo(tree->infoContainer()->infoForPerson(member));
            };
            for (Person *member : wholeFamily ? family : QList<Person *> {root}) {
                const QRectF card = cardOf(member);
                // An empty rectangle would mean that the person has no card, so it fails just like
                // a card that reaches over the edge.
                QVERIFY2(!card.isEmpty() && room.contains(card),
                    qPrintable(member->firstName() + QStringLiteral(" is cut off")));
            }
            if (!wholeFamily) {
                // Legible, the person in the middle; a touchpad's scroll brings the rest in.
                QVERIFY(viewer->zoom() >= 0.6f - 0.001f);
                // In the middle means less than a tenth of the width away: in a room 480 wide, the
                // card's centre may be off by less than 48.
                QVERIFY(qAbs(cardOf(root).center().x() - room.center().x()) < room.width() / 10);
                const QPointF before = cardOf(root).center();
                // A purely horizontal scroll, -120 in both the pixel and the angle delta, with no
                // button or modifier held.
                QWheelEvent wheel(QPointF(room.center()), viewer->mapToGlobal(room.center()), QPoint(-120, 0),
                    QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(viewer, &wheel);
                QTRY_VERIFY(cardOf(root).center() != before);
            }
            // Strictly below the default for a family that doesn't fit, and equal to it otherwise,
            // which rules out zooming in as well.
            if (zoomedOut)
                QVERIFY(viewer->zoom() < InteractiveTreeView3DViewer::defaultZoom());
            else
                QCOMPARE(viewer->zoom(), InteractiveTreeView3DViewer::defaultZoom());
            // Closed and waited for inside the block, so the popover is no longer open when the
            // database of this row is destroyed.
            context->close();
            QTRY_VERIFY(!context || !context->isOpen());
        }
    }

    // With the setting, the person editor shows the tree above its list; a click on a person there
    // edits that person.
    void theInlineContextInTheEditor()
    {
        // Switched on before the pane is opened, so that the editor comes up with the tree in it.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            true, QString::fromLatin1(EditPersonKeys::ShowPersonContextInEditSheetViewsKey));
        EditorPaneTestDatabase db(QStringLiteral("Inline"), threeGenerations);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        auto *context = qobject_cast<SharedSubView_PersonContext *>(pane->personContext());
        QVERIFY(context);
        QCOMPARE(context->person(), pane->currentPerson());
        InteractiveTreeView *tree = context->interactiveTreeView();
        QTRY_VERIFY(tree->isVisible() && !tree->engine()->needsRebuild());
        Person *lina = named(db.context(), "Lina");
        QTest::mouseClick(tree->viewer(), Qt::LeftButton, {}, centreOf(tree, lina));
        QTRY_COMPARE(pane->currentPerson(), lina);
        // The inline tree stays open, unlike the popover, and has to follow the pane to the new
        // person.
        QCOMPARE(context->person(), lina);
        Family *family = lina->familiesWithPersonAsChild().first();
        InteractiveTreeViewFamilyInfo familyInfo(family);
        // Called directly, as in theContextPopover(): a click on a family must leave Lina as the
        // edited person.
        context->interactiveTreeViewDidClickOnInfo(tree, &familyInfo, 1, QPointF());
        QCOMPARE(pane->currentPerson(), lina);
    }

    // The three popovers over the person editor, for a look (KW_SCREENSHOT_DIR).
    void screenshotOfThePopovers()
    {
        EditorPaneTestDatabase db(QStringLiteral("Screenshot"), threeGenerations);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *erik = pane->currentPerson();
        // The sheet's title block has to be there before the window is grabbed, or the picture
        // would show an unfinished editor.
        QVERIFY(db.sheetBlock<EditPersonSheetPane_TitleContentView>(pane->editSheetView()));
        QImage shot = db.window->grab().toImage();
        QPainter painter(&shot);
        // Each at its own place: the timeline and the warnings below the toolbar, the tree above the
        // bottom bar.
        // Shown one after the other (only one popover is open at a time) and drawn side by side.
        struct Placement
        {
            // Weak, because a closed popover may delete itself while the list lives on until the
            // end of the test.
            QPointer<BaseFloatingWidget> widget;
            QPoint drawnAt;
        };
        const QList<Placement> placements {
            {new MiniTimelineWidget(erik, erik->allDirectlyRelatedPersons(), pane), QPoint(30, 128)},
            {new PlausibilityWidget(
                 InteractiveTreePane::objectsForPlausibilityWidgetForPerson(erik), db.context(), pane),
                QPoint(560, 128)},
            {new PersonContextWidget(erik, nullptr), QPoint(300, 400)}};
        // The widgets are created together above but shown in turn, and each is painted into the
        // picture before it closes.
        for (const Placement &placement : placements) {
            QPointer<BaseFloatingWidget> widget = placement.widget;
            widget->showAttachedToView(pane->contentView(), QSizeF(), BaseFloatingWidget::MinYEdge);
            QTRY_VERIFY(widget->isOpen() && widget->popoverWindow()->isVisible());
            // The tree's popover needs a second wait, as its cards are not in place until the
            // engine has rebuilt.
            if (auto *context = qobject_cast<PersonContextWidget *>(widget.data()))
                QTRY_VERIFY(!context->interactiveTreeView()->engine()->needsRebuild());
            painter.drawImage(placement.drawnAt, widget->popoverWindow()->grab().toImage());
            widget->close();
            QTRY_VERIFY(!widget || !widget->isOpen());
        }
        // The painter has to let go of the image before it is saved.
        painter.end();
        // Without the variable no picture is written, but the three popovers have still been
        // opened and closed as a test.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/PersonContextPopovers.png"));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in a .cpp file; without
// it the meta object that lists the test slots would be missing.
KW_TEST_MAIN(TestPersonContextPopovers)
#include "tst_personcontextpopovers.moc"
