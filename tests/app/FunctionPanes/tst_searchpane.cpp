/*
 * Uses the search pane as a user would: it is opened from the Edit menu, switched to a mode, typed
 * into, and judged by the records it lists. The first test searches an imported sample tree with a
 * few added persons and follows a hit into its editor and back; the second builds a small family
 * to check how date, text and label conditions combine. A search follows the typing after a while,
 * so type() waits until none is pending before hits() is read. Fields are found by row identifier
 * and fetched again after a change of mode.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/Search/SearchPane.h"
#include "app/FunctionPanes/Edit/Search/SearchPaneSearchOptionsView.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {
// Without a birth argument the date stays unset. Names are read as UTF-8 so that umlauts survive.
Person *addPerson(
    ManagedObjectContext *context, const char *first, const char *last, const char *birth = nullptr)
{
    Person *p = context->createNewPerson();
    p->setFirstName(QString::fromUtf8(first));
    p->setLastName(QString::fromUtf8(last));
    if (birth)
        p->setBirthDate(QString::fromLatin1(birth));
    return p;
}

// The sample tree and a few persons whose names show what the search must find.
void sampleTreeAndNames(ManagedObjectContext *context)
{
    GedcomImporter importer(context);
    Message error;
    importer.importFileAtPath(
        testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")), &error);
    context->processPendingChanges();
    // Anna Maria Smith holds both words searched for and Anna Jones just one; Müller is for a
    // search without the umlaut, and Zacharias can be reached through his note alone.
    addPerson(context, "Anna Maria", "Smith");
    addPerson(context, "Anna", "Jones");
    addPerson(context, "Hans", "Müller");
    addPerson(context, "Zacharias", "Other")
        ->createNote()
        ->setText(QStringLiteral("Godfather of Anna Smith"));
}

// Edit ▸ Search the Database, as the user chooses it.
SearchPane *openSearch(EditorPaneTestDatabase &db)
{
    // The clicks and key presses that follow need a window that is really on screen.
    if (!QTest::qWaitForWindowExposed(db.window))
        return nullptr;
    auto *edit = db.window->menuBar()->findChild<QMenu *>(QStringLiteral("EditMenu"));
    if (!edit)
        return nullptr;
    // The menu is not popped up here, so its signal is sent by hand to let handlers that update
    // the actions run before isEnabled() is read.
    emit edit->aboutToShow();
    QAction *search = nullptr;
    for (QAction *action : edit->actions()) {
        // Found by the standard Find shortcut and not by its title, which depends on the language.
        if (action->shortcut() == QKeySequence(QKeySequence::Find))
            search = action;
    }
    if (!search || !search->isEnabled())
        return nullptr;
    search->trigger();
    (void)db.waitUntil([&] {
        return db.pane<SearchPane>() && !db.controller()->areAnyPaneAnimationsInProgress()
            && db.pane<SearchPane>()->topView()->rows().size() > 0;
    });
    // The result of the wait is dropped: after a timeout this may be null or a pane without rows,
    // so callers check the pointer.
    return db.pane<SearchPane>();
}

void chooseMode(EditorPaneTestDatabase &db, SearchPane *pane, int mode)
{
    // The mode is the button's id in the group, from 0 for everything to 4 for media.
    QTest::mouseClick(pane->searchModeMatrix()->button(mode), Qt::LeftButton, {}, QPoint(6, 6));
    (void)db.waitUntil([&] {
        // The switch is complete once the first row belongs to the new mode. For mode 2, for
        // example, its identifier has to begin with "Families", as "Families_Name" does.
        return !pane->topView()->rows().isEmpty()
            && pane->topView()->rows().first()->identifier().startsWith(
                QStringList {"All", "Persons", "Families", "Sources", "Medias"}.value(mode));
    });
}

// Gives null both for a row that is not shown and for an index beyond the row's fields. A date
// range row has two fields, 0 for the start and 1 for the end.
QWidget *field(SearchPane *pane, const QString &row, int index = 0)
{
    for (SearchPaneSearchOptionsViewRow *r : pane->topView()->rows()) {
        if (r->identifier() == row)
            return r->valueFields().value(index);
    }
    return nullptr;
}

// Types into the field as the user does and waits for the search that follows.
void type(EditorPaneTestDatabase &db, SearchPane *pane, const QString &row, int index, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(field(pane, row, index));
    // A failure here marks the test as failed but returns from this helper only; the calling test
    // goes on.
    QVERIFY2(edit, qPrintable(row));
    edit->setFocus();
    edit->selectAll();
    // The old text is selected, so typing replaces it. An empty string would send no key at all
    // and leave the old text standing, hence the Backspace.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
    // Reading the results while a search is pending would give those of the text before.
    QVERIFY(db.waitUntil([&] { return !pane->isSearchPending(); }));
}

// Uses the description read by key, in the order of the results, so the first entry can be
// compared with the first table row.
QStringList hits(SearchPane *pane)
{
    QStringList names;
    for (ManagedObject *o : pane->results())
        names.append(o->valueForKey(QStringLiteral("objectDescription")).toString());
    return names;
}

bool anyContains(const QStringList &names, const QString &part)
{
    for (const QString &name : names) {
        if (name.contains(part))
            return true;
    }
    return false;
}
} // namespace

// Edit ▸ Search as its user has it.
class TestSearchPane : public QObject
{
    Q_OBJECT

private slots:
    void personsByNameAndHistoryBringsTheSearchBack()
    {
        EditorPaneTestDatabase db(QStringLiteral("SearchSample"), sampleTreeAndNames);
        SearchPane *pane = openSearch(db);
        QVERIFY(pane);
        chooseMode(db, pane, 1);
        QCOMPARE(pane->topView()->rows().size(), qsizetype(7));
        // Seven rows of 32 plus a fixed 60 make 284, so adding a row for persons changes both this
        // check and the one above.
        QCOMPARE(pane->topView()->requiredHeight(), 7 * 32 + 60);
        QVERIFY(pane->columnIdentifiers().contains(QStringLiteral("CREATED - birthPlace")));

        // The words match in any order and need not be neighbours: "smith anna" finds Anna Maria
        // Smith. Anna Jones lacks one of the two words and stays out.
        type(db, pane, QStringLiteral("Persons_Name"), 0, QStringLiteral("smith anna"));
        QCOMPARE(hits(pane).size(), 1);
        QVERIFY(hits(pane).first().contains(QStringLiteral("Anna Maria")));
        QCOMPARE(pane->foundEntriesCountTextField()->text(), LF("SearchPane", "_SearchPane_CountString", 1));
        // A note holding the whole text finds its person too; the words in another order do not.
        type(db, pane, QStringLiteral("Persons_Name"), 0, QStringLiteral("anna smith"));
        // The two are Anna Maria Smith, by her name, and Zacharias, by the text of his note.
        QVERIFY2(anyContains(hits(pane), QStringLiteral("Zacharias")) && hits(pane).size() == 2,
            qPrintable(hits(pane).join('|')));
        // A plain lower-case "muller" must find "Müller", so neither case nor the umlaut may
        // count.
        type(db, pane, QStringLiteral("Persons_Name"), 0, QStringLiteral("muller"));
        QCOMPARE(hits(pane).size(), 1);
        QVERIFY(hits(pane).first().contains(QStringLiteral("Müller")));
        // Predicate syntax in a word is text to look for.
        type(db, pane, QStringLiteral("Persons_Name"), 0, QStringLiteral("\"x\" OR 1 == 1"));
        // Were the text taken as part of the predicate, 1 == 1 would be true for everybody and the
        // list would be full.
        QVERIFY(hits(pane).isEmpty());
        type(db, pane, QStringLiteral("Persons_Name"), 0, QStringLiteral("abernethy"));
        // The name comes from the sample tree; a lower bound is enough, as the exact number does
        // not matter here.
        QVERIFY(hits(pane).size() > 5);
        db.grab(QStringLiteral("searchpane"));

        // A double click opens the hit's editor; back in history the search is as it was.
        const QString chosen = hits(pane).first();
        AquaSelectionInfoTableView *list = pane->listTableView();
        const QRect first = list->visualRect(list->model()->index(0, 0));
        // A single click selects the row, and that selection is what enables the edit button.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(pane->editButton()->isEnabled());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPersonSheetPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        // Also ties the table to results(): the first row clicked must be the first record there.
        QCOMPARE(db.pane<EditPersonSheetPane>()->currentPerson()->valueForKey("objectDescription").toString(),
            chosen);
        db.navigation()->goBackInHistory();
        QVERIFY(db.waitUntil([&] {
            return db.pane<SearchPane>() && !db.pane<SearchPane>()->topView()->rows().isEmpty()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        // Fetched again, because the pane from before the double click may have been replaced
        // while the editor was open.
        pane = db.pane<SearchPane>();
        QCOMPARE(pane->searchModeMatrix()->checkedId(), 1);
        QCOMPARE(qobject_cast<QLineEdit *>(field(pane, QStringLiteral("Persons_Name")))->text(),
            QStringLiteral("abernethy"));
        QVERIFY(hits(pane).contains(chosen));
    }

    void clausesOfEveryModeAndLabels()
    {
        Label *kept = nullptr;
        EditorPaneTestDatabase db(QStringLiteral("SearchClauses"), [&](ManagedObjectContext *context) {
            // The years are set around the range 1840 to 1870 used below: Karl (1850) and Berta
            // (1852) lie inside it, Otto (1880) and Lotte (1905) outside. Of Karl's two families
            // just the one with Berta has both partners in the range.
            Person *man = addPerson(context, "Karl", "Weber", "1850");
            Person *woman = addPerson(context, "Berta", "Weber", "1852");
            Person *late = addPerson(context, "Lotte", "Weber", "1905");
            Person *child = addPerson(context, "Otto", "Kind", "1880");
            Family *both = context->createNewFamily();
            both->setMan(man);
            both->setWoman(woman);
            both->addChildToFamily(child);
            Family *one = context->createNewFamily();
            one->setMan(man);
            one->setWoman(late);
            Source *source = context->createNewSource();
            source->setTitle(QStringLiteral("Weber parish book"));
            source->setDate(QStringLiteral("1860"));
            Place *place = context->createNewPlace();
            place->setPlace(QStringLiteral("Weberstadt"));
            Label *green = context->insertNew<Label>();
            green->setTitle(QStringLiteral("Green"));
            man->addLabel(green);
        });
        SearchPane *pane = openSearch(db);
        QVERIFY(pane);
        chooseMode(db, pane, 0);
        // A date range alone: persons by birth, families when both partners were born in it,
        // sources by date; places and media need a text.
        type(db, pane, QStringLiteral("All_DateRange"), 0, QStringLiteral("1840"));
        type(db, pane, QStringLiteral("All_DateRange"), 1, QStringLiteral("1870"));
        QStringList found = hits(pane);
        QVERIFY2(anyContains(found, QStringLiteral("Karl")) && anyContains(found, QStringLiteral("Berta")),
            qPrintable(found.join('|')));
        QVERIFY(!anyContains(found, QStringLiteral("Lotte")) && !anyContains(found, QStringLiteral("Otto")));
        QVERIFY(anyContains(found, QStringLiteral("parish book")));
        QVERIFY(!anyContains(found, QStringLiteral("Weberstadt")));
        // Each comparison adds 1 for a family and 0 for another record. Karl and Berta's family is
        // the one expected; Lotte's birth in 1905 keeps the other out.
        int families = 0;
        for (ManagedObject *o : pane->results())
            families += o->entityName() == QLatin1String("Family");
        QCOMPARE(families, 1);
        // With a text the place comes, having no date to hold it back; persons still need both.
        type(db, pane, QStringLiteral("All_Text"), 0, QStringLiteral("weber"));
        found = hits(pane);
        QVERIFY2(anyContains(found, QStringLiteral("Weberstadt")), qPrintable(found.join('|')));
        QVERIFY(!anyContains(found, QStringLiteral("Lotte")));
        // With both ends of the range emptied the text "weber" is the one condition left, so Lotte
        // comes back.
        type(db, pane, QStringLiteral("All_DateRange"), 0, QString());
        type(db, pane, QStringLiteral("All_DateRange"), 1, QString());
        QVERIFY(anyContains(hits(pane), QStringLiteral("Lotte")));

        // A family is found by a child's name.
        chooseMode(db, pane, 2);
        type(db, pane, QStringLiteral("Families_Name"), 0, QStringLiteral("otto"));
        // Neither partner is called Otto, and the second family has no children, so one family can
        // match.
        QCOMPARE(pane->results().size(), 1);
        QCOMPARE(pane->results().first()->entityName(), QStringLiteral("Family"));
        // The columns follow the mode: birth place goes with persons, marriage date with families.
        QVERIFY(!pane->columnIdentifiers().contains(QStringLiteral("CREATED - birthPlace")));
        QVERIFY(pane->columnIdentifiers().contains(QStringLiteral("CREATED - marriageDate")));

        // A label chosen; another added before it in the menu; the same one comes back.
        chooseMode(db, pane, 1);
        // An empty name leaves the label as the sole condition, so the single hit below is due to
        // it.
        type(db, pane, QStringLiteral("Persons_Name"), 0, QString());
        auto *labels = qobject_cast<QComboBox *>(field(pane, QStringLiteral("Persons_Label")));
        QVERIFY(labels);
        const int green = labels->findText(QStringLiteral("Green"));
        // Greater than 0 rules out both a missing label, which gives -1, and the first entry,
        // which must be something else.
        QVERIFY(green > 0);
        labels->setCurrentIndex(green);
        emit labels->activated(green);
        QVERIFY(db.waitUntil([&] { return !pane->isSearchPending(); }));
        QCOMPARE(hits(pane).size(), 1);
        QVERIFY(hits(pane).first().contains(QStringLiteral("Karl")));
        kept = db.context()->insertNew<Label>();
        kept->setTitle(QStringLiteral("Amber")); // sorts before Green
        // Amber now sorts ahead of Green and moves it down by one. A pane that remembered the
        // position instead of the label would come back with the wrong entry.
        chooseMode(db, pane, 2);
        chooseMode(db, pane, 1);
        labels = qobject_cast<QComboBox *>(field(pane, QStringLiteral("Persons_Label")));
        QCOMPARE(labels->currentText(), QStringLiteral("Green"));
        // The restored choice must also be applied: Karl is again the one hit, not all persons.
        QCOMPARE(hits(pane).size(), 1);
    }
};

KW_TEST_MAIN(TestSearchPane)
#include "tst_searchpane.moc"
