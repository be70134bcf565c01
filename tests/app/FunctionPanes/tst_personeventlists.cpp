/*
 * Tests the three lists of the person edit sheet (person events, family events, facts) by clicking
 * and typing in a real window and then comparing the rows with the stored objects. Each test
 * builds its own database through a setup callback, opens the sheet with openPersons and takes the
 * list block it needs from it. A type flagged as placeholder has a ready row whose key comes from
 * the type identifier, whether or not an object fills it; further objects have rows keyed by the
 * object itself. Edits reach the database during the call, while repaints and some row changes
 * follow later and are polled with waitUntil. Open popovers are application-wide state, reached
 * through BaseFloatingWidget.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AutoCompletitionComboBox.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/CheckBoxSelectionView.h"
#include "app/Controls/ImagePopUpButton.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditEventPlaceWidget.h"
#include "app/EditSheets/EditSheetListPersonControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/SharedContent/CitationWidgets.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_EventsContentViews.h"
#include "app/Lists/SelectLabelsWidget.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/Localization.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

namespace {
// For person events and facts these identifiers are also the keys of the ready rows. For family
// events they are only the start of the key, since each family has its own row.
const QString birth = QStringLiteral("_PersonEvent_Birth");
const QString death = QStringLiteral("_PersonEvent_Death");
const QString residence = QStringLiteral("_PersonEvent_Residence");
const QString marriage = QStringLiteral("_FamilyEvent_Marriage");
const QString divorce = QStringLiteral("_FamilyEvent_Divorce");
const QString occupation = QStringLiteral("_PersonFact_Occupation");

// The tests use gender 1 for Ann, who is the woman of her families, and 0 for the men. Everyone
// shares one last name, so tests tell people apart by first name.
Person *newPerson(ManagedObjectContext *context, const char *first, int gender)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QString::fromUtf8(first));
    person->setLastName(QStringLiteral("Lee"));
    person->setGender(gender);
    return person;
}

// Only these types of the kinds show ready rows (a new database flags the usual events).
void flagOnly(ManagedObjectContext *context, const QStringList &identifiers)
{
    // Writes the flag both ways: a type that is not in the list loses it, so the rows do not
    // depend on what a new database flags by itself. Identifiers of all three kinds can be mixed
    // in one list.
    for (const char *entity :
        {"ConclusionPersonEventType", "ConclusionFamilyEventType", "ConclusionPersonFactType"})
        for (ConclusionType *type : context->allConclusionTypesWithEntityName(QLatin1String(entity)))
            type->setShowAsPlaceholder(identifiers.contains(type->identifier()));
}

// Gives a freshly created event or fact its type and returns the same object, so that callers can
// chain a setter such as setValue. The object must come from the given context, because the type
// is looked up there.
template<class T>
T *newConclusion(ManagedObjectContext *context, T *conclusion, const QString &type, const QString &date = {})
{
    conclusion->setConclusionType(context->findConclusionTypeForIdentifier(type));
    // Decided at compile time, so a T that is not an Event needs no setDate. A date passed for
    // such a T is silently ignored.
    if constexpr (std::is_base_of_v<Event, T>)
        conclusion->setDate(date);
    return conclusion;
}

// Polls for up to 250 rounds of 20 ms, about five seconds, with an event loop running in between
// so that posted updates and timers get their turn. The condition is checked before the first
// round and once more for the result, so it runs again after it has succeeded and must bear being
// repeated.
bool waitUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 250 && !done(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Edit ▸ Persons, from the start page, showing the start person.
EditPersonSheetPane *openPersons(EditorPaneTestDatabase &db)
{
    // The start page has to be there before a function is opened. Without a window, or if the page
    // does not appear in time, the caller gets null and fails on its own check.
    if (!db.window || !QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }))
        return nullptr;
    if (!db.openFunction(QStringLiteral("EditPersonSheet")))
        return nullptr;
    (void)QTest::qWaitFor([&] {
        // The pane is looked up anew on each poll, since it may not exist at the first one.
        // Waiting for the animations keeps later clicks from landing on a sheet that still moves.
        EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
        return pane && !db.controller()->areAnyPaneAnimationsInProgress() && pane->currentPerson();
    });
    // The result of the wait above is not used: after a timeout this returns whatever pane there
    // is, or null.
    return db.pane<EditPersonSheetPane>();
}

// Clicks a text cell of a row and waits until its field has the keyboard.
QWidget *editCell(BaseEditSheetListContentSubViewRowView *row, qint64 column)
{
    // Both a missing row and an unknown column end in null here, so callers can pass the result of
    // a row lookup straight on.
    BaseEditSheetListControl *cell = row ? row->controls().value(column) : nullptr;
    if (!cell)
        return nullptr;
    // The click goes to the row, at the cell's centre in row coordinates, so it is the row that
    // finds the cell, as with a real mouse click.
    QTest::mouseClick(row, Qt::LeftButton, {}, cell->centerInRow());
    // keyView may still be null right after the click, hence the check before hasFocus. Keys sent
    // before the field has the focus could be lost.
    if (!QTest::qWaitFor([cell] { return cell->keyView() && cell->keyView()->hasFocus(); }))
        return nullptr;
    return cell->keyView();
}

// Types text into a cell, replacing what it holds, and leaves it with Tab.
bool typeIntoCell(BaseEditSheetListContentSubViewRowView *row, qint64 column, const QString &text)
{
    // True means only that the keys were sent, not that the value was accepted; callers compare
    // the stored value themselves.
    QWidget *field = editCell(row, column);
    if (!field)
        return false;
    // Select all and Backspace empty the field first. With an empty text nothing is typed
    // afterwards, so the same steps serve to clear a cell.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
    // Leaving the field is what hands the text over. Callers read the database straight after this
    // call, so the write has to happen while Tab is handled. Tab also moves on: after the date of
    // an event it leads into the place.
    QTest::keyClick(field, Qt::Key_Tab);
    return true;
}

// For cells that open a popover instead of a text field, so there is no focus to wait for. Unlike
// editCell it checks nothing: the row and the column must exist.
void clickCell(BaseEditSheetListContentSubViewRowView *row, qint64 column)
{
    QTest::mouseClick(row, Qt::LeftButton, {}, row->controls().value(column)->centerInRow());
}

// Null for a null row, and also when the type column holds no control or one of another class.
EditSheetListLabelControl *typeLabel(BaseEditSheetListContentSubViewRowView *row)
{
    return row ? qobject_cast<EditSheetListLabelControl *>(
               row->controls().value(SharedEditSheetConclusionListContentSubView::typeColumn))
               : nullptr;
}

// Any text colour other than black counts as grey. A null row or one without a type label gives
// false, so a false result does not prove that the row exists.
bool isGreyed(BaseEditSheetListContentSubViewRowView *row)
{
    EditSheetListLabelControl *label = typeLabel(row);
    return label && label->textColor() != QColor(Qt::black);
}

// The object names of a row menu's items.
QStringList menuItems(SharedEditSheetConclusionListContentSubView *list, const QVariant &row)
{
    // A row without a menu button gives the marker "no button", while a button with an empty menu
    // gives an empty list. The read-only cases need that difference.
    BaseEditSheetListContentSubViewRowView *view = list->findRowForRepresentedObject(row);
    auto *button = view ? qobject_cast<ImagePopUpButton *>(view->buttons().value(0)) : nullptr;
    if (!button)
        return {QStringLiteral("no button")};
    // The menu is built for this call and owned here. It is deleted on return, which is why names
    // are copied out and no actions are handed back.
    std::unique_ptr<QMenu> menu(list->menuForImagePopUpButton(button));
    QStringList names;
    // Looks at the top level only; separators are left out, so the result can be compared with a
    // plain list of names.
    for (QAction *item : menu->actions())
        if (!item->isSeparator())
            names.append(item->objectName());
    return names;
}

// Finds one item of a row menu by its object name, for triggering. The action belongs to the menu,
// so it lives only as long as the caller's keep pointer holds that menu.
QAction *menuItem(SharedEditSheetConclusionListContentSubView *list, const QVariant &row, const QString &name,
    std::unique_ptr<QMenu> &keep)
{
    BaseEditSheetListContentSubViewRowView *view = list->findRowForRepresentedObject(row);
    auto *button = view ? qobject_cast<ImagePopUpButton *>(view->buttons().value(0)) : nullptr;
    // Drops a menu kept from an earlier call. Without a row or button, keep ends up empty and the
    // result is null.
    keep.reset(button ? list->menuForImagePopUpButton(button) : nullptr);
    return keep ? keep->findChild<QAction *>(name) : nullptr;
}

// Recognises the button by its localized text, taken from the same table as the key, so it works
// in any language. Null if the block has no such button.
QPushButton *optionsButton(BaseEditSheetContentSubView *block)
{
    for (QWidget *button : block->buttons())
        if (auto *push = qobject_cast<QPushButton *>(button);
            push && push->text() == L("Localizable", "_EditSheetContentSubView_OptionsButton"))
            return push;
    return nullptr;
}

// Ann Lee without events, Birth and Death ready.
void annWithoutEvents(ManagedObjectContext *context)
{
    context->setStartPerson(newPerson(context, "Ann", 1));
    // Marriage and occupation are flagged too, which gives the family list and the fact list one
    // ready type each. Residence and divorce stay unflagged, so events of these types get rows of
    // their own.
    flagOnly(context, {birth, death, marriage, occupation});
}
} // namespace

// Qt Test runs the private slots one by one and feeds a test from the slot of the same name ending
// in _data. No test relies on another, as each creates its database in its own body.
class TestPersonEventLists : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. A failed check leaves a test early and may leave
    // its popover open; it would then be the topmost widget that the next test looks at.
    void init() { BaseFloatingWidget::closeCurrentTopmostWidget(); }

    // Follows one birth through its whole life in the ready row: empty, filled by typing, emptied
    // again. The same row view has to survive all of it.
    void typingADateIntoAReadyRowMakesTheEventAndClearingItRemovesIt()
    {
        EditorPaneTestDatabase db(QStringLiteral("ReadyRows"), annWithoutEvents);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *ann = pane->currentPerson();
        auto *events = db.sheetBlock<EditPersonSheetPane_PersonEventsContentView>(pane->editSheetView());
        QVERIFY(events);
        // Two greyed rows, birth before death, and no count.
        QCOMPARE(events->rows(), QVariantList({birth, death}));
        // The count is of events, not of rows, and is an empty text rather than "0" when there are
        // none.
        QVERIFY(events->countDisplayString().isEmpty());
        BaseEditSheetListContentSubViewRowView *row = events->findRowForRepresentedObject(birth);
        QVERIFY(row && isGreyed(row));
        QCOMPARE(typeLabel(row)->labelString(),
            db.context()->findConclusionTypeForIdentifier(birth)->localizedTypeNameStringForDisplay());

        db.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        QVERIFY(typeIntoCell(
            row, EditPersonSheetPane_PersonEventsContentView::dateColumn, QStringLiteral("3 MAR 1901")));
        QCOMPARE(ann->events().size(), qsizetype(1));
        // Kept so that after the date is cleared the object itself can be asked whether it is
        // still alive.
        PersonEvent *event = ann->events().first();
        QCOMPARE(event->conclusionType()->identifier(), birth);
        QCOMPARE(event->date(), QStringLiteral("3 MAR 1901"));
        QCOMPARE(events->countDisplayString(), QStringLiteral("1"));
        // The same row shows it, no longer greyed; the event has no row of its own.
        QVERIFY(waitUntil([&] { return !isGreyed(row); }));
        // Compares the view pointers: the row must be updated in place, not replaced, since the
        // user is still typing in it.
        QCOMPARE(events->findRowForRepresentedObject(birth), row);
        QCOMPARE(events->rows(), QVariantList({birth, death}));
        QCOMPARE(row->controls().value(EditPersonSheetPane_PersonEventsContentView::dateColumn)->value(),
            QVariant(QStringLiteral("3 MAR 1901")));

        // Clearing the date removes the event; the row stays, greyed.
        QVERIFY(typeIntoCell(row, EditPersonSheetPane_PersonEventsContentView::dateColumn, QString()));
        QVERIFY(ann->events().isEmpty());
        QVERIFY(!event->isAlive());
        QVERIFY(waitUntil([&] { return isGreyed(row); }));
        QVERIFY(events->countDisplayString().isEmpty());
        QCOMPARE(events->findRowForRepresentedObject(birth), row);
        // An empty write into the empty row makes nothing.
        events->setValueOfRow(QString(), birth, EditPersonSheetPane_PersonEventsContentView::dateColumn);
        // Written past the keyboard, straight into the list. This covers the description column as
        // well as the date: an empty value must not create an event that would then be empty.
        events->setValueOfRow(
            QString(), birth, EditPersonSheetPane_PersonEventsContentView::descriptionColumn);
        QVERIFY(ann->events().isEmpty());
    }

    // After the date, Tab leads into the place: what is typed there is the place's name, written on
    // one line, and Return makes the place in its four parts.
    void aPlaceTypedAfterTheDateIsMadeInItsParts()
    {
        EditorPaneTestDatabase db(QStringLiteral("TypedPlace"), annWithoutEvents);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *ann = pane->currentPerson();
        auto *events = db.sheetBlock<EditPersonSheetPane_PersonEventsContentView>(pane->editSheetView());
        BaseEditSheetListContentSubViewRowView *row =
            events ? events->findRowForRepresentedObject(birth) : nullptr;
        QVERIFY(row);
        db.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        QVERIFY(typeIntoCell(
            row, EditPersonSheetPane_PersonEventsContentView::dateColumn, QStringLiteral("4 JUL 1901")));
        // Guarded, because the widget may be deleted when it closes; the wait after Return treats
        // a null pointer as closed.
        QPointer<EditEventPlaceWidget> popover;
        QVERIFY(waitUntil([&] {
            // Nothing clicks the place cell. The Tab sent by typeIntoCell alone has to open the
            // popover and put the keyboard into its name field.
            popover = qobject_cast<EditEventPlaceWidget *>(BaseFloatingWidget::currentTopmostWidget());
            return popover && popover->placeNameComboBox() && popover->placeNameComboBox()->hasFocus();
        }));
        // Keys are sent to the widget that really has the focus, and it is remembered because it
        // is the one to receive Return as well.
        QWidget *typing = QApplication::focusWidget();
        // Typed key by key; a letter outside ASCII comes as the keyboard sends it, as text.
        for (const QChar c : QStringLiteral("Köln, Nordrhein-Westfalen, Germany")) {
            // The char overload of keyClick is meant for ASCII. "K" is 75 and goes that way; "ö"
            // is 246 and has to be sent as the text of a key event without a key code of its own.
            if (c.unicode() < 128)
                QTest::keyClick(typing, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, typing, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        db.grab(QStringLiteral("place-typed-after-the-date"));
        QTest::keyClick(typing, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !popover || !popover->isOpen(); }));
        QCOMPARE(ann->events().size(), qsizetype(1));
        Place *place = ann->events().first()->assignedPlace();
        QVERIFY(place);
        QCOMPARE(place->place(), QStringLiteral("Köln"));
        // Three parts are typed for four fields: the first becomes the place, the last the
        // country, and the middle one the state, which leaves the county empty.
        QVERIFY(place->county().isEmpty());
        QCOMPARE(place->state(), QStringLiteral("Nordrhein-Westfalen"));
        QCOMPARE(place->country(), QStringLiteral("Germany"));
        // One place in the whole database: typing key by key must not leave places behind for
        // half-written names.
        QCOMPARE(db.context()->objectsOfEntityAs<Place>(QStringLiteral("Place")).size(), qsizetype(1));
    }

    void popoversKeepAnEmptiedObjectUntilTheyClose_data()
    {
        // The steps are a small script, run from left to right. "w1 n1 e1 c0" writes a value
        // (object there), opens the notes, empties the value (object still there, as the popover
        // holds it) and closes the popover (object gone). Two further letters, t and u, tick and
        // untick the first label.
        QTest::addColumn<bool>("facts");
        QTest::addColumn<QString>("steps");
        // n: open the notes, l: open the labels, c: close the popover, w: write a value, e: empty it;
        // then whether the row holds an object (1) or not (0).
        for (bool facts : {false, true}) {
            const char *list = facts ? "facts: " : "events: ";
            // Opening the notes is enough to create the object, before anything is written,
            // because the notes need one to belong to.
            QTest::addRow("%snotes on an empty row make the object, closing empty removes it", list)
                << facts << "n1 c0";
            QTest::addRow("%semptied while the notes are open, removed at the close", list)
                << facts << "w1 n1 e1 c0";
            // Once the popover is closed nothing holds the object, so emptying the value removes
            // it in the same step.
            QTest::addRow("%safter the labels popover, emptying removes at once", list)
                << facts << "w1 l1 c1 e0";
            // Unlike the notes, the labels popover opens without creating an object (l0); only the
            // tick does (t1). Unticking empties it again, but it stays until the close (u1, then
            // c0).
            QTest::addRow("%sa label ticked in an empty row makes the object", list)
                << facts << "l0 t1 u1 c0";
        }
    }

    void popoversKeepAnEmptiedObjectUntilTheyClose()
    {
        QFETCH(bool, facts);
        QFETCH(QString, steps);
        EditorPaneTestDatabase db(QStringLiteral("Popovers"), [](ManagedObjectContext *context) {
            annWithoutEvents(context);
            // Gives the labels popover a row to click; the t and u steps use row 0.
            context->insertNew<Label>()->setTitle(QStringLiteral("Checked"));
        });
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        // Both lists are handled through their common base class, so one script runs on events and
        // facts alike. Only the key and the value column differ.
        SharedEditSheetConclusionListContentSubView *list = nullptr;
        if (facts)
            list = db.sheetBlock<EditPersonSheetPane_PersonFactsContentView>(pane->editSheetView());
        else
            list = db.sheetBlock<EditPersonSheetPane_PersonEventsContentView>(pane->editSheetView());
        QVERIFY(list);
        const QString key = facts ? occupation : birth;
        const qint64 valueColumn = facts ? EditPersonSheetPane_PersonFactsContentView::valueColumn
                                         : EditPersonSheetPane_PersonEventsContentView::dateColumn;
        Person *ann = pane->currentPerson();
        // Counts the stored objects, not the rows, as the ready row is there with or without an
        // object.
        auto count = [&] {
            return facts ? ann->facts().size() : ann->events().size();
        };
        // Looked up once and used for all steps, which relies on the ready row keeping its view
        // while its object comes and goes.
        BaseEditSheetListContentSubViewRowView *row = list->findRowForRepresentedObject(key);
        QVERIFY(row);
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            switch (step.at(0).toLatin1()) {
            case 'n':
                clickCell(row, SharedEditSheetConclusionListContentSubView::noteColumn);
                QVERIFY(qobject_cast<NotesWidget *>(BaseFloatingWidget::currentTopmostWidget()));
                break;
            case 'l':
                clickCell(row, SharedEditSheetConclusionListContentSubView::labelsColumn);
                QVERIFY(qobject_cast<SelectLabelsWidget *>(BaseFloatingWidget::currentTopmostWidget()));
                break;
            // Both letters do the same click, which toggles the box: the first ticks it, the
            // second unticks it.
            case 't':
            case 'u': {
                auto *labels = qobject_cast<SelectLabelsWidget *>(BaseFloatingWidget::currentTopmostWidget());
                QVERIFY(labels);
                clickTableCell(
                    labels->checkBoxSelectionView()->tableView(), 0, CheckBoxSelectionView::CheckboxColumn);
                break;
            }
            case 'c':
                // Fails if there was nothing to close, so a popover that vanished too early is
                // noticed.
                QVERIFY(BaseFloatingWidget::closeCurrentTopmostWidget());
                break;
            case 'w':
                // Written through the list instead of typed, so that no click or change of focus
                // touches a popover that is open at this step.
                list->setValueOfRow(QStringLiteral("1901"), key, valueColumn);
                break;
            case 'e':
                list->setValueOfRow(QString(), key, valueColumn);
                break;
            }
            const bool holds = step.at(1) == QLatin1Char('1');
            // Checks the list's own idea of the row's object first, then the database below, so
            // that the two cannot drift apart unnoticed. On failure the message names the step,
            // such as "e1".
            QVERIFY2(bool(list->objectOfRow(key)) == holds, qPrintable(step));
            QCOMPARE(count(), qsizetype(holds ? 1 : 0));
        }
        // Nothing is held any more: an emptied object goes at once.
        QVERIFY(!list->placeholderRows().holdsEmptyObjects());
        // A second round without any popover, on the row that has just been used, shows that no
        // hold from the script is left over.
        list->setValueOfRow(QStringLiteral("1902"), key, valueColumn);
        list->setValueOfRow(QString(), key, valueColumn);
        QCOMPARE(count(), qsizetype(0));
        QVERIFY(waitUntil([&] { return isGreyed(row); }));
    }

    // A ready row has room for one object. The second birth gets a row of its own until the place
    // in the ready row becomes free.
    void ofTwoBirthsOneSitsInTheReadyRowAndTheOtherMovesIn()
    {
        EditorPaneTestDatabase db(QStringLiteral("TwoBirths"), [](ManagedObjectContext *context) {
            annWithoutEvents(context);
            Person *ann = context->startPerson();
            newConclusion(context, ann->createNewPersonEvent(), birth, QStringLiteral("1900"));
            newConclusion(context, ann->createNewPersonEvent(), birth, QStringLiteral("1901"));
        });
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        auto *events = db.sheetBlock<EditPersonSheetPane_PersonEventsContentView>(pane->editSheetView());
        QVERIFY(events);
        QCOMPARE(events->countDisplayString(), QStringLiteral("2"));
        // Which of the two births is taken in is not assumed: the list is asked, and the other one
        // is found by elimination.
        auto *adopted = dynamic_cast<PersonEvent *>(events->objectOfRow(birth));
        QVERIFY(adopted);
        PersonEvent *other = nullptr;
        for (PersonEvent *event : pane->currentPerson()->events())
            if (event != adopted)
                other = event;
        // The other birth is keyed by the object itself and stands before the ready rows.
        QCOMPARE(events->rows(), QVariantList({kvcVariant(other), birth, death}));
        QCOMPARE(events->valueForRow(birth, EditPersonSheetPane_PersonEventsContentView::dateColumn),
            QVariant(adopted->date()));

        // Removing the adopted birth through its row menu moves the other in.
        std::unique_ptr<QMenu> menu;
        // The menu pointer is declared before the lookup because the action dies with the menu,
        // and it is still triggered below.
        QAction *remove = menuItem(events, birth, QStringLiteral("removeItem"), menu);
        QVERIFY(remove);
        QCOMPARE(remove->text(), L(EditPersonKeys::TextTable, "_RemovePlaceholderPersonEventButton"));
        remove->trigger();
        QVERIFY(!adopted->isAlive());
        QVERIFY(waitUntil([&] { return events->rows().size() == 2; }));
        QCOMPARE(events->rows(), QVariantList({birth, death}));
        // The key of the row stays the type identifier; only the object behind it has changed.
        QCOMPARE(events->objectOfRow(birth), other);
        QVERIFY(!isGreyed(events->findRowForRepresentedObject(birth)));
    }

    // Ready rows of family events exist once per type and family, so the type alone cannot be the
    // key. The test adds events through typing, the menu and the database directly, and in the end
    // adds a family.
    void familyEventsHaveReadyRowsPerFamily()
    {
        EditorPaneTestDatabase db(QStringLiteral("TwoFamilies"), [](ManagedObjectContext *context) {
            annWithoutEvents(context);
            Person *ann = context->startPerson();
            // Ann is the woman in both families, so both show up in her list, each with a
            // different partner.
            for (const char *name : {"Bob", "Carl"}) {
                Family *family = context->createNewFamily();
                family->setMan(newPerson(context, name, 0));
                family->setWoman(ann);
            }
        });
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        Person *ann = pane->currentPerson();
        auto *list = db.sheetBlock<EditPersonSheetPane_FamilyEventsContentView>(pane->editSheetView());
        QVERIFY(list);
        QCOMPARE(list->families().size(), qsizetype(2));
        // One greyed marriage row per family, each with its partner.
        QCOMPARE(list->rows().size(), qsizetype(2));
        QMap<QString, Family *> byPartner;
        for (const QVariant &key : list->rows()) {
            QVERIFY(list->isPlaceholderRow(key));
            // A key is the type identifier, five colons and then a part for the family, which
            // familyOfKey turns back into the family.
            QVERIFY(key.toString().startsWith(marriage + QStringLiteral(":::::")));
            BaseEditSheetListContentSubViewRowView *row = list->findRowForRepresentedObject(key);
            QVERIFY(row && isGreyed(row));
            auto *partner = qobject_cast<EditSheetListPersonControl *>(
                row->controls().value(EditPersonSheetPane_FamilyEventsContentView::partnerColumn));
            QVERIFY(partner && partner->person());
            QVERIFY(partner->textColor() != QColor(Qt::black));
            byPartner.insert(partner->person()->firstName(), list->familyOfKey(key));
        }
        // QMap returns its keys sorted, so the expected order is fixed whatever order the rows
        // come in.
        QCOMPARE(byPartner.keys(), QStringList({QStringLiteral("Bob"), QStringLiteral("Carl")}));
        Family *withBob = byPartner.value(QStringLiteral("Bob"));
        Family *withCarl = byPartner.value(QStringLiteral("Carl"));
        QVERIFY(list->countDisplayString().isEmpty());

        // A date typed into Bob's row marries Ann and Bob only.
        db.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(db.window));
        const QString bobsKey = list->eventKeyForFamily(withBob, marriage);
        BaseEditSheetListContentSubViewRowView *bobsRow = list->findRowForRepresentedObject(bobsKey);
        QVERIFY(typeIntoCell(
            bobsRow, EditPersonSheetPane_FamilyEventsContentView::dateColumn, QStringLiteral("1 JUN 1925")));
        QCOMPARE(withBob->events().size(), qsizetype(1));
        QCOMPARE(withBob->events().first()->date(), QStringLiteral("1 JUN 1925"));
        QVERIFY(withCarl->events().isEmpty());
        QCOMPARE(list->countDisplayString(), QStringLiteral("1"));
        QVERIFY(waitUntil([&] { return !isGreyed(bobsRow); }));
        QCOMPARE(list->findRowForRepresentedObject(bobsKey), bobsRow);

        // The add menu offers a submenu per family; a divorce gets a row of its own, and sorting by
        // the partner keeps each family's rows together.
        std::unique_ptr<QMenu> add(list->menuForAddButton(nullptr));
        // Only items that have a submenu are counted, which leaves out anything else the add menu
        // may contain.
        QStringList families;
        for (QAction *item : add->actions())
            if (item->menu())
                families.append(item->text());
        QCOMPARE(families.size(), 2);
        QAction *divorceItem = nullptr;
        // The submenu is found by the family's description and the type in it by its display name,
        // the same texts the user sees.
        for (QAction *item : add->actions())
            if (item->menu() && item->text() == withCarl->objectDescription())
                for (QAction *type : item->menu()->actions())
                    if (type->text()
                        == db.context()
                               ->findConclusionTypeForIdentifier(divorce)
                               ->localizedTypeNameStringForDisplay())
                        divorceItem = type;
        QVERIFY(divorceItem);
        divorceItem->trigger();
        QCOMPARE(withCarl->events().size(), qsizetype(1));
        // Two marriage rows plus Carl's divorce. The divorce type is not flagged, so it adds a row
        // instead of filling one.
        QVERIFY(waitUntil([&] { return list->rows().size() == 3; }));
        // Added to the database behind the list's back; the list has to notice by itself and grow
        // to four rows.
        newConclusion(db.context(), withBob->createNewFamilyEvent(), divorce, QStringLiteral("1930"));
        QVERIFY(waitUntil([&] { return list->rows().size() == 4; }));
        list->sortByColumn(EditPersonSheetPane_FamilyEventsContentView::partnerColumn, true);
        // Notes a family each time it differs from that of the row before. Rows in the order Carl,
        // Carl, Bob, Bob give two entries; Bob, Carl, Bob, Carl would give four and fail.
        QList<Family *> order;
        for (BaseEditSheetListContentSubViewRowView *row : list->sortedRowViews())
            if (order.isEmpty() || order.last() != list->familyOfRow(row->representedObject()))
                order.append(list->familyOfRow(row->representedObject()));
        QCOMPARE(order.size(), 2);

        // A family made now keeps its ready row's key through a save.
        Family *withDan = db.context()->createNewFamily();
        withDan->setMan(newPerson(db.context(), "Dan", 0));
        withDan->setWoman(ann);
        QVERIFY(waitUntil([&] { return list->families().size() == 3; }));
        // Taken before the first save of this family and compared afterwards. The row is found by
        // this key, so a key that changed with the save would cut the open row off from its
        // family.
        const QString dansKey = list->eventKeyForFamily(withDan, marriage);
        BaseEditSheetListContentSubViewRowView *dansRow = list->findRowForRepresentedObject(dansKey);
        QVERIFY(dansRow);
        QVERIFY(db.document->coreDataPackageController()->save());
        QCOMPARE(list->eventKeyForFamily(withDan, marriage), dansKey);
        QCOMPARE(list->familyOfKey(dansKey), withDan);
        // Types into the row view from before the save: it must still write to Dan's family and
        // remain the row for the same key.
        QVERIFY(typeIntoCell(
            dansRow, EditPersonSheetPane_FamilyEventsContentView::dateColumn, QStringLiteral("1940")));
        QCOMPARE(withDan->events().size(), qsizetype(1));
        QCOMPARE(list->findRowForRepresentedObject(dansKey), dansRow);
    }

    // The choice of ready rows is stored as a flag on the types in the database, not on the person
    // or the sheet, so a change must reach the list from wherever it is made, but only within the
    // same database.
    void theOptionsChooseTheReadyRowsOfEveryPerson()
    {
        EditorPaneTestDatabase db(QStringLiteral("ReadyRowOptions"), [](ManagedObjectContext *context) {
            annWithoutEvents(context);
            // Gives the ready death row an event, so that unticking can be tried on a filled row
            // as well as on the empty birth row.
            newConclusion(
                context, context->startPerson()->createNewPersonEvent(), death, QStringLiteral("1990"));
        });
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        auto *events = db.sheetBlock<EditPersonSheetPane_PersonEventsContentView>(pane->editSheetView());
        QVERIFY(events);
        auto *dead = dynamic_cast<PersonEvent *>(events->objectOfRow(death));
        QVERIFY(dead);
        QCOMPARE(events->rows(), QVariantList({birth, death}));

        // A flag changed in another database changes nothing here.
        {
            // A separate context with its own standard types. It is destroyed at the end of the
            // block, and flagging residence there must not add a row here.
            ManagedObjectContext other;
            ConclusionType::addOrUpdateStandardConclusionTypes(&other, false);
            other.findConclusionTypeForIdentifier(residence)->setShowAsPlaceholder(true);
            QCOMPARE(events->rows(), QVariantList({birth, death}));
        }

        QPushButton *options = optionsButton(events);
        QVERIFY(options);
        options->click();
        BaseFloatingWidget *popover = BaseFloatingWidget::currentTopmostWidget();
        auto *types = popover && popover->contentView()
            ? popover->contentView()->findChild<CheckBoxSelectionView *>()
            : nullptr;
        QVERIFY(types);
        // Two, although the setup flags four types: marriage and occupation belong to the other
        // lists and are not counted here.
        QCOMPARE(types->checkedIdentifiers().size(), 2);
        // Clicks the box of a type, found by its display name in the table. It toggles, so the
        // same call ticks residence but unticks birth and death. A name that is not in the table
        // clicks nothing, and the row check after the call then fails.
        auto tick = [&](const QString &identifier) {
            const QString name = db.context()
                                     ->findConclusionTypeForIdentifier(identifier)
                                     ->localizedTypeNameStringForDisplay();
            for (int i = 0; i < types->tableView()->rowCount(); ++i)
                if (types->tableView()->item(i, CheckBoxSelectionView::LabelColumn)->text() == name)
                    clickTableCell(types->tableView(), i, CheckBoxSelectionView::CheckboxColumn);
        };
        // Unticking the empty birth row removes it at once; unticking death gives its event a row.
        tick(birth);
        QCOMPARE(events->rows(), QVariantList({death}));
        QVERIFY(!db.context()->findConclusionTypeForIdentifier(birth)->showAsPlaceholder());
        tick(death);
        // The event is not lost with its ready row: its key changes from the type identifier to
        // the object itself.
        QCOMPARE(events->rows(), QVariantList({kvcVariant(dead)}));
        tick(residence);
        QCOMPARE(events->rows(), QVariantList({kvcVariant(dead), residence}));
        QCOMPARE(db.context()->allPersonEventConclusionTypesWhichShouldBeDisplayedAsPlaceholdersIdentifiers(),
            QStringList({residence}));
        BaseFloatingWidget::closeCurrentTopmostWidget();
        // A flag set elsewhere in this database (another editor's options) shows here at once.
        const QString will = QStringLiteral("_PersonEvent_Will");
        // The flag is set without the options popover, and the rows are compared without waiting,
        // so the list must follow within the setter call.
        db.context()->findConclusionTypeForIdentifier(will)->setShowAsPlaceholder(true);
        QCOMPARE(events->rows(), QVariantList({kvcVariant(dead), residence, will}));
    }

    void whatEachRowOffers_data()
    {
        // The columns list and row hold plain words that the test turns into a block and a key.
        // Items are the expected object names of the menu, in order.
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("items");
        const QStringList all = {"editItem", "removeItem", "privateItem"};
        QTest::newRow("event in a ready row") << false << "events"
                                              << "birth" << all;
        // An empty row has nothing to remove or to mark as private, so only editing is offered.
        QTest::newRow("empty ready row") << false << "events"
                                         << "death" << QStringList {"editItem"};
        QTest::newRow("event of its own") << false << "events"
                                          << "residence" << all;
        // Even without an event there is a family behind the row, so editing the family is offered
        // too.
        QTest::newRow("empty family row") << false << "families"
                                          << "marriage" << QStringList {"editItem", "editFamilyItem"};
        QTest::newRow("empty fact row") << false << "facts"
                                        << "occupation" << QStringList {"editItem"};
        // With an object, read-only mode still offers the edit item, but nothing that removes or
        // marks it.
        QTest::newRow("read-only: event in a ready row") << true << "events"
                                                         << "birth" << QStringList {"editItem"};
        // An empty list means the row has a menu button with no items; a missing button would give
        // "no button" and fail.
        QTest::newRow("read-only: empty ready row") << true << "events"
                                                    << "death" << QStringList();
        QTest::newRow("read-only: event of its own") << true << "events"
                                                     << "residence" << QStringList {"editItem"};
        QTest::newRow("read-only: empty family row") << true << "families"
                                                     << "marriage" << QStringList();
        QTest::newRow("read-only: empty fact row") << true << "facts"
                                                   << "occupation" << QStringList();
    }

    void whatEachRowOffers()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, list);
        QFETCH(QString, row);
        QFETCH(QStringList, items);
        EditorPaneTestDatabase db(QStringLiteral("RowOffers"), [](ManagedObjectContext *context) {
            annWithoutEvents(context);
            Person *ann = context->startPerson();
            // Birth is flagged and fills its ready row, residence is not and gets its own, and
            // death stays empty. This one setup serves all data rows.
            newConclusion(context, ann->createNewPersonEvent(), birth, QStringLiteral("1900"));
            newConclusion(context, ann->createNewPersonEvent(), residence, QStringLiteral("1920"));
            Family *family = context->createNewFamily();
            family->setWoman(ann);
        });
        QVERIFY(db.document);
        // Set before the pane is opened, so that the sheet is built in this mode from the start.
        db.document->coreDataPackageController()->setReadOnlyMode(readOnly);
        // Failed checks return early, so the mode is reset by a guard. It is declared after db and
        // therefore runs before db is destroyed.
        auto writable = qScopeGuard([&] {
            if (db.document)
                db.document->coreDataPackageController()->setReadOnlyMode(false);
        });
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane && pane->isInReadOnlyMode() == readOnly);
        Person *ann = pane->currentPerson();
        SharedEditSheetConclusionListContentSubView *block = nullptr;
        QVariant key;
        if (list == QLatin1String("events")) {
            auto *events = db.sheetBlock<EditPersonSheetPane_PersonEventsContentView>(pane->editSheetView());
            block = events;
            if (row == QLatin1String("residence")) {
                // An event with its own row has no fixed key, so the residence is searched for and
                // its object becomes the key.
                for (PersonEvent *event : ann->events())
                    if (event->conclusionType()->identifier() == residence)
                        key = kvcVariant(event);
            } else {
                key = row == QLatin1String("birth") ? birth : death;
            }
        } else if (list == QLatin1String("families")) {
            auto *families =
                db.sheetBlock<EditPersonSheetPane_FamilyEventsContentView>(pane->editSheetView());
            block = families;
            // Taking the first family needs at least one; the setup creates exactly one, with Ann
            // and no partner.
            key = families ? families->eventKeyForFamily(ann->familiesWithPersonAsParent().first(), marriage)
                           : QString();
        } else {
            block = db.sheetBlock<EditPersonSheetPane_PersonFactsContentView>(pane->editSheetView());
            key = occupation;
        }
        QVERIFY(block);
        QVERIFY(block->findRowForRepresentedObject(key));
        QCOMPARE(menuItems(block, key), items);
        // No add button and no options when read-only.
        QCOMPARE(block->buttons().isEmpty(), readOnly);
        QCOMPARE(bool(block->addConclusionButton()), !readOnly);
        // What follows tries to change things in ways that are allowed when the database is
        // writable.
        if (!readOnly)
            return;
        // The cells open nothing and a double click on an empty row makes nothing.
        BaseEditSheetListContentSubViewRowView *view = block->findRowForRepresentedObject(key);
        for (qint64 column : {SharedEditSheetConclusionListContentSubView::labelsColumn,
                 SharedEditSheetConclusionListContentSubView::noteColumn,
                 SharedEditSheetConclusionListContentSubView::sourcesColumn})
            clickCell(view, column);
        QVERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
        block->rowHasBeenDoubleClicked(key);
        // Goes past the cells and writes to the list directly, so the list itself must refuse and
        // not only its controls.
        block->setValueOfRow(QStringLiteral("1950"), key, 5);
        // The two events are the birth and the residence from the setup; a third would mean that
        // one of the writes got through.
        QCOMPARE(ann->events().size(), qsizetype(2));
        QVERIFY(ann->facts().isEmpty());
        QVERIFY(ann->familiesWithPersonAsParent().first()->events().isEmpty());
    }

    // Fills the lists with typical data, checks row counts and ages, and can save a picture of the
    // sheet.
    void screenshotOfTheThreeLists()
    {
        EditorPaneTestDatabase db(QStringLiteral("ThreeLists"), [](ManagedObjectContext *context) {
            annWithoutEvents(context);
            Person *ann = context->startPerson();
            Place *place = context->createNewPlace();
            place->setPlace(QStringLiteral("Leeds"));
            place->setCountry(QStringLiteral("England"));
            PersonEvent *born =
                newConclusion(context, ann->createNewPersonEvent(), birth, QStringLiteral("3 MAR 1901"));
            born->setAssignedPlace(place);
            newConclusion(context, ann->createNewPersonEvent(), residence, QStringLiteral("1930"))
                ->setUserDescription(QStringLiteral("Mill Lane 4"));
            Family *family = context->createNewFamily();
            family->setMan(newPerson(context, "Bob", 0));
            family->setWoman(ann);
            newConclusion(context, family->createNewFamilyEvent(), marriage, QStringLiteral("1 JUN 1925"))
                ->setAssignedPlace(place);
            newConclusion(context, ann->createNewPersonFact(), occupation)
                ->setValue(QStringLiteral("Weaver"));
            // Religion is not flagged, so it gets its own row next to the ready row for
            // occupation, which makes two fact rows.
            newConclusion(context, ann->createNewPersonFact(), QStringLiteral("_PersonFact_Religion"))
                ->setValue(QStringLiteral("Methodist"));
        });
        QVERIFY(db.window);
        // Done before the sheet opens, so that it is laid out at the size of the picture.
        db.window->resize(1280, 900);
        EditPersonSheetPane *pane = openPersons(db);
        QVERIFY(pane);
        auto *events = db.sheetBlock<EditPersonSheetPane_PersonEventsContentView>(pane->editSheetView());
        auto *families = db.sheetBlock<EditPersonSheetPane_FamilyEventsContentView>(pane->editSheetView());
        auto *facts = db.sheetBlock<EditPersonSheetPane_PersonFactsContentView>(pane->editSheetView());
        QVERIFY(events && families && facts);
        QCOMPARE(events->rows().size(), qsizetype(3));
        // The first row is the residence of 1930, as events with their own row stand before the
        // ready ones. 1930 minus 1901 is 29, but at the start of 1930 the birthday on 3 March is
        // still to come, so the age is 28.
        QCOMPARE(events->valueForRow(
                     events->rows().value(0), EditPersonSheetPane_PersonEventsContentView::ageColumn),
            QVariant(QStringLiteral("28 years")));
        // From 3 March 1901 to 1 June 1925: the birthday of that year has passed, so 1925 minus
        // 1901 gives the full 24.
        QCOMPARE(families->valueForRow(
                     families->rows().value(0), EditPersonSheetPane_FamilyEventsContentView::ageColumn),
            QVariant(QStringLiteral("24 years")));
        QCOMPARE(facts->rows().size(), qsizetype(2));
        // A picture taken during an animation could show the sheet half moved.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        const QImage sheet = pane->editSheetView()->currentContentView()->grab().toImage();
        QVERIFY(!sheet.isNull());
        // Saving is optional: without the variable the picture is only checked for not being null.
        // The folder must exist already, since save does not create it.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet.save(QString::fromLocal8Bit(folder) + QStringLiteral("/person-event-lists.png"));
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this .cpp; its
// generated code is what lets Qt Test find the slots.
KW_TEST_MAIN(TestPersonEventLists)
#include "tst_personeventlists.moc"
