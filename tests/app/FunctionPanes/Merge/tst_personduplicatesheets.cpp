/*
 * Drives the application window through finding and merging duplicate persons and places, merging
 * a GEDCOM file into a tree and importing contacts. A test fills a database of its own, triggers a
 * menu item or button, waits for the sheet by its object name, works its controls and then checks
 * both the sheet's lists and the persons or places in the context. The free functions in front of
 * the class do the waiting and clicking; the merging ones have to wait until a sheet has closed
 * before the result is read. Undo is taken from the window's Edit menu, so the sheets are closed
 * before it is used.
 */
#include "tests/app/Application/DialogAnswers.h"
#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Application/Menus/MainMenu.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenancePane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane_DuplicateSearchSheet.h"
#include "app/FunctionPanes/Edit/Merge/AdressBookImportDialog.h"
#include "app/FunctionPanes/Edit/Merge/PersonDuplicateSearchSheet.h"
#include "app/FunctionPanes/Edit/Merge/PersonMergeSheet.h"
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidget.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Merge/PersonMatchScorer.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/UserDefaults.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace {
// The texts are read as UTF-8. An empty birth leaves the date unset; it must not be a null
// pointer, since its first character is read to decide that.
Person *newPerson(
    ManagedObjectContext *context, const char *first, const char *last, int gender, const char *birth)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QString::fromUtf8(first));
    person->setLastName(QString::fromUtf8(last));
    person->setGender(gender);
    if (*birth)
        person->setBirthDate(QString::fromUtf8(birth));
    return person;
}

// Compares both names exactly, in the order the context lists its persons. The arguments are taken
// as Latin-1 while newPerson reads UTF-8, so keep to plain ASCII names here. An empty string finds
// persons who have no such name, which the contacts test uses for a contact with a last name only.
QList<Person *> personsNamed(ManagedObjectContext *context, const char *first, const char *last)
{
    QList<Person *> found;
    for (Person *person : context->allPersonsInContext()) {
        if (person->firstName() == QLatin1String(first) && person->lastName() == QLatin1String(last))
            found.append(person);
    }
    return found;
}

// Three pairs and a loner: Anna Berg, Bo Ek and Carl Lind twice each, and Dora Holm.
void threePairs(ManagedObjectContext *context)
{
    // Each pass makes one person of each pair, so the two differ in how exact the birth date is:
    // the first Anna has "1850", the second "12 MAR 1850". With Dora added that makes 2 × 3 + 1 =
    // 7 persons, from which the searches are expected to find three results.
    for (const char *birth : {"1850", "12 MAR 1850"}) {
        newPerson(context, "Anna", "Berg", 1, birth);
        newPerson(context, "Bo", "Ek", 0, birth);
        Person *carl = newPerson(context, "Carl", "Lind", 0, birth);
        carl->setDeathDate(QString::fromLatin1(*birth == '1' ? "1901" : "4 MAY 1901"));
    }
    newPerson(context, "Dora", "Holm", 1, "1860");
}

// Finds an action by the object names of its menu and of itself. Null comes back when the window,
// the menu or the action is missing, so a test can check the pointer before it asks whether the
// item is enabled.
QAction *menuItem(QWidget *window, const char *menu, const char *action)
{
    QMenu *found = window ? menuOf(window, QLatin1String(menu)) : nullptr;
    if (!found)
        return nullptr;
    // The menu is not opened on screen, so its signal is sent by hand. Whatever is connected to it
    // to fill the menu or update its items runs before the action is looked up.
    emit found->aboutToShow();
    return found->findChild<QAction *>(QLatin1String(action));
}

// Returns false when the item is missing or disabled, so checking the result also proves that the
// step before left something to undo.
bool undo(QWidget *window)
{
    QAction *item = menuItem(window, "EditMenu", MainMenu::undoAction);
    if (!item || !item->isEnabled())
        return false;
    item->trigger();
    return true;
}

