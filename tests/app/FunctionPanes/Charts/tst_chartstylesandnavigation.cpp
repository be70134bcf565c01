/*
 * Drives the chart panes through the same widgets a user would touch: boxes and lines in the
 * chart, the navigation popover, the style options and the touch bar. The tests create a
 * ChartDatabase, open a chart with chooseFunction() and go on only if that returned true, because
 * they then use the shown pane and its view directly. Chart clicks are given in the chart's own
 * coordinates and converted to view coordinates before being sent as mouse events. Style tests
 * open the options, operate a control, and then compare the stored settings, the rebuild count and
 * the drawn objects. User defaults outlive a single test, so init() puts them back to a known
 * state before each one.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/GeneratedFamilyTestData.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonsOptionsWidget.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/FontSelectorView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Charts/BaseDiagramFunctionPaneController.h"
#include "app/FunctionPanes/Charts/ChartsUserDefaultsKeys.h"
#include "app/FunctionPanes/Charts/DiagramStyleOptionsPresenter.h"
#include "app/FunctionPanes/Charts/FanDiagramPane.h"
#include "app/FunctionPanes/Charts/TreeDiagramPane.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane.h"
#include "app/MainWindow/PlaceholderPaneContentView.h"
#include "app/MainWindow/TouchBar.h"
#include "app/MainWindow/UnavailableFunctionPane.h"

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/DiagramShapeLineObject.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmapCache>

namespace {
namespace S = ChartStyleKeys;

// Lets the event loop wait, as the program's deferred work needs, until the condition holds.
bool waitUntil(const std::function<bool()> &condition)
{
    // At most 300 rounds of about 10 ms, so roughly three seconds before giving up. The condition
    // is tested before each round, so one that already holds costs no wait.
    for (int i = 0; i < 300 && !condition(); ++i) {
        // A nested event loop keeps timers and queued events running; a plain sleep would block
        // the very work the condition is waiting for.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more, so a condition that comes true in the last round still counts. It is
    // therefore called repeatedly and must not have side effects.
    return condition();
}

// An editor test database filled with a generated family, plus the steps to open a chart in its
// window. After chooseFunction() has returned true, tests use chart() without checking it for
// null.
struct ChartDatabase : EditorPaneTestDatabase
{
    // The callback holds its own copy of the generation count, so it does not depend on the
    // constructor's parameter.
    explicit ChartDatabase(const QString &name = QStringLiteral("ChartStyles"), int generations = 3)
        : EditorPaneTestDatabase(name, [generations](ManagedObjectContext *c) {
            // With 0 generations nothing is generated, which is how the touch bar test gets a
            // chart without a family.
            if (generations > 0)
                fillGeneratedFamily(c, generations);
        })
    {
    }
    // Navigation ▸ the function, as the user chooses it from the Charts category's functions.
    bool chooseFunction(const QString &identifier) const
    {
        // Nothing is chosen until the window is on screen; a window that never appears is reported
        // as false.
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        auto *menu = window->menuBar()->findChild<QMenu *>(QStringLiteral("NavigationMenu"));
        if (!menu)
            return false;
        // The menu is not really popped up here, so the signal is sent by hand to let it do
        // whatever it does on opening before the action is looked up.
        emit menu->aboutToShow();
        QAction *action = menu->findChild<QAction *>(QStringLiteral("function_") + identifier);
        // Triggering a disabled QAction does nothing, so this is reported at once instead of being
        // left to the wait below.
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        // The pane is fetched anew in each round, as it may be replaced while waiting. It counts
        // as shown once it has a view, no pane animation is running and no error badge is still
        // pending.
        const bool shown = waitUntil([this] {
            auto *pane = chart();
            return pane && pane->diagramView() && !controller()->areAnyPaneAnimationsInProgress()
                && !pane->diagramView()->isErrorBadgePending();
        });
        return shown;
    }
    BaseDiagramFunctionPaneController *chart() const { return pane<BaseDiagramFunctionPaneController>(); }
};

// Where the middle of a chart point (object space, y up) is in the chart view.
QPointF viewPointOf(DiagramView *view, const QPointF &chartPoint)
{
    // Zoom comes first, and y changes sign because chart points have y up while the view has y
    // down. At zoom 0.5 the chart point (100, 40) becomes (50, -20).
    const double zoom = view->zoomFactor();
    const QPointF zoomed(chartPoint.x() * zoom, -chartPoint.y() * zoom);
    // The sublayer transform applies inside the container layer, so the layer's own position in
    // the view is added after it and not before.
    return view->objectsContainerLayer()->sublayerTransform().map(zoomed)
        + view->objectsContainerLayer()->frame().topLeft();
}

// A click of the user at that point of the chart.
void clickAt(DiagramView *view, const QPointF &chartPoint)
{
    const QPointF point = viewPointOf(view, chartPoint);
    // The real cursor moves too, so code that asks QCursor for the position sees the same place as
    // the event reports.
    QCursor::setPos(view->mapToGlobal(point.toPoint()));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The buttons state describes the moment after the event: left is held on the press and
        // nothing is held on the release.
        QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers immediately, so the handlers have run when clickAt() returns and
        // callers can look at the popover straight away. The event stays on the stack, as
        // sendEvent() does not take ownership.
        QApplication::sendEvent(view, &event);
    }
}

// The boxes of persons in the chart that the view shows.
QList<DiagramPersonBoxObject *> visibleBoxes(BaseDiagramFunctionPaneController *pane)
{
    // These are the container's own objects, not copies. Tests ask for a new list after a rebuild
    // instead of keeping the old one.
    QList<DiagramPersonBoxObject *> boxes;
    const QRectF visible = pane->diagramView()->currentViewRectInObjectSpace();
    for (BaseDiagramObject *object : pane->objectsContainer()->objects()) {
        auto *box = qobject_cast<DiagramPersonBoxObject *>(object);
        // The whole frame must be in view, so the box's centre can be clicked. Boxes without a
        // person are left out because callers use person() unchecked.
        if (box && box->person() && visible.contains(box->frame()))
            boxes.append(box);
    }
    return boxes;
}

// The option holds a map of maps, first by kind of object and then by setting. A kind that is not
// stored gives an empty map rather than an error.
QVariantMap storedStyle(BaseDiagramFunctionPaneController *pane, const char *kind)
{
    return pane->valueForKey(QString::fromLatin1(S::ConfigurationDictionariesOption))
        .toMap()
        .value(QString::fromLatin1(kind))
        .toMap();
}

// Opens the style options by a real click and returns their presenter. The result is null if the
// button is missing, hidden or disabled, or if the popover is not open right after the click.
DiagramStyleOptionsPresenter *openStyles(BaseDiagramFunctionPaneController *pane)
{
    ButtonBarButton *button = pane->styleOptionsButton();
    if (!button || button->isHidden() || !button->isEnabled())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    return pane->styleOptionsWidget() && pane->styleOptionsWidget()->isOpen() ? pane->styleOptionsPresenter()
                                                                              : nullptr;
}

// Scrolling has to come first, since visualItemRect() is relative to the current scroll position.
// The click goes to the viewport, where an item view receives its mouse events. The row must
// exist, because item() returns null otherwise.
void clickGalleryItem(QListWidget *gallery, int row)
{
    QListWidgetItem *item = gallery->item(row);
    gallery->scrollToItem(item);
    QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, gallery->visualItemRect(item).center());
}

// Saves the widget's whole window, not just the widget, and only when KW_SCREENSHOT_DIR is set, so
// ordinary runs write no pictures.
void keepPicture(QWidget *widget, const QString &name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && widget)
        widget->window()->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

// Qt Test runs each private slot as a test, except init(), which it calls before every test and
// data row, and slots ending in _data, which supply the rows for the test of the same name.
class TestChartStylesAndNavigation : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        defaults->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        defaults->setBoolForKey(true, QString::fromLatin1(ApplicationKeys::AlwaysSizeToFitChartsKey));
        // Every test starts from the charts' own look.
        for (const QString &key : defaults->allKeys()) {
            // The stored keys are matched by their ending, so a key with something in front of the
            // option's name is removed as well.
            if (key.endsWith(QLatin1String(S::ConfigurationDictionariesOption)))
                defaults->removeObjectForKey(key);
        }
    }

    void aClickOnABoxOffersThePersonsCharts()
    {
        ChartDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("TreeDiagram")));
        auto *tree = db.pane<TreeDiagramPane>();
        QVERIFY(tree);
        DiagramView *view = tree->diagramView();
        // The person the tree is built around; the click below needs a box of somebody else, so
        // that choosing that person changes the chart.
        Person *root = qobject_cast<TreeDiagramGenerator *>(tree->diagramGenerator())->person();
        QList<DiagramPersonBoxObject *> boxes = visibleBoxes(tree);
        QVERIFY(boxes.size() >= 3);
        DiagramPersonBoxObject *other = nullptr;
        // The loop does not stop at the first match, so the last box that is not the root's wins.
        // With boxes root, A, B it picks B.
        for (DiagramPersonBoxObject *box : boxes) {
            if (box->person() != root)
                other = box;
        }
        QVERIFY(other);
        // The person is remembered apart from the box, because the box may not survive the rebuild
        // that follows.
        Person *chosen = other->person();

        clickAt(view, other->frame().center());
        // A QPointer becomes null when the popover is deleted, so the later check can accept a
        // first popover that is either closed or gone.
        QPointer<ButtonsOptionsWidget> first = tree->navigationPopover();
        QVERIFY(first && first->isOpen());
        QCOMPARE(first->buttons().size(), 7);
        keepPicture(view, QStringLiteral("navigation-chart"));
        keepPicture(first->contentView(), QStringLiteral("navigation-popover"));

        // A second box: the first popover goes before the new one opens.
        DiagramPersonBoxObject *another = boxes.first() == other ? boxes.last() : boxes.first();
        // Whichever end of the list the first box came from, this is a different one: with root,
        // A, B and B clicked first, it is the root's box.
        clickAt(view, another->frame().center());
        QPointer<ButtonsOptionsWidget> second = tree->navigationPopover();
        QVERIFY(second && second != first && second->isOpen());
        QTRY_VERIFY(!first || !first->isOpen());
        // The buttons carry the person of the box that was clicked, so the new popover must not
        // still hold the previous one.
        QCOMPARE(second->buttons().first()->userData(), kvcVariant(another->person()));

        // The tree button on the tree chart: the same pane shows the person.
        clickAt(view, other->frame().center());
        // Buttons are found by object name, so this does not depend on their order in the popover.
        auto *treeButton = tree->navigationPopover()->contentView()->findChild<ButtonsOptionsWidgetButton *>(
            QStringLiteral("TreeDiagramMaskIcon"));
        QVERIFY(treeButton);
        // Read before the click, so that any increase comes from the click itself.
        const int rebuilds = tree->rebuildCount();
        QTest::mouseClick(treeButton, Qt::LeftButton);
        // The same pointer means the pane was kept and not opened again.
        QCOMPARE(db.pane<TreeDiagramPane>(), tree);
        QCOMPARE(tree->selectedPerson(), chosen);
        // Polled, as the generator may take over the person later than the pane's own selection
        // does.
        QTRY_COMPARE(qobject_cast<TreeDiagramGenerator *>(tree->diagramGenerator())->person(), chosen);
        QVERIFY(tree->rebuildCount() > rebuilds);
        // The popover must have closed with the choice, leaving no floating widget on top.
        QVERIFY(!BaseFloatingWidget::currentTopmostWidget());

        // The fan button opens the fan chart of the person.
        DiagramPersonBoxObject *rootBox = nullptr;
        // The tree has been rebuilt around the chosen person, so the box is looked up again by
        // person.
        for (DiagramPersonBoxObject *box : visibleBoxes(tree)) {
            if (box->person() == chosen)
                rootBox = box;
        }
        QVERIFY(rootBox);
        clickAt(view, rootBox->frame().center());
        auto *fanButton = tree->navigationPopover()->contentView()->findChild<ButtonsOptionsWidgetButton *>(
            QStringLiteral("FanDiagramMaskIcon"));
        QVERIFY(fanButton);
        QTest::mouseClick(fanButton, Qt::LeftButton);
        // The new pane opens behind its loading screen, as the program shows it.
        QVERIFY(waitUntil([&] {
            auto *fan = db.pane<FanDiagramPane>();
            return fan && !db.controller()->areAnyPaneAnimationsInProgress()
                && !fan->objectsContainer()->objects().isEmpty();
        }));
        auto *fan = db.pane<FanDiagramPane>();
        // The cast needs the fan chart's generator to derive from TreeDiagramGenerator, which is
        // where person() is reached.
        QCOMPARE(qobject_cast<TreeDiagramGenerator *>(fan->diagramGenerator())->person(), chosen);
    }

    // A box's 3-D tree button opens the 3-D tree around the box's person.
    void theVirtualTreeButtonOpensTheTreeForTheBoxsPerson()
    {
        ChartDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("TreeDiagram")));
        auto *tree = db.pane<TreeDiagramPane>();
        QVERIFY(tree);
        const QList<DiagramPersonBoxObject *> boxes = visibleBoxes(tree);
        QVERIFY(!boxes.isEmpty());
        // Taken before the click, because the tree pane and its boxes may be gone by the time the
        // 3-D tree is compared with it.
        Person *chosen = boxes.first()->person();
        clickAt(tree->diagramView(), boxes.first()->frame().center());
        QVERIFY(tree->navigationPopover());
        auto *button = tree->navigationPopover()->contentView()->findChild<ButtonsOptionsWidgetButton *>(
            QStringLiteral("VirtualTreeMaskIcon"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The root person is part of the awaited condition, since the pane can exist before its
        // controller does.
        QVERIFY(waitUntil([&] {
            auto *pane = db.pane<VirtualTreeDiagramPane>();
            return pane && !db.controller()->areAnyPaneAnimationsInProgress() && pane->virtualTreeController()
                && pane->virtualTreeController()->rootPerson() == chosen;
        }));
    }

    void aClickOnALineOpensNothing()
    {
        ChartDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("TreeDiagram")));
        BaseDiagramFunctionPaneController *tree = db.chart();
        const QList<BaseDiagramObject *> objects = tree->objectsContainer()->objects();
        // A point on a line and on nothing else.
        std::optional<QPointF> onLine;
        DiagramShapeLineObject *line = nullptr;
        for (BaseDiagramObject *object : objects) {
            line = qobject_cast<DiagramShapeLineObject *>(object);
            if (!line)
                continue;
            // The frame of a straight line can have no height or width. Widening by 2 on each side
            // gives the search room: a line at y 10 is tried from y 8 to 12.
            const QRectF frame = line->frame().adjusted(-2, -2, 2, 2);
            for (double x = frame.left(); x <= frame.right() && !onLine; x += 1) {
                for (double y = frame.top(); y <= frame.bottom() && !onLine; y += 1) {
                    const QPointF point(x, y);
                    // The line's own hit test must accept the point, and the point must lie
                    // outside every other object's frame widened by 3, so that a click there can
                    // only mean the line.
                    bool free = line->containsPointInObjectSpace(point);
                    for (BaseDiagramObject *other : objects)
                        free =
                            free && (other == line || !other->frame().adjusted(-3, -3, 3, 3).contains(point));
                    if (free)
                        onLine = point;
                }
            }
            // Leaving the loop here keeps the line variable on the object that the point belongs
            // to; the checks below use both together.
            if (onLine)
                break;
        }
        QVERIFY(onLine);
        // The pane itself refuses the line as a click target, which is checked apart from the
        // effect of the click.
        QVERIFY(!tree->diagramObjectValidForMouseDown(line));
        clickAt(tree->diagramView(), *onLine);
        QVERIFY(!tree->navigationPopover());
        QVERIFY(!BaseFloatingWidget::currentTopmostWidget());
    }

    void aGalleryPickWritesTheStyleOnceAndRebuildsOnce()
    {
        ChartDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("TreeDiagram")));
        BaseDiagramFunctionPaneController *tree = db.chart();
        DiagramStyleOptionsPresenter *styles = openStyles(tree);
        QVERIFY(styles);
        // The tree chart draws boxes and lines, so those two sections exist, while the fan and
        // timeline sections are null.
        QVERIFY(styles->personDiagramObjectConfigigurationView());
        QVERIFY(styles->shapeLineDiagramObjectConfigigurationView());
        QVERIFY(!styles->fanDiagramPersonObjectConfigigurationView());
        QVERIFY(!styles->timelineDiagramPersonObjectConfigigurationView());
        // Person boxes above lines.
        QVERIFY(styles->personDiagramObjectConfigigurationView()->y()
            < styles->shapeLineDiagramObjectConfigigurationView()->y());
        QListWidget *gallery = styles->personBoxStylesImageBrowserView();
        const QList<int> allStyles = DiagramPersonBoxObject::allStyleEnumsAsNumbers();
        QCOMPARE(gallery->count(), allStyles.size());
        // Gallery rows follow the order of allStyles, so a row number is an index into that list.
        // Rounded is current because init() removed every stored style.
        QCOMPARE(gallery->currentRow(), allStyles.indexOf(int(DiagramPersonBoxObject::RoundedStyle)));
        keepPicture(styles->styleOptionsView(), QStringLiteral("style-popover"));

        // The counts below are all relative to this one: 1 more after the gallery pick, still 1
        // after the repeated pick, 2 after the shadow and 3 after the font.
        const int rebuilds = tree->rebuildCount();
        const int plainRow = int(allStyles.indexOf(int(DiagramPersonBoxObject::PlainStyle)));
        clickGalleryItem(gallery, plainRow);
        // Compared without waiting, so the rebuild has to happen during the click.
        QCOMPARE(tree->rebuildCount(), rebuilds + 1);
        QCOMPARE(storedStyle(tree, S::PersonBoxKind).value(QString::fromLatin1(S::StyleSetting)).toInt(),
            int(DiagramPersonBoxObject::PlainStyle));
        // The other settings travel with it, untouched.
        QCOMPARE(storedStyle(tree, S::ShapeLineKind).value(QString::fromLatin1(S::StyleSetting)).toInt(),
            int(DiagramShapeLineObject::ElbowStyle));
        for (DiagramPersonBoxObject *box : visibleBoxes(tree))
            QCOMPARE(box->style(), int(DiagramPersonBoxObject::PlainStyle));

        // The style already stored: nothing written, nothing built.
        clickGalleryItem(gallery, plainRow);
        QCOMPARE(tree->rebuildCount(), rebuilds + 1);

        // The shadow pop-up and the font selector write the same way.
        QComboBox *shadow = styles->personBoxShadowPopupButton();
        const int none = shadow->findData(int(DiagramPersonBoxObject::NoShadow));
        // The entry must exist and not be current yet, so that choosing it is a real change.
        QVERIFY(none >= 0 && none != shadow->currentIndex());
        shadow->setCurrentIndex(none);
        // QComboBox sends activated() only for a user's choice and not for setCurrentIndex(), so
        // the signal is sent by hand.
        emit shadow->activated(none);
        QCOMPARE(tree->rebuildCount(), rebuilds + 2);
        QCOMPARE(storedStyle(tree, S::PersonBoxKind).value(QString::fromLatin1(S::ShadowSetting)).toInt(),
            int(DiagramPersonBoxObject::NoShadow));
        const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(14);
        styles->personBoxFontSelectorView()->changeFont(font);
        QCOMPARE(tree->rebuildCount(), rebuilds + 3);
        // The font is stored as a string, so the expected value goes through the same helper.
        QCOMPARE(storedStyle(tree, S::PersonBoxKind).value(QString::fromLatin1(S::BaseFontStringSetting)),
            QVariant(BRDrawing_FontsHelper::stringFromPlattformFont(font)));
        QCOMPARE(visibleBoxes(tree).value(0)->baseFont().pointSizeF(), font.pointSizeF());
    }

    void eachChartOffersTheSectionsOfItsObjects_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("sections");
        // The lists are compared in order, so each row must name its sections in the order in
        // which the test collects them: person, line, fan, timeline.
        const QString box = QStringLiteral("person"), line = QStringLiteral("line"),
                      fan = QStringLiteral("fan"), timeline = QStringLiteral("timeline");
        QTest::newRow("tree") << QStringLiteral("TreeDiagram") << QStringList {box, line};
        QTest::newRow("lines only") << QStringLiteral("GenogramDiagram") << QStringList {line};
        QTest::newRow("fan") << QStringLiteral("FanDiagram") << QStringList {fan};
        QTest::newRow("timeline") << QStringLiteral("TimelineDiagram") << QStringList {timeline};
        QTest::newRow("statistics: no style") << QStringLiteral("StatisticsDiagram") << QStringList {};
    }

    void eachChartOffersTheSectionsOfItsObjects()
    {
        QFETCH(QString, function);
        QFETCH(QStringList, sections);
        ChartDatabase db;
        QVERIFY(db.chooseFunction(function));
        BaseDiagramFunctionPaneController *pane = db.chart();
        // The chart's objects may arrive after chooseFunction() has returned, so they are awaited
        // here.
        QTRY_VERIFY(!pane->objectsContainer()->objects().isEmpty());
        QVERIFY(pane->styleOptionsButton());
        // The button exists on every chart listed; one without styles only hides it. For the
        // statistics row the test ends after this check, as there is nothing to open.
        QCOMPARE(pane->styleOptionsButton()->isHidden(), sections.isEmpty());
        if (sections.isEmpty())
            return;
        DiagramStyleOptionsPresenter *styles = openStyles(pane);
        QVERIFY(styles);
        // A section counts as offered when its view is not null. Collecting all four also catches
        // a section that should not be there.
        QStringList shown;
        if (styles->personDiagramObjectConfigigurationView())
            shown << QStringLiteral("person");
        if (styles->shapeLineDiagramObjectConfigigurationView())
            shown << QStringLiteral("line");
        if (styles->fanDiagramPersonObjectConfigigurationView())
            shown << QStringLiteral("fan");
        if (styles->timelineDiagramPersonObjectConfigigurationView())
            shown << QStringLiteral("timeline");
        QCOMPARE(shown, sections);
    }

    void theFanGalleryStoresItsLastModeAndNeverShowsBoxStyles()
    {
        ChartDatabase db;
        // The person-box gallery first, so its previews are in the shared cache.
        QVERIFY(db.chooseFunction(QStringLiteral("TreeDiagram")));
        QVERIFY(openStyles(db.chart()));
        QVERIFY(db.chooseFunction(QStringLiteral("FanDiagram")));
        BaseDiagramFunctionPaneController *fan = db.chart();
        DiagramStyleOptionsPresenter *styles = openStyles(fan);
        QVERIFY(styles);
        QListWidget *gallery = styles->fanDiagramBackgroundModesImageBrowserView();
        const QList<int> modes = FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers();
        QCOMPARE(gallery->count(), modes.size());
        for (int row = 0; row < gallery->count(); ++row) {
            // Each item keeps the key of its preview in the shared pixmap cache as user data.
            const QString uid = gallery->item(row)->data(Qt::UserRole).toString();
            QPixmap shown;
            QVERIFY(QPixmapCache::find(uid, &shown));
            // Both pictures are brought to the same format first, because images of different
            // formats can compare as unequal even when they look alike.
            QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32),
                FanDiagramPersonObject::platformPreviewImageOfBackgroundMode(modes.at(row), 2)
                    .convertToFormat(QImage::Format_RGB32));
            // The cache is shared by all galleries, so a fan key equal to a box style's key would
            // bring up the wrong picture.
            for (int style : DiagramPersonBoxObject::allStyleEnumsAsNumbers())
                QVERIFY(uid
                    != DiagramStyleOptionsPresenterDiagramPersonBoxObjectImageBrowserPreviewItem::
                        imageUIDForStyle(style));
        }
        // Rows match the order of modes, so the last row must store the last mode.
        clickGalleryItem(gallery, int(modes.size()) - 1);
        QCOMPARE(
            storedStyle(fan, S::FanPersonKind).value(QString::fromLatin1(S::BackgroundModeSetting)).toInt(),
            modes.last());
        // Without this flag the loop would pass even if the chart held no fan segment at all.
        bool drawn = false;
        for (BaseDiagramObject *object : fan->objectsContainer()->objects()) {
            if (auto *segment = qobject_cast<FanDiagramPersonObject *>(object)) {
                QCOMPARE(segment->backgroundMode(), modes.last());
                drawn = true;
            }
        }
        QVERIFY(drawn);
    }

    void theFractalLineStyleStaysDisabled()
    {
        ChartDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("FractalTreeDiagram")));
        BaseDiagramFunctionPaneController *fractal = db.chart();
        DiagramStyleOptionsPresenter *styles = openStyles(fractal);
        QVERIFY(styles);
        QVERIFY(styles->lineStylesPopupButton());
        QVERIFY(!styles->lineStylesPopupButton()->isEnabled());
        // The new value is chosen to differ from the current one: 1 becomes 2 and anything else
        // becomes 1.
        const int before = fractal->valueForKey(QStringLiteral("alignMode")).toInt();
        // Set through the options controller and read back from the pane, which shows that the
        // change arrived. The line style control must still be disabled afterwards.
        fractal->optionsController()->setValueForKey(before == 1 ? 2 : 1, QStringLiteral("alignMode"));
        QVERIFY(fractal->valueForKey(QStringLiteral("alignMode")).toInt() != before);
        QVERIFY(!styles->lineStylesPopupButton()->isEnabled());
    }

    void theTouchBarFollowsTheChart()
    {
        {
            // The inner block ends the empty database's life before the second one is created.
            ChartDatabase empty(QStringLiteral("ChartStylesEmpty"), 0);
            QVERIFY(empty.chooseFunction(QStringLiteral("TreeDiagram")));
            auto *bar = qobject_cast<TouchBar *>(empty.chart()->touchBar());
            QVERIFY(bar);
            // Without a family the chart adds no items of its own, and only the place for other
            // items is left.
            QCOMPARE(bar->defaultItemIdentifiers(),
                QStringList {QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier)});
        }
        ChartDatabase db;
        QVERIFY(db.chooseFunction(QStringLiteral("TreeDiagram")));
        BaseDiagramFunctionPaneController *tree = db.chart();
        auto *bar = qobject_cast<TouchBar *>(tree->touchBar());
        QVERIFY(bar);
        // The order of the identifiers is part of the check, since the lists are compared element
        // by element.
        QCOMPARE(bar->defaultItemIdentifiers(),
            (QStringList {QStringLiteral("sizeToFit"), QStringLiteral("zoomSlider"),
                QStringLiteral("zoomToRootObject"), QStringLiteral("share"),
                QString::fromLatin1(TouchBarKeys::OtherItemsProxyIdentifier)}));
        // The slider value is the zoom factor itself: 0.5 on the slider gives 0.5 in the view, at
        // once.
        QVERIFY(bar->setSliderValue(QStringLiteral("zoomSlider"), 0.5));
        QCOMPARE(tree->diagramView()->zoomFactor(), 0.5f);
        // The share item leads to a touch bar of its own, and the scrubber is looked up in that
        // one.
        QVERIFY(bar->popoverTouchBarForIdentifier(QStringLiteral("share")));
        QVERIFY(bar->popoverTouchBarForIdentifier(QStringLiteral("share"))
                    ->scrubberForIdentifier(QStringLiteral("shareScrubber")));
        // A rebuild asks for a new one.
        QSignalSpy changed(tree, &BaseFunctionPaneController::touchBarDidChange);
        tree->rebuildAndSizeToFit(false);
        // Exactly one signal for one rebuild. The spy is connected before the rebuild, so an
        // immediate signal is counted too.
        QCOMPARE(changed.count(), 1);
        // The bar fetched earlier must not be handed out again once the chart has been rebuilt.
        QVERIFY(tree->touchBar() != bar);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in a source file
// and not in a header.
KW_TEST_MAIN(TestChartStylesAndNavigation)
#include "tst_chartstylesandnavigation.moc"
