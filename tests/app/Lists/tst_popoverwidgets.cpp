/*
 * Tests two popovers against small trees built in memory: one ticks labels and a private flag, the
 * other lists a person's relatives for a choice. SelectLabelsWidget stays open and calls its two
 * actions with the full current state after a tick, while PersonScopeWidget calls its commit
 * action once, on the click on a person, and then goes away. The helpers at the top build the
 * tree, turn table rows into text and click rows.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/AquaSelectionTopicTableView.h"
#include "app/Controls/AquaSelectionTopicTableViewRows.h"
#include "app/Controls/CheckBoxSelectionView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Lists/PersonScopeWidget.h"
#include "app/Lists/SelectLabelsWidget.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/UserDefaults.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Makes the folder on demand, since saving an image does not create missing folders, and returns
// the full path with the .png ending.
QString shotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KW_BINARY_DIR "/screenshots"));
    return QStringLiteral(KW_BINARY_DIR "/screenshots/") + name + QStringLiteral(".png");
}

Label *newLabel(ManagedObjectContext &context, const QString &title, const char *color)
{
    auto *label = context.insertNew<Label>();
    label->setTitle(title);
    label->setColorString(QString::fromLatin1(color));
    return label;
}

QStringList rowTexts(CheckBoxSelectionView *view)
{
    QStringList texts;
    for (int row = 0; row < view->tableView()->rowCount(); ++row)
        texts.append(view->tableView()->item(row, CheckBoxSelectionView::LabelColumn)->text());
    return texts;
}

bool isRowChecked(CheckBoxSelectionView *view, int row)
{
    return view->tableView()->item(row, CheckBoxSelectionView::CheckboxColumn)->checkState() == Qt::Checked;
}

// Ticks or unticks a row by its check box.
void clickRow(CheckBoxSelectionView *view, int row)
{
    clickTableCell(view->tableView(), row, CheckBoxSelectionView::CheckboxColumn);
}

// Clicks the middle of column 0 through the viewport, which is where an item view receives its
// mouse events. The CheckBoxSelectionView overload above aims at the check box column instead.
void clickRow(QAbstractItemView *view, int row)
{
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

// An empty birth text skips setBirthDate altogether, so the person has no date at all.
Person *person(ManagedObjectContext &context, const QString &name, const QString &birth = QString())
{
    Person *p = context.createNewPerson();
    p->setFirstName(name);
    if (!birth.isEmpty())
        p->setBirthDate(birth);
    return p;
}

// Either partner may be null. Children are added in the order given, which lets a test pass them
// unsorted and check the order that the widget makes.
Family *family(ManagedObjectContext &context, Person *man, Person *woman, const QList<Person *> &children)
{
    Family *f = context.createNewFamily();
    f->setMan(man);
    f->setWoman(woman);
    for (Person *child : children)
        f->addChildToFamily(child);
    return f;
}

// Turns the table into one text per row: topics get a "# " prefix and persons appear by first
// name. An item of any other kind is left out, so the indexes match table rows only while there
// are none.
QStringList rowsOf(PersonScopeWidget *widget)
{
    QStringList rows;
    for (const auto &item : widget->tableView()->items()) {
        if (auto *topic = dynamic_cast<AquaSelectionTopicTableView_TopicRow *>(item.get()))
            rows.append(QStringLiteral("# ") + topic->title());
        else if (auto *row = dynamic_cast<AquaSelectionTopicTableView_PersonRow *>(item.get()))
            rows.append(row->person()->firstName());
    }
    return rows;
}
} // namespace

class TestPopoverWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Written once before the first test, so the popovers open and close with the animation
        // setting off.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void eachTickReportsTheLabelsAndThePrivateFlag()
    {
        ManagedObjectContext context;
        Label *zeta = newLabel(context, QStringLiteral("zeta"), "#46A758");
        Label *alpha = newLabel(context, QStringLiteral("Alpha"), "#E5484D");
        Label *beta = newLabel(context, QStringLiteral("beta"), "#0090FF");
        Label *gone = newLabel(context, QStringLiteral("Omega"), "#8E4EC6");
        QWidget window;
        window.resize(420, 420);
        auto *layout = new QVBoxLayout(&window);
        auto *anchor = new QPushButton(QStringLiteral("Labels"), &window);
        layout->addWidget(anchor, 0, Qt::AlignTop | Qt::AlignLeft);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QObject owner;
        QList<QSet<Label *>> reportedLabels;
        QList<bool> reportedPrivate;
        // Starts with only beta ticked and the private flag on, which gives rows 1 and 4 a check
        // mark in the sorted list.
        auto *widget = new SelectLabelsWidget({beta}, true, &context, &window);
        QPointer<SelectLabelsWidget> guard(widget);
        widget->setChangesTarget(&owner);
        widget->setChangesAction(
            [&](const QSet<Label *> &labels, SelectLabelsWidget *) { reportedLabels.append(labels); });
        widget->setIsPrivateChangesTarget(&owner);
        widget->setIsPrivateChangesAction(
            [&](bool isPrivate, SelectLabelsWidget *) { reportedPrivate.append(isPrivate); });
        widget->showAttachedToView(anchor, QSizeF(), BaseFloatingWidget::MaxYEdge);
        QVERIFY(widget->isOpen());

        CheckBoxSelectionView *list = widget->checkBoxSelectionView();
        // Case-insensitive order, the private row last whatever the labels are called.
        QCOMPARE(rowTexts(list),
            QStringList({QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Omega"),
                QStringLiteral("zeta"), QStringLiteral("Private")}));
        QVERIFY(isRowChecked(list, 1));
        QVERIFY(isRowChecked(list, 4));
        QVERIFY(!isRowChecked(list, 0));
        compositeWithPopovers(&window).save(shotPath(QStringLiteral("SelectLabelsWidget")));

        clickRow(list, 0);
        // One tick reports to both actions: the whole new set of labels, not just the changed one,
        // and the private flag although it did not change.
        QCOMPARE(reportedLabels.size(), 1);
        QCOMPARE(reportedLabels.last(), QSet<Label *>({alpha, beta}));
        QCOMPARE(reportedPrivate, QList<bool>({true}));

        // Row 4 is the private row. Clearing it repeats the label set unchanged, because the
        // private row is not a label.
        clickRow(list, 4);
        QCOMPARE(reportedLabels.last(), QSet<Label *>({alpha, beta}));
        QCOMPARE(reportedPrivate.last(), false);

        // A label removed while the popover is open is left out of the report.
        context.deleteObject(gone);
        // Row 2 is still the row of Omega after the deletion. Ticking it produces a report, but
        // the set stays at Alpha and beta.
        clickRow(list, 2);
        QCOMPARE(reportedLabels.last(), QSet<Label *>({alpha, beta}));
        clickRow(list, 3);
        QCOMPARE(reportedLabels.last(), QSet<Label *>({alpha, beta, zeta}));
        // Four clicks, on rows 0, 4, 2 and 3, have made four reports.
        QCOMPARE(reportedLabels.size(), 4);
        QVERIFY(widget->isOpen());

        // Editing the labels closes the popover and opens the label sheet on the window.
        QTest::mouseClick(widget->contentView()->findChild<QPushButton *>(QStringLiteral("editLabelsButton")),
            Qt::LeftButton);
        // Either end is accepted: the guard has become null, or the widget still exists but is
        // closed.
        QTRY_VERIFY(!guard || !guard->isOpen());
        auto *sheet = window.findChild<QDialog *>(QStringLiteral("EditLabelsSheet"));
        QVERIFY(sheet && sheet->isVisible());
        sheet->close();
    }

    void aDatabaseWithoutLabelsShowsOnlyThePrivateRow()
    {
        ManagedObjectContext context;
        // This widget is not shown and has no parent, since only the rows built by the constructor
        // are read.
        SelectLabelsWidget widget({}, false, &context, nullptr);
        QCOMPARE(rowTexts(widget.checkBoxSelectionView()), QStringList({QStringLiteral("Private")}));
        QVERIFY(!isRowChecked(widget.checkBoxSelectionView(), 0));
    }

    void theRelativesAreGroupedAndTheFirstClickOnAPersonCommits()
    {
        ManagedObjectContext context;
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        Person *father = person(context, QStringLiteral("Father"));
        Person *mother = person(context, QStringLiteral("Mother"));
        Person *me = person(context, QStringLiteral("Me"), QStringLiteral("1949"));
        Person *older = person(context, QStringLiteral("Older"), QStringLiteral("1946"));
        Person *younger = person(context, QStringLiteral("Younger"), QStringLiteral("1955"));
        Person *partner = person(context, QStringLiteral("Partner"));
        Person *late = person(context, QStringLiteral("Late"), QStringLiteral("1982"));
        Person *early = person(context, QStringLiteral("Early"), QStringLiteral("1975"));
        Person *third = person(context, QStringLiteral("Third"), QStringLiteral("1990"));
        // Passed out of birth order and with Me in the middle: the siblings must come out as Older
        // (1946), then Younger (1955), without Me.
        family(context, father, mother, {younger, me, older});
        family(context, me, partner, {late, early});
        // The same partner again in a second family; a family without a partner adds children only.
        family(context, me, partner, {third});
        Family *alone = family(context, me, nullptr, {});
        Person *foundling = person(context, QStringLiteral("Foundling"), QStringLiteral("2001"));
        alone->addChildToFamily(foundling);

        QWidget window;
        window.resize(420, 480);
        auto *anchor = new QPushButton(QStringLiteral("Relatives"), &window);
        anchor->move(10, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *widget = new PersonScopeWidget(me);
        QPointer<PersonScopeWidget> guard(widget);
        QObject target;
        QList<Person *> committed;
        widget->setCommitTargetAndAction(&target, [&committed](BaseFloatingWidget *w) {
            committed.append(static_cast<PersonScopeWidget *>(w)->selectedPerson());
        });
        widget->showAttachedToView(anchor, QSizeF(), BaseFloatingWidget::MaxYEdge);

        // Partner appears twice, once for each of the two families with that partner. The family
        // with no partner adds no row there but does add Foundling under the children. Early
        // (1975) stands before Late (1982) although the family was given them the other way round.
        const QStringList expected {QStringLiteral("# Parents"), QStringLiteral("Father"),
            QStringLiteral("Mother"), QStringLiteral("# Partners"), QStringLiteral("Partner"),
            QStringLiteral("Partner"), QStringLiteral("# Children"), QStringLiteral("Early"),
            QStringLiteral("Late"), QStringLiteral("Third"), QStringLiteral("Foundling"),
            QStringLiteral("# Brothers and Sisters"), QStringLiteral("Older"), QStringLiteral("Younger")};
        QCOMPARE(rowsOf(widget), expected);
        compositeWithPopovers(&window).save(shotPath(QStringLiteral("PersonScopeWidget")));

        AquaSelectionTopicTableView *table = widget->tableView();
        // Row 0 is the topic row for the parents; a click on it must neither commit nor close.
        clickRow(table, 0);
        QVERIFY(committed.isEmpty());
        QVERIFY(widget->isOpen());
        // The position in the expected list doubles as the table row, here 12.
        clickRow(table, int(expected.indexOf(QStringLiteral("Older"))));
        QCOMPARE(committed, QList<Person *>({older}));
        // Waits for the widget to be destroyed, then makes sure that its end did not commit a
        // second time.
        QTRY_VERIFY(!guard);
        QCOMPARE(committed.size(), 1);
    }

    void withoutAParentsFamilyThereAreNoParentsOrSiblings()
    {
        ManagedObjectContext context;
        Person *me = person(context, QStringLiteral("Me"));
        PersonScopeWidget lonely(me);
        QVERIFY(rowsOf(&lonely).isEmpty());
        Person *child = person(context, QStringLiteral("Child"));
        family(context, me, nullptr, {child});
        // The family was added after the widget had read the person, so it is asked to rebuild.
        // Only children follow: a family where Me is the parent gives neither parents nor
        // siblings, and the null partner gives no Partners topic.
        lonely.rebuildForPerson(me);
        QCOMPARE(rowsOf(&lonely), QStringList({QStringLiteral("# Children"), QStringLiteral("Child")}));
    }
};

KW_TEST_MAIN(TestPopoverWidgets)
#include "tst_popoverwidgets.moc"