// Goes from the visible dialog back to the sheet object that owns it: the dialog is found by name,
// then the sheets on its parent window are searched for one of the wanted class whose dialog is
// this very one. Comparing the dialog matters when several sheets are open on one window, as the
// merge sheet and the search sheet may be. Null means that no such dialog appeared or that its
// owner has another class.
template<class Sheet>
Sheet *openSheet(const QString &name)
{
    auto *dialog = waitForVisible<QDialog>(name);
    if (!dialog)
        return nullptr;
    for (BaseSheet *sheet : BaseSheet::openSheetsOnWindow(dialog->parentWidget())) {
        if (auto *found = qobject_cast<Sheet *>(sheet); found && found->sheet() == dialog)
            return found;
    }
    return nullptr;
}

// Hands a null dialog on as a null button, so a caller has to check one pointer only.
QPushButton *button(QDialog *dialog, const char *name)
{
    return dialog ? dialog->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

// Reads the displayed texts from top to bottom, so comparing the result with a list checks the
// order of the rows as well as what they hold.
QStringList column(QAbstractItemView *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts << table->model()->index(row, column).data().toString();
    return texts;
}

// visualRect answers in coordinates of the viewport, so the click has to go to the viewport and
// not to the table, whose own origin can lie elsewhere because of headers and frames. Column 1
// supplies the rectangle, so the table needs at least two columns.
void clickRow(QAbstractItemView *table, int row)
{
    const QRect rect = table->visualRect(table->model()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// Column 0 must be the one with the check box. The row is a position in the model as it stands
// now, so look at the order of the rows before ticking.
void tick(QAbstractItemView *table, int row)
{
    // The check box of the first column, as the user clicks it.
    table->model()->setData(table->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
}

// Writes a picture only when KW_SCREENSHOT_DIR names a folder; in an ordinary run it does nothing.
// The folder must exist already, for saving an image does not create it.
void grab(QWidget *widget, const QString &name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && widget)
        widget->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Merges the selected pair through the merge sheet as the user does.
bool mergeSelectedPair(PersonDuplicateSearchSheet *sheet, const QString &screenshot = QString())
{
    // Both sheets have a button named "mergeButton": this one, in the search sheet, opens the
    // merge sheet, and the one clicked further down carries the merge out. A disabled button ends
    // the function with false instead of a wait for a sheet that cannot come.
    QPushButton *merge = button(sheet->sheet(), "mergeButton");
    if (!merge || !merge->isEnabled())
        return false;
    QTest::mouseClick(merge, Qt::LeftButton);
    auto *mergeSheet = openSheet<PersonMergeSheet>(QStringLiteral("PersonMergeSheet"));
    if (!mergeSheet)
        return false;
    if (!screenshot.isEmpty())
        grab(mergeSheet->sheet(), screenshot);
    // The sheet may delete its dialog when it closes. The QPointer turns null in that case, so the
    // wait below can tell a deleted dialog from a hidden one without touching freed memory; either
    // counts as closed.
    QPointer<QDialog> dialog = mergeSheet->sheet();
    QTest::mouseClick(button(dialog, "mergeButton"), Qt::LeftButton);
    return QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); });
}

// Returns true once the panel was found and given the file. What the application makes of the file
// is left for the caller to wait for.
bool chooseFile(const QString &panelName, const QString &file)
{
    auto *panel = waitForVisible<QFileDialog>(panelName);
    if (!panel)
        return false;
    panel->selectFile(file);
    // accept is protected in QFileDialog, so it is called by name through the meta-object. It runs
    // at once, as the panel lives in the same thread.
    QMetaObject::invokeMethod(panel, "accept");
    return true;
}
} // namespace

