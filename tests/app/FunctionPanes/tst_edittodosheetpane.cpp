#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/EditSheets/EditSheetView.h"

#include "app/Controls/GUIAnimations.h"
#include "app/Controls/LightBorderedDateCheckTextField.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_TextContentView.h"
#include "app/FunctionPanes/Edit/EditEventSheetPanes/EditEventSheetPanes.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditToDoSheetPane/EditToDoSheetPane.h"
#include "app/FunctionPanes/Edit/EditToDoSheetPane/EditToDoSheetPaneContentViews.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/ToDo.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Gives null unless the context holds exactly one to-do, so a test that creates two has to tell
// them apart itself, by title or by comparing with the object shown.
ToDo *onlyToDo(ManagedObjectContext *context)
{
    const QList<ManagedObject *> toDos = context->objectsOfEntity(QStringLiteral("ToDo"));
    return toDos.size() == 1 ? dynamic_cast<ToDo *>(toDos.first()) : nullptr;
}

// Opens Edit ▸ To-dos and waits for its only to-do.
EditToDoSheetPane *openToDos(EditorPaneTestDatabase &db)
{
    // A null result means the function could not be opened; callers check the pointer with QVERIFY
    // before they use it.
    if (!db.openFunction(QStringLiteral("EditToDoSheet")))
        return nullptr;
    // The pane can exist before it has an object, so both are awaited, and the pane is looked up
    // afresh on each poll. The outcome of the wait is not passed on: a non-null result tells that
    // the pane exists, not that a to-do is already shown in it.
    QTest::qWaitFor(
        [&db] { return db.pane<EditToDoSheetPane>() && db.pane<EditToDoSheetPane>()->currentObject(); });
    return db.pane<EditToDoSheetPane>();
}

} // namespace

