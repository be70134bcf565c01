/*
 * Tests the event selector by clicking check boxes in its outline and by setting its identifiers
 * directly. In the first test a binding links the view's value to a ChartOptions object: its
 * initial list reaches the view, and what a click changes is read back from that object. The
 * outline is rebuilt after a click, so an item pointer is good for one click only and has to be
 * fetched again. Both tests need the conclusion types enabled before the view gets its context.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/EventSelectorView.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Widgets/Binding.h"

#include <QTest>
#include <QTreeWidget>

namespace {
// The bound side of the test. The property makes the list reachable by its name for the binding,
// and the single entry it starts with puts the person group into the mixed state at first.
class ChartOptions : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(
        QStringList enabledEventIdentifiers READ enabledEventIdentifiers WRITE setEnabledEventIdentifiers)
public:
    QStringList enabledEventIdentifiers() const { return m_identifiers; }
    void setEnabledEventIdentifiers(const QStringList &value) { m_identifiers = value; }
    // KeyValueCoding is a separate base class, so this is how code holding only that part gets to
    // the object and its properties.
    QObject *asQObject() override { return this; }

private:
    QStringList m_identifiers {QStringLiteral("_PersonEvent_Birth")};
};

// Clicks the check box of an outline row as the user does.
void clickCheckBox(QTreeWidget *outline, QTreeWidgetItem *item)
{
    // A row outside the visible part would give a rectangle beyond the viewport, and the click
    // would miss it.
    outline->scrollToItem(item);
    const QRect row = outline->visualItemRect(item);
    QStyleOptionViewItem option;
    option.rect = row;
    // The style reserves room for a check box only when the item is said to have one; without this
    // flag there would be no box to aim at.
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        outline->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, outline);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, box.center());
    // The outline is rebuilt in the next turn of the event loop.
    QCoreApplication::processEvents();
}
// The standard types, all switched on as a user's database has them.
void addEnabledTypes(ManagedObjectContext *context)
{
    ConclusionType::addOrUpdateStandardConclusionTypes(context, true);
    for (ConclusionType *type :
        context->allPersonEventConclusionTypes() + context->allFamilyEventConclusionTypes())
        type->setIsEnabled(true);
}
} // namespace

class TestEventSelector : public QObject
{
    Q_OBJECT

private slots:
    void aTriStateGroupChecksAndUnchecksItsTypes()
    {
        ManagedObjectContext context;
        addEnabledTypes(&context);
        EventSelectorView view;
        view.resize(300, 500);
        view.setManagedObjectContext(&context);
        ChartOptions options;
        QVERIFY(Binding::bind(
            &view, QStringLiteral("value"), &options, QStringLiteral("enabledEventIdentifiers")));
        QCOMPARE(view.enabledEventIdentifiers(), QStringList {QStringLiteral("_PersonEvent_Birth")});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QTreeWidget *outline = view.eventsOutlineView();
        QTreeWidgetItem *personEvents = outline->topLevelItem(0);
        // The mixed state needs at least two types in the group, of which one is checked.
        QVERIFY(personEvents->childCount() > 1);
        QCOMPARE(personEvents->checkState(0), Qt::PartiallyChecked);
        view.grab().save(QStringLiteral(KW_BINARY_DIR "/EventSelector.png"));

        // Some checked: a click checks every type of the group, written through the binding.
        clickCheckBox(outline, personEvents);
        QTRY_COMPARE(outline->topLevelItem(0)->checkState(0), Qt::Checked);
        // The click rebuilt the outline, so the former pointer may no longer be used.
        personEvents = outline->topLevelItem(0);
        for (int i = 0; i < personEvents->childCount(); ++i)
            QCOMPARE(personEvents->child(i)->checkState(0), Qt::Checked);
        // As many identifiers as the group has rows: the family group contributed none.
        QCOMPARE(options.enabledEventIdentifiers().size(), personEvents->childCount());

        // All checked: a click unchecks them all.
        clickCheckBox(outline, personEvents);
        QTRY_COMPARE(outline->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QVERIFY(options.enabledEventIdentifiers().isEmpty());

        // One type on its own makes the group mixed again.
        clickCheckBox(outline, outline->topLevelItem(0)->child(0));
        QTRY_COMPARE(outline->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(options.enabledEventIdentifiers().size(), 1);
    }

    void unlistedIdentifiersStayInTheSetButAreNotAnswered()
    {
        ManagedObjectContext context;
        addEnabledTypes(&context);
        EventSelectorView view;
        view.setManagedObjectContext(&context);
        // The list may hold an identifier for which no type exists; reading it back leaves that
        // one out.
        view.setEnabledEventIdentifiers({QStringLiteral("_PersonEvent_Death"), QStringLiteral("NOPE")});
        QCOMPARE(view.enabledEventIdentifiers(), QStringList {QStringLiteral("_PersonEvent_Death")});
        view.setUsesAllEventsAsStandard(true);
        QVERIFY(view.enabledEventIdentifiers().size() > 10);
        view.deactivateAll();
        QVERIFY(view.enabledEventIdentifiers().isEmpty());
        // An empty group is off, and a click on it adds nothing.
        QCOMPARE(view.checkEventIdentifiersArrayStatus({}), 0);
    }
};

KW_TEST_MAIN(TestEventSelector)
#include "tst_eventselector.moc"
