/*
 * Checks how the place of an event is edited, both through the popover that opens from a place
 * cell in a list and through the place block of an event's own sheet. EventFixture builds a small
 * model, hosts an edit sheet with the named blocks in a real window, and drives it with simulated
 * mouse and key events; the tests then compare the model, the undo count and the shown text. A
 * test has to call show() with a root object before it asks for a block or a cell, since both are
 * looked up in the sheet's current content. TestEventPlaceList serves the popover tests and reads
 * its rows from a static list that the fixture fills. Popovers are found through static functions
 * of BaseFloatingWidget, so one left open would be seen by the next fixture.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"
#include "tests/app/EditSheets/RecordingEditSheetTestPane.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AutoCompletitionComboBox.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/LightBorderedAutoCompletitionComboBox.h"
#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/EditEventPlaceWidget.h"
#include "app/EditSheets/EditSheetListPlaceControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_PlaceContentView.h"
#include "app/FunctionPanes/View/Maps/CoordinatesSelectionWidget.h"
#include "app/Lists/SectionedListTableViewConnector.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SegmentedInspectorSectionedListContentViews.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>

// The events of the sheet's person, one row each, with the place cell; the list writes what a cell
// hands on into the event, as the event lists of the editors do.
class TestEventPlaceList : public BaseEditSheetListContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetListContentSubView::BaseEditSheetListContentSubView;
    // Static because the fixture names the block by its class and has no instance to hand the
    // events to. Each fixture replaces the list before its sheet is built, so the pointers belong
    // to the context of the latest fixture.
    static inline QList<Event *> events;
    QString title() const override { return QStringLiteral("Events"); }
    qint64 numberOfRows() override { return events.size(); }
    qint64 numberOfColumns() override { return 1; }
    bool shouldShowHeaders() override { return false; }
    QVariant representedObjectForRow(qint64 row) override { return QVariant::fromValue(events.at(row)); }
    EditSheetListControlFactory controlClassForRow(const QVariant &, qint64) override
    {
        return [](auto *row) {
            return new EditSheetListPlaceControl(row);
        };
    }
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64) override
    {
        // The cast is unchecked and relies on controlClassForRow creating this control type for
        // every row. Change the two together.
        static_cast<EditSheetListPlaceControl *>(control)->setAssociatedEvent(object.value<Event *>());
    }
    QVariant valueForRow(const QVariant &object, qint64) override
    {
        // An event without a place gives an empty variant, not a variant holding a null pointer,
        // so a validity check on the value is enough to tell the two cases apart.
        Place *place = object.value<Event *>()->assignedPlace();
        return place ? QVariant::fromValue(place) : QVariant();
    }
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64) override
    {
        // value<Place *>() gives null for an empty variant, so a cell that hands on "no place"
        // clears the event's place by this same path. It is the counterpart of valueForRow.
        object.value<Event *>()->setAssignedPlace(value.value<Place *>());
    }
    void buildContentViews() override
    {
        BaseEditSheetListContentSubView::buildContentViews();
        reloadData();
    }
};

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(TestEventPlaceList)

namespace {

// A person with a birth (no place) and a burial in London, which a neighbour's death shares.
struct EventFixture
{
    // The undo manager is attached before the model is built, and the setup is then wiped from it,
    // so that the undo counts in the tests start at zero. Both the static event list and the block
    // names have to be set before the content is initialised, because the sheet is built from
    // them.
    explicit EventFixture(const QStringList &blocks, bool readOnly = false)
        : pane(&context)
    {
        context.setUndoManager(&undo);
        person = context.createNewPerson();
        person->setFirstName(QStringLiteral("Ada"));
        birth = person->createNewPersonEvent();
        burial = person->createNewPersonEvent();
        london = context.createNewPlace();
        london->setPlace(QStringLiteral("London"));
        london->setCountry(QStringLiteral("England"));
        Coordinate *coordinate = london->createCoordinate();
        coordinate->setLatitude(51.5);
        coordinate->setLongitude(-0.1);
        burial->setAssignedPlace(london);
        neighbour = context.createNewPerson()->createNewPersonEvent();
        neighbour->setAssignedPlace(london);
        // Pending changes are processed before the undo stack is emptied. The other way round,
        // steps registered late by the setup could be counted with those of the test, which
        // compares with exact numbers such as 0 and 1.
        context.processPendingChanges();
        undo.removeAllActions();
        TestEventPlaceList::events = {birth, burial};
        pane.blockNames = blocks;
        pane.readOnly = readOnly;
        window.resize(820, 700);
        pane.addAsSubViewToContainerView(&window);
        pane.performContentViewInitialization();
        window.show();
        window.activateWindow();
        // The simulated clicks use positions inside laid out widgets, so the window has to be on
        // screen before a test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~EventFixture()
    {
        // A failed check returns early from a test and may leave its popover open. Closing it here
        // keeps it from being taken for the popover of the next fixture; the short run of the
        // event loop gives deferred closing work time to finish.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        runLoopFor(10);
    }
    void show(ManagedObject *root)
    {
        // The rebuild may go on after the call returns and may be animated. Waiting for both to
        // end means that block() and placeCell() find the final widgets, and that clicks land
        // where the cells have come to rest.
        pane.sheet()->rebuildWithRootObject(root);
        KW_RUN_UNTIL(!pane.sheet()->isRebuildPending() && !pane.sheet()->isAnimationRunning());
    }
    template<class T>
    T *block() const
    {
        // The class name comes from the meta object, so the template argument alone decides which
        // block is looked up. The result is null if the sheet has no content yet or the content
        // has no such block.
        EditSheetViewContentView *content = pane.sheet()->currentContentView();
        return content ? qobject_cast<T *>(content->subViewWithClass(T::staticMetaObject.className()))
                       : nullptr;
    }
    EditSheetListPlaceControl *placeCell(Event *event) const
    {
        // The row is looked up afresh on each call, so a cell fetched after a change is the one
        // now in the list. Null comes back when the list or the event's row is not there; the
        // place control is the row's first and only column.
        auto *list = block<TestEventPlaceList>();
        auto *row = list ? list->findRowForRepresentedObject(QVariant::fromValue(event)) : nullptr;
        return row ? qobject_cast<EditSheetListPlaceControl *>(row->controls().at(0)) : nullptr;
    }
    // Clicks the event's place cell and answers the popover that opened.
    EditEventPlaceWidget *openPopover(Event *event)
    {
        EditSheetListPlaceControl *cell = placeCell(event);
        if (!cell)
            return nullptr;
        // The click goes to the row view at the cell's centre, so it takes the same way through
        // the row as a user's click. No popover may be open beforehand: the wait below would end
        // at once and the old one would be returned. A floating widget of another type gives null.
        QTest::mouseClick(cell->rowView(), Qt::LeftButton, {}, cell->centerInRow());
        if (!runLoopUntil([] { return BaseFloatingWidget::isAnyWidgetVisible(); }))
            return nullptr;
        return qobject_cast<EditEventPlaceWidget *>(BaseFloatingWidget::currentTopmostWidget());
    }
    static void type(QComboBox *box, const QString &text)
    {
        // Selecting everything first makes the typed keys replace the old text. With an empty text
        // no key is sent and the old text stays, which is why typeNames clears the fields itself.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }
    static void typeNames(EditEventPlaceWidget *widget, const QStringList &names)
    {
        // Names are given in the order place, county, state, country, and there must be four of
        // them, as at() does not accept an index past the end. An empty string leaves its field
        // cleared: {"Paris", "", "", "France"} over London in England drops both old names and
        // fills only the first and last field.
        const QList<QComboBox *> boxes {widget->placeNameComboBox(), widget->countyNameComboBox(),
            widget->stateNameComboBox(), widget->countryNameComboBox()};
        for (int i = 0; i < 4; ++i) {
            boxes.at(i)->lineEdit()->clear();
            if (!names.at(i).isEmpty())
                type(boxes.at(i), names.at(i));
        }
    }
    // A press somewhere on the window, away from the popover.
    void clickOutside()
    {
        // The point lies 5 pixels in from the bottom right corner, which is (815, 695) at the
        // fixture's size of 820 by 700. A popover that covered this corner would take the click
        // itself. The short wait lets the closing and the commit run.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() - 5, window.height() - 5));
        runLoopFor(20);
    }

    // The order of declaration matters: pane takes the address of context when it is constructed
    // and is placed in window, so it comes after both and is destroyed before them.
    ManagedObjectContext context;
    UndoManager undo;
    QWidget window;
    RecordingEditSheetTestPane pane;
    Person *person = nullptr;
    Event *birth = nullptr;
    Event *burial = nullptr;
    Event *neighbour = nullptr;
    Place *london = nullptr;
};

// These strings have to match the class names exactly, since the sheet is given its blocks by name
// and block() searches by the name from the meta object.
const QStringList listBlocks {QStringLiteral("TestEventPlaceList")};
const QStringList placeBlocks {QStringLiteral("SharedEditSheetContentSubView_PlaceContentView")};

QAbstractButton *buttonOf(QMessageBox *box, int index)
{
    // Picks a choice by its position, so a test does not depend on the wording. A null box or an
    // index out of range gives null.
    return box ? box->buttons().value(index) : nullptr;
}

// The buttons of a question in the order they were given.
QAbstractButton *choiceButton(QMessageBox *box, const QString &text)
{
    // Compares the whole text. Unlike buttonOf this needs a box that is not null, so check the
    // question first.
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// Each test builds its own fixture, so no model, window or undo stack is carried from one to the
// next. What they do share is the static state of the sheet settings, the event list and the
// floating widgets.
class TestEventPlaceEditing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so settings changed by one test do not reach
    // the next.
    void init() { resetSheetSettings(); }

    void newNameAndOutsideClickCommitInOneUndoStep()
    {
        EventFixture fixture(listBlocks);
        fixture.show(fixture.person);
        EditEventPlaceWidget *widget = fixture.openPopover(fixture.birth);
        QVERIFY(widget);
        QCOMPARE(widget->shownEdge(), int(BaseFloatingWidget::MaxXEdge));
        QVERIFY(!widget->removeButton()->isEnabled());
        QCOMPARE(widget->latitudeCoordinateLabel()->text(), QStringLiteral("-"));
        // Counted after the popover has opened and before anything is typed, so the comparison
        // with places + 1 shows that typing and committing four fields made exactly one place, not
        // one for each field or key.
        const int places = fixture.context.placeCountInContext();

        EventFixture::typeNames(widget, {"Bath", "", "Somerset", "England"});
        fixture.clickOutside();
        QVERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        Place *bath = fixture.birth->assignedPlace();
        QVERIFY(bath);
        QCOMPARE(bath->place(), QStringLiteral("Bath"));
        QCOMPARE(bath->state(), QStringLiteral("Somerset"));
        QCOMPARE(fixture.context.placeCountInContext(), places + 1);
        QCOMPARE(fixture.placeCell(fixture.birth)->assignedPlace(), bath);

        // The event loop has to turn once more so that the changes of the commit are closed into
        // an undo step. Creating the place, naming it and assigning it must share that step, as a
        // single undo has to leave the event without a place.
        runLoopFor(20);
        QCOMPARE(fixture.undo.undoCount(), 1);
        fixture.undo.undo();
        QVERIFY(!fixture.birth->assignedPlace());
    }

    void cancelLeavesTheEventAsItWas()
    {
        EventFixture fixture(listBlocks);
        fixture.show(fixture.person);
        EditEventPlaceWidget *widget = fixture.openPopover(fixture.burial);
        QVERIFY(widget);
        QCOMPARE(widget->placeNameComboBox()->currentText(), QStringLiteral("London"));
        QVERIFY(widget->removeButton()->isEnabled());
        QVERIFY(widget->latitudeCoordinateLabel()->text() != QStringLiteral("-"));
        EventFixture::typeNames(widget, {"Paris", "", "", "France"});
        QTest::mouseClick(widget->cancelButtonOfWidget(), Qt::LeftButton);
        runLoopFor(20);
        QVERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        QCOMPARE(fixture.burial->assignedPlace(), fixture.london);
        QCOMPARE(fixture.london->place(), QStringLiteral("London"));
        // Zero shows that cancelling leaves nothing to undo, rather than changing London and then
        // changing it back.
        QCOMPARE(fixture.undo.undoCount(), 0);

        // Escape is Cancel too.
        widget = fixture.openPopover(fixture.burial);
        QVERIFY(widget);
        EventFixture::typeNames(widget, {"Rome", "", "", "Italy"});
        // The key goes to the line edit being typed in, so this also checks that Escape gets from
        // the field to the popover.
        QTest::keyClick(widget->placeNameComboBox()->lineEdit(), Qt::Key_Escape);
        runLoopFor(20);
        QVERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        QCOMPARE(fixture.burial->assignedPlace(), fixture.london);
        QCOMPARE(fixture.london->place(), QStringLiteral("London"));
    }

    void typingAnExistingPlacesNamesAssignsIt()
    {
        EventFixture fixture(listBlocks);
        fixture.show(fixture.person);
        EditEventPlaceWidget *widget = fixture.openPopover(fixture.birth);
        QVERIFY(widget);
        const int places = fixture.context.placeCountInContext();
        // The case differs from the stored "London" and "England" on purpose. The match must
        // ignore case, reuse the existing place so that the count stays the same, and leave its
        // spelling alone; county and state are empty in both.
        EventFixture::typeNames(widget, {"london", "", "", "ENGLAND"});
        QTest::mouseClick(widget->saveButton(), Qt::LeftButton);
        runLoopFor(20);
        QCOMPARE(fixture.birth->assignedPlace(), fixture.london);
        QCOMPARE(fixture.context.placeCountInContext(), places);
        QCOMPARE(fixture.london->place(), QStringLiteral("London"));
    }

    void choosingAPlaceInTheListShowsAndAssignsIt()
    {
        EventFixture fixture(listBlocks);
        fixture.show(fixture.person);
        EditEventPlaceWidget *widget = fixture.openPopover(fixture.birth);
        QVERIFY(widget);
        QVERIFY(!widget->tabs().isEmpty());
        SectionedListView *list = widget->tabs().first()->sectionedListView();
        QVERIFY(list);
        SectionedListTableViewConnector *connector = list->tableViewConnector();
        // The row is searched for, because in a sectioned list the position of a place does not
        // follow from the number of places. -1 marks "not found" and is caught by the check after
        // the loop.
        int londonRow = -1;
        for (int row = 0; row < connector->rowCount(); ++row) {
            if (connector->itemAtRow(row) == static_cast<KeyValueCoding *>(fixture.london))
                londonRow = row;
        }
        QVERIFY(londonRow >= 0);
        AquaSelectionContextualTableView *table = list->tableView();
        // visualRect answers in the coordinates of the viewport, so the clicks are sent to the
        // viewport and not to the table.
        const QPoint row = table->visualRect(table->model()->index(londonRow, 0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(widget->placeNameComboBox()->currentText(), QStringLiteral("London"));
        QVERIFY(widget->latitudeCoordinateLabel()->text() != QStringLiteral("-"));
        QVERIFY(widget->removeButton()->isEnabled());
        // A single click only fills the fields of the popover; the event is still without a place.
        // The double click below is what commits and closes.
        QVERIFY(!fixture.birth->assignedPlace());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row);
        KW_RUN_UNTIL(!BaseFloatingWidget::isAnyWidgetVisible());
        QCOMPARE(fixture.birth->assignedPlace(), fixture.london);
    }

    void questionKeepsThePopoverOpenAndAnswersWithTheChoice()
    {
        EventFixture fixture(listBlocks);
        fixture.show(fixture.person);
        EditEventPlaceWidget *widget = fixture.openPopover(fixture.burial);
        QVERIFY(widget);
        // Three choices: the completion gets the index of the button pressed.
        int answered = -10;
        // The starting value -10 is no possible button index, so a completion that never ran
        // cannot pass for an answer. The choices count from 0, so pressing C of A, B, C answers 2.
        widget->editEventPlaceControllerWantsToAskQuestionWithTitle(QStringLiteral("Which one?"),
            QStringLiteral("Pick."), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
            [&](int index) { answered = index; });
        QMessageBox *question = widget->openQuestion();
        QVERIFY(question);
        QCOMPARE(question->buttons().size(), 3);
        QTest::mouseClick(choiceButton(question, QStringLiteral("C")), Qt::LeftButton);
        QCOMPARE(answered, 2);
        runLoopFor(20);

        // Renaming London, which the neighbour shares, asks; clicks outside meanwhile change nothing.
        EventFixture::typeNames(widget, {"Londinium", "", "", "England"});
        // An outside click normally commits and closes, as in the first test. Here the commit has
        // to wait for an answer, so the popover must stay open and London must keep its name until
        // a button is pressed.
        fixture.clickOutside();
        question = widget->openQuestion();
        QVERIFY(question);
        QVERIFY(widget->isOpen());
        QCOMPARE(question->windowModality(), Qt::WindowModal);
        // The point (2, 2) is in the corner of the question, away from its buttons, so the click
        // reaches the box without choosing anything.
        QTest::mouseClick(question, Qt::LeftButton, {}, QPoint(2, 2));
        fixture.clickOutside();
        QVERIFY(widget->isOpen());
        QCOMPARE(fixture.london->place(), QStringLiteral("London"));
        // The second choice: a new place for this event alone.
        QTest::mouseClick(buttonOf(question, 1), Qt::LeftButton);
        KW_RUN_UNTIL(!BaseFloatingWidget::isAnyWidgetVisible());
        QVERIFY(fixture.burial->assignedPlace() != fixture.london);
        QCOMPARE(fixture.burial->assignedPlace()->place(), QStringLiteral("Londinium"));
        QCOMPARE(fixture.neighbour->assignedPlace(), fixture.london);
        QCOMPARE(fixture.london->place(), QStringLiteral("London"));
    }

    void placeCellOpensOnTabButNotInReadOnlyMode()
    {
        {
            // The inner scope ends this fixture, and with it closes its popover, before the
            // read-only one is built. Otherwise the check below that no widget is visible would
            // find the popover from this half.
            EventFixture fixture(listBlocks);
            fixture.show(fixture.person);
            EditSheetListPlaceControl *cell = fixture.placeCell(fixture.birth);
            QVERIFY(cell);
            cell->beginEditing(Qt::TabFocusReason);
            KW_RUN_UNTIL(BaseFloatingWidget::isAnyWidgetVisible());
            QVERIFY(qobject_cast<EditEventPlaceWidget *>(BaseFloatingWidget::currentTopmostWidget()));
            // Another click while it is open opens no second popover.
            QTest::mouseClick(
                cell->rowView(), Qt::LeftButton, {}, fixture.placeCell(fixture.burial)->centerInRow());
            QCOMPARE(BaseFloatingWidget::openWidgetCount(), 1);
        }
        EventFixture readOnly(listBlocks, true);
        readOnly.show(readOnly.person);
        EditSheetListPlaceControl *cell = readOnly.placeCell(readOnly.burial);
        QTest::mouseClick(cell->rowView(), Qt::LeftButton, {}, cell->centerInRow());
        // That nothing opens cannot be waited for as a condition, so the test gives a popover 30
        // ms to appear before it checks.
        runLoopFor(30);
        QVERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        QCOMPARE(cell->assignedPlace(), readOnly.london);
    }

    void popoverLooksFinished()
    {
        EventFixture fixture(listBlocks);
        fixture.show(fixture.person);
        EditEventPlaceWidget *widget = fixture.openPopover(fixture.burial);
        QVERIFY(widget);
        runLoopFor(100);
        // Only the making of the picture is checked. How the popover looks is left to the eye, in
        // the file saved in the build directory.
        const QImage picture = compositeWithPopovers(&fixture.window);
        QVERIFY(!picture.isNull());
        picture.save(QStringLiteral(KW_BINARY_DIR "/eventplacepopover.png"));
    }

    // The coordinate lookup from the popover and from the place block: a place typed anew gets the
    // coordinate chosen, when the event's place is committed.
    void lookupGivesTheEventsPlaceItsCoordinate()
    {
        // Picks the British result from an open lookup and commits it; the search may find a Bath
        // in other countries too. It answers false if the widget is no lookup, the search does not
        // end in time or no row matches. It returns a bool for the caller to verify, because
        // QVERIFY contains a plain return and cannot stand in a function with a result.
        const auto chooseBath = [](BaseFloatingWidget *opened, QString *country) -> bool {
            auto *lookup = qobject_cast<CoordinatesSelectionWidget *>(opened);
            if (!lookup || !runLoopUntil([&] { return lookup->isOpen() && !lookup->isSearching(); }))
                return false;
            QTreeWidget *list = lookup->resultList();
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                if (list->topLevelItem(row)->text(4) == QLatin1String("United Kingdom")) {
                    list->setCurrentItem(list->topLevelItem(row));
                    *country = list->topLevelItem(row)->text(4);
                    // With the names left unassigned, the result gives only its coordinate. The
                    // popover case depends on this: it typed "England" and expects that country
                    // afterwards, while the chosen row says "United Kingdom".
                    lookup->assignNamesCheckBox()->setChecked(false);
                    lookup->commit(lookup);
                    return true;
                }
            }
            return false;
        };
        {
            EventFixture fixture(listBlocks);
            fixture.show(fixture.person);
            EditEventPlaceWidget *widget = fixture.openPopover(fixture.birth);
            QVERIFY(widget);
            QVERIFY(widget->lookupCoordinatesButton()->isVisible());
            EventFixture::typeNames(widget, {"Bath", "", "", "England"});
            QVERIFY(widget->lookupCoordinatesButton()->isEnabled());
            QTest::mouseClick(widget->lookupCoordinatesButton(), Qt::LeftButton);
            QString country;
            QVERIFY(chooseBath(widget->coordinatesLookup(), &country));
            // The popover stays, showing the coordinate it will store.
            QVERIFY(widget->isOpen());
            KW_RUN_UNTIL(widget->latitudeCoordinateLabel()->text().endsWith(QLatin1String("N")));
            // The lookup hands its coordinate to the popover and not to the event, so nothing may
            // be assigned before Save is pressed.
            QVERIFY(!fixture.birth->assignedPlace());
            QTest::mouseClick(widget->saveButton(), Qt::LeftButton);
            KW_RUN_UNTIL(fixture.birth->assignedPlace() != nullptr);
            Place *bath = fixture.birth->assignedPlace();
            QCOMPARE(bath->place(), QStringLiteral("Bath"));
            QCOMPARE(bath->country(), QStringLiteral("England"));
            QVERIFY(bath->hasCoordinate());
            // Rounding allows for small differences in the looked up position: anything from 50.5
            // to just below 51.5 passes. London's 51.5 rounds to 52, so its coordinate would not
            // pass for that of Bath.
            QCOMPARE(qRound(bath->coordinate()->latitude()), 51);
        }
        EventFixture fixture(placeBlocks);
        fixture.show(fixture.birth);
        auto *block = fixture.block<SharedEditSheetContentSubView_PlaceContentView>();
        QVERIFY(block && block->lookupCoordinateButton());
        EventFixture::type(block->comboBoxForRow(0), QStringLiteral("Bath"));
        QVERIFY(block->lookupCoordinateButton()->isEnabled());
        QString country;
        QTest::mouseClick(block->lookupCoordinateButton(), Qt::LeftButton);
        QVERIFY(chooseBath(block->coordinatesLookup(), &country));
        // The place block has no Save button, so choosing a result must by itself create the
        // place, assign it and give it the coordinate.
        KW_RUN_UNTIL(fixture.birth->assignedPlace() && fixture.birth->assignedPlace()->hasCoordinate());
        QCOMPARE(fixture.birth->assignedPlace()->place(), QStringLiteral("Bath"));
        KW_RUN_UNTIL(block->latitudeText().endsWith(QLatin1String("N")));
    }

    void placeBlockCommitsEachChange()
    {
        EventFixture fixture(placeBlocks);
        fixture.show(fixture.birth);
        auto *block = fixture.block<SharedEditSheetContentSubView_PlaceContentView>();
        QVERIFY(block);
        QVERIFY(!block->coordinatesShown());
        QVERIFY(!block->editPlaceButton()->isEnabled());

        // Typing London's names and leaving the field assigns London; its coordinate shows.
        LightBorderedAutoCompletitionComboBox *place = block->comboBoxForRow(0);
        place->lineEdit()->setFocus();
        EventFixture::type(place, QStringLiteral("London"));
        EventFixture::type(block->comboBoxForRow(3), QStringLiteral("England"));
        // type() sends keys to a field without moving the focus, so the focus is moved by hand. By
        // now both names are typed, so leaving the place field cannot commit "London" without its
        // country.
        block->comboBoxForRow(3)->lineEdit()->setFocus();
        QTest::keyClick(block->comboBoxForRow(3)->lineEdit(), Qt::Key_Return);
        QCOMPARE(fixture.birth->assignedPlace(), fixture.london);
        KW_RUN_UNTIL(block->coordinatesShown());
        QCOMPARE(block->latitudeText(), Coordinate::userReadableLatitude(51.5f));
        QVERIFY(block->editPlaceButton()->isEnabled());
        QTest::mouseClick(block->editPlaceButton(), Qt::LeftButton);
        // The button hands the place to the pane, whose recorded requests show that it was asked
        // exactly once, and for London.
        QCOMPARE(fixture.pane.editRequests, (QList<ManagedObject *> {fixture.london}));

        // Picking another existing place assigns it at once.
        Place *bath = fixture.context.createNewPlace();
        bath->setPlace(QStringLiteral("Bath"));
        block->selectExistingPlace();
        auto *picker = qobject_cast<PlaceSelectionWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(picker);
        picker->setSelectedPlaces({kvcVariant(bath)});
        picker->commit(picker);
        // The event is compared at once but the field is waited for: the commit changes the model
        // directly, while the block may show it only after the event loop has run.
        QCOMPARE(fixture.birth->assignedPlace(), bath);
        KW_RUN_UNTIL(place->currentText() == QStringLiteral("Bath"));
        // A place without coordinate shows none.
        QVERIFY(block->latitudeText().isEmpty());
        picker = nullptr;
        block->selectExistingPlace();
        picker = qobject_cast<PlaceSelectionWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(picker);
        picker->setSelectedPlaces({kvcVariant(fixture.london)});
        picker->commit(picker);
        QCOMPARE(fixture.birth->assignedPlace(), fixture.london);
        KW_RUN_UNTIL(place->currentText() == QStringLiteral("London"));

        // A place on the equator at the prime meridian shows its coordinate, not "none".
        fixture.london->coordinate()->setLatitude(0);
        fixture.london->coordinate()->setLongitude(0);
        // That change is an undo step of its own.
        runLoopFor(20);
        KW_RUN_UNTIL(block->latitudeText() == Coordinate::userReadableLatitude(0.0f));
        QVERIFY(block->longitudeText() != QStringLiteral("-"));

        // A new name for London, shared with others: the question is a sheet on the editor's window.
        EventFixture::type(place, QStringLiteral("Londinium"));
        // Return commits the field, and the question must be there as soon as the key has been
        // handled. Its first choice renames the shared place itself, so the neighbour keeps the
        // same object and gets the new name with it; the second choice, used in the popover test,
        // makes a separate place.
        QTest::keyClick(place->lineEdit(), Qt::Key_Return);
        QMessageBox *question = block->openQuestion();
        QVERIFY(question);
        QCOMPARE(question->parentWidget()->window(), &fixture.window);
        QTest::mouseClick(buttonOf(question, 0), Qt::LeftButton);
        QCOMPARE(fixture.london->place(), QStringLiteral("Londinium"));
        QCOMPARE(fixture.neighbour->assignedPlace(), fixture.london);

        // Undoing the rename shows London's name again.
        runLoopFor(20);
        // One undo takes back the rename alone, because the event loop ran between the change of
        // the coordinate and the rename and so kept them in separate steps.
        fixture.undo.undo();
        QCOMPARE(fixture.london->place(), QStringLiteral("London"));
        KW_RUN_UNTIL(place->currentText() == QStringLiteral("London"));
        QCOMPARE(fixture.birth->assignedPlace(), fixture.london);

        // Taking the place away hides the coordinate.
        for (int row = 0; row < 4; ++row)
            block->comboBoxForRow(row)->lineEdit()->clear();
        // Clearing a line edit from code does not count as finished editing, so the block is told
        // of the change by hand, once all four fields are empty. Only the event's link to London
        // goes; the place stays, as the neighbour still has it.
        block->placeComponentComboBoxDidChange();
        QVERIFY(!fixture.birth->assignedPlace());
        KW_RUN_UNTIL(!block->coordinatesShown());
        QCOMPARE(fixture.neighbour->assignedPlace(), fixture.london);
    }

    void placeBlockIsReadOnlyInAReadOnlyDatabase()
    {
        EventFixture fixture(placeBlocks, true);
        fixture.show(fixture.burial);
        auto *block = fixture.block<SharedEditSheetContentSubView_PlaceContentView>();
        QVERIFY(block);
        QCOMPARE(block->comboBoxForRow(0)->currentText(), QStringLiteral("London"));
        QVERIFY(!block->comboBoxForRow(0)->isEnabled());
        // In read-only mode this button is not created at all, whereas the name fields are there
        // but disabled. Editing the place stays possible because the button only passes the place
        // to the pane and changes nothing in the event.
        QVERIFY(!block->selectExistingPlaceButton());
        QVERIFY(block->editPlaceButton()->isEnabled());
    }
};

// The generated moc code is included after this because the classes with Q_OBJECT are defined in
// this source file and not in a header.
KW_TEST_MAIN(TestEventPlaceEditing)
#include "tst_eventplaceediting.moc"