// Qt Test runs the private slots as tests, apart from init and the slot ending in _data, which
// supplies rows to the test of the same name.
class TestEditToDoSheetPane : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so a setting
    // changed by one test does not carry over to the next.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    // Checks the two ways the Edit command of an assigned entry can navigate. The path starts with
    // one pane, grows to two for the event, is back at one after Back, and stays at one for the
    // person because that editor takes the place of the to-do pane.
    void editingAnAssignedEntryReplacesOrExtendsThePath()
    {
        EditorPaneTestDatabase db(QStringLiteral("AssignedEntries"), [](ManagedObjectContext *context) {
            Person *ann = context->createNewPerson();
            ann->setFirstName(QStringLiteral("Ann"));
            PersonEvent *baptism = ann->createNewPersonEvent();
            baptism->setDate(QStringLiteral("3 MAY 1850"));
            ToDo *toDo = context->createNewToDo();
            toDo->setTitle(QStringLiteral("Find the baptism"));
            toDo->setNote(QStringLiteral("Ask the parish office."));
            // A person and one of that person's own events are assigned, which gives the two
            // entries counted below and one object for each kind of navigation.
            toDo->addObjectsToToDo({ann, baptism});
        });
        EditToDoSheetPane *pane = openToDos(db);
        QVERIFY(pane);
        ToDo *toDo = onlyToDo(db.context());
        QCOMPARE(pane->currentObject(), static_cast<ManagedObject *>(toDo));
        auto *entries = db.sheetBlock<EditToDoSheetPane_ToDoObjectsContentView>(pane->editSheetView());
        QVERIFY(entries);
        QCOMPARE(entries->toDoObjects().size(), qsizetype(2));
        QCOMPARE(entries->countDisplayString(), QStringLiteral("2"));
        // The text block edits the to-do's note.
        auto *note = db.sheetBlock<SharedEditSheetContentSubView_TextContentView>(pane->editSheetView());
        QVERIFY(note && note->textField());
        QCOMPARE(note->keyForText(), QStringLiteral("note"));
        QCOMPARE(note->textField()->toPlainText(), QStringLiteral("Ask the parish office."));

        // value(0) yields null on an empty list where first() would be invalid, so a missing
        // person ends in the QVERIFY below. That check also guards the first() call on the events.
        Person *ann =
            dynamic_cast<Person *>(db.context()->objectsOfEntity(QStringLiteral("Person")).value(0));
        QVERIFY(ann && !ann->events().isEmpty());
        ManagedObject *baptism = ann->events().first();
        // Captures by reference on purpose: entries is assigned again after Back, and the second
        // call must search the new block. Returns false as soon as the row, its button or its menu
        // is missing, so the caller's QVERIFY reports it.
        auto chooseEdit = [&](ManagedObject *object) {
            auto *row = entries->findRowForRepresentedObject(kvcVariant(object));
            auto *options = row ? qobject_cast<ImagePopUpButton *>(row->buttons().value(0)) : nullptr;
            QMenu *menu = options ? entries->menuForImagePopUpButton(options) : nullptr;
            // The menu has to hold exactly two actions, the first of which is the one that opens
            // the editor; a change in the number or order of actions needs a change here.
            if (!menu || menu->actions().size() != 2)
                return false;
            menu->actions().at(0)->trigger();
            return true;
        };

        // An event has no function of its own: its editor extends the path, and Back returns.
        QVERIFY(chooseEdit(baptism));
        // Two descriptions are expected: the to-do pane that was already there and the event
        // editor added after it.
        QTRY_COMPARE(db.navigation()->functionPaneDescriptions().size(), qsizetype(2));
        QCOMPARE(db.navigation()->functionPaneDescriptions().last().functionPaneName(),
            QStringLiteral("EditPersonEventSheetPane"));
        QTRY_VERIFY(qobject_cast<EditPersonEventSheetPane *>(db.controller()->currentPaneController()));
        QCOMPARE(qobject_cast<EditPersonEventSheetPane *>(db.controller()->currentPaneController())
                     ->editedObject(),
            baptism);
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditToDoSheetPane>() && db.pane<EditToDoSheetPane>()->currentObject() == toDo);
        QCOMPARE(db.navigation()->functionPaneDescriptions().size(), qsizetype(1));

        // A person is a function: the path becomes the person's editor.
        pane = db.pane<EditToDoSheetPane>();
        // The pane and its block are fetched anew, since the pointers taken before the navigation
        // may belong to a pane that Back has replaced.
        entries = db.sheetBlock<EditToDoSheetPane_ToDoObjectsContentView>(pane->editSheetView());
        QVERIFY(entries);
        QVERIFY(chooseEdit(ann));
        QTRY_VERIFY(qobject_cast<EditPersonSheetPane *>(db.controller()->currentPaneController()));
        QTRY_COMPARE(
            qobject_cast<EditPersonSheetPane *>(db.controller()->currentPaneController())->currentPerson(),
            ann);
        // Still one description, and the next check shows it is the person's editor, so the path
        // was replaced and not extended.
        QCOMPARE(db.navigation()->functionPaneDescriptions().size(), qsizetype(1));
        QCOMPARE(db.navigation()->functionPaneDescriptions().first().functionPaneName(),
            QStringLiteral("EditPersonSheetPane"));
    }

    // Each row gives the text to type, the stored due date expected after every single key, the
    // date expected once the field is left, and whether the alert sign is then drawn. The list
    // needs one entry per character of the typed text, or the comparison fails on its length.
    void theDueDateIsStoredOnlyWhileItReads_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("storedAfterEachKey");
        QTest::addColumn<QString>("storedAtTheEnd");
        QTest::addColumn<bool>("marked");
        // A bare number already reads as a date, so it is stored at once and is not marked.
        QTest::newRow("1") << QStringLiteral("1") << QStringList {QStringLiteral("1")} << QStringLiteral("1")
                           << false;
        QTest::newRow("12") << QStringLiteral("12") << QStringList {QStringLiteral("1"), QStringLiteral("12")}
                            << QStringLiteral("12") << false;
        // "12 M", "12 MA" and "12 MAR" read as no date: the to-do keeps "12 " until the end.
        QTest::newRow("12 MAR") << QStringLiteral("12 MAR")
                                << QStringList {QStringLiteral("1"), QStringLiteral("12"),
                                       QStringLiteral("12 "), QStringLiteral("12 "), QStringLiteral("12 "),
                                       QStringLiteral("12 ")}
                                << QStringLiteral("12 MAR") << true;
        // Eleven keys, eleven entries. After the third key the to-do holds "12 "; the keys M, A, R
        // and the space leave that unchanged, and the eighth key makes "12 MAR 1", which reads as
        // a date again and is stored. From there each digit is stored as it comes.
        QTest::newRow("12 MAR 1890") << QStringLiteral("12 MAR 1890")
                                     << QStringList {QStringLiteral("1"), QStringLiteral("12"),
                                            QStringLiteral("12 "), QStringLiteral("12 "),
                                            QStringLiteral("12 "), QStringLiteral("12 "),
                                            QStringLiteral("12 "), QStringLiteral("12 MAR 1"),
                                            QStringLiteral("12 MAR 18"), QStringLiteral("12 MAR 189"),
                                            QStringLiteral("12 MAR 1890")}
                                     << QStringLiteral("12 MAR 1890") << false;
        // Behaves key by key like "12 MAR": an unknown month and a month without a year are both
        // kept out while typing, and both are stored and marked on leaving the field.
        QTest::newRow("12 XYZ") << QStringLiteral("12 XYZ")
                                << QStringList {QStringLiteral("1"), QStringLiteral("12"),
                                       QStringLiteral("12 "), QStringLiteral("12 "), QStringLiteral("12 "),
                                       QStringLiteral("12 ")}
                                << QStringLiteral("12 XYZ") << true;
    }

    // Types one key at a time and samples the model after each, which shows when the binding
    // writes and not just what it ends with.
    void theDueDateIsStoredOnlyWhileItReads()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, storedAfterEachKey);
        QFETCH(QString, storedAtTheEnd);
        QFETCH(bool, marked);
        // The row's tag becomes part of the database name, so the rows do not share one name.
        EditorPaneTestDatabase db(QStringLiteral("DueDate ") + QString::fromLatin1(QTest::currentDataTag()),
            [](ManagedObjectContext *context) {
                context->createNewToDo()->setTitle(QStringLiteral("Write to the archive"));
            });
        EditToDoSheetPane *pane = openToDos(db);
        QVERIFY(pane);
        ToDo *toDo = onlyToDo(db.context());
        auto *information = db.sheetBlock<EditToDoSheetPane_InformationContentView>(pane->editSheetView());
        QVERIFY(information && information->dueDateField());
        QLineEdit *field = information->dueDateField()->textFieldForBindings();
        // A widget has keyboard focus only while its window is active, so the window is activated
        // and awaited before the field is given the focus.
        db.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QStringList stored;
        // toLatin1 suffices because the rows use plain ASCII; a character outside Latin-1 would
        // arrive as a null key.
        for (const QChar key : typed) {
            QTest::keyClick(field, key.toLatin1());
            stored.append(toDo->dueDate());
        }
        QCOMPARE(stored, storedAfterEachKey);
        // Leaving the field writes what it holds; a text that is no date is marked.
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(toDo->dueDate(), storedAtTheEnd);
        // The typed text stays in the field even when it is no date, so the user can correct it.
        QCOMPARE(field->text(), typed);
        QCOMPARE(information->dueDateField()->innerTextField()->drawsAlertSign(), marked);
    }

    // Tab walks the form as one reads it: the title, its due date below, then the right-hand column.
    void tabFollowsTheReadingOrder()
    {
        EditorPaneTestDatabase db(
            QStringLiteral("ToDoTabs"), [](ManagedObjectContext *context) { context->createNewToDo(); });
        EditToDoSheetPane *pane = openToDos(db);
        QVERIFY(pane);
        auto *information = db.sheetBlock<EditToDoSheetPane_InformationContentView>(pane->editSheetView());
        QVERIFY(information && information->dueDateField());
        db.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        auto *title = information->findChild<QWidget *>(QStringLiteral("title"));
        QVERIFY(title);
        // A widget with a focus proxy hands its focus on, so the walk starts from the proxy when
        // there is one.
        QWidget *start = title->focusProxy() ? title->focusProxy() : title;
        start->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(start->hasFocus());
        QStringList walked;
        for (int step = 0; step < 4; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // The focus may sit on an unnamed inner widget of a compound field, so the search
            // climbs to the nearest ancestor with a name, and no further than the information
            // block. If nothing is found an empty string is recorded, which makes the comparison
            // below fail at that step.
            while (focus && focus->objectName().isEmpty() && focus != information)
                focus = focus->parentWidget();
            walked.append(focus ? focus->objectName() : QString());
        }
        QCOMPARE(walked,
            (QStringList {QStringLiteral("dueDate"), QStringLiteral("status"), QStringLiteral("priority"),
                QStringLiteral("type")}));
    }

    // Changes the pop-ups by code and expects each choice to arrive in the to-do as the number
    // attached to the item, not as its row.
    void statusPriorityAndTypeStoreTheirTags()
    {
        EditorPaneTestDatabase db(
            QStringLiteral("ToDoCodes"), [](ManagedObjectContext *context) { context->createNewToDo(); });
        EditToDoSheetPane *pane = openToDos(db);
        QVERIFY(pane);
        ToDo *toDo = onlyToDo(db.context());
        // Without a title the to-do shows the untitled text.
        auto *title = db.sheetBlock<EditToDoSheetPane_TitleContentView>(pane->editSheetView());
        QVERIFY(title);
        QCOMPARE(title->title(), QStringLiteral("Untitled"));
        auto *information = db.sheetBlock<EditToDoSheetPane_InformationContentView>(pane->editSheetView());
        QVERIFY(information);
        // Each string serves twice, as the object name of the pop-up and as the key of the to-do's
        // value, so the two have to stay the same.
        for (const char *key : {"status", "priority", "type"}) {
            auto *popUp = information->findChild<LightBorderedPopUpButton *>(QLatin1String(key));
            QVERIFY2(popUp, key);
            // findData searches by the data attached to an item and returns -1 when there is none,
            // hence the check before the index is used.
            const int index = popUp->findData(2);
            QVERIFY(index >= 0);
            popUp->setCurrentIndex(index);
            QCOMPARE(toDo->valueForKey(QLatin1String(key)).toInt(), 2);
        }
        QVERIFY(pane->wizardButton() && pane->wizardButton()->isEnabled());
        QVERIFY(pane->largeListButton());
    }

    // Follows the to-do's unique ID in both directions: the pane puts it into the handoff
    // information, and information with another ID moves the pane to that to-do.
    void handoffNamesTheShownToDo()
    {
        EditorPaneTestDatabase db(QStringLiteral("HandoffToDos"), [](ManagedObjectContext *context) {
            context->createNewToDo()->setTitle(QStringLiteral("Alpha"));
            context->createNewToDo()->setTitle(QStringLiteral("Beta"));
        });
        EditToDoSheetPane *pane = openToDos(db);
        QVERIFY(pane);
        // Which of the two to-dos opens first is not assumed; the test asks the pane and takes the
        // remaining one as the other.
        ToDo *shown = pane->currentToDo();
        ToDo *other = nullptr;
        for (ManagedObject *object : db.context()->objectsOfEntity(QStringLiteral("ToDo")))
            if (object != shown)
                other = dynamic_cast<ToDo *>(object);
        QVERIFY(shown && other);
        const QVariantMap info = pane->handoffUserInformation();
        QCOMPARE(info.value(QStringLiteral("toDoID")).toString(), shown->uniqueID());
        QCOMPARE(EditToDoSheetPane::handoffFunctionPaneIdentifier(), QStringLiteral("EditToDoPane"));
        QVERIFY(EditToDoSheetPane::canUpdateWithHandoffUserInformation(info, db.document));
        pane->updateWithHandoffUserInformation({{QStringLiteral("toDoID"), other->uniqueID()}});
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(other));
        const QVariantMap unknown {{QStringLiteral("toDoID"), QStringLiteral("no-such-to-do")}};
        QVERIFY(!EditToDoSheetPane::canUpdateWithHandoffUserInformation(unknown, db.document));
        // An ID that matches no to-do must leave the selection where the previous update put it.
        pane->updateWithHandoffUserInformation(unknown);
        QCOMPARE(pane->currentObject(), static_cast<ManagedObject *>(other));
        // The Touch Bar offers a new to-do and the deletion of the shown one.
        QVERIFY(pane->currentTouchBar());
        // Just the first two identifiers are compared, so items added after them do not disturb
        // the test.
        QCOMPARE(pane->currentTouchBar()->defaultItemIdentifiers().mid(0, 2),
            (QStringList {QStringLiteral("add"), QStringLiteral("delete")}));
        QCOMPARE(pane->currentTouchBar()->itemForIdentifier(QStringLiteral("add"))->title,
            QStringLiteral("New To-Do"));
    }

    void theLargeListChoosesAmongSeveralToDos()
    {
        // Declared before the database, so it is in place before the pane is opened and, as locals
        // are destroyed in reverse order, outlasts the database at the end of the test.
        StandInLargeList::Registration registration(
            QStringLiteral("LargeSectionedMultiColumnToDoListWidget"));
        EditorPaneTestDatabase db(QStringLiteral("LargeToDoList"), [](ManagedObjectContext *context) {
            context->createNewToDo()->setTitle(QStringLiteral("Alpha"));
            context->createNewToDo()->setTitle(QStringLiteral("Beta"));
        });
        EditToDoSheetPane *pane = openToDos(db);
        QVERIFY(pane);
        ManagedObject *shown = pane->currentObject();
        ManagedObject *other = nullptr;
        for (ManagedObject *object : db.context()->objectsOfEntity(QStringLiteral("ToDo")))
            if (object != shown)
                other = object;
        QVERIFY(pane->largeListButton() && pane->largeListButton()->isEnabled());
        QTest::mouseClick(pane->largeListButton(), Qt::LeftButton);
        // The guarded pointer becomes null if the list is destroyed, so the check below does not
        // touch a dead widget.
        QPointer<StandInLargeList> list = StandInLargeList::last;
        QVERIFY(list);
        // The list has to start from the to-do the pane is showing, whichever of the two that is.
        QCOMPARE(list->first, shown);
        QVERIFY(list->multiselect);
        list->choose(other);
        QTRY_COMPARE(pane->currentObject(), other);
    }

    void aPathNamingADeletedToDoShowsAnother()
    {
        EditorPaneTestDatabase db(QStringLiteral("DeletedToDo"), [](ManagedObjectContext *context) {
            context->createNewToDo()->setTitle(QStringLiteral("Alpha"));
            context->createNewToDo()->setTitle(QStringLiteral("Beta"));
        });
        EditToDoSheetPane *pane = openToDos(db);
        QVERIFY(pane);
        ToDo *alpha = nullptr;
        ToDo *beta = nullptr;
        // The conditional picks the variable to assign to: the title "Alpha" fills alpha and any
        // other title fills beta, which is enough for the two created above.
        for (ManagedObject *object : db.context()->objectsOfEntity(QStringLiteral("ToDo"))) {
            auto *toDo = dynamic_cast<ToDo *>(object);
            (toDo->title() == QLatin1String("Alpha") ? alpha : beta) = toDo;
        }
        // Alpha has to be the shown to-do before leaving, because the path that Back returns to
        // must name the object about to be deleted.
        pane->selectObject(alpha);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(alpha));
        // Away to the sources, the to-do goes, and Back: the to-do editor opens on the other one.
        db.controller()->replaceAllFunctionPanesWithFunctionPaneDescription(
            FunctionPaneDescription(QStringLiteral("EditSourceSheetPane"), db.context()));
        // The to-do pane must be gone before the deletion; otherwise the test would exercise a
        // deletion under an open editor instead of a return to a stale path.
        QTRY_VERIFY(!db.pane<EditToDoSheetPane>() && db.controller()->currentPaneController());
        db.context()->removeToDo(alpha);
        // The deletion is processed before going back, so the reopened pane looks for its object
        // in a context that no longer has alpha.
        db.context()->processPendingChanges();
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditToDoSheetPane>() && db.pane<EditToDoSheetPane>()->currentObject() == beta);
    }

    void screenshotOfTheSampleTree()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/royal92.ged");
        EditorPaneTestDatabase db(QStringLiteral("RoyalToDos"), [](ManagedObjectContext *context) {
            GedcomImporter importer(context);
            Message error;
            importer.importFileAtPath(sharedTestDataPath(QStringLiteral("gedcom/royal92.ged")), &error);
            context->processPendingChanges();
            ToDo *toDo = context->createNewToDo();
            toDo->setTitle(QStringLiteral("Confirm the coronation dates"));
            toDo->setDueDate(QStringLiteral("1 JUN 2027"));
            toDo->setStatus(1);
            toDo->setPriority(2);
            toDo->setType(2);
            toDo->setNote(QStringLiteral("Compare the court circulars with the parish registers."));
            // Typed by the base class because persons and events go into the same list.
            QList<BaseObject *> assigned;
            for (ManagedObject *object : context->objectsOfEntity(QStringLiteral("Person"))) {
                auto *person = dynamic_cast<Person *>(object);
                if (!person || person->events().isEmpty())
                    continue;
                assigned.append(person);
                assigned.append(dynamic_cast<BaseObject *>(person->events().first()));
                // Each person with events adds two objects, so the size goes 0, 2, 4 and the loop
                // ends after the second such person. The count of "4" checked below therefore
                // needs at least two persons with events in the sample tree.
                if (assigned.size() >= 4)
                    break;
            }
            toDo->addObjectsToToDo(assigned);
        });
        EditToDoSheetPane *pane = openToDos(db);
        QVERIFY(pane);
        auto *entries = db.sheetBlock<EditToDoSheetPane_ToDoObjectsContentView>(pane->editSheetView());
        QVERIFY(entries);
        QCOMPARE(entries->countDisplayString(), QStringLiteral("4"));
        // The picture is taken once no pane or sheet animation runs and no rebuild is pending, so
        // that it shows the finished layout.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress()
            && !pane->editSheetView()->isRebuildPending() && !pane->editSheetView()->isAnimationRunning());
        db.grab(QStringLiteral("edittodos"));
    }
};

// The moc include has to follow in this source file because the Q_OBJECT class is declared here
// and not in a header.
KW_TEST_MAIN(TestEditToDoSheetPane)
#include "tst_edittodosheetpane.moc"
