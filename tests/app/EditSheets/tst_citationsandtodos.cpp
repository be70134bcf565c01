/*
 * Drives the citation, to-do and notes blocks of an edit sheet, and the popovers they open,
 * through simulated clicks and key presses, then checks the result in the model. Most tests fill a
 * context with a place and its sources, to-dos or notes, show the place in a Sheet, and act on a
 * row's menu, a cell or the add button. Rows and labels follow the model through the event loop,
 * so a test waits for them with KW_RUN_UNTIL before using them, while model values are often
 * checked at once. The source picker is replaced by a class registered under the picker's name,
 * and the test reaches it through a static pointer. The two popover tests near the end need no
 * sheet and attach their widget to a plain anchor widget.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/SharedContent/AddToDoWidget.h"
#include "app/EditSheets/SharedContent/CitationWidgets.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_NotesContentView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_SourcesContentView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_ToDosContentView.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/ToDo.h"

#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

// Stands in for the source picker: it answers the sources the test chose, as the real one answers
// the user's choice.
class StandInSourcePicker : public BaseFloatingWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject *managedObjectContext MEMBER m_context)
public:
    StandInSourcePicker()
    {
        auto *content = new QWidget;
        content->resize(200, 120);
        setContentView(content);
        // The code under test creates the picker, so the test never holds the pointer itself. The
        // newest instance is published here instead.
        last = this;
    }
    ~StandInSourcePicker() override
    {
        // A newer picker may already have taken over the pointer when an older one is destroyed,
        // so only the instance still registered clears it.
        if (last == this)
            last = nullptr;
    }
    // The choice is handed out under the key selectedSources, and every other key falls through to
    // the base class. The list is therefore whatever the test has put into chosen at the moment of
    // the call.
    QVariant valueForKey(const QString &key) const override
    {
        if (key == QLatin1String("selectedSources"))
            return chosen;
        return BaseFloatingWidget::valueForKey(key);
    }
    // Written from outside through the managedObjectContext property, which lets a test check
    // which context the picker was given.
    QObject *m_context = nullptr;
    QVariantList chosen;
    static inline StandInSourcePicker *last = nullptr;
};
KW_REGISTER_CLASS_NAMED("SourceSelectionWidget", StandInSourcePicker, BaseFloatingWidget)

namespace {

// Expected titles come from the same string table as the interface, so the comparisons don't
// depend on the language the tests run in.
QString text(const char *key)
{
    return L("SharedEditSheetContentSubViews", key);
}

// These names choose the blocks a Sheet builds. The read-only test also compares against them to
// decide which kind of row object to create.
const QString sourcesBlock = QStringLiteral("SharedEditSheetContentSubView_SourcesContentView");
const QString toDosBlock = QStringLiteral("SharedEditSheetContentSubView_ToDosContentView");
const QString notesBlock = QStringLiteral("SharedEditSheetContentSubView_NotesContentView");

// Separators become "-", so that one list comparison covers the items, their order and the
// grouping.
QStringList titles(QMenu *menu)
{
    QStringList result;
    for (QAction *action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Matches the whole visible title and returns the first hit, or null when the menu has no such
// item.
QAction *item(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// An open sheet with accessors for its blocks, rows and menus. The constructor only configures the
// pane; a test then calls show() with an object, and may call it again to switch the same sheet to
// another one.
struct Sheet : OpenSheet
{
    explicit Sheet(const QStringList &blocks, bool readOnly = false)
    {
        // The block names and the read-only flag are set before the first show(), so the blocks
        // are built with them.
        pane.blockNames = blocks;
        pane.readOnly = readOnly;
    }
    SharedEditSheetContentSubView_SourcesContentView *sources() const
    {
        return block<SharedEditSheetContentSubView_SourcesContentView>();
    }
    SharedEditSheetContentSubView_ToDosContentView *toDos() const
    {
        return block<SharedEditSheetContentSubView_ToDosContentView>();
    }
    BaseEditSheetListContentSubView *list() const
    {
        // Only the first block is looked at, and row() builds on this. A test with several blocks
        // has to ask each block for its rows, as columnsShowAndSortAsDeclared does.
        return qobject_cast<BaseEditSheetListContentSubView *>(content()->contentSubViews().value(0));
    }
    BaseEditSheetListContentSubViewRowView *row(ManagedObject *object) const
    {
        // Null as long as the block has no row for the object. That makes it usable as a wait
        // condition, both for a row to appear and, negated, for one to go.
        return list()->findRowForRepresentedObject(kvcVariant(object));
    }
    // The menu of a row's options button, as it opens.
    // The menu belongs to the row's button, which a change of the row may replace.
    QPointer<QMenu> rowMenu(ManagedObject *object) const
    {
        // The options button is expected to be the first button of the row. The row itself must
        // exist already, but a row without such a button gives a null menu.
        auto *button = qobject_cast<ImagePopUpButton *>(row(object)->buttons().value(0));
        if (!button)
            return nullptr;
        // The menu is asked of the button's delegate directly, so it is never shown and needs no
        // closing.
        return button->imagePopUpButtonDelegate()->menuForImagePopUpButton(button);
    }
    // Opens the add pull-down as a click does and chooses the item.
    bool chooseFromAddMenu(const QString &title)
    {
        QPushButton *button = sources()->addSourceButton();
        QMenu *menu = button->menu();
        // popup() emits aboutToShow and returns at once, so a menu that fills itself on opening
        // has its current items before the lookup below.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        QAction *action = item(menu, title);
        // Closed whether or not the item was found, and before the action runs, so that no open
        // popup catches the clicks that follow.
        menu->close();
        if (!action)
            return false;
        action->trigger();
        return true;
    }
    // Opens the menu before reading it, for the same reason as chooseFromAddMenu: the paste item
    // depends on what has been copied by then.
    QStringList addMenuTitles()
    {
        QMenu *menu = sources()->addSourceButton()->menu();
        menu->popup(QPoint(0, 0));
        const QStringList result = titles(menu);
        menu->close();
        return result;
    }
    // Answers an open question the way a user would. The box has to be ticked before the click,
    // because the click ends the question. Pending events are then handled, so that the caller can
    // check the outcome directly.
    void clickQuestionButton(QMessageBox *question, const QString &title, bool tickBox)
    {
        if (tickBox)
            question->checkBox()->setChecked(true);
        for (QAbstractButton *button : question->buttons())
            if (button->text() == title)
                QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

// The name is set by key-value coding under the key "place", and the place belongs to the given
// context.
Place *newPlace(ManagedObjectContext &context, const QString &name)
{
    Place *place = context.createNewPlace();
    place->setValueForKey(name, QStringLiteral("place"));
    return place;
}

} // namespace

class TestCitationsAndToDos : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row. One test stores the
    // setting that suppresses the delete question, and the test after it needs the question to
    // appear, so settings must not carry over.
    void init() { resetSheetSettings(); }

    // Follows one citation through its life: added by the picker, edited in its cells and popover,
    // copied to a second place, and removed there. Each stage uses what the stage before it left
    // behind.
    void citationIsAddedCopiedPastedAndRemoved()
    {
        Sheet open({sourcesBlock});
        Place *first = newPlace(open.context, QStringLiteral("Oldtown"));
        Place *second = newPlace(open.context, QStringLiteral("Newtown"));
        Source *churchBook = open.context.createNewSource();
        churchBook->setTitle(QStringLiteral("Church book"));
        open.show(first);
        auto *sources = open.sources();
        // Stops here if the block or its button is absent, since everything below dereferences
        // them.
        QVERIFY(sources && sources->addSourceButton());
        // Nothing copied yet: no paste item.
        QCOMPARE(open.addMenuTitles(),
            (QStringList {text("_AddNewSourceMenuItem"), text("_AddExistingSourceMenuItem")}));

        QVERIFY(open.chooseFromAddMenu(text("_AddExistingSourceMenuItem")));
        QVERIFY(StandInSourcePicker::last);
        QCOMPARE(StandInSourcePicker::last->m_context, &open.context);
        StandInSourcePicker::last->chosen = {kvcVariant(churchBook)};
        // commit() reports the choice, so chosen has to be filled before it. The new citation is
        // checked right afterwards without running the event loop.
        StandInSourcePicker::last->commit();
        QCOMPARE(first->sourceRelations().size(), 1);
        SourceRelation *citation = first->sourceRelations().first();
        QCOMPARE(citation->source(), churchBook);
        // The model already has the citation, but its row is built later. Reading controls from
        // the row before this wait would dereference null.
        KW_RUN_UNTIL(open.row(citation));
        QCOMPARE(sources->countDisplayString(), QStringLiteral("1"));
        // Renaming in the title column renames the source everywhere, and its tool tip says so.
        QCOMPARE(sources->headerRowView()->headerViews().at(2)->toolTip(),
            text("_SharedEditSheetContentSubView_SourcesContentView_SourceTitleToolTip"));

        // The page is typed into its cell.
        auto *page = qobject_cast<EditSheetListTextFieldControl *>(open.row(citation)->controls().at(3));
        // The picker has to be closed or destroyed before the sheet can take the keyboard. The
        // null check comes first because last is cleared when the picker goes.
        KW_RUN_UNTIL(!StandInSourcePicker::last || !StandInSourcePicker::last->isOpen());
        // Without a window manager nothing gives the keyboard back to the sheet once the popover went.
        open.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&open.window));
        // A cell is a control inside the row's view, so the click goes to that view at the cell's
        // centre rather than to a widget of the cell's own.
        QTest::mouseClick(page->rowView(), Qt::LeftButton, {}, page->centerInRow());
        // The cell's editor must exist and hold the focus before keys are sent to it.
        KW_RUN_UNTIL(page->keyView() && page->keyView()->hasFocus());
        QTest::keyClicks(page->keyView(), QStringLiteral("12"));
        QTest::keyClick(page->keyView(), Qt::Key_Return);
        KW_RUN_UNTIL(citation->page() == QLatin1String("12"));

        // The qualities from their popover, the notes from the model.
        auto *quality = qobject_cast<EditSheetListLabelControl *>(open.row(citation)->controls().at(5));
        QTest::mouseClick(quality->rowView(), Qt::LeftButton, {}, quality->centerInRow());
        // The popover is open as soon as the click returns. The cast also proves that the quality
        // cell opened the right kind of popover.
        auto *certainty = qobject_cast<SourceRelationCertaintySettingsWidget *>(sources->openWidget());
        QVERIFY(certainty);
        // Entries are picked by their stored value through findData(), not by position, so the
        // order of the pop-up may change without breaking the test.
        certainty->qualityPopUp()->setCurrentIndex(certainty->qualityPopUp()->findData(2));
        certainty->evidencePopUp()->setCurrentIndex(certainty->evidencePopUp()->findData(1));
        QCOMPARE(citation->qualitySource(), 2);
        QCOMPARE(citation->qualityEvidence(), 1);
        KW_RUN_UNTIL(quality->labelString() == citation->localizedCertaintyDescription());
        certainty->close();
        citation->createNote()->setText(QStringLiteral("Entry 7"));
        // This empty note is there to be left out: the pasted citation below is expected to have
        // one note, "Entry 7".
        citation->createEmptyNoteWithoutPlaceholder();

        QPointer<QMenu> menu = open.rowMenu(citation);
        QCOMPARE(titles(menu.data()),
            (QStringList {text("_EditSourceButton"), QStringLiteral("-"), text("_RemoveSourceButton"),
                text("_RemoveSourceRelationButton"), QStringLiteral("-"),
                text("_CopySourceRelationButton")}));
        // The copy is taken from the first place's row, and the sheet then switches to the second
        // place. What was copied has to outlast that switch.
        item(menu.data(), text("_CopySourceRelationButton"))->trigger();

        open.show(second);
        QVERIFY(open.chooseFromAddMenu(text("_PasteSourceRelationMenuItem")));
        QCOMPARE(second->sourceRelations().size(), 1);
        SourceRelation *pasted = second->sourceRelations().first();
        // Pasting makes a new citation of the same source. The source is shared, whereas page,
        // qualities and notes are copied values.
        QVERIFY(pasted != citation);
        QCOMPARE(pasted->source(), churchBook);
        QCOMPARE(pasted->page(), QStringLiteral("12"));
        QCOMPARE(pasted->qualitySource(), 2);
        // This value was never set by the test, so it is compared with the original's own value
        // instead of a fixed number.
        QCOMPARE(pasted->qualityInformation(), citation->qualityInformation());
        QCOMPARE(pasted->qualityEvidence(), 1);
        QCOMPARE(pasted->notes().size(), 1);
        QCOMPARE(pasted->notes().first()->text(), QStringLiteral("Entry 7"));
        // The original stays where it was, so the paste was a copy and not a move.
        QCOMPARE(first->sourceRelations().size(), 1);

        // Removing the citation keeps the source.
        KW_RUN_UNTIL(open.row(pasted));
        menu = open.rowMenu(pasted);
        item(menu.data(), text("_RemoveSourceRelationButton"))->trigger();
        QVERIFY(second->sourceRelations().isEmpty());
        QVERIFY(churchBook->isAlive());
        // An empty list shows no count at all, not "0".
        KW_RUN_UNTIL(open.sources()->countDisplayString().isEmpty());
    }

    // Performs an add and a paste, then undoes twice. The first undo must take back only the
    // paste, the second the citation together with the source created for it.
    void eachAddAndPasteIsOneUndoStep()
    {
        Sheet open({sourcesBlock});
        Place *place = newPlace(open.context, QStringLiteral("Oldtown"));
        Place *other = newPlace(open.context, QStringLiteral("Newtown"));
        open.show(place);
        runLoopFor(20);
        UndoManager *undo = open.context.undoManager();
        // The setup above is itself undoable work. Letting the loop run first and then clearing
        // the stack leaves only the add and the paste to be undone.
        undo->removeAllActions();
        // A new source and its citation come and go together.
        QVERIFY(open.chooseFromAddMenu(text("_AddNewSourceMenuItem")));
        // The loop runs after the add and again after the paste, and the undo calls below rely on
        // the two being separate steps.
        runLoopFor(20);
        QCOMPARE(place->sourceRelations().size(), 1);
        QCOMPARE(open.context.sourceCountInContext(), 1);
        KW_RUN_UNTIL(open.row(place->sourceRelations().first()));
        QPointer<QMenu> menu = open.rowMenu(place->sourceRelations().first());
        item(menu.data(), text("_CopySourceRelationButton"))->trigger();
        open.show(other);
        QVERIFY(open.chooseFromAddMenu(text("_PasteSourceRelationMenuItem")));
        runLoopFor(20);
        QCOMPARE(other->sourceRelations().size(), 1);
        // The counts go from one citation on each place to none on the second place only. The
        // source stays, because it came with the earlier step.
        undo->undo();
        QVERIFY(other->sourceRelations().isEmpty());
        QCOMPARE(place->sourceRelations().size(), 1);
        undo->undo();
        QVERIFY(place->sourceRelations().isEmpty());
        // Had the source and its citation been two steps, this undo would have removed just one of
        // them and a source would remain.
        QCOMPARE(open.context.sourceCountInContext(), 0);
    }

    // Two sources cite the same place, so that one deletion can be cancelled with the box ticked
    // and a second one can then run without a question.
    void deletingASourceAsksUntilTheBoxIsTicked()
    {
        Sheet open({sourcesBlock});
        Place *place = newPlace(open.context, QStringLiteral("Oldtown"));
        Source *kept = open.context.createNewSource();
        kept->setTitle(QStringLiteral("Census"));
        Source *other = open.context.createNewSource();
        kept->addObjectToSource(place);
        other->addObjectToSource(place);
        open.show(place);
        // The first relation is the one to the source titled "Census", which the question's text
        // must name.
        SourceRelation *first = place->sourceRelations().value(0);
        QPointer<QMenu> menu = open.rowMenu(first);
        item(menu.data(), text("_RemoveSourceButton"))->trigger();
        // The question does not block: trigger() returns while it is still open, so the test can
        // inspect and answer it.
        QPointer<QMessageBox> question = open.sources()->openQuestion();
        QVERIFY(question && question->isVisible());
        QVERIFY(question->text().contains(QStringLiteral("Census")));
        // Cancelled with the box ticked: the source stays, and the next deletion does not ask.
        open.clickQuestionButton(question, L("CoreCommon", "_Common_CancelButton"), true);
        QVERIFY(kept->isAlive());
        // The setting is stored although the answer was Cancel, so the tick box counts
        // independently of the button.
        QVERIFY(defaults()->boolForKey(QString::fromLatin1(ApplicationKeys::SuppressDeleteSourceAlertKey)));
        KW_RUN_UNTIL(open.row(place->sourceRelations().value(1)));
        SourceRelation *second = place->sourceRelations().value(1);
        // The source is fetched before the deletion, because the citation leading to it should not
        // be used afterwards. The check below also relies on a deleted object still being able to
        // answer isAlive().
        Source *goes = second->source();
        menu = open.rowMenu(second);
        item(menu.data(), text("_RemoveSourceButton"))->trigger();
        QVERIFY(!open.sources()->openQuestion());
        QVERIFY(!goes->isAlive());
        // Two sources were created and one was deleted without asking, which leaves the one that
        // was kept.
        QCOMPARE(open.context.sourceCountInContext(), 1);
    }

    // The counterpart without the tick: Delete removes the source, and the suppress setting must
    // stay unset so that the next deletion asks again.
    void deletingASourceAfterTheQuestion()
    {
        Sheet open({sourcesBlock});
        Place *place = newPlace(open.context, QStringLiteral("Oldtown"));
        Source *source = open.context.createNewSource();
        source->addObjectToSource(place);
        open.show(place);
        QPointer<QMenu> menu = open.rowMenu(place->sourceRelations().first());
        item(menu.data(), text("_RemoveSourceButton"))->trigger();
        open.clickQuestionButton(
            open.sources()->openQuestion(), L("CoreCommon", "_Common_DeleteButton"), false);
        QVERIFY(!source->isAlive());
        QVERIFY(!defaults()->boolForKey(QString::fromLatin1(ApplicationKeys::SuppressDeleteSourceAlertKey)));
    }

    // Takes one to-do through creation in the widget, a status change, detaching, attaching again
    // and deletion. Detaching and deleting are told apart by whether the context still lists the
    // to-do.
    void newToDoFromTheWidgetIsAttachedAndItsStatusIsSetDetachedAndDeleted()
    {
        Sheet open({toDosBlock});
        Place *place = newPlace(open.context, QStringLiteral("Oldtown"));
        open.show(place);
        auto *toDos = open.toDos();
        QVERIFY(toDos && toDos->addToDoButton());
        QTest::mouseClick(toDos->addToDoButton(), Qt::LeftButton);
        AddToDoWidget *widget = toDos->addToDoWidget();
        QVERIFY(widget);
        QCOMPARE(widget->titleTextField()->text(), place->objectDescription());
        // The typed text must land behind the prefilled description. If the field opened with its
        // text selected, the keys would replace it and the title check below would fail.
        QTest::keyClicks(widget->titleTextField(), QStringLiteral(" records"));
        QTest::mouseClick(widget->addNewButton(), Qt::LeftButton);
        QCOMPARE(place->allAssignedToDos().size(), 1);
        ToDo *toDo = place->allAssignedToDos().first();
        QCOMPARE(toDo->title(), place->objectDescription() + QStringLiteral(" records"));
        KW_RUN_UNTIL(open.row(toDo));
        QCOMPARE(toDos->countDisplayString(), QStringLiteral("1"));
        // The due date is a date cell, checked like every date.
        QVERIFY(qobject_cast<EditSheetListDateControl *>(open.row(toDo)->controls().at(3)));

        QPointer<QMenu> menu = open.rowMenu(toDo);
        QMenu *status = item(menu.data(), text("_ToDoStatusSubmenu"))->menu();
        QVERIFY(status && item(menu.data(), text("_ToDoPrioritySubmenu"))->menu());
        QAction *choice = status->actions().value(2);
        const int tag = ModelMenuItem::tag(choice);
        // Guards the check that follows: if the third entry were already the current status,
        // comparing after the trigger would pass without any change.
        QVERIFY(tag != toDo->status());
        choice->trigger();
        QCOMPARE(toDo->status(), tag);
        // Fetched again because the status change may have replaced the row and its button, and
        // with them the old menu.
        menu = open.rowMenu(toDo);
        status = item(menu.data(), text("_ToDoStatusSubmenu"))->menu();
        // Comparing every entry in both directions proves that the new status is checked and the
        // others are not.
        for (QAction *action : status->actions())
            QCOMPARE(action->isChecked(), ModelMenuItem::tag(action) == tag);

        // Detaching keeps the to-do in the database.
        item(menu.data(), text("_RemoveToDoFromObjectButton"))->trigger();
        QVERIFY(place->allAssignedToDos().isEmpty());
        QVERIFY(open.context.allToDosInContext().contains(toDo));
        KW_RUN_UNTIL(!open.row(toDo));

        // Deleting takes it from the database, after the question.
        toDo->addObjectsToToDo({place});
        // The to-do is attached through the model this time, and the row has to come back before
        // its menu can be opened.
        KW_RUN_UNTIL(open.row(toDo));
        menu = open.rowMenu(toDo);
        item(menu.data(), text("_RemoveToDoButton"))->trigger();
        QPointer<QMessageBox> question = open.toDos()->openQuestion();
        QVERIFY(question);
        // While the question is open nothing has been deleted yet.
        QVERIFY(toDo->isAlive());
        open.clickQuestionButton(question, L("CoreCommon", "_Common_DeleteButton"), false);
        QVERIFY(!toDo->isAlive());
        QVERIFY(!open.context.allToDosInContext().contains(toDo));
    }

    // Attaching an existing to-do must use the object itself and not a copy, which is why the
    // context is still expected to hold exactly one at the end.
    void existingToDoIsAttachedFromTheWidget()
    {
        Sheet open({toDosBlock});
        Place *place = newPlace(open.context, QStringLiteral("Oldtown"));
        ToDo *existing = open.context.createNewToDo();
        existing->setTitle(QStringLiteral("Visit archive"));
        open.show(place);
        QTest::mouseClick(open.toDos()->addToDoButton(), Qt::LeftButton);
        AddToDoWidget *widget = open.toDos()->addToDoWidget();
        // The widget lists the to-do although it is attached to nothing yet.
        QCOMPARE(widget->toDosTableView()->topLevelItemCount(), 1);
        // Nothing chosen: nothing happens.
        QTest::mouseClick(widget->addExistingButton(), Qt::LeftButton);
        QVERIFY(place->allAssignedToDos().isEmpty());
        widget->toDosTableView()->topLevelItem(0)->setSelected(true);
        QTest::mouseClick(widget->addExistingButton(), Qt::LeftButton);
        QCOMPARE(place->allAssignedToDos(), (QList<ToDo *> {existing}));
        QCOMPARE(open.context.allToDosInContext().size(), 1);
    }

    // The blocks' declared columns: headers with their titles or images, small image columns, and
    // a click on a header sorts by what the column declares (the due date itself, the number of
    // notes), not by how the cell reads.
    void columnsShowAndSortAsDeclared()
    {
        Sheet open({toDosBlock, sourcesBlock});
        Place *place = newPlace(open.context, QStringLiteral("Oldtown"));
        // The dates are chosen so that text order and date order differ. As text, "1 JAN 1900"
        // comes before "5 MAR 1850"; as dates, 1850 comes first.
        ToDo *later = open.context.createNewToDo();
        later->setTitle(QStringLiteral("Census"));
        later->setDueDate(QStringLiteral("1 JAN 1900"));
        ToDo *earlier = open.context.createNewToDo();
        earlier->setTitle(QStringLiteral("Archive"));
        earlier->setDueDate(QStringLiteral("5 MAR 1850"));
        later->addObjectsToToDo({place});
        earlier->addObjectsToToDo({place});
        Source *book = open.context.createNewSource();
        book->setTitle(QStringLiteral("Church book"));
        // The same source is cited twice for one place, which gives two separate rows with the
        // same title that differ only in their notes.
        book->addObjectToSource(place);
        book->addObjectToSource(place);
        SourceRelation *many = place->sourceRelations().at(0);
        SourceRelation *few = place->sourceRelations().at(1);
        // Ten notes against two: compared as text, "10" would come before "2", while compared as
        // numbers the citation with two notes comes first.
        for (int i = 0; i < 10; ++i)
            many->createNote()->setText(QStringLiteral("Entry %1").arg(i));
        for (int i = 0; i < 2; ++i)
            few->createNote()->setText(QStringLiteral("Entry %1").arg(i));
        open.show(place);
        auto *toDos = open.toDos();
        auto *sources = open.sources();
        QVERIFY(toDos && sources);
        KW_RUN_UNTIL(toDos->findRowForRepresentedObject(kvcVariant(later))
            && sources->findRowForRepresentedObject(kvcVariant(many)));

        struct Header
        {
            // The block that declares the column. One table of headers thus serves both blocks.
            BaseEditSheetListContentSubView *list;
            const char *key;
            QString title; // empty: an image header
        };
        const Header headers[] = {
            {toDos, "status", {}},
            {toDos, "priority", {}},
            {toDos, "title", L("CoreCommon", "_Common_Title")},
            {toDos, "dueDate", L("CoreCommon", "_Common_Date")},
            {sources, "labels", {}},
            {sources, "media", {}},
            {sources, "title", text("_SharedEditSheetContentSubView_SourcesContentView_SourceTitleHeader")},
            {sources, "page", L("CoreCommon", "_Common_Page")},
            {sources, "notes", text("_SharedEditSheetContentSubView_SourcesContentView_CitationNotesHeader")},
            {sources, "quality",
                text("_SharedEditSheetContentSubView_SourcesContentView_CitationQualityHeader")},
        };
        for (const Header &header : headers) {
            // The column is looked up by key, and its number then indexes the header views. A
            // negative number means the block has no such column, so it is checked before use.
            const qint64 column = header.list->columnOfKey(header.key);
            QVERIFY2(column >= 0, header.key);
            BaseEditSheetListHeaderView *view = header.list->headerRowView()->headerViews().value(column);
            QVERIFY2(view && view->isVisible(), header.key);
            if (header.title.isEmpty()) {
                auto *image = qobject_cast<EditSheetListImageHeaderView *>(view);
                QVERIFY2(image && !image->headerImage().isNull(), header.key);
                // Image columns may be 23 to 25 pixels wide, which leaves room for rounding, while
                // the text columns below must be wider than 24.
                QVERIFY2(qAbs(view->width() - 24) <= 1, header.key);
            } else {
                auto *titled = qobject_cast<EditSheetListTextHeaderView *>(view);
                QVERIFY2(titled, header.key);
                QCOMPARE(titled->headerText(), header.title);
                QVERIFY2(view->width() > 24, header.key);
            }
        }
        // An unknown key gives -1, the value the check in the loop above rules out.
        QCOMPARE(toDos->columnOfKey("none"), qint64(-1));

        // Reads the objects in the order the rows are sorted, so that the expected order can be
        // compared in one step.
        const auto sortedObjects = [](BaseEditSheetListContentSubView *list) {
            QVariantList objects;
            for (BaseEditSheetListContentSubViewRowView *row : list->sortedRowViews())
                objects << row->representedObject();
            return objects;
        };
        QTest::mouseClick(
            toDos->headerRowView()->headerViews().value(toDos->columnOfKey("dueDate")), Qt::LeftButton);
        // The sort takes effect after the click, so the order is read only once the block reports
        // the new sort column. A first click sorts in ascending order.
        KW_RUN_UNTIL(toDos->sortedByColumn() == toDos->columnOfKey("dueDate"));
        QCOMPARE(sortedObjects(toDos), (QVariantList {kvcVariant(earlier), kvcVariant(later)}));
        QTest::mouseClick(
            sources->headerRowView()->headerViews().value(sources->columnOfKey("notes")), Qt::LeftButton);
        KW_RUN_UNTIL(sources->sortedByColumn() == sources->columnOfKey("notes"));
        QCOMPARE(sortedObjects(sources), (QVariantList {kvcVariant(few), kvcVariant(many)}));
    }

    // Each row gives a block, the mode, whether an add button is expected, and the exact menu of a
    // row. An empty menu list stands for a row without any button, not for a button with an empty
    // menu.
    void readOnlyLeavesOnlyWhatChangesNothing_data()
    {
        QTest::addColumn<QString>("blockName");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("hasAddButton");
        QTest::addColumn<QStringList>("rowMenu");
        const QString sep = QStringLiteral("-");
        QTest::newRow("citations") << sourcesBlock << false << true
                                   << QStringList {text("_EditSourceButton"), sep,
                                          text("_RemoveSourceButton"), text("_RemoveSourceRelationButton"),
                                          sep, text("_CopySourceRelationButton")};
        QTest::newRow("citations read-only")
            << sourcesBlock << true << false << QStringList {text("_EditSourceButton")};
        QTest::newRow("to-dos") << toDosBlock << false << true
                                << QStringList {text("_EditToDoButton"), sep, text("_RemoveToDoButton"),
                                       text("_RemoveToDoFromObjectButton"), sep, text("_ToDoStatusSubmenu"),
                                       text("_ToDoPrioritySubmenu")};
        // Both separators remain in the read-only menu although the items after them are gone, so
        // they are part of the expected list.
        QTest::newRow("to-dos read-only")
            << toDosBlock << true << false << QStringList {text("_EditToDoButton"), sep, sep};
        QTest::newRow("notes") << notesBlock << false << true
                               << QStringList {
                                      text("_RemoveNoteButton"), sep, text("_MarkAsPrivateMenuItem")};
        QTest::newRow("notes read-only") << notesBlock << true << false << QStringList();
    }

    void readOnlyLeavesOnlyWhatChangesNothing()
    {
        QFETCH(QString, blockName);
        QFETCH(bool, readOnly);
        QFETCH(bool, hasAddButton);
        QFETCH(QStringList, rowMenu);
        Sheet open({blockName}, readOnly);
        Place *place = newPlace(open.context, QStringLiteral("Oldtown"));
        ManagedObject *rowObject = nullptr;
        if (blockName == sourcesBlock) {
            // The row's object differs by block: addObjectToSource() returns the citation, which
            // is the row, whereas the other two blocks use the to-do or the note itself.
            rowObject = open.context.createNewSource()->addObjectToSource(place);
        } else if (blockName == toDosBlock) {
            ToDo *toDo = open.context.createNewToDo();
            toDo->addObjectsToToDo({place});
            rowObject = toDo;
        } else {
            rowObject = place->createNote();
        }
        open.show(place);
        QVERIFY(open.list());
        QList<QWidget *> addButtons;
        // Only push buttons count as add buttons; other kinds in the block's button list are
        // ignored.
        for (QWidget *button : open.list()->buttons())
            if (qobject_cast<QPushButton *>(button))
                addButtons << button;
        QCOMPARE(!addButtons.isEmpty(), hasAddButton);
        QVERIFY(open.row(rowObject));
        // Without menu entries the row must have no button at all. Calling rowMenu() here would
        // give null and nothing to compare.
        if (rowMenu.isEmpty()) {
            QVERIFY(open.row(rowObject)->buttons().isEmpty());
        } else {
            QPointer<QMenu> menu = open.rowMenu(rowObject);
            QCOMPARE(titles(menu.data()), rowMenu);
        }
        // The empty-list text adds nothing in read-only mode.
        Place *empty = newPlace(open.context, QStringLiteral("Empty"));
        open.show(empty);
        open.list()->placeholderTextHasBeenClicked();
        runLoopFor(30);
        // Clicking the placeholder may open a menu, which is allowed only when the sheet can be
        // edited. The menu is closed so that it does not stay open into the next data row.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(widget); menu && menu->isVisible()) {
                QVERIFY(!readOnly);
                menu->close();
            }
        if (readOnly) {
            QVERIFY(empty->notes().isEmpty());
            QVERIFY(!open.toDos() || !open.toDos()->addToDoWidget());
        }
        // Closes a popover that the placeholder click may have opened, before the sheet goes out
        // of scope.
        BaseFloatingWidget::closeCurrentTopmostWidget();
    }

    // Opens the notes popover from its cell and checks that deleting, adding and typing each reach
    // the citation's notes.
    void notesPopoverAddsEditsAndDeletesTheLastChosenNote()
    {
        Sheet open({sourcesBlock});
        Place *place = newPlace(open.context, QStringLiteral("Oldtown"));
        SourceRelation *citation = open.context.createNewSource()->addObjectToSource(place);
        Note *first = citation->createNote();
        first->setText(QStringLiteral("first"));
        Note *second = citation->createNote();
        second->setText(QStringLiteral("second"));
        open.show(place);
        auto *notesCell = qobject_cast<EditSheetListLabelControl *>(open.row(citation)->controls().at(4));
        QCOMPARE(notesCell->labelString(), citation->localizedNotesCountString());
        QTest::mouseClick(notesCell->rowView(), Qt::LeftButton, {}, notesCell->centerInRow());
        auto *widget = qobject_cast<NotesWidget *>(open.sources()->openWidget());
        QVERIFY(widget && widget->isOpen());
        QCOMPARE(widget->notesList()->count(), 2);
        // Both chosen, the second last: only that one goes.
        widget->notesList()->item(0)->setSelected(true);
        widget->notesList()->item(1)->setSelected(true);
        QTest::mouseClick(widget->deleteButton(), Qt::LeftButton);
        QCOMPARE(citation->notes(), (QList<Note *> {first}));
        QTest::mouseClick(widget->addButton(), Qt::LeftButton);
        QCOMPARE(citation->notes().size(), 2);
        Note *added = citation->notes().last();
        // No note is selected by hand after the add, so the keys show that the text view already
        // edits the new note. The text reaches the model while typing, without Return.
        QTest::keyClicks(widget->textView(), QStringLiteral("Baptism, page 3"));
        QCOMPARE(added->text(), QStringLiteral("Baptism, page 3"));
        // The cell behind the popover follows the new number of notes while the popover is still
        // open.
        KW_RUN_UNTIL(notesCell->labelString() == citation->localizedNotesCountString());
        widget->close();
    }

    // Uses the popover without a sheet. The lambda counts commits, which happen only when a chosen
    // citation is double-clicked.
    void citationsPopoverAddsChosenSourcesAndHandsBackTheChosenCitation()
    {
        ManagedObjectContext context;
        Place *place = newPlace(context, QStringLiteral("Oldtown"));
        Source *census = context.createNewSource();
        Source *register_ = context.createNewSource();
        QWidget anchor;
        anchor.resize(200, 40);
        anchor.show();
        auto *widget = new SourceRelationsWidget(place);
        int commits = 0;
        // The lambda refers to a local variable, so the widget is closed before the function
        // returns.
        widget->setCommitTargetAndAction(&anchor, [&commits](BaseFloatingWidget *) { ++commits; });
        widget->showAttachedToView(&anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
        // The place has no citations yet, and the single entry is a placeholder that names the
        // place.
        QCOMPARE(widget->tableView()->count(), 1);
        QVERIFY(widget->tableView()->item(0)->text().contains(place->objectDescription()));
        QTest::mouseClick(widget->addButton(), Qt::LeftButton);
        // A guarded pointer, since the picker may be destroyed after its commit and is compared
        // again further down.
        QPointer<BaseFloatingWidget> picker = widget->currentSourceSelectionWidget();
        QVERIFY(picker && picker->isOpen());
        // A click outside closes the picker first; a request while it is open opens nothing new.
        widget->addSource(widget->addButton());
        QCOMPARE(widget->currentSourceSelectionWidget(), picker.data());
        StandInSourcePicker::last->chosen = {kvcVariant(census), kvcVariant(register_)};
        picker->commit();
        QCOMPARE(place->sourceRelations().size(), 2);
        // Two chosen sources give exactly two entries, so the placeholder has made way for them.
        KW_RUN_UNTIL(widget->tableView()->count() == 2);
        // Once closed, the picker opens again.
        QTest::mouseClick(widget->addButton(), Qt::LeftButton);
        QVERIFY(widget->currentSourceSelectionWidget()
            && widget->currentSourceSelectionWidget() != picker.data());
        widget->currentSourceSelectionWidget()->close();
        // No entry has been clicked so far, so this double click must not commit.
        widget->tableViewDoubleClicked();
        QCOMPARE(commits, 0);
        // Item rectangles are in the viewport's coordinates, which is why both clicks below go to
        // the viewport and not to the list.
        const QPoint second = widget->tableView()->visualItemRect(widget->tableView()->item(1)).center();
        QTest::mouseClick(widget->tableView()->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(widget->tableView()->viewport(), Qt::LeftButton, {}, second);
        // The single click only chooses the entry; the double click commits, and just once.
        QCOMPARE(commits, 1);
        QVERIFY(place->sourceRelations().contains(widget->selectedSourceRelation()));
        widget->close();
    }

    void referenceNumbersPopoverWritesThePersonsNumbers()
    {
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        person->setReferenceNumberID(QStringLiteral("R-1"));
        QWidget anchor;
        anchor.show();
        QStringList counted;
        // Installed before the popover is shown, because showing it is what counts.
        WidgetUsageStatistics::setCounter([&counted](const QString &key) { counted.append(key); });
        auto *widget = new ReferenceNumbersWidget(person);
        widget->showAttachedToView(&anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
        // Removed straight away, since the counter refers to a local list and must not be called
        // after the function ends.
        WidgetUsageStatistics::setCounter(nullptr);
        // Showing counts one use under the popover's class name.
        QCOMPARE(counted, QStringList({QStringLiteral("ReferenceNumbersWidget")}));
        QList<QLineEdit *> fields = widget->fields();
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.at(0)->text(), QStringLiteral("R-1"));
        fields.at(1)->setFocus();
        QTest::keyClicks(fields.at(1), QStringLiteral("AFN-42"));
        // Return ends the entry in the second field, and the person's value is checked at once,
        // without closing the popover.
        QTest::keyClick(fields.at(1), Qt::Key_Return);
        QCOMPARE(person->valueForKey(QStringLiteral("ancestralFileNumberID")).toString(),
            QStringLiteral("AFN-42"));
        widget->close();
    }

    // Fills the three blocks with sample data and saves a picture of the window. Nothing about the
    // look is checked; the test fails only if the image can't be written.
    void screenshot()
    {
        Sheet open({sourcesBlock, toDosBlock, notesBlock});
        Place *place = newPlace(open.context, QStringLiteral("Oldtown"));
        Source *census = open.context.createNewSource();
        census->setTitle(QStringLiteral("Census of 1871, district 4"));
        SourceRelation *cited = census->addObjectToSource(place);
        cited->setPage(QStringLiteral("12"));
        cited->setQualitySource(2);
        cited->setQualityInformation(1);
        cited->setQualityEvidence(1);
        cited->createNote()->setText(QStringLiteral("Household 31"));
        Source *book = open.context.createNewSource();
        book->setTitle(QStringLiteral("Parish register of St. Marien"));
        // addObjectToSource() returns the new citation, so its page can be set directly.
        book->addObjectToSource(place)->setPage(QStringLiteral("fol. 40v"));
        ToDo *visit = open.context.createNewToDo();
        visit->setTitle(QStringLiteral("Visit the county archive"));
        visit->setDueDate(QStringLiteral("2025"));
        visit->setPriority(2);
        visit->addObjectsToToDo({place});
        ToDo *check = open.context.createNewToDo();
        check->setTitle(QStringLiteral("Check the spelling of the parish name"));
        check->setStatus(1);
        check->addObjectsToToDo({place});
        Note *note = place->createNote();
        note->setText(QStringLiteral("Merged with Newtown in 1923."));
        // Fixed dates keep the note from showing the time of the run in the picture.
        note->setCreationDate(QDateTime(QDate(2024, 2, 1), QTime(10, 5)));
        note->setChangeDate(QDateTime(QDate(2024, 3, 9), QTime(16, 40)));
        open.show(place);
        // Gives rows and layout time to settle, since the picture is grabbed only once.
        runLoopFor(300);
        const QImage image = open.window.grab().toImage();
        QVERIFY(image.save(QStringLiteral(KW_BINARY_DIR "/shared_citations_todos.png")));
    }
};

// The .moc file is included below because the classes with Q_OBJECT are declared in this source
// file and not in a header.
KW_TEST_MAIN(TestCitationsAndToDos)
#include "tst_citationsandtodos.moc"
