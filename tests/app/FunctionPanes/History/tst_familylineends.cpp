/*
 * Checks the popovers that list where a person's family lines end: the oldest ancestors in one
 * direction, the youngest descendants in the other. Trees written as short text lines become
 * persons and families in a context, and the rows of the widget built on them are turned back into
 * text for comparison. Two tests build the widgets directly, one of them with a recorder as the
 * delegate. The last one works through the person editor of a test database, where panes, border
 * bars and popovers settle over time, so its steps wait on their state before going on.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/EditSheets/BorderBarViewButton.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_ParentsBorderBarView.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_PartnersAndChildsBorderBarView.h"
#include "app/FunctionPanes/Edit/History/OldestAncestorsWidget.h"
#include "app/FunctionPanes/Edit/History/OldestAncestorsWidgetDelegateProtocol.h"
#include "app/FunctionPanes/Edit/History/YoungestDescendantsWidget.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QItemSelectionModel>
#include <QPushButton>

namespace {

// Builds a tree from lines "child<father+mother" ("-" for a missing partner) and answers the
// persons by first name.
QHash<QString, Person *> makeTree(ManagedObjectContext *context, const QStringList &lines)
{
    QHash<QString, Person *> persons;
    // A name makes a person on its first mention and gives the same one afterwards. That is how
    // "Kim<Tom+Eva" and "Tom<Joe+Ann" join into one line through Tom.
    const auto person = [&](const QString &name) -> Person * {
        if (name.isEmpty() || name == QLatin1String("-"))
            return nullptr;
        if (!persons.contains(name)) {
            Person *made = context->createNewPerson();
            made->setFirstName(name);
            made->setLastName(QStringLiteral("Line"));
            persons.insert(name, made);
        }
        return persons.value(name);
    };
    for (const QString &line : lines) {
        const QString child = line.section(QLatin1Char('<'), 0, 0);
        // A parent left out altogether comes back from value() as an empty string and counts as
        // missing, just like "-".
        const QStringList parents = line.section(QLatin1Char('<'), 1).split(QLatin1Char('+'));
        // Each line makes a family of its own, so two children written with the same parents land
        // in two families of the same partners.
        Family *family = context->createNewFamily();
        family->setMan(person(parents.value(0)));
        family->setWoman(person(parents.value(1)));
        // A "-" before the "<" gives no person, which leaves a family with partners but no child.
        if (Person *made = person(child))
            family->addChildToFamily(made);
    }
    context->processPendingChanges();
    return persons;
}

// The rows as "#n" for headings and first names for persons.
QStringList rowTexts(const FamilyLineEndsWidget &widget)
{
    QStringList texts;
    // Headings are localized, so the word is looked up rather than written out. Cutting it off
    // with its space turns the heading of generation 2 into "#2" in any language that puts the
    // word first.
    const QString prefix = L("CoreCommon", "_Common_Generation") + QLatin1Char(' ');
    for (const FamilyLineEndsWidget::Row &row : widget.rows())
        texts << (row.person ? row.person->firstName()
                             : QStringLiteral("#") + row.heading.mid(prefix.size()));
    return texts;
}

// Stands in for the owner of the popover. The pointer stays null until a choice is reported, so a
// null also proves that nothing was told.
struct ChoiceRecorder : OldestAncestorsWidgetDelegateProtocol
{
    void oldestAncestorsWidgetDidSelectPerson(BaseFloatingWidget *, Person *person) override
    {
        chosen = person;
    }
    Person *chosen = nullptr;
};

void selectRow(AquaSelectionInfoTableView *table, int row)
{
    // ClearAndSelect drops the earlier selection, and Rows extends the new one from column 0 over
    // the whole row.
    table->selectionModel()->select(
        table->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

class TestFamilyLineEnds : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheLines_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("ancestors");
        QTest::addColumn<QStringList>("rows");
        // With no parents the start person is the end of the line and stands alone in generation
        // 0.
        QTest::newRow("no parents") << QStringList() << "Kim" << true << QStringList {"#0", "Kim"};
        QTest::newRow("family without partners")
            << QStringList {"Kim<-+-"} << "Kim" << true << QStringList {"#0", "Kim"};
        // Ann is the mother of both Kim's parents: she comes once, along the father's line.
        QTest::newRow("ancestor reached twice") << QStringList {"Kim<Tom+Eva", "Tom<Joe+Ann", "Eva<-+Ann"}
                                                << "Kim" << true << QStringList {"#2", "Ann", "Joe"};
        // The P line ends ten generations up and the Q line nine. Sorted as text, "10" would come
        // before "9", so this row proves that generations are ordered as numbers.
        QTest::newRow("generations by number") << QStringList {"Kim<P1+Q1", "P1<P2+-", "P2<P3+-", "P3<P4+-",
            "P4<P5+-", "P5<P6+-", "P6<P7+-", "P7<P8+-", "P8<P9+-", "P9<P10+-", "Q1<Q2+-", "Q2<Q3+-",
            "Q3<Q4+-", "Q4<Q5+-", "Q5<Q6+-", "Q6<Q7+-", "Q7<Q8+-", "Q8<Q9+-"}
                                               << "Kim" << true << QStringList {"#9", "Q9", "#10", "P10"};
        // Zed is the father and is met first, yet Amy leads, so the order comes from the names and
        // not from the walk through the parents.
        QTest::newRow("names sorted in a generation")
            << QStringList {"Kim<Zed+Amy"} << "Kim" << true << QStringList {"#1", "Amy", "Zed"};
        // Kim has a family with Bob but no child in it, so the line from Tom still ends at Kim.
        QTest::newRow("childless family of a parent")
            << QStringList {"Kim<Tom+Eva", "-<Kim+Bob"} << "Tom" << false << QStringList {"#1", "Kim"};
        // Ron has no children and ends his line in generation 1. Kim's line goes on to Sue in
        // generation 2, so Kim is not listed.
        QTest::newRow("descendants by generation") << QStringList {"Kim<Tom+Eva", "Ron<Tom+Eva",
            "Sue<Kim+Bob"} << "Eva" << false << QStringList {"#1", "Ron", "#2", "Sue"};
    }

    void rowsFollowTheLines()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, start);
        QFETCH(bool, ancestors);
        QFETCH(QStringList, rows);
        // Declared ahead of the widgets, the context is destroyed after them, so the persons their
        // rows point to outlive them.
        ManagedObjectContext context;
        QHash<QString, Person *> persons = makeTree(&context, tree);
        // An empty tree never mentions the start person, who is then made here without any family.
        if (!persons.contains(start)) {
            Person *alone = context.createNewPerson();
            alone->setFirstName(start);
            persons.insert(start, alone);
        }
        if (ancestors) {
            OldestAncestorsWidget widget(persons.value(start));
            QCOMPARE(rowTexts(widget), rows);
        } else {
            YoungestDescendantsWidget widget(persons.value(start), nullptr);
            QCOMPARE(rowTexts(widget), rows);
        }
    }

    // Headings cannot be chosen; a person row enables the button, and the choice is told.
    void choosingTellsTheDelegate()
    {
        ManagedObjectContext context;
        const QHash<QString, Person *> persons = makeTree(&context, {"Kim<Tom+Eva"});
        ChoiceRecorder recorder;
        OldestAncestorsWidget widget(persons.value("Kim"), &recorder);
        AquaSelectionInfoTableView *table = widget.tableView();
        QVERIFY(!widget.selectPersonButton()->isEnabled());
        // Called directly, this goes past the disabled button: without a selected row the delegate
        // must still hear nothing.
        widget.selectPerson();
        QVERIFY(!recorder.chosen);
        QVERIFY(!(table->model()->flags(table->model()->index(0, 0)) & Qt::ItemIsSelectable));
        // The rows are the heading, Eva and Tom, so row 2 is Tom.
        selectRow(table, 2);
        QVERIFY(widget.selectPersonButton()->isEnabled());
        QTest::mouseClick(widget.selectPersonButton(), Qt::LeftButton);
        QCOMPARE(recorder.chosen, persons.value("Tom"));
    }

    // From the person editor: the parents' bar opens the ancestors, the partners' bar the
    // descendants, and choosing one shows that person in the editor.
    void theBarsOpenThePopovers()
    {
        EditorPaneTestDatabase db(QStringLiteral("LineEnds"), [](ManagedObjectContext *context) {
            const QHash<QString, Person *> persons =
                makeTree(context, {"Kim<Tom+Eva", "Tom<Joe+Ann", "Sue<Kim+Bob"});
            context->setStartPerson(persons.value("Kim"));
        });
        // The placeholder pane shows that the window has finished its first set-up; only then is
        // the editor opened in it.
        QVERIFY(QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }));
        QVERIFY(db.openFunction(QStringLiteral("EditPersonSheet")));
        EditPersonSheetPane *pane = nullptr;
        // The pane is looked up again on each try because it may not exist yet. The button clicked
        // next sits in the top border view, so the sheet must have no rebuild pending and the
        // panes must be at rest.
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] {
            pane = db.pane<EditPersonSheetPane>();
            EditSheetView *sheet = pane ? pane->editSheetView() : nullptr;
            return pane && pane->currentPerson() && sheet && !sheet->isRebuildPending()
                && sheet->topBorderView() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        Person *kim = pane->currentPerson();
        QCOMPARE(kim->firstName(), QStringLiteral("Kim"));
        auto *parents =
            qobject_cast<EditPersonSheetPane_ParentsBorderBarView *>(pane->editSheetView()->topBorderView());
        QVERIFY(parents && parents->oldestAncestorsButton());
        QTest::mouseClick(parents->oldestAncestorsButton(), Qt::LeftButton);
        auto *widget = qobject_cast<OldestAncestorsWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(widget);
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [&] { return widget->popoverWindow() && widget->popoverWindow()->isVisible(); }));
        // Eva has no parents and ends her line in generation 1. Tom has parents, so Joe and Ann
        // take his place in generation 2.
        QCOMPARE(rowTexts(*widget), (QStringList {"#1", "Eva", "#2", "Ann", "Joe"}));
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            widget->popoverWindow()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/oldest-ancestors.png"));
        // Row 3 is Ann, after "#1", Eva and "#2". visualRect() answers in viewport coordinates, so
        // the click goes to the viewport and not to the table itself.
        QTest::mouseClick(widget->tableView()->viewport(), Qt::LeftButton, {},
            widget->tableView()->visualRect(widget->tableView()->model()->index(3, 0)).center());
        QVERIFY(widget->selectPersonButton()->isEnabled());
        QTest::mouseClick(widget->selectPersonButton(), Qt::LeftButton);
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] {
            return pane->currentPerson() && pane->currentPerson()->firstName() == QLatin1String("Ann");
        }));

        // The editor now shows Ann, from whom Sue is three generations away. Going back to Kim
        // makes her generation 1 again.
        pane->selectObject(kim);
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] {
            // The bar's own person is compared as well as the pane's, since the bar may still
            // belong to Ann after the pane has moved on to Kim.
            auto *below = qobject_cast<EditPersonSheetPane_PartnersAndChildsBorderBarView *>(
                pane->editSheetView()->bottomBorderView());
            return pane->currentPerson() == kim && below && below->person() == kim
                && below->youngestDescendantsButton() && !pane->editSheetView()->isAnimationRunning();
        }));
        auto *below = qobject_cast<EditPersonSheetPane_PartnersAndChildsBorderBarView *>(
            pane->editSheetView()->bottomBorderView());
        QTest::mouseClick(below->youngestDescendantsButton(), Qt::LeftButton);
        auto *young = qobject_cast<YoungestDescendantsWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(young);
        // Only descendants count, so Bob, who is Kim's partner, has no row.
        QCOMPARE(rowTexts(*young), (QStringList {"#1", "Sue"}));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
KW_TEST_MAIN(TestFamilyLineEnds)
#include "tst_familylineends.moc"