// Duplicate persons found and merged, place duplicates, and contacts brought in, as the user works
// with them in the window.
class TestPersonDuplicateSheets : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. Without animations the panes and sheets reach their final places
    // sooner, and the clicks don't have to chase moving widgets.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }
    // Runs after each test, also after a failed one, so that a popover or alert left open by it
    // does not stay in front of the next test's window.
    void cleanup()
    {
        BaseFloatingWidget::closeCurrentTopmostWidget();
        closeAlerts();
    }

    // Edit ▸ Find and Merge Duplicate Persons…: the pairs by name; merging the second selects the
    // one that moved into its place, merging the last leaves nothing selected.
    void mergingFromTheMenuMovesOnToTheNextPair()
    {
        // Seven persons give three rows, for Dora Holm has nobody like her. The upper list holds
        // one row for each result, the lower one the candidates for the row selected above.
        EditorPaneTestDatabase db(QStringLiteral("DuplicatesMenu"), threePairs);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        QAction *item = menuItem(db.window, "EditMenu", MainMenu::openMergePersonsSheetAction);
        QVERIFY(item && item->isEnabled());
        item->trigger();
        auto *sheet = openSheet<PersonDuplicateSearchSheet>(QStringLiteral("PersonDuplicateSearchSheet"));
        QVERIFY(sheet);
        // Quick: no progress window was needed.
        QVERIFY(!sheet->progressWindow());
        AquaSelectionContextualTableView *results = sheet->resultsTableView();
        QCOMPARE(column(results, 0),
            (QStringList {
                QStringLiteral("Anna Berg"), QStringLiteral("Bo Ek"), QStringLiteral("Carl Lind")}));
        // The first row is selected without a click, so the lower list already shows Anna's
        // double.
        QCOMPARE(sheet->selectedResultRow(), 0);
        QCOMPARE(column(sheet->subResultsTableView(), 0), QStringList {QStringLiteral("Anna Berg")});
        grab(sheet->sheet(), QStringLiteral("person-duplicates"));

        clickRow(results, 1);
        QCOMPARE(sheet->selectedResultRow(), 1);
        QCOMPARE(column(sheet->subResultsTableView(), 0), QStringList {QStringLiteral("Bo Ek")});
        QVERIFY(mergeSelectedPair(sheet, QStringLiteral("person-merge")));
        QCOMPARE(personsNamed(db.context(), "Bo", "Ek").size(), qsizetype(1));
        QCOMPARE(
            column(results, 0), (QStringList {QStringLiteral("Anna Berg"), QStringLiteral("Carl Lind")}));
        // Before the merge row 1 was Bo Ek; the list has shrunk from three rows to two, and the
        // same number now means Carl Lind. The next merge relies on this selection and clicks no
        // row first.
        QCOMPARE(sheet->selectedResultRow(), 1);

        // The last pair: nothing after it to select.
        QVERIFY(mergeSelectedPair(sheet));
        // Anna's pair is still there but not selected. The selection does not jump back to it, and
        // so the merge button must be off although there is something left to merge.
        QCOMPARE(column(results, 0), QStringList {QStringLiteral("Anna Berg")});
        QCOMPARE(sheet->selectedResultRow(), -1);
        QVERIFY(!button(sheet->sheet(), "mergeButton")->isEnabled());
        QTest::mouseClick(button(sheet->sheet(), "closeButton"), Qt::LeftButton);
    }

    // The maintenance pane's duplicate tile opens the search of the whole tree; a person popover of
    // the lists replaces the one open; the merge sheet shows either person.
    void fromTheMaintenanceTileWithItsPopovers()
    {
        EditorPaneTestDatabase db(QStringLiteral("DuplicatesTile"), threePairs);
        QVERIFY(db.openFunction(QStringLiteral("DatabaseMaintenance")));
        // The pane can exist while it is still sliding in. Waiting for the animations as well
        // means that the tile is looked up and clicked in a pane at rest.
        QVERIFY(db.waitUntil([&] {
            return db.pane<DatabaseMaintenancePane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        auto *tile = db.pane<DatabaseMaintenancePane>()->contentView()->findChild<QPushButton *>(
            QStringLiteral("openDuplicateSearch:"));
        QVERIFY(tile && tile->isEnabled());
        // The tile may lie below the visible part of the pane. The walk up the parents stops at
        // the nearest scroll area and brings the tile into view there; without a scroll area it
        // ends at the window and changes nothing.
        for (QWidget *up = tile; up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                scroll->ensureWidgetVisible(tile);
                break;
            }
        }
        QTest::mouseClick(tile, Qt::LeftButton);
        auto *sheet = openSheet<PersonDuplicateSearchSheet>(QStringLiteral("PersonDuplicateSearchSheet"));
        QVERIFY(sheet);
        QCOMPARE(sheet->personDuplicateSearchResults().size(), qsizetype(3));

        QTest::mouseClick(button(sheet->sheet(), "resultContextButton"), Qt::LeftButton);
        QTRY_COMPARE(BaseFloatingWidget::openWidgetCount(), 1);
        auto *first = qobject_cast<PersonContextWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(first);
        // The button beside the upper list belongs to the person the result is about, the one
        // beside the lower list to the selected candidate.
        QCOMPARE(first->person(), sheet->personDuplicateSearchResults().first().matchedPerson);
        QTest::mouseClick(button(sheet->sheet(), "subResultContextButton"), Qt::LeftButton);
        QTRY_COMPARE(BaseFloatingWidget::openWidgetCount(), 1);
        // The count is 1 before and after the second click, so it cannot tell whether the popover
        // was replaced. The person shown can: it has to be the candidate now and no longer the
        // person of the upper list.
        auto *second = qobject_cast<PersonContextWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(second);
        QCOMPARE(
            second->person(), sheet->personDuplicateSearchResults().first().candidates.first().matchedPerson);
        BaseFloatingWidget::closeCurrentTopmostWidget();
        QTRY_COMPARE(BaseFloatingWidget::openWidgetCount(), 0);

        QTest::mouseClick(button(sheet->sheet(), "mergeButton"), Qt::LeftButton);
        auto *merge = openSheet<PersonMergeSheet>(QStringLiteral("PersonMergeSheet"));
        QVERIFY(merge);
        // Pairs each button with the person it has to show, so both sides go through the same
        // checks.
        const QList<QPair<const char *, Person *>> contexts {
            {"person1ContextButton", merge->person1()}, {"person2ContextButton", merge->person2()}};
        for (const auto &[name, person] : contexts) {
            QTest::mouseClick(button(merge->sheet(), name), Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<PersonContextWidget *>(BaseFloatingWidget::currentTopmostWidget()));
            QCOMPARE(
                qobject_cast<PersonContextWidget *>(BaseFloatingWidget::currentTopmostWidget())->person(),
                person);
        }
        // Closes popovers until there is none left to close, so that none lies in front of the
        // sheet when Cancel is clicked.
        while (BaseFloatingWidget::closeCurrentTopmostWidget()) { }
        // Cancel leaves both persons as they were.
        QPointer<QDialog> dialog = merge->sheet();
        QTest::mouseClick(button(dialog, "cancelButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // Two Annas and three results mean that neither the tree nor the search sheet's list was
        // changed by opening the merge sheet.
        QCOMPARE(personsNamed(db.context(), "Anna", "Berg").size(), qsizetype(2));
        QCOMPARE(sheet->personDuplicateSearchResults().size(), qsizetype(3));
        QTest::mouseClick(button(sheet->sheet(), "closeButton"), Qt::LeftButton);
    }

    // The person editor's Search for Duplicates lists only the person on screen; the merge keeps
    // both persons' events in one person, and Undo brings both back.
    void fromThePersonEditorOnlyThatPersonAndUndoRestoresBoth()
    {
        EditorPaneTestDatabase db(QStringLiteral("DuplicatesEditor"), threePairs);
        QVERIFY(db.openFunction(QStringLiteral("EditPersonSheet")));
        // The order of the conditions matters: the pane is tested for null before it is asked for
        // its current person. The person is waited for too, so that the selection made below is
        // not overtaken by the pane's own first one.
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPersonSheetPane>() && !db.controller()->areAnyPaneAnimationsInProgress()
                && db.pane<EditPersonSheetPane>()->currentPerson();
        }));
        EditPersonSheetPane *pane = db.pane<EditPersonSheetPane>();
        const QList<Person *> carls = personsNamed(db.context(), "Carl", "Lind");
        QCOMPARE(carls.size(), qsizetype(2));
        // The selection may take effect only after events have been handled, hence the wait in the
        // next step. The menu is asked for afterwards, because the search starts from the person
        // on screen.
        pane->selectObject(carls.first());
        QTRY_COMPARE(pane->currentPerson(), carls.first());
        QMenu *menu = pane->furtherActionsButton()->menuToShow();
        QAction *search =
            menu ? menu->findChild<QAction *>(QStringLiteral("searchForDuplicatePersons")) : nullptr;
        QVERIFY(search && search->isEnabled());
        search->trigger();
        auto *sheet = openSheet<PersonDuplicateSearchSheet>(QStringLiteral("PersonDuplicateSearchSheet"));
        QVERIFY(sheet);
        // The tree holds three pairs, but one result is expected: the person on screen, with the
        // other Carl Lind as the candidate.
        QCOMPARE(sheet->personDuplicateSearchResults().size(), qsizetype(1));
        QCOMPARE(sheet->personDuplicateSearchResults().first().matchedPerson, carls.first());
        QCOMPARE(column(sheet->subResultsTableView(), 0), QStringList {QStringLiteral("Carl Lind")});

        // The person the search was started from is the one that stays. Both pointers are used
        // again after the merge and after Undo, where the same object has to come back to life and
        // not a new copy of it.
        Person *kept = carls.first();
        Person *gone = carls.last();
        // Copied before the merge, since afterwards there is no living person to read it from
        // until Undo.
        const QString goneDeath = gone->deathDate();
        QVERIFY(mergeSelectedPair(sheet));
        QVERIFY(!gone->isAlive());
        // Both births and both deaths, nothing lost.
        QCOMPARE(kept->events().size(), qsizetype(4));
        QTest::mouseClick(button(sheet->sheet(), "closeButton"), Qt::LeftButton);
        // Undo is taken from the main window's menu, so the search sheet has to be gone first.
        QTRY_VERIFY(BaseSheet::openSheetsOnWindow(db.window).isEmpty());

        QVERIFY(undo(db.window));
        QVERIFY(gone->isAlive());
        // The four events are shared out again, a birth and a death to each. One Undo takes back
        // the whole merge, including the moved events.
        QCOMPARE(kept->events().size(), qsizetype(2));
        QCOMPARE(gone->events().size(), qsizetype(2));
        QCOMPARE(gone->deathDate(), goneDeath);
    }

    // The merge sheet's choices: what only one side knows stays, the user may pick the other value.
    void theMergeSheetKeepsTheChosenName()
    {
        // One letter in the last name separates the two, which still makes them a pair. Lund has
        // gender 2, which is unknown, and Lundh has 1, so the sides differ in two parts: one where
        // only the second knows something and one where both have a value.
        EditorPaneTestDatabase db(QStringLiteral("DuplicatesChoices"), [](ManagedObjectContext *context) {
            newPerson(context, "Eva", "Lund", 2, "1850");
            newPerson(context, "Eva", "Lundh", 1, "1850");
        });
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        menuItem(db.window, "EditMenu", MainMenu::openMergePersonsSheetAction)->trigger();
        auto *sheet = openSheet<PersonDuplicateSearchSheet>(QStringLiteral("PersonDuplicateSearchSheet"));
        QVERIFY(sheet);
        QTest::mouseClick(button(sheet->sheet(), "mergeButton"), Qt::LeftButton);
        auto *merge = openSheet<PersonMergeSheet>(QStringLiteral("PersonMergeSheet"));
        QVERIFY(merge);
        // The 2 names the second person's side, not a gender. That side is chosen beforehand
        // because the first person's gender is unknown; for the last name, where both have a
        // value, the first person's is chosen until the user clicks.
        QRadioButton *female = merge->choiceButton(PersonMerge::Part::Gender, 2);
        QVERIFY(female && female->isChecked());
        QRadioButton *lundh = merge->choiceButton(PersonMerge::Part::LastName, 2);
        QVERIFY(lundh && !lundh->isChecked());
        // On the round box, as the user clicks it.
        QTest::mouseClick(lundh, Qt::LeftButton, {}, QPoint(8, lundh->height() / 2));
        // Taken before the merge, as the sheet closes with it. The first person stays even though
        // its last name comes from the second.
        Person *kept = merge->person1();
        QTest::mouseClick(button(merge->sheet(), "mergeButton"), Qt::LeftButton);
        QCOMPARE(kept->lastName(), QStringLiteral("Lundh"));
        QCOMPARE(kept->gender(), 1);
        QCOMPARE(db.context()->allPersonsInContext().size(), qsizetype(1));
        QTRY_VERIFY(sheet->personDuplicateSearchResults().isEmpty());
        QTest::mouseClick(button(sheet->sheet(), "closeButton"), Qt::LeftButton);
    }

    // File ▸ Merge GEDCOM File into Tree… offers only pairs of an earlier and an imported person.
    void mergingAGedcomFileOffersThePairsOfEarlierAndImportedPersons()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/royal92.ged");
        const QString file = sharedTestDataPath(QStringLiteral("gedcom/royal92.ged"));
        // Ten persons of the file that have no look-alike in it, entered by hand before.
        QStringList chosen;
        // Fills the tree with copies of ten persons from the file. They are copied value by value
        // because the scratch context, and its persons with it, is gone when the function ends.
        // The list of names must be declared before the database, since the function writes to it
        // by reference.
        EditorPaneTestDatabase db(QStringLiteral("DuplicatesRoyals"), [&](ManagedObjectContext *context) {
            ManagedObjectContext scratch;
            GedcomImporter importer(&scratch);
            // A failed check leaves this function only, not the test. The tree then stays empty,
            // and the count of ten checked after it is opened stops the test.
            QVERIFY(importer.importFileAtPath(file, nullptr));
            const PersonMatchScorer scorer(&scratch);
            for (Person *person : scratch.allPersonsInContext()) {
                if (chosen.size() == 10)
                    break;
                // Ten characters let a full date such as "2 MAR 1850" through and drop "MAR 1850"
                // with 8 or "1850" with 4. Persons with a candidate scoring 0.5 or more within the
                // file are passed over, or their copy could match two imported persons and spoil
                // the count of one candidate each.
                if (person->birthDate().size() < 10 || person->firstName().isEmpty()
                    || person->lastName().isEmpty() || !scorer.candidatesFor(person, 0.5).isEmpty())
                    continue;
                Person *copy = context->createNewPerson();
                copy->setFirstName(person->firstName());
                copy->setLastName(person->lastName());
                copy->setGender(person->gender());
                copy->setBirthDate(person->birthDate());
                chosen << person->fullName();
            }
        });
        QCOMPARE(db.context()->allPersonsInContext().size(), qsizetype(10));
        // Recorded before the import. Names and dates are the same on both sides, so the pointers
        // alone tell an earlier person from an imported one.
        const QList<Person *> earlier = db.context()->allPersonsInContext();
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        QAction *item = menuItem(db.window, "FileMenu", MainMenu::mergeGedcomFileAction);
        QVERIFY(item && item->isEnabled());
        // What the file held that could not be taken is shown first, as for any import.
        DialogAnswers answers;
        // Set up before the action is triggered, so that the list of issues is answered whenever
        // it appears and cannot block the way to the search sheet.
        answers.closeImportIssues();
        item->trigger();
        QVERIFY(chooseFile(QStringLiteral("AddGedcomFileOpenPanel"), file));
        auto *sheet = openSheet<PersonDuplicateSearchSheet>(QStringLiteral("PersonDuplicateSearchSheet"));
        QVERIFY(sheet);
        // Ten persons were there before, so more than a thousand shows that the file really went
        // into this tree and was not just compared with it.
        QVERIFY(db.context()->allPersonsInContext().size() > 1000);
        // A reference into the sheet, not a copy, so the sheet has to stay open until the loop is
        // done.
        const PersonDuplicateSearchResults &results = sheet->personDuplicateSearchResults();
        QCOMPARE(results.size(), qsizetype(10));
        // The file's own look-alikes must not turn up here: each result pairs one earlier person
        // with exactly one imported person of the same name and birth date.
        for (const PersonDuplicateSearchResult &result : results) {
            QVERIFY(earlier.contains(result.matchedPerson));
            QCOMPARE(result.candidates.size(), qsizetype(1));
            Person *imported = result.candidates.first().matchedPerson;
            QVERIFY(!earlier.contains(imported));
            QCOMPARE(imported->fullName(), result.matchedPerson->fullName());
            QCOMPARE(imported->birthDate(), result.matchedPerson->birthDate());
        }
        QTest::mouseClick(button(sheet->sheet(), "closeButton"), Qt::LeftButton);
    }

    // The place editor's Merge: "Springfield, IL, USA" found for "Springfield, Illinois"; the kept
    // place has every event, and Undo brings the other back with its events.
    void placeDuplicatesFromThePlaceEditor()
    {
        EditorPaneTestDatabase db(QStringLiteral("PlaceDuplicates"), [](ManagedObjectContext *context) {
            // The standard types are put in before the persons, whose birth events are then
            // fetched by identifier. Those events are used without a null check, so both persons
            // need a birth date.
            ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
            Place *kept = context->createNewPlace();
            kept->setPlace(QStringLiteral("Springfield"));
            kept->setState(QStringLiteral("Illinois"));
            Place *other = context->createNewPlace();
            other->setPlace(QStringLiteral("Springfield"));
            other->setState(QStringLiteral("IL"));
            other->setCountry(QStringLiteral("USA"));
            // Has no state and no event. It is there to show that the search leaves out a place of
            // another name.
            Place *chicago = context->createNewPlace();
            chicago->setPlace(QStringLiteral("Chicago"));
            Person *ann = newPerson(context, "Ann", "Kerr", 1, "1850");
            ann->firstEventWithIdentifier(QStringLiteral("_PersonEvent_Birth"))->setAssignedPlace(kept);
            Person *ben = newPerson(context, "Ben", "Kerr", 0, "1852");
            ben->firstEventWithIdentifier(QStringLiteral("_PersonEvent_Birth"))->setAssignedPlace(other);
        });
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPlaceSheetPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        EditPlaceSheetPane *pane = db.pane<EditPlaceSheetPane>();
        // The pointers from the filling function are not at hand here, so the places are found
        // again by their state. Chicago has none and matches neither branch.
        Place *kept = nullptr;
        Place *other = nullptr;
        for (ManagedObject *object : db.context()->objectsOfEntity(QStringLiteral("Place"))) {
            auto *place = static_cast<Place *>(object);
            if (place->state() == QLatin1String("Illinois"))
                kept = place;
            else if (place->state() == QLatin1String("IL"))
                other = place;
        }
        QVERIFY(kept && other);
        pane->selectObject(kept);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(kept));
        QVERIFY(pane->mergePlacesButton()->isEnabled());
        QTest::mouseClick(pane->mergePlacesButton(), Qt::LeftButton);
        auto *sheet = openSheet<EditPlaceSheetPane_DuplicateSearchSheet>(
            QStringLiteral("EditPlaceSheetPane_DuplicateSearchSheet"));
        QVERIFY(sheet);
        // One row of the two other places: "IL" is recognised as Illinois, and a country given on
        // one side only does not keep the two apart. The list may be filled after the sheet
        // appears, so the count is waited for.
        QTRY_COMPARE(sheet->tableView()->model()->rowCount(), 1);
        QCOMPARE(
            sheet->sheet()->findChild<QLabel *>(QStringLiteral("placeToFindDuplicatesNameLabel"))->text(),
            kept->locationString());
        QCOMPARE(sheet->tableView()->model()->index(0, 1).data().toString(), other->locationString());
        tick(sheet->tableView(), 0);
        grab(sheet->sheet(), QStringLiteral("place-duplicates"));
        QPointer<QDialog> dialog = sheet->sheet();
        QTest::mouseClick(button(dialog, "mergeButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QVERIFY(!other->isAlive());
        // Ann was born in the one place and Ben in the other; the kept place now has both births.
        // Undo must hand Ben's back, which gives one event each again.
        QCOMPARE(kept->events().size(), qsizetype(2));

        QVERIFY(undo(db.window));
        QVERIFY(other->isAlive());
        QCOMPARE(kept->events().size(), qsizetype(1));
        QCOMPARE(other->events().size(), qsizetype(1));
    }

    // Edit ▸ Import from Address Book…: the contacts of a vCard file, ticked and imported as persons
    // of unknown gender; a damaged file says so and offers nothing.
    void contactsFromAVCardFile()
    {
        // The tree starts empty, so whoever is in it at the end came from the contacts.
        EditorPaneTestDatabase db(QStringLiteral("Contacts"), [](ManagedObjectContext *) {});
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        const QString folder = TestEnvironment::current()->path();
        const QString good = folder + QStringLiteral("/contacts.vcf");
        const QString broken = folder + QStringLiteral("/broken.vcf");
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four cards: one with a full name and birthday, one with a last name only, one with just
        // a mail address, and one in the older version 2.1, whose name is written in
        // quoted-printable. Its "Al=" at the end of a line continues with "ma" on the next, so
        // reading line by line without joining them would cut the name short.
        file.write(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nilsson;Kim;;;\r\nBDAY:1970-03-12\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;;;;\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:nobody@example.org\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=C3=85str=C3=B6m;Al=\r\n"
            "ma\r\nEND:VCARD\r\n");
        // Closing writes out what is still buffered; the application opens the file by its path
        // later and has to find it whole.
        file.close();
        QFile damaged(broken);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The card breaks off before its end line. It does carry a name, so an empty list shows
        // that an unfinished card is not offered at all.
        damaged.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Holm;Dora;;;\r\n");
        damaged.close();

        QAction *item = menuItem(db.window, "EditMenu", MainMenu::openAdressBookImportAction);
        QVERIFY(item && item->isEnabled());
        item->trigger();
        auto *dialog = openSheet<AdressBookImportDialog>(QStringLiteral("AdressBookImportDialog"));
        QVERIFY(dialog);
        QTest::mouseClick(button(dialog->sheet(), "chooseFileButton"), Qt::LeftButton);
        // The damaged file goes first, so that the good one afterwards also proves that the
        // message disappears again and the same dialog can still be used.
        QVERIFY(chooseFile(QStringLiteral("AdressBookImportOpenPanel"), broken));
        QTRY_VERIFY(dialog->messageLabel()->isVisible());
        QVERIFY(dialog->messageLabel()->text().contains(QStringLiteral("broken.vcf")));
        QCOMPARE(dialog->personsList()->model()->rowCount(), 0);

        QTest::mouseClick(button(dialog->sheet(), "chooseFileButton"), Qt::LeftButton);
        QVERIFY(chooseFile(QStringLiteral("AdressBookImportOpenPanel"), good));
        QTRY_COMPARE(dialog->personsList()->model()->rowCount(), 3);
        QVERIFY(!dialog->messageLabel()->isVisible());
        // By first name; the contact without a name is not offered.
        QCOMPARE(column(dialog->personsList(), 2),
            (QStringList {QStringLiteral("Berg"), QStringLiteral("Åström"), QStringLiteral("Nilsson")}));
        // Rows 0 and 2 are Berg and Nilsson. Åström in between stays unticked, so exactly two
        // persons must arrive.
        tick(dialog->personsList(), 0);
        tick(dialog->personsList(), 2);
        grab(dialog->sheet(), QStringLiteral("contacts-import"));
        QPointer<QDialog> sheet = dialog->sheet();
        QTest::mouseClick(button(sheet, "importButton"), Qt::LeftButton);
        QTRY_VERIFY(!sheet || !sheet->isVisible());

        const QList<Person *> persons = db.context()->allPersonsInContext();
        QCOMPARE(persons.size(), qsizetype(2));
        // value(0) gives null for an empty list instead of failing on it, and the check below
        // reports the missing person.
        Person *berg = personsNamed(db.context(), "", "Berg").value(0);
        Person *kim = personsNamed(db.context(), "Kim", "Nilsson").value(0);
        QVERIFY(berg && kim);
        QCOMPARE(berg->gender(), 2);
        QCOMPARE(kim->gender(), 2);
        // The card had no birthday, so no empty birth event may be made for it.
        QVERIFY(berg->events().isEmpty());
        // The stored text is parsed before it is compared, so the test does not depend on how the
        // import writes a date.
        QCOMPARE(DateParser::dateFromString(kim->birthDate()), QDate(1970, 3, 12));
        // One step: one Undo takes both.
        QVERIFY(undo(db.window));
        QVERIFY(db.context()->allPersonsInContext().isEmpty());
    }

    // Uses the same tree with three pairs in which the first test finds its item enabled, so the
    // disabled items can only come from the read-only mode.
    void aReadOnlyDatabaseOffersNone()
    {
        EditorPaneTestDatabase db(QStringLiteral("DuplicatesReadOnly"), threePairs);
        QVERIFY(QTest::qWaitForWindowExposed(db.window));
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        // A failed check returns from the test at once; the guard still makes the database
        // writable again. It is declared after the database and therefore runs before that is
        // closed.
        auto writable = qScopeGuard([&] {
            if (db.document)
                db.document->coreDataPackageController()->setReadOnlyMode(false);
        });
        QVERIFY(!menuItem(db.window, "EditMenu", MainMenu::openMergePersonsSheetAction)->isEnabled());
        QVERIFY(!menuItem(db.window, "EditMenu", MainMenu::openAdressBookImportAction)->isEnabled());
        QVERIFY(!menuItem(db.window, "FileMenu", MainMenu::mergeGedcomFileAction)->isEnabled());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class is complete.
KW_TEST_MAIN(TestPersonDuplicateSheets)
#include "tst_personduplicatesheets.moc"
