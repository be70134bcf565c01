/*
 * Opens a pane's options popover with simulated clicks and key presses, then checks that the
 * values set there reach a second pane of the same class. OptionsTestPane supplies an options view
 * and PlainTestPane is its counterpart without one; both are registered so that a description can
 * name them by class. The stored options are cleared before each test, because they outlive the
 * pane that wrote them. The remaining tests call OptionsPresenter directly, for the layout of
 * added views and for its tagged menus.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/MainWindow/PathWindowFixture.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/BaseOptionsFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/OptionsPresenter.h"

#include "platform/UserDefaults.h"

#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTest>

namespace {

// A pane with two options, its options view built in code.
class OptionsTestPane : public BaseOptionsFunctionPaneController
{
    Q_OBJECT
public:
    using BaseOptionsFunctionPaneController::BaseOptionsFunctionPaneController;
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("Chart")));
        return true;
    }
    // Together with the presenter override below, this name is what sets the class apart from
    // PlainTestPane, which gets neither an options button nor an options controller.
    QString optionsNibName() const override { return QStringLiteral("OptionsTestView"); }
    void prepareOptionPresenterForPresentation(OptionsPresenter *presenter) override
    {
        // Counted so that the test can prove a second opening of the popover does not build the
        // view again.
        ++presentersPrepared;
        auto *view = new QWidget;
        view->resize(220, 80);
        auto *dates = new QCheckBox(QStringLiteral("Show dates"), view);
        // The object names are how the test finds both controls again inside the opened popover.
        dates->setObjectName(QStringLiteral("showsDates"));
        dates->setGeometry(10, 10, 200, 24);
        // The key after "selection." is the one the test later asks the options controller for, so
        // the two must stay the same.
        dates->setProperty("kwBindings", QStringLiteral("value=selection.showsDates"));
        auto *generations = new QSpinBox(view);
        generations->setObjectName(QStringLiteral("generations"));
        generations->setRange(1, 12);
        generations->setGeometry(10, 44, 80, 24);
        // The test types a number without pressing Enter or leaving the field, and the value must
        // still arrive in the options controller.
        generations->setProperty("kwBindings", QStringLiteral("value=selection.generations!continuous"));
        presenter->setOptionsView(view);
    }
    int presentersPrepared = 0;
};

class PlainTestPane : public BaseOptionsFunctionPaneController
{
    Q_OBJECT
public:
    using BaseOptionsFunctionPaneController::BaseOptionsFunctionPaneController;
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel(QStringLiteral("Plain")));
        return true;
    }
};

// Returns null both when the current pane has no bottom bar and when the bar holds no child named
// optionsButton, so callers can use it to check that the button is absent.
ButtonBarButton *optionsButtonOf(PathWindowFixture &fixture)
{
    ButtonBar *bar = fixture.controller->bottomButtonBarForCurrentPane();
    return bar ? bar->findChild<ButtonBarButton *>(QStringLiteral("optionsButton")) : nullptr;
}

} // namespace

KW_REGISTER_FUNCTION_PANE(OptionsTestPane)
KW_REGISTER_FUNCTION_PANE(PlainTestPane)

class TestOptionsPane : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each test function. An option left by an earlier run would let the
    // read-back test pass without the popover having stored anything. The keys join the pane's
    // class name and the option's key with an underscore, so a new option in OptionsTestPane needs
    // its own line here.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("OptionsTestPane_showsDates"));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("OptionsTestPane_generations"));
    }

    void anOptionSetInThePopoverIsReadBackByANewPane()
    {
        PathWindowFixture fixture;
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        fixture.path()->addFunctionPaneDescription(
            FunctionPaneDescription(QStringLiteral("OptionsTestPane"), nullptr), true);
        // The pane may not be current right after the description is added, so the test polls
        // until the cast succeeds before it takes the pointer.
        QTRY_VERIFY(qobject_cast<OptionsTestPane *>(fixture.controller->currentPaneController()));
        auto *pane = qobject_cast<OptionsTestPane *>(fixture.controller->currentPaneController());
        ButtonBarButton *button = optionsButtonOf(fixture);
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());

        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(pane->optionsWidget());
        QTRY_VERIFY(pane->optionsWidget()->isOpen());
        QWidget *view = pane->optionsWidget()->contentView();
        auto *dates = view->findChild<QCheckBox *>(QStringLiteral("showsDates"));
        auto *generations = view->findChild<QSpinBox *>(QStringLiteral("generations"));
        // Clicks near the left edge, where the check box draws its indicator, since the widget is
        // 200 wide and much of that is empty space after the text.
        QTest::mouseClick(dates, Qt::LeftButton, {}, QPoint(8, dates->height() / 2));
        QVERIFY(dates->isChecked());
        // Selecting first makes the typed digit replace the old text. Appended to a 1 it would
        // read 17, which is above the spin box's maximum of 12.
        generations->selectAll();
        QTest::keyClicks(generations, QStringLiteral("7"));
        // The picture is for looking at only; its result is ignored, so a failed save does not
        // fail the test.
        pane->optionsWidget()->popoverWindow()->grab().save(
            QStringLiteral(KW_BINARY_DIR "/OptionsPopover.png"));

        // A new pane of the same class reads the values back through its options controller.
        OptionsTestPane other {FunctionPaneDescription(QStringLiteral("OptionsTestPane"), nullptr)};
        // The second pane is never put into the window and its popover is never opened, so these
        // values cannot come from the first pane's widgets.
        QCOMPARE(other.optionsController()->valueForKey(QStringLiteral("showsDates")).toBool(), true);
        QCOMPARE(other.optionsController()->valueForKey(QStringLiteral("generations")).toInt(), 7);

        // Opening again reuses the one presenter and the one popover.
        ExternalViewWidget *popover = pane->optionsWidget();
        // Popover and presenter are remembered before closing, so that the comparisons below test
        // for the same objects and not merely equal ones.
        BaseOptionsPresenter *presenter = pane->optionsController()->optionsPresenter();
        popover->close();
        // Waiting for the closed state means the isOpen check after the next click can only be met
        // by a new opening.
        QTRY_VERIFY(!popover->isOpen());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTRY_VERIFY(popover->isOpen());
        QCOMPARE(pane->optionsWidget(), popover);
        QCOMPARE(pane->optionsController()->optionsPresenter(), presenter);
        QCOMPARE(pane->presentersPrepared, 1);
        QCOMPARE(popover->contentView(), view);
        popover->close();
    }

    void aPaneWithoutAnOptionsFileHasNoButtonAndNoController()
    {
        PathWindowFixture fixture;
        fixture.path()->addFunctionPaneDescription(
            FunctionPaneDescription(QStringLiteral("PlainTestPane"), nullptr), true);
        QTRY_VERIFY(qobject_cast<PlainTestPane *>(fixture.controller->currentPaneController()));
        auto *pane = qobject_cast<PlainTestPane *>(fixture.controller->currentPaneController());
        // The current pane was awaited first, so a missing button here says something about
        // PlainTestPane and not about an empty window.
        QVERIFY(!optionsButtonOf(fixture));
        QVERIFY(!pane->hasOptionsController());
    }

    void aViewAddedToTheOptionsViewGoesBelowIt()
    {
        // The presenter is given the controller's address, so the controller is declared first and
        // destroyed last.
        BaseOptionsController controller(nullptr, nullptr);
        OptionsPresenter presenter(&controller, QString());
        auto *view = new QWidget;
        view->resize(300, 200);
        presenter.setOptionsView(view);
        auto *extra = new QWidget;
        extra->resize(10, 40);
        presenter.addViewToOptionsView(extra);
        // The options view grows by the height of the added view, 200 + 40 = 240, and keeps its
        // width. The added view starts at y = 200 and is stretched from 10 to the full 300.
        QCOMPARE(view->size(), QSize(300, 240));
        QCOMPARE(extra->geometry(), QRect(0, 200, 300, 40));
    }

    // The menu column is an index into the makers array of the test below, so the rows and that
    // array must be changed together.
    void thePersonBoxMenusTagEachValueWithItsTitle_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("titles");
        // Builds the expected titles by asking the title function for each value in order, which
        // keeps them parallel to the values column.
        auto titlesOf = [](const QList<int> &values, QString (*title)(int)) {
            QStringList titles;
            for (int value : values)
                titles.append(title(value));
            return titles;
        };
        QTest::newRow("style") << 0 << DiagramPersonBoxObject::allStyleEnumsAsNumbers()
                               << titlesOf(DiagramPersonBoxObject::allStyleEnumsAsNumbers(),
                                      DiagramPersonBoxObject::localizedTitleOfStyle);
        QTest::newRow("colouring") << 1 << DiagramPersonBoxObject::allColoringEnumsAsNumbers()
                                   << titlesOf(DiagramPersonBoxObject::allColoringEnumsAsNumbers(),
                                          DiagramPersonBoxObject::localizedTitleOfColoring);
        QTest::newRow("shadow") << 2 << DiagramPersonBoxObject::allShadowEnumsAsNumbers()
                                << titlesOf(DiagramPersonBoxObject::allShadowEnumsAsNumbers(),
                                       DiagramPersonBoxObject::localizedTitleOfShadow);
        // The fan's own values with the person box's colouring titles.
        QTest::newRow("fan colouring") << 3 << FanDiagramPersonObject::allColoringEnumsAsNumbers()
                                       << QStringList {QStringLiteral("No Colouring"),
                                              QStringLiteral("By Gender"), QStringLiteral("By Generation")};
    }
    void thePersonBoxMenusTagEachValueWithItsTitle()
    {
        QFETCH(int, menu);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, titles);
        QMenu *(*const makers[])() = {OptionsPresenter::diagramPersonBoxStyleMenu,
            OptionsPresenter::diagramPersonBoxColoringMenu, OptionsPresenter::diagramPersonBoxShadowMenu,
            OptionsPresenter::fanDiagramPersonObjectColoringMenu};
        // The test owns the menu it gets from the maker. The pop-up further down is declared
        // later, so it is gone before the menu is deleted.
        std::unique_ptr<QMenu> made(makers[menu]());
        QList<int> tags;
        QStringList shown;
        for (QAction *item : made->actions()) {
            // An item without data would come out as 0 here, so a forgotten tag shows up as a
            // wrong number in the comparison.
            tags.append(item->data().toInt());
            shown.append(item->text());
        }
        QCOMPARE(tags, values);
        QCOMPARE(shown, titles);
        // In the first three rows the expected titles come from the same kind of lookup as the
        // menu's, so an empty title could match on both sides. This check catches that.
        QVERIFY(!shown.contains(QString()));
        // A pop-up offers the same items, chosen by tag.
        QComboBox popUp;
        OptionsPresenter::setMenuOfPopUpButton(&popUp, made.get());
        QCOMPARE(popUp.count(), int(values.size()));
        // findData gives the first match, or -1 if there is none. Finding the last value at the
        // last index, 2 for three values, therefore also shows that no earlier item carries the
        // same tag.
        QCOMPARE(popUp.findData(values.last()), int(values.size()) - 1);
        QCOMPARE(popUp.itemText(0), titles.first());
    }
};

KW_TEST_MAIN(TestOptionsPane)
#include "tst_optionspane.moc"
