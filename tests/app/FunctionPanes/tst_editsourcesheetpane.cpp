/*
 * Runs the source editing pane inside a document window with simulated clicks and keys, and checks
 * the widgets together with the model objects behind them. Each test builds its own
 * EditorPaneTestDatabase, whose lambda fills the context, then opens the "EditSourceSheet"
 * function and waits for the pane before touching it. The QTRY_ checks poll while the event loop
 * runs, for states that arrive later; plain QVERIFY and QCOMPARE demand that something already
 * holds when the line is reached. Results are mostly read back from the sources, persons and
 * citations, so a widget that merely shows the right text isn't enough.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/EditSheets/EditSheetView.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/SharedContent/AddToDoWidget.h"
#include "app/FunctionPanes/Edit/EditSourceSheetPane/EditSourceSheetPane.h"
#include "app/FunctionPanes/Edit/EditSourceSheetPane/EditSourceSheetPaneContentViews.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnSourceListWidget.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListTableViewConnector.h"
#include "app/Lists/LargeLists/SectionedMultiColumnListView.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SegmentedInspectorView.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/ManagementSheets/EditSourceRepositoriesSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/UserDefaults.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Gives null for no source and also for two or more, so a non-null result also proves that the
// source is the sole one in the context.
Source *onlySource(ManagedObjectContext *context)
{
    const QList<ManagedObject *> sources = context->objectsOfEntity(QStringLiteral("Source"));
    return sources.size() == 1 ? dynamic_cast<Source *>(sources.first()) : nullptr;
}

// The first match in the context's own order wins, so a test that looks persons up this way must
// give them distinct first names. Without a match the result is null.
Person *personNamed(ManagedObjectContext *context, const QString &name)
{
    for (ManagedObject *object : context->objectsOfEntity(QStringLiteral("Person")))
        if (auto *person = dynamic_cast<Person *>(object); person && person->firstName() == name)
            return person;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as test functions, apart from init(). Q_OBJECT in a .cpp file
// needs the generated .moc included at the end, under this file's name; without it the class
// doesn't link.
class TestEditSourceSheetPane : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, so the animation setting is false at the
    // start of each one, whatever ran earlier.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    // Takes one database through both modes: first read-only, where the placeholder's button must
    // create nothing, then writable, where the same kind of button creates the first source. Ann
    // is there so that the tree has content but no source.
    void theEmptyDatabaseOffersTheFirstSourceButNotWhenReadOnly()
    {
        EditorPaneTestDatabase db(QStringLiteral("NoSources"), [](ManagedObjectContext *context) {
            context->createNewPerson()->setFirstName(QStringLiteral("Ann"));
        });
        QVERIFY(db.window);
        // Set before the function is opened, so that the pane is built in read-only mode from the
        // start. The missing add button below depends on that.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        QVERIFY(db.openFunction(QStringLiteral("EditSourceSheet")));
        QTRY_VERIFY(db.pane<EditSourceSheetPane>());
        EditSourceSheetPane *pane = db.pane<EditSourceSheetPane>();
        auto *placeholder =
            db.waitForChild<EditSourceSheetPaneNoSourcePlaceholderView>(pane->editSheetView());
        QVERIFY(placeholder);
        QVERIFY(placeholder->createButton());
        // Read-only: no editing buttons in the bar, and the placeholder's button explains instead.
        QVERIFY(!pane->addButton());
        QVERIFY(pane->largeListButton());
        QString alert;
        // Has to be set up before the click, because the box comes up during it. The name is
        // compared directly after the click, so by then the box must have opened and the lambda
        // must have filled alert.
        closeNextMessageBox([&alert](QMessageBox *box) { alert = box->objectName(); });
        QTest::mouseClick(placeholder->createButton(), Qt::LeftButton);
        QCOMPARE(alert, QStringLiteral("DatabaseIsReadOnlyAlert"));
        // The refused click left the model alone: the count is still 0, not 1 with only the alert
        // added.
        QCOMPARE(db.context()->sourceCountInContext(), 0);

        db.document->coreDataPackageController()->setReadOnlyMode(false);
        // The window rebuilds its pane for the writable database.
        QPointer<EditSourceSheetPane> readOnlyPane(pane);
        // The QPointer becomes null once the old pane is destroyed. Comparing addresses alone
        // wouldn't do, since a new pane may be allocated where the old one lay and would then look
        // unchanged.
        QTRY_VERIFY(
            db.pane<EditSourceSheetPane>() && (!readOnlyPane || db.pane<EditSourceSheetPane>() != pane));
        pane = db.pane<EditSourceSheetPane>();
        // The earlier placeholder belonged to the read-only pane, so it's looked up again in the
        // new one before it's clicked.
        placeholder = db.waitForChild<EditSourceSheetPaneNoSourcePlaceholderView>(pane->editSheetView());
        QVERIFY(placeholder && placeholder->createButton());
        QVERIFY(pane->addButton());
        QTest::mouseClick(placeholder->createButton(), Qt::LeftButton);
        QCOMPARE(db.context()->sourceCountInContext(), 1);
        Source *created = onlySource(db.context());
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(created));
        QTRY_VERIFY(db.sheetBlock<EditSourceSheetPane_TitleContentView>(pane->editSheetView()));
        // The test gives no title, so the text comes from the application's own naming of a new
        // source. The placeholder must have left the sheet by the time the title block is there.
        QCOMPARE(db.sheetBlock<EditSourceSheetPane_TitleContentView>(pane->editSheetView())->title(),
            QStringLiteral("Unnamed Source"));
        QVERIFY(!pane->editSheetView()->findChild<EditSourceSheetPaneNoSourcePlaceholderView *>());
    }

    // A field that writes when its editing ends still changes the tree from the first keystroke.
    void theTreeIsChangedFromTheFirstKeystroke()
    {
        EditorPaneTestDatabase db(QStringLiteral("Typed"), [](ManagedObjectContext *context) {
            context->createNewSource()->setTitle(QStringLiteral("Register"));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditSourceSheet")));
        QTRY_VERIFY(db.pane<EditSourceSheetPane>());
        Source *source = onlySource(db.context());
        QTRY_COMPARE(db.pane<EditSourceSheetPane>()->currentObject(), static_cast<ManagedObject *>(source));
        auto *information = db.sheetBlock<EditSourceSheetPane_InformationContentView>(
            db.pane<EditSourceSheetPane>()->editSheetView());
        QVERIFY(information);
        // The block is searched for the first visible, empty and editable line edit. Empty
        // matters: one letter followed by one Backspace then brings back exactly the starting
        // text, which the second half of the test relies on.
        QLineEdit *author = nullptr;
        for (QLineEdit *field : information->findChildren<QLineEdit *>()) {
            if (field->isVisible() && field->text().isEmpty() && !field->isReadOnly() && !author)
                author = field;
        }
        QVERIFY(author);
        // The baseline: filling the database and opening the pane must not count as an edit, or
        // the checks after the keystroke would prove nothing.
        QVERIFY(!db.document->isDocumentEdited());
        QVERIFY(!db.window->isWindowModified());
        author->setFocus();
        QTest::keyClicks(author, QStringLiteral("L"));
        // The document must know of the edit as soon as the key is handled, while focus is still
        // in the field. The window's mark may follow a little later, so it's waited for.
        QVERIFY(db.document->isDocumentEdited());
        QTRY_VERIFY(db.window->isWindowModified());
        // Taken back before the field wrote it: nothing changed after all.
        QTest::keyClick(author, Qt::Key_Backspace);
        // Tab ends the editing, which is when the field writes. The text is empty again, as it was
        // at the start, so both marks have to go.
        QTest::keyClick(author, Qt::Key_Tab);
        QTRY_VERIFY(!db.window->isWindowModified());
        QVERIFY(!db.document->isDocumentEdited());
    }

    // The to-do button of the bottom bar opens the to-do popover for the source on screen.
    void theToDoButtonAddsAToDoToTheSource()
    {
        EditorPaneTestDatabase db(QStringLiteral("ToDos"), [](ManagedObjectContext *context) {
            context->createNewSource()->setTitle(QStringLiteral("Register"));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditSourceSheet")));
        QTRY_VERIFY(db.pane<EditSourceSheetPane>());
        Source *source = onlySource(db.context());
        QTRY_COMPARE(db.pane<EditSourceSheetPane>()->currentObject(), static_cast<ManagedObject *>(source));
        QWidget *button = nullptr;
        // The assignment sits inside the polled condition, so the button is looked up afresh on
        // each try until it exists and is visible. The && keeps isVisible() from being called on
        // null.
        QTRY_VERIFY((button = db.window->findChild<QWidget *>(QStringLiteral("AddToDoButton")))
            && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        auto *widget = qobject_cast<AddToDoWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(widget);
        // Selecting the whole text first makes the typing replace whatever title the field already
        // holds; otherwise the comparison with the exact title could fail.
        widget->titleTextField()->selectAll();
        QTest::keyClicks(widget->titleTextField(), QStringLiteral("Visit the archive"));
        QTest::mouseClick(widget->addNewButton(), Qt::LeftButton);
        // Read from the source, not from the popover, so this also proves that the new to-do is
        // assigned to the source on screen.
        QCOMPARE(source->allAssignedToDos().size(), 1);
        QCOMPARE(source->allAssignedToDos().first()->title(), QStringLiteral("Visit the archive"));
        QTRY_VERIFY(!BaseFloatingWidget::currentTopmostWidget());
    }

    // Walks the pop-up by keyboard. From index 0, one Down reaches County Archive and a second
    // reaches the entry that opens the sheet; Home goes back to index 0, which means no
    // repository.
    void theRepositoryPopUpChoosesAndOpensTheRepositories()
    {
        EditorPaneTestDatabase db(QStringLiteral("Repositories"), [](ManagedObjectContext *context) {
            context->createNewSource()->setTitle(QStringLiteral("Parish Register"));
            context->createNewSourceRepository()->setName(QStringLiteral("County Archive"));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditSourceSheet")));
        QTRY_VERIFY(db.pane<EditSourceSheetPane>());
        EditSourceSheetPane *pane = db.pane<EditSourceSheetPane>();
        Source *source = onlySource(db.context());
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(source));
        // Nobody is signed in to FamilySearch: the bar offers no FamilySearch button.
        QVERIFY(pane->addButton() && pane->removeButton());
        QVERIFY(!pane->familySearchButtonBarButton());
        QVERIFY(!db.document->familySearchCoordinator()->isLoggedIn());

        auto *information = db.sheetBlock<EditSourceSheetPane_InformationContentView>(pane->editSheetView());
        QVERIFY(information);
        QTRY_VERIFY(
            information->sourceRepositoriesButton() && information->sourceRepositoriesButton()->isVisible());
        LightBorderedPopUpButton *popUp = information->sourceRepositoriesButton();
        QCOMPARE(popUp->currentIndex(), 0);
        popUp->setFocus();
        QTest::keyClick(popUp, Qt::Key_Down);
        QCOMPARE(popUp->currentText(), QStringLiteral("County Archive"));
        // The key press alone writes to the model; no confirming step comes between choosing an
        // entry and the source having its repository.
        QVERIFY(source->sourceRepository());
        QCOMPARE(source->sourceRepository()->name(), QStringLiteral("County Archive"));

        // The edit entry opens the sheet and leaves the source's repository on the pop-up.
        QTest::keyClick(popUp, Qt::Key_Down);
        QTRY_VERIFY(information->openSheet());
        QCOMPARE(popUp->currentText(), QStringLiteral("County Archive"));
        QCOMPARE(source->sourceRepository()->name(), QStringLiteral("County Archive"));
        auto *sheet = qobject_cast<EditSourceRepositoriesSheet *>(information->openSheet());
        QVERIFY(sheet && sheet->isOpen());
        QTest::mouseClick(
            sheet->sheet()->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
        QTest::keyClicks(sheet->nameTextField(), QStringLiteral("Town Library"));
        // Return finishes the name before Escape closes the sheet. The pop-up is searched for that
        // name afterwards, so the new repository has to keep it through the closing.
        QTest::keyClick(sheet->nameTextField(), Qt::Key_Return);
        QTest::keyClick(sheet->sheet(), Qt::Key_Escape);
        QTRY_VERIFY(!information->openSheet());
        // A repository added there is in the pop-up; none takes the source's repository away.
        QVERIFY(popUp->findText(QStringLiteral("Town Library")) >= 0);
        QCOMPARE(popUp->currentText(), QStringLiteral("County Archive"));
        popUp->setFocus();
        // Home reaches the first entry however many repositories the list now holds, so the step
        // doesn't depend on where Town Library was put in.
        QTest::keyClick(popUp, Qt::Key_Home);
        QCOMPARE(popUp->currentIndex(), 0);
        QVERIFY(!source->sourceRepository());
    }

    // Follows citations through their life: two persons are picked, a page is typed for Ann's
    // citation, and that citation is removed. The count text goes from empty to "2" to "1".
    void citingObjectsAreAddedPagedAndRemoved()
    {
        EditorPaneTestDatabase db(QStringLiteral("CitingObjects"), [](ManagedObjectContext *context) {
            context->createNewSource()->setTitle(QStringLiteral("Census 1881"));
            context->createNewPerson()->setFirstName(QStringLiteral("Ann"));
            context->createNewPerson()->setFirstName(QStringLiteral("Bob"));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditSourceSheet")));
        QTRY_VERIFY(db.pane<EditSourceSheetPane>());
        EditSourceSheetPane *pane = db.pane<EditSourceSheetPane>();
        Source *source = onlySource(db.context());
        Person *ann = personNamed(db.context(), QStringLiteral("Ann"));
        Person *bob = personNamed(db.context(), QStringLiteral("Bob"));
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(source));
        auto *list = db.sheetBlock<SourceObjectsContentView_SourceObjectsContentView>(pane->editSheetView());
        QVERIFY(list);
        // Without citations the count text is empty, not "0".
        QVERIFY(list->countDisplayString().isEmpty());

        // Both persons through the picker.
        QVERIFY(list->addObjectButton());
        list->addObjectButton()->click();
        // Held in a QPointer because the picker may be deleted once it closes. The later wait
        // therefore takes a null pointer as closed, just like isOpen() being false.
        QPointer<ObjectSelectionWidget> picker = qobject_cast<ObjectSelectionWidget *>(list->openWidget());
        QVERIFY(picker);
        QTRY_VERIFY(picker->segmentedInspectorView());
        // The selection is set on the view directly instead of by clicking rows. The select button
        // is then waited for, because its enabled state has to catch up before a click can work.
        picker->segmentedInspectorView()->setSelectedObjects({kvcVariant(ann), kvcVariant(bob)});
        auto *select = qvariant_cast<QPushButton *>(picker->property("selectButton"));
        QVERIFY(select);
        QTRY_VERIFY(select->isEnabled());
        QTest::mouseClick(select, Qt::LeftButton);
        QTRY_COMPARE(list->sourceRelations().size(), qsizetype(2));
        QCOMPARE(list->countDisplayString(), QStringLiteral("2"));

        // The page is typed into its cell.
        SourceRelation *annCitation = ann->sourceRelations().value(0);
        QVERIFY(annCitation);
        // Rows stand for the SourceRelation, not for the person, so the citation is the key for
        // finding one. The row may be built only after the relation exists, hence the wait.
        QTRY_VERIFY(list->findRowForRepresentedObject(kvcVariant(annCitation)));
        // The page is the third control of the row, at index 2. If the order of the controls
        // changes, this index must change too; the cast and the check after it catch a control of
        // another type.
        auto *page = qobject_cast<EditSheetListTextFieldControl *>(
            list->findRowForRepresentedObject(kvcVariant(annCitation))->controls().at(2));
        QVERIFY(page);
        // The picker must be closed and the window active before the click, since keyboard focus
        // can't settle in the cell while another window is the active one.
        QTRY_VERIFY(!picker || !picker->isOpen());
        db.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        // The mouse event goes to the row's view at the control's centre. The widget that takes
        // the keys is asked for only afterwards, as it may not exist until the click has started
        // the editing.
        QTest::mouseClick(page->rowView(), Qt::LeftButton, {}, page->centerInRow());
        QTRY_VERIFY(page->keyView() && page->keyView()->hasFocus());
        QTest::keyClicks(page->keyView(), QStringLiteral("fol. 12"));
        QTest::keyClick(page->keyView(), Qt::Key_Return);
        QTRY_COMPARE(annCitation->page(), QStringLiteral("fol. 12"));

        // Removing one from its row menu asks nothing; the count follows.
        auto *options = qobject_cast<ImagePopUpButton *>(
            list->findRowForRepresentedObject(kvcVariant(annCitation))->buttons().value(0));
        QVERIFY(options);
        // The menu is fetched from the list and its action triggered directly, so no menu has to
        // open on screen. It has two entries, and the one at index 1 removes the citation.
        QMenu *menu = list->menuForImagePopUpButton(options);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(1)->trigger();
        QTRY_COMPARE(list->sourceRelations().size(), qsizetype(1));
        QCOMPARE(list->countDisplayString(), QStringLiteral("1"));
        // Checks both persons, so that removing the wrong citation, or both of them, is noticed:
        // Ann has none left and Bob keeps his one.
        QVERIFY(ann->sourceRelations().isEmpty());
        QCOMPARE(bob->sourceRelations().size(), qsizetype(1));
    }

    // Makes no assumption about which of the two sources the pane shows first: one is taken from
    // the pane and the other is found by elimination.
    void handoffNamesTheShownSource()
    {
        EditorPaneTestDatabase db(QStringLiteral("HandoffSources"), [](ManagedObjectContext *context) {
            context->createNewSource()->setTitle(QStringLiteral("Alpha"));
            context->createNewSource()->setTitle(QStringLiteral("Beta"));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditSourceSheet")));
        QTRY_VERIFY(db.pane<EditSourceSheetPane>());
        EditSourceSheetPane *pane = db.pane<EditSourceSheetPane>();
        QTRY_VERIFY(pane->currentObject());
        Source *shown = pane->currentSource();
        Source *other = nullptr;
        for (ManagedObject *object : db.context()->objectsOfEntity(QStringLiteral("Source")))
            if (object != shown)
                other = dynamic_cast<Source *>(object);
        QVERIFY(other);
        const QVariantMap info = pane->handoffUserInformation();
        QCOMPARE(info.value(QStringLiteral("sourceID")).toString(), shown->uniqueID());
        // This identifier is a different string from the "EditSourceSheet" passed to openFunction,
        // so one can't stand in for the other.
        QCOMPARE(EditSourceSheetPane::handoffFunctionPaneIdentifier(), QStringLiteral("EditSourcePane"));
        QVERIFY(EditSourceSheetPane::canUpdateWithHandoffUserInformation(info, db.document));

        // The other machine names the other source; an unknown one changes nothing.
        const QVariantMap otherInfo {{QStringLiteral("sourceID"), other->uniqueID()}};
        pane->updateWithHandoffUserInformation(otherInfo);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(other));
        const QVariantMap unknown {{QStringLiteral("sourceID"), QStringLiteral("no-such-source")}};
        // The static check refuses an unknown ID, but the update is called anyway: it has to leave
        // the shown source alone even when the caller didn't check first.
        QVERIFY(!EditSourceSheetPane::canUpdateWithHandoffUserInformation(unknown, db.document));
        pane->updateWithHandoffUserInformation(unknown);
        QCOMPARE(pane->currentObject(), static_cast<ManagedObject *>(other));
        // The Touch Bar offers a new source and the deletion of the shown one.
        QVERIFY(pane->currentTouchBar());
        // Only the first two places of the bar are pinned down, so further items may follow them
        // without breaking the test.
        QCOMPARE(pane->currentTouchBar()->defaultItemIdentifiers().mid(0, 2),
            (QStringList {QStringLiteral("add"), QStringLiteral("delete")}));
        QCOMPARE(pane->currentTouchBar()->itemForIdentifier(QStringLiteral("add"))->title,
            QStringLiteral("New Source"));
    }

    void theLargeListChoosesAmongSeveralSources()
    {
        StandInLargeList::Registration registration(
            QStringLiteral("LargeSectionedMultiColumnSourceListWidget"));
        EditorPaneTestDatabase db(QStringLiteral("LargeSourceList"), [](ManagedObjectContext *context) {
            context->createNewSource()->setTitle(QStringLiteral("Alpha"));
            context->createNewSource()->setTitle(QStringLiteral("Beta"));
            context->createNewPerson()->setFirstName(QStringLiteral("Ann"));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditSourceSheet")));
        QTRY_VERIFY(db.pane<EditSourceSheetPane>() && db.pane<EditSourceSheetPane>()->currentObject());
        EditSourceSheetPane *pane = db.pane<EditSourceSheetPane>();
        ManagedObject *shown = pane->currentObject();
        ManagedObject *other = nullptr;
        for (ManagedObject *object : db.context()->objectsOfEntity(QStringLiteral("Source")))
            if (object != shown)
                other = object;
        QVERIFY(pane->largeListButton() && pane->largeListButton()->isEnabled());
        QTest::mouseClick(pane->largeListButton(), Qt::LeftButton);
        QPointer<StandInLargeList> list = StandInLargeList::last;
        QVERIFY(list);
        // The pane has to hand over its current source as the list's starting object, with
        // multiple selection on and editing allowed.
        QCOMPARE(list->first, shown);
        QVERIFY(list->multiselect);
        QVERIFY(!list->readOnly);
        // A person chosen there is no source: nothing changes; a source is shown.
        list->delegate->largeSectionedMultiColumnBaseListWidgetDidSelectObject(
            list, db.context()->objectsOfEntity(QStringLiteral("Person")).value(0));
        QCOMPARE(pane->currentObject(), shown);
        list->choose(other);
        QTRY_COMPARE(pane->currentObject(), other);
    }

    void theLargeListDeletesTwoSourcesInOneUndoStep()
    {
        EditorPaneTestDatabase db(QStringLiteral("LargeSourceDelete"), [](ManagedObjectContext *context) {
            for (const char *title : {"Census", "Deeds", "Letters"})
                context->createNewSource()->setTitle(QLatin1String(title));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditSourceSheet")));
        QTRY_VERIFY(db.pane<EditSourceSheetPane>() && db.pane<EditSourceSheetPane>()->currentObject());
        EditSourceSheetPane *pane = db.pane<EditSourceSheetPane>();
        // Pending changes are processed before the stack is emptied, so that the creation of the
        // three sources isn't left for undo() to take back. After this the deletion is the only
        // step of the test's own to undo.
        db.context()->processPendingChanges();
        db.context()->undoManager()->removeAllActions();
        QTest::mouseClick(pane->largeListButton(), Qt::LeftButton);
        auto *widget = dynamic_cast<LargeSectionedMultiColumnSourceListWidget *>(
            BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(widget);
        QTRY_VERIFY(widget->sectionedMultiColumnListView());
        SectionedMultiColumnListView *list = widget->sectionedMultiColumnListView();
        SectionedMultiColumnListTableViewConnector *connector = list->tableViewConnector();
        // Searches the rows anew on each call, because deleting and undoing shift them. Section
        // rows are skipped, as they stand for no source; -1 means that the title isn't listed.
        auto rowOf = [&](const QString &title) {
            for (int row = 0; row < connector->rowCount(); ++row)
                if (!connector->isSectionRow(row)
                    && connector->itemAtRow(row)->valueForKey(QStringLiteral("title")).toString() == title)
                    return row;
            return -1;
        };
        // The row is scrolled into view first, since visualRect() is in viewport coordinates and
        // the click must land inside the viewport. QVERIFY returns from the lambda, which compiles
        // only while the lambda returns nothing.
        auto click = [&](const QString &title, Qt::KeyboardModifiers modifiers) {
            const int row = rowOf(title);
            QVERIFY(row >= 0);
            QTableView *table = list->tableView();
            table->scrollTo(table->model()->index(row, 0));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                table->visualRect(table->model()->index(row, 0)).center());
        };
        // The plain click selects Census alone and the Control click adds Letters to it. Deeds
        // stays out, which gives the 2 selected objects and later the 1 source that is left.
        click(QStringLiteral("Census"), {});
        click(QStringLiteral("Letters"), Qt::ControlModifier);
        QCOMPARE(list->selectedObjects().size(), 2);
        QTest::mouseClick(widget->deleteObjectButton(), Qt::LeftButton);
        // Both gone at once, without a question; the popover stays open on what is left.
        QCOMPARE(db.context()->sourceCountInContext(), 1);
        QVERIFY(widget->isOpen());
        // One undo brings both back.
        db.context()->undoManager()->undo();
        db.context()->processPendingChanges();
        QCOMPARE(db.context()->sourceCountInContext(), 3);
        // The list in the open popover must follow the undo as well, not just the context.
        QVERIFY(rowOf(QStringLiteral("Census")) >= 0 && rowOf(QStringLiteral("Letters")) >= 0);
        // The popover is still open after the deletion, so it's closed here, before db goes out of
        // scope.
        BaseFloatingWidget::closeCurrentTopmostWidget();
    }

    void screenshotOfTheSampleTree()
    {
        // Without the shared GEDCOM file the test is skipped instead of failing.
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/royal92.ged");
        EditorPaneTestDatabase db(QStringLiteral("RoyalSources"), [](ManagedObjectContext *context) {
            GedcomImporter importer(context);
            Message error;
            importer.importFileAtPath(sharedTestDataPath(QStringLiteral("gedcom/royal92.ged")), &error);
            context->processPendingChanges();
            Source *source = context->createNewSource();
            source->setTitle(QStringLiteral("The Royal Families of Europe"));
            source->setAuthor(QStringLiteral("D. Haslam"));
            source->setPublication(QStringLiteral("London, 1992"));
            source->setDate(QStringLiteral("1992"));
            source->setPlace(QStringLiteral("London"));
            SourceRepository *library = context->createNewSourceRepository();
            library->setName(QStringLiteral("British Library"));
            source->setSourceRepository(library);
            int cited = 0;
            for (ManagedObject *object : context->objectsOfEntity(QStringLiteral("Person"))) {
                auto *person = dynamic_cast<Person *>(object);
                // Once four persons are cited, the rest of the tree is passed over.
                if (!person || cited == 4)
                    continue;
                // With cited running from 0 to 3 the pages are p. 10, p. 17, p. 24 and p. 31. The
                // page is set only when a relation comes back.
                if (SourceRelation *citation = source->addObjectToSource(person))
                    citation->setPage(QStringLiteral("p. %1").arg(10 + cited * 7));
                ++cited;
            }
        });
        QVERIFY(db.openFunction(QStringLiteral("EditSourceSheet")));
        QTRY_VERIFY(db.pane<EditSourceSheetPane>());
        EditSourceSheetPane *pane = db.pane<EditSourceSheetPane>();
        QTRY_VERIFY(pane->currentSource());
        // The import may bring sources of its own and the pane may open on one of them, so the
        // wanted source is found by the start of its title and selected explicitly.
        for (ManagedObject *object : db.context()->objectsOfEntity(QStringLiteral("Source")))
            if (auto *source = dynamic_cast<Source *>(object);
                source->title().startsWith(QLatin1String("The Royal")))
                pane->selectObject(source);
        QTRY_VERIFY(
            pane->currentSource() && pane->currentSource()->title().startsWith(QLatin1String("The Royal")));
        auto *list = db.sheetBlock<SourceObjectsContentView_SourceObjectsContentView>(pane->editSheetView());
        QVERIFY(list);
        // Matches the limit of four in the loop above; changing that limit means changing this
        // text too.
        QCOMPARE(list->countDisplayString(), QStringLiteral("4"));
        // The picture is taken only when pane animations, a pending rebuild of the sheet and the
        // sheet's own animation are over; otherwise it could show a half-built state.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress()
            && !pane->editSheetView()->isRebuildPending() && !pane->editSheetView()->isAnimationRunning());
        db.grab(QStringLiteral("editsources"));
    }
};

KW_TEST_MAIN(TestEditSourceSheetPane)
#include "tst_editsourcesheetpane.moc"
