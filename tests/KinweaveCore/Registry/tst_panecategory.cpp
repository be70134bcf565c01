/*
 * Checks that separately built categories of the same name act as one. Order, enabled flags and
 * colour set through one copy reach the others at once, with signals, and copies built later find
 * them too, because they are kept in the user defaults. The tests therefore work with a pair, one
 * in the role of the preferences and one in that of a window. These settings outlive the objects,
 * so cleanup() erases them after each test. The other tests cover the count texts and the observer
 * that counts database objects for the functions.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Registry/CoreDataCountObserver.h"
#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"
#include "platform/UserDefaults.h"

namespace {

// A category like the registry's: an overview that stays first, then ordinary functions A, B, C, …
std::unique_ptr<PaneCategory> makeCategory(int ordinary = 5)
{
    auto category = std::make_unique<PaneCategory>("Charts", QColor::fromRgbF(0, 1, 1));
    auto *overview = new PaneCategoryFunction(category.get());
    overview->setFunctionIdentifier("Overview");
    overview->setIsAuxiliaryFunction(true);
    overview->setCanBeDisabled(false);
    overview->setCanBeReordered(false);
    category->addFunction(overview);
    for (int i = 0; i < ordinary; ++i) {
        auto *function = new PaneCategoryFunction(category.get());
        function->setFunctionIdentifier(QString(QChar('A' + i)));
        category->addFunction(function);
    }
    return category;
}

// Gives each function one character, the overview as a star, so a whole category of five reads
// *ABCDE and a moved function shows at a glance.
QString order(const PaneCategory &category)
{
    QString result;
    for (const PaneCategoryFunction *f : category.orderedFunctions())
        result += f->functionIdentifier() == "Overview" ? QString("*") : f->functionIdentifier();
    return result;
}

// How the category preferences move a function: a working copy, renumbered.
void dragFunction(PaneCategory &category, int from, int gap)
{
    // The gap is a place between rows as counted before the removal. Taking a row out shifts the
    // later gaps down by one, hence gap - 1 for a move downwards: from 1 to gap 4 turns *ABCDE
    // into *BCDE and then inserts A at 3, giving *BCADE. The list is a copy, so it keeps its
    // sequence while the setOrder() calls change the category's own.
    QList<PaneCategoryFunction *> working = category.orderedFunctions();
    PaneCategoryFunction *dragged = working.takeAt(from);
    working.insert(from < gap ? gap - 1 : gap, dragged);
    for (int i = 0; i < working.size(); ++i)
        working.at(i)->setOrder(i);
}

} // namespace

class TestPaneCategory : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, failed ones included. Throwaway categories are
    // enough here, as the stored settings go by the category's name.
    void cleanup()
    {
        makeCategory()->resetOrderAndEnabledFlags();
        makeCategory()->resetToDefaultColor();
    }

    void theUsersOrderIsSharedByEveryCopy_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("expected");
        QTest::newRow("index 1 before index 4") << 1 << 4 << "*BCADE";
        QTest::newRow("the last after the last row") << 5 << 6 << "*ABCDE";
        QTest::newRow("to the first movable place") << 4 << 1 << "*DABCE";
        // This drag numbers C as 0 and the overview as 1; the overview still comes first because
        // it cannot be reordered.
        QTest::newRow("before the overview stays after it") << 3 << 0 << "*CABDE";
    }

    void theUsersOrderIsSharedByEveryCopy()
    {
        QFETCH(int, from);
        QFETCH(int, gap);
        QFETCH(QString, expected);
        auto preferences = makeCategory();
        auto window = makeCategory();
        QSignalSpy windowFunctions(window.get(), &PaneCategory::functionsChanged);
        int observed = 0;
        // The lambda refers to a local counter, so no change may reach window once this function
        // has returned. It is destroyed on return, before cleanup() touches the settings.
        window->addObserver("functions", this, [&] { ++observed; });
        dragFunction(*preferences, from, gap);
        QCOMPARE(order(*preferences), expected);
        QCOMPARE(order(*window), expected);
        // dragFunction() sets the numbers one by one, so the count of signals is left open; a drop
        // in the same place may send none.
        QVERIFY(windowFunctions.size() >= (expected == "*ABCDE" ? 0 : 1));
        QCOMPARE(observed, int(windowFunctions.size()));
        // The numbers match the final places even after the drag to gap 0: the overview reads 0
        // here, though the drag had given it 1.
        for (int i = 0; i < window->orderedFunctions().size(); ++i)
            QCOMPARE(window->orderedFunctions().at(i)->order(), i);
        // The order added stays what it was.
        QCOMPARE(window->functions().at(1)->functionIdentifier(), QString("A"));
        // A new copy made later finds the same order.
        QCOMPARE(order(*makeCategory()), expected);
    }

    void functionsAddedLaterFollowTheUsersOrder()
    {
        // The category is a temporary that dies with this statement, so only the stored order can
        // carry C's move over to the lines below.
        dragFunction(*makeCategory(3), 3, 1);
        QCOMPARE(order(*makeCategory(3)), QString("*CAB"));
        // A version with more functions: the unknown ones come after the ordered ones.
        QCOMPARE(order(*makeCategory(5)), QString("*CABDE"));
    }

    void enabledFlagsAndTheirReset()
    {
        auto preferences = makeCategory();
        auto window = makeCategory();
        PaneCategoryFunction *b = window->functionWithIdentifier("B");
        QSignalSpy enabledChanges(b, &PaneCategoryFunction::enabledChanged);
        QSignalSpy functionsChanges(window.get(), &PaneCategory::functionsChanged);
        QVERIFY(b->enabled());
        preferences->functionWithIdentifier("B")->setEnabled(false);
        QVERIFY(!b->enabled());
        QCOMPARE(enabledChanges.size(), 1);
        QCOMPARE(functionsChanges.size(), 1);
        QVERIFY(window->functionWithIdentifier("A")->enabled());
        // The overview cannot be disabled.
        preferences->functionWithIdentifier("Overview")->setEnabled(false);
        QVERIFY(window->functionWithIdentifier("Overview")->enabled());
        QCOMPARE(functionsChanges.size(), 1);

        // Moves A as well, so that the reset has both a changed order and a disabled function to
        // undo.
        dragFunction(*preferences, 1, 4);
        preferences->resetOrderAndEnabledFlags();
        QVERIFY(b->enabled());
        QCOMPARE(order(*window), QString("*ABCDE"));
        QVERIFY(!UserDefaults::standardUserDefaults()->hasKey(
            PaneCategory::disabledFunctionsUserDefaultsKey("Charts")));
        QVERIFY(!UserDefaults::standardUserDefaults()->hasKey(
            PaneCategory::functionOrderUserDefaultsKey("Charts")));
    }

    void theUsersColourAndTheDefault()
    {
        auto preferences = makeCategory();
        auto window = makeCategory();
        QSignalSpy colourChanges(window.get(), &PaneCategory::colorChanged);
        QCOMPARE(window->color(), QColor::fromRgbF(0, 1, 1));
        preferences->setColor(QColor(200, 10, 90));
        QCOMPARE(window->color(), QColor(200, 10, 90));
        QCOMPARE(window->valueForKey("color").value<QColor>(), QColor(200, 10, 90));
        QCOMPARE(colourChanges.size(), 1);
        preferences->resetToDefaultColor();
        QCOMPARE(window->color(), window->defaultColor());
        QCOMPARE(colourChanges.size(), 2);
    }

    void aFunctionOfAnotherCategoryIsRefused()
    {
        auto category = makeCategory(1);
        auto other = makeCategory(1);
        auto *stray = new PaneCategoryFunction(other.get());
        // Has to stand before the call that warns. Qt Test also fails the test if the announced
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refuses the function"));
        category->addFunction(stray);
        QCOMPARE(category->functions().size(), 2);
        delete stray;
    }

    void countTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // A count of -1 stands for not counted yet and gives no text, while 0 takes the plural
        // form.
        QTest::newRow("nothing to count") << -1 << "";
        QTest::newRow("none") << 0 << "0 Persons";
        QTest::newRow("one") << 1 << "1 Person";
        QTest::newRow("many") << 1204 << "1204 Persons";
    }

    void countTexts()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        auto category = makeCategory(1);
        PaneCategoryFunction *f = category->functions().last();
        f->setCountToDisplaySingularFormatString("%d Person");
        f->setCountToDisplayPluralFormatString("%d Persons");
        f->setCountToDisplay(count);
        QCOMPARE(f->countTextString(), text);
    }

    void countsFollowInsertionsAndDeletionsOncePerPass()
    {
        ManagedObjectContext context;
        context.createNewPerson();
        context.insertNewObject("MediaURL");
        QCoreApplication::processEvents();
        auto category = makeCategory(2);
        PaneCategoryFunction *persons = category->functionWithIdentifier("A");
        PaneCategoryFunction *media = category->functionWithIdentifier("B");
        CoreDataCountObserver observer(&context);
        observer.addItemToNotifyForChanges(persons, "Person");
        observer.addItemToNotifyForChanges(media, "BaseMedia");
        // Nothing is counted before the first count.
        context.createNewPerson();
        QCoreApplication::processEvents();
        QCOMPARE(persons->countToDisplay(), -1);
        observer.initialQueryCounts();
        QCOMPARE(persons->countToDisplay(), 2);
        QCOMPARE(media->countToDisplay(), 1); // media of every kind

        QSignalSpy personChanges(persons, &PaneCategoryFunction::countToDisplayChanged);
        QSignalSpy mediaChanges(media, &PaneCategoryFunction::countToDisplayChanged);
        QList<Person *> added;
        for (int i = 0; i < 10; ++i)
            added.append(context.createNewPerson());
        // The changes are announced from the event loop, so ten insertions end in a single count
        // and a single signal: 2 + 10 = 12.
        QCoreApplication::processEvents();
        QCOMPARE(persons->countToDisplay(), 12);
        QCOMPARE(personChanges.size(), 1);
        QCOMPARE(mediaChanges.size(), 0);
        // A change of a person's name counts nothing.
        added.first()->setValueForKey("Ada", "firstName");
        QCoreApplication::processEvents();
        QCOMPARE(personChanges.size(), 1);
        context.insertNewObject("MediaPicture");
        context.removePerson(added.last());
        QCoreApplication::processEvents();
        QCOMPARE(persons->countToDisplay(), 11);
        QCOMPARE(media->countToDisplay(), 2);

        // An import announces everything at once; every count is taken again.
        context.beginBulkChanges();
        for (int i = 0; i < 5; ++i)
            context.createNewPerson();
        context.endBulkChanges();
        QCoreApplication::processEvents();
        QCOMPARE(persons->countToDisplay(), 16);

        // A function that goes away is forgotten.
        category.reset();
        // The observer still exists here, but persons and media went with their category. The test
        // passes if the next count leaves them alone, and neither pointer may be used from here
        // on.
        context.createNewPerson();
        QCoreApplication::processEvents();
    }
};

// A class with Q_OBJECT in a .cpp file needs moc's output included after it, which the line below
// does.
KW_TEST_MAIN(TestPaneCategory)
#include "tst_panecategory.moc"
