/*
 * Checks GEDCOM export from the pane's options and alerts to the written file and the choice of
 * persons. ExportDatabase opens a window on a small family tree and reaches the pane through the
 * menu or the Publish functions; the tests then work its controls and wait for the save panel or
 * an alert. The persons chosen in the selection sheet are stored with the pane's options as JSON,
 * and the count label and the export both follow from them. The expected numbers all rest on the
 * one family built by fillGenerations, so a change to that family changes them too.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/FunctionPanes/Publish/ExportGEDCOM/ExportGEDCOMPane.h"
#include "app/FunctionPanes/Publish/ExportGEDCOM/ExportGEDCOMPane_PersonSelectionSheet.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Gedcom/GedcomExporter.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using SelectedPerson = ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson;

Person *makePerson(ManagedObjectContext *context, const char *first, const char *last, int gender)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QString::fromUtf8(first));
    person->setLastName(QString::fromUtf8(last));
    person->setGender(gender);
    return person;
}

// Either parent may be null: one test makes a family with a father only.
Family *makeFamily(ManagedObjectContext *context, Person *man, Person *woman, const QList<Person *> &children)
{
    Family *family = context->createNewFamily();
    family->setMan(man);
    family->setWoman(woman);
    for (Person *child : children)
        family->addChildToFamily(child);
    return family;
}

// Three generations: grandparents Karl and Greta Berg, their son Olof with Ingrid Lund, and their
// grandchild Sven; Olof's sister Elsa; and Nils Ek, whom nobody is related to.
void fillGenerations(ManagedObjectContext *context)
{
    // The counts in the tests come from these seven: 7 for everybody, 6 for Olof's whole kin
    // without Nils, 5 for Sven with his ancestors.
    Person *karl = makePerson(context, "Karl", "Berg", 0);
    Person *greta = makePerson(context, "Greta", "Berg", 1);
    Person *olof = makePerson(context, "Olof", "Berg", 0);
    Person *elsa = makePerson(context, "Elsa", "Berg", 1);
    Person *ingrid = makePerson(context, "Ingrid", "Lund", 1);
    Person *sven = makePerson(context, "Sven", "Berg", 0);
    makePerson(context, "Nils", "Ek", 0);
    makeFamily(context, karl, greta, {olof, elsa});
    makeFamily(context, olof, ingrid, {sven});
}

// A function with the signature ExportDatabase expects, for a tree without persons.
void fillNothing(ManagedObjectContext *) { }

// Returns the first match, or null. First names are unique in this family, so they are enough to
// pick out a person.
Person *named(ManagedObjectContext *context, const QString &first)
{
    for (Person *person : context->allPersonsInContext()) {
        if (person->firstName() == first)
            return person;
    }
    return nullptr;
}

// Sorted, so that comparisons don't depend on the order in which persons are collected. Repeats
// are kept and would show up as a wrong list.
QStringList firstNames(const QList<Person *> &persons)
{
    QStringList names;
    for (Person *person : persons)
        names.append(person->firstName());
    names.sort();
    return names;
}

// Adds to the test database the two ways a user gets to the export pane and a lookup for the
// controls in it. Both ways return null if the pane did not open, which the tests check first.
struct ExportDatabase : EditorPaneTestDatabase
{
    explicit ExportDatabase(const QString &name, void (*fill)(ManagedObjectContext *) = fillGenerations)
        : EditorPaneTestDatabase(name, fill)
    {
        // Runs after the base has opened the window but before a pane is shown, so the pane
        // already appears without animation.
        UserDefaults::standardUserDefaults()->setBoolForKey(false, QStringLiteral("AnimateGUIElements"));
    }
    // File ▸ Export GEDCOM…, as the user chooses it.
    ExportGEDCOMPane *openFromFileMenu()
    {
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        QAction *action = nullptr;
        for (QAction *candidate : window->menuBar()->findChildren<QAction *>()) {
            if (candidate->objectName() == QLatin1String("exportGedcomFile:"))
                action = candidate;
        }
        if (!action)
            return nullptr;
        action->trigger();
        // The result of the wait is not used: if it runs out, the pane returned below is null or
        // not ready, and the caller's checks find that out.
        waitUntil([this] {
            return pane<ExportGEDCOMPane>() && pane<ExportGEDCOMPane>()->contentView()
                && !controller()->areAnyPaneAnimationsInProgress();
        });
        return pane<ExportGEDCOMPane>();
    }
    // Publish ▸ GEDCOM Export, as the user chooses it.
    ExportGEDCOMPane *openFromPublish()
    {
        if (!openFunction(QStringLiteral("ExportGEDCOM")))
            return nullptr;
        waitUntil([this] {
            return pane<ExportGEDCOMPane>() && pane<ExportGEDCOMPane>()->contentView()
                && !controller()->areAnyPaneAnimationsInProgress();
        });
        return pane<ExportGEDCOMPane>();
    }
    // Finds a control by type and object name within the pane's content. Null if the pane is not
    // open, its content is not there yet, or the name belongs to another type.
    template<class T>
    T *control(const char *name) const
    {
        ExportGEDCOMPane *p = pane<ExportGEDCOMPane>();
        return p && p->contentView() ? p->contentView()->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
};

// Looks through the widgets of the whole application, for the panel is not tied to a known window
// here. Null means that none appeared in time, so a test that expects no panel sits out the full
// wait.
QFileDialog *waitForSavePanel()
{
    QFileDialog *found = nullptr;
    EditorPaneTestDatabase::waitUntil([&found] {
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                found = dialog;
        }
        return found != nullptr;
    });
    return found;
}

// Alerts are looked for on the given window only, so one belonging to a second open database is
// not mistaken for it. Close an alert before waiting for the next, or the old one is found again.
QMessageBox *waitForAlert(QWidget *window)
{
    QMessageBox *box = nullptr;
    EditorPaneTestDatabase::waitUntil([&] { return (box = visibleMessageBoxIn(window)) != nullptr; });
    return box;
}

} // namespace

// The databases have different names because options are stored under the database's path; with a
// shared one, a box changed in one test would still be changed in the next. The test of the modes
// needs no window and runs on a bare context.
class TestExportGedcomPane : public QObject
{
    Q_OBJECT

private slots:
    // The pane is reached from the File menu and from Publish; its options are kept per database,
    // under the database's path, two underscores, the pane's name and the key.
    void reachableWithOptionsPerDatabase()
    {
        ExportDatabase first(QStringLiteral("Export Options One"));
        ExportGEDCOMPane *pane = first.openFromFileMenu();
        QVERIFY(pane);
        QCOMPARE(pane->functionPaneDescription().functionPaneName(), QStringLiteral("ExportGEDCOMPane"));
        auto *notes = first.control<QCheckBox>("exportNotesBox");
        auto *living = first.control<QCheckBox>("hideLivingPersonsInfoBox");
        QVERIFY(notes && living);
        QVERIFY(notes->isChecked()); // the defaults
        QVERIFY(!living->isChecked());
        QVERIFY(pane->personsCountToExportLabel()->text().contains(QLatin1String("7")));
        first.grab(QStringLiteral("export-gedcom-pane"));
        notes->click();
        QVERIFY(!notes->isChecked());
        const QString key = first.path + QStringLiteral("__ExportGEDCOMPane_exportNotes");
        QCOMPARE(pane->globalKeyForKey(QStringLiteral("exportNotes")), key);
        // A missing value would also read as false, so the key is checked for a value first.
        // Together the two lines show that the click was stored at once, without closing the pane.
        QVERIFY(UserDefaults::standardUserDefaults()->objectForKey(key).isValid());
        QCOMPARE(UserDefaults::standardUserDefaults()->objectForKey(key).toBool(), false);

        // GEDCOM 7 is UTF-8 only: the character set cannot be chosen.
        auto *version = first.control<QComboBox>("versionPopUp");
        auto *encoding = first.control<QComboBox>("encodingPopUp");
        QVERIFY(encoding->isEnabled());
        // Index 1 is GEDCOM 7. Going back to index 0 must free the character set again, so both
        // directions are tried.
        version->setCurrentIndex(1);
        QTRY_VERIFY(!encoding->isEnabled());
        version->setCurrentIndex(0);
        QTRY_VERIFY(encoding->isEnabled());

        // Opened while the first database still has its notes box off. The box is checked here, so
        // the choice did not spread to another database.
        ExportDatabase second(QStringLiteral("Export Options Two"));
        QVERIFY(second.openFromPublish());
        QVERIFY(second.control<QCheckBox>("exportNotesBox")->isChecked());
        // The Touch Bar's one item starts the export.
        auto *bar = qobject_cast<TouchBar *>(second.pane<ExportGEDCOMPane>()->touchBar());
        QVERIFY(bar);
        QCOMPARE(bar->defaultItemIdentifiers(), QStringList {QStringLiteral("startExport")});
        QVERIFY(bar->itemForIdentifier(QStringLiteral("startExport")));
    }

    // Export of all persons: the save panel, the file, and the alert that says where it went.
    void exportsAndTellsWhere()
    {
        ExportDatabase database(QStringLiteral("Export Write"));
        ExportGEDCOMPane *pane = database.openFromPublish();
        QVERIFY(pane);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Berg.ged"));
        QTest::mouseClick(database.control<QPushButton>("exportButton"), Qt::LeftButton);
        QFileDialog *panel = waitForSavePanel();
        QVERIFY(panel);
        // The panel suggests the database's name with the ending .ged; only the last part of the
        // path is compared, as the folder depends on the machine.
        QCOMPARE(panel->selectedFiles().value(0).section(u'/', -1), QStringLiteral("Export Write.ged"));
        panel->selectFile(path);
        QMetaObject::invokeMethod(panel, "accept");
        QMessageBox *box = waitForAlert(database.window);
        QVERIFY(box);
        QVERIFY2(box->informativeText().contains(path), qPrintable(box->informativeText()));
        // Closed here so that the wait for the failure alert further down cannot pick up this one.
        box->done(0);
        // The file is read back into a fresh context, so the seven persons counted can only come
        // from the file.
        ManagedObjectContext read;
        GedcomImporter importer(&read);
        QVERIFY(importer.importFileAtPath(path));
        QCOMPARE(read.personCountInContext(), 7);

        // A target that cannot be written: the alert says so, and no file is there.
        const QString unwritable = folder.filePath(QStringLiteral("missing/Berg.ged"));
        // Calls the step that follows the panel directly, with a path whose folder "missing" does
        // not exist, so the write has to fail.
        pane->saveGEDCOMPanelDidEnd(unwritable);
        box = waitForAlert(database.window);
        QVERIFY(box);
        // Compared with the localized text and not with a fixed sentence, so the test holds in
        // whichever language it runs.
        QCOMPARE(box->text(), L("Localizable", "_ExportGEDCOMPane_ExportFailedAlertMessage"));
        QVERIFY(box->informativeText().contains(unwritable));
        box->done(0);
        QVERIFY(!QFileInfo::exists(unwritable));
    }

    // Nothing to export: an empty database, an empty selection, a choice that names nobody.
    void alertsWithoutPersons()
    {
        ExportDatabase empty(QStringLiteral("Export Empty"), fillNothing);
        ExportGEDCOMPane *pane = empty.openFromPublish();
        QVERIFY(pane);
        QTest::mouseClick(empty.control<QPushButton>("exportButton"), Qt::LeftButton);
        QMessageBox *box = waitForAlert(empty.window);
        QVERIFY(box);
        QCOMPARE(box->text(), L("Localizable", "_ExportGEDCOMPane_NoPersonsPresentAlertMessage"));
        box->done(0);

        ExportDatabase database(QStringLiteral("Export Empty Selection"));
        pane = database.openFromPublish();
        QVERIFY(pane);
        // Index 1 exports a selection instead of everybody. None has been made yet, so the count
        // goes from 7 to 0.
        database.control<QComboBox>("personsPopUp")->setCurrentIndex(1);
        QTRY_VERIFY(pane->personsCountToExportLabel()->text().contains(QLatin1String("0")));
        QTest::mouseClick(database.control<QPushButton>("exportButton"), Qt::LeftButton);
        box = waitForAlert(database.window);
        QVERIFY(box);
        QCOMPARE(box->text(), L("Localizable", "_ExportGEDCOMPane_NoPersonsSelectedAlertMessage"));
        box->done(0);
        // A selection whose persons were all deleted is no selection either.
        Person *nils = named(database.context(), QStringLiteral("Nils"));
        // Stores the selection the way the sheet would, without opening it. The count of 1 shows
        // that Nils was found before he is deleted.
        pane->setValueForKey(SelectedPerson::dataFromSelectedPersons({SelectedPerson::make(nils)}),
            QStringLiteral("selectedPersonsToExport"));
        QTRY_VERIFY(pane->personsCountToExportLabel()->text().contains(QLatin1String("1")));
        database.context()->removePerson(nils);
        // A list without persons and no list at all are different answers. The first means that
        // the selection came out empty, the second that the stored choice is not one the pane
        // knows, and each has its own alert.
        QVERIFY(pane->personsSelectedForExport().has_value());
        QVERIFY(pane->personsSelectedForExport()->isEmpty());

        // 5 stands for no known choice of persons, so the pane gives no list at all instead of
        // falling back on everybody.
        pane->setValueForKey(5, QStringLiteral("personsToExport"));
        QVERIFY(!pane->personsSelectedForExport().has_value());
        pane->startGEDCOMExport();
        box = waitForAlert(database.window);
        QVERIFY(box);
        QCOMPARE(box->text(), L("Localizable", "_ExportGEDCOMPane_NoPersonsChosenAlertMessage"));
        box->done(0);
        // The alert must end the export: no save panel may follow it.
        QVERIFY(!waitForSavePanel());
    }

    // The selection sheet as the user works it: search, add, modes, remove, Done; the count follows.
    void selectionSheet()
    {
        ExportDatabase database(QStringLiteral("Export Selection"));
        ExportGEDCOMPane *pane = database.openFromPublish();
        QVERIFY(pane);
        database.control<QComboBox>("personsPopUp")->setCurrentIndex(1);
        QTest::mouseClick(database.control<QPushButton>("selectPersonsButton"), Qt::LeftButton);
        ExportGEDCOMPane_PersonSelectionSheet *sheet = pane->personSelectionSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->sheet() && sheet->sheet()->isVisible());
        QCOMPARE(sheet->shownAvailablePersons().size(), 7);
        // Three letters in lower case are enough to find Sven, so the search takes parts of names
        // and ignores case.
        QTest::keyClicks(sheet->availablePersonsSearchField(), QStringLiteral("sve"));
        QCOMPARE(firstNames(sheet->shownAvailablePersons()), QStringList {QStringLiteral("Sven")});
        AquaSelectionInfoTableView *available = sheet->availablePersonsTableView();
        available->selectRow(0);
        QTest::mouseClick(
            sheet->contentView()->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
        // Adding moves the person from the left list to the right. The search text is still set
        // and Sven was its only match, so the left list is empty now.
        QCOMPARE(sheet->selectedPersons().size(), 1);
        QVERIFY(sheet->shownAvailablePersons().isEmpty());
        sheet->selectedPersonsTableView()->selectRow(0);
        // Setting the index from code does not send activated, which Qt keeps for a choice by the
        // user. It is sent by hand so that the sheet takes mode 3 over into the selected entry.
        sheet->exportModePopUp()->setCurrentIndex(3);
        emit sheet->exportModePopUp()->activated(3);
        QCOMPARE(sheet->selectedPersons().first()->exportMode(), 3);
        // The sheet fills its window: the content down to the bar, a bar of one row of buttons at the
        // bottom.
        QWidget *bar = sheet->bottomBarContentView();
        // QRect::bottom() is one less than top plus height, hence the + 1 in the next two checks:
        // a rectangle from 560 with height 40 has its bottom at 599, and the edge it must meet is
        // at 600.
        QCOMPARE(bar->height(), bar->sizeHint().height());
        QCOMPARE(bar->parentWidget()->geometry().bottom() + 1, sheet->sheet()->height());
        QCOMPARE(sheet->contentView()->geometry().bottom() + 1, bar->parentWidget()->geometry().top());
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet->sheet()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/export-gedcom-selection.png"));
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!pane->personSelectionSheet());
        // The grandchild with his ancestors: himself, his parents and grandparents.
        QTRY_VERIFY(pane->personsCountToExportLabel()->text().contains(QLatin1String("5")));
        // Elsa is missing because an aunt is no ancestor, and Nils because he belongs to no
        // family.
        QCOMPARE(firstNames(*pane->personsSelectedForExport()),
            QStringList({QStringLiteral("Greta"), QStringLiteral("Ingrid"), QStringLiteral("Karl"),
                QStringLiteral("Olof"), QStringLiteral("Sven")}));

        // Opened again, the restored entry is on the right only: it cannot be added twice.
        pane->selectPersonsToExport();
        // The first sheet is gone after Done, so the pointer has to be fetched again from the
        // pane.
        sheet = pane->personSelectionSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->selectedPersons().size(), 1);
        QCOMPARE(sheet->selectedPersons().first()->exportMode(), 3);
        QVERIFY(!sheet->shownAvailablePersons().contains(named(database.context(), QStringLiteral("Sven"))));
        // Six of the seven are offered, as Sven is already selected.
        QCOMPARE(sheet->shownAvailablePersons().size(), 6);
        // Removing with a search set shows the person again only when the name matches.
        QTest::keyClicks(sheet->availablePersonsSearchField(), QStringLiteral("ingrid"));
        sheet->selectedPersonsTableView()->selectRow(0);
        // Sven goes back to the available persons, but the search for "ingrid" still hides him.
        // Clearing the field brings the count to 7, which proves that he was returned and not
        // lost.
        sheet->removeFromSelectedPersons();
        QVERIFY(sheet->selectedPersons().isEmpty());
        QCOMPARE(firstNames(sheet->shownAvailablePersons()), QStringList {QStringLiteral("Ingrid")});
        sheet->availablePersonsSearchField()->clear();
        QCOMPARE(sheet->shownAvailablePersons().size(), 7);
        sheet->close();
    }

    // Persons of a selection: the modes, no repeats, cycles end; the stored JSON without the
    // persons deleted since.
    void selectedPersonsOfModes()
    {
        ManagedObjectContext context;
        fillGenerations(&context);
        Person *olof = named(&context, QStringLiteral("Olof"));
        Person *karl = named(&context, QStringLiteral("Karl"));
        Person *nils = named(&context, QStringLiteral("Nils"));
        // Makes an entry for one person in the given mode and returns the sorted first names it
        // would export.
        const auto names = [](int mode, Person *person) {
            return firstNames(SelectedPerson::make(person, mode)->personsToExport());
        };
        QCOMPARE(names(0, olof), QStringList {QStringLiteral("Olof")});
        // Mode 1 takes Olof with his partner and child. His parents and his sister Elsa stay out,
        // although they share a family with him.
        QCOMPARE(names(1, olof),
            QStringList({QStringLiteral("Ingrid"), QStringLiteral("Olof"), QStringLiteral("Sven")}));
        // Mode 2 follows every family link, by marriage too, and so reaches six: everyone but
        // Nils, who comes out alone in the next check.
        QCOMPARE(names(2, olof).size(), 6);
        QCOMPARE(names(2, nils), QStringList {QStringLiteral("Nils")});
        // Mode 3 goes up through the parents. Karl has none in the tree, which leaves himself.
        QCOMPARE(names(3, karl), QStringList {QStringLiteral("Karl")});
        QCOMPARE(names(4, karl).size(), 4); // Karl, Olof, Elsa, Sven
        // An unknown mode gives nobody, not even the person of the entry.
        QVERIFY(names(7, karl).isEmpty());
        // Modes 1 and 4 in one family give each person once.
        const QList<Person *> both = SelectedPerson::personsToExportFromSelectedPersons(
            {SelectedPerson::make(karl, 1), SelectedPerson::make(olof, 4)});
        // Karl in mode 1 gives Karl, Greta, Olof and Elsa; Olof in mode 4 gives Olof and Sven.
        // That is 4 + 2 = 6 entries with Olof in both, and 5 persons once he is counted once.
        // Ingrid is missing because mode 4 takes descendants without their partners.
        QCOMPARE(both.size(), QSet<Person *>(both.cbegin(), both.cend()).size());
        QCOMPARE(firstNames(both),
            QStringList({QStringLiteral("Elsa"), QStringLiteral("Greta"), QStringLiteral("Karl"),
                QStringLiteral("Olof"), QStringLiteral("Sven")}));
        // A family in which a person is its own ancestor still ends.
        makeFamily(&context, named(&context, QStringLiteral("Sven")), nullptr, {karl});
        // Sven is now the father of his own grandfather Karl. Going up from Olof meets Karl,
        // Greta, Sven and Ingrid and then Olof again, where it has to stop: five persons.
        QCOMPARE(names(3, olof).size(), 5);

        const QByteArray data = SelectedPerson::dataFromSelectedPersons(
            {SelectedPerson::make(olof, 3), SelectedPerson::make(nils, 1)});
        QVERIFY(data.startsWith('['));
        // The stored form is compact, with no space after the colon; this check fixes both the key
        // and the way it is written.
        QVERIFY(data.contains("\"exportMode\":3"));
        context.removePerson(nils);
        bool ok = false;
        // The entry of the deleted Nils is dropped quietly and the reading still counts as
        // successful, so one lost person does not cost the user the rest of the selection.
        const SelectedPerson::List back = SelectedPerson::selectedPersonsFromData(data, &context, &ok);
        QVERIFY(ok);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first()->person(), olof);
        QCOMPARE(back.first()->exportMode(), 3);
        // Empty data is reported as a failure, which sets it apart from a valid list that has no
        // persons left. The flag is still true from the reading before, so the call has to reset
        // it.
        SelectedPerson::selectedPersonsFromData(QByteArray(), &context, &ok);
        QVERIFY(!ok);
    }
};

KW_TEST_MAIN(TestExportGedcomPane)
#include "tst_exportgedcompane.moc"
