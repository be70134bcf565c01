/*
 * Puts bars, popovers, a date picker and an error badge into real windows and checks how they look
 * and where they lie. Each test shows its window, waits until it is active or exposed, and takes a
 * composite picture that goes to keepScreenshot(). The first test also samples colours from that
 * picture, while the others compare widget rectangles or font metrics. The two pane tests share
 * makePane() and differ in the width they pass, so the same set of buttons is seen once laid out
 * in full and once collapsed.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Controls/ControlsTestFixtures.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonBarTextWithSubtitle.h"
#include "app/Controls/ButtonsOptionsWidget.h"
#include "app/Controls/DatePickerWidget.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/GUIAnimations.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "platform/UserDefaults.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

// A pane as a user sees it: a list over the bottom bar with its buttons, and a popover hanging from
// one of them. Set KW_SCREENSHOT_DIR to keep the pictures.
namespace {

QImage image(const QString &name)
{
    return BRDrawing_ImagesHelper::imageNamed(name);
}

// Popovers are pictured together with the host, so pixel positions in the result can be read in
// the host's own coordinates.
QImage composite(QWidget *host)
{
    return compositeWithPopovers(host);
}

} // namespace

class TestControlsScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void paneWithBarAndPopover();
    void narrowBarCollapsesIntoTheMoreMenu();
    void datePickerUnderAField();
    void topBarWithTwoLineTextAndBorderedButtons();
    void errorBadgeInAnEmptyPane();

private:
    // Builds the list and bar used by the pane tests and returns the shown window, which the
    // caller owns. The two out-parameters point at widgets inside it and die with it.
    TintedPaneWindow *makePane(int width, ButtonBar **bar, ButtonBarButton **mediaButton);
};

void TestControlsScreenshot::initTestCase()
{
    // Set once for the whole class, before the first window exists: the tests take their pictures
    // right after showing a widget, and a running animation could leave it on its way.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromUtf8(GUIAnimations::animateGUIElementsKey));
}

TintedPaneWindow *TestControlsScreenshot::makePane(
    int width, ButtonBar **barOut, ButtonBarButton **mediaButton)
{
    auto *pane = new TintedPaneWindow();
    pane->setWindowTitle(QStringLiteral("Persons"));
    pane->resize(width, 420);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without margins or spacing the bar spans the pane's full width and touches its bottom edge.
    // The tests rely on this when they compare bar geometry with the pane's width and sample the
    // bar just above the lower edge.
    layout->setSpacing(0);
    auto *list = new QTreeWidget();
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Born"), QStringLiteral("Died")});
    for (const auto &row : {QStringList {"Anna Maria Müller", "3 Mar 1850", "12 Jan 1921"},
             QStringList {"Johann Georg Müller", "17 Sep 1846", "2 Feb 1913"},
             QStringList {"Katharina Weber", "1872", ""}, QStringList {"Peter Weber", "abt. 1869", "1940"}})
        list->addTopLevelItem(new QTreeWidgetItem(row));
    list->header()->resizeSection(0, 220);
    // The stretch of 1 gives the list the height the fixed bar leaves over: 420 - 48 = 372 pixels.
    layout->addWidget(list, 1);

    auto *bar = new ButtonBar();
    bar->setFixedHeight(48);
    bar->setDrawBlackLineAtTop(true);
    bar->setSpaceBetweenViews(6);
    layout->addWidget(bar);
    // Shown before the bar is filled, so the layout has already given the bar its width when the
    // views arrive. activateWindow() is merely a request, which is why both callers wait for
    // activation before they look at anything.
    pane->show();
    pane->activateWindow();

    // The views go in between beginPopulating() and endPopulating() as one batch. They cover the
    // states worth seeing side by side: plain, glowing, pop-up, disabled, badged and loading,
    // spread over the left, centre and right groups.
    bar->beginPopulating();
    bar->addView(new ButtonBarButton(image("EditPersonMaskIcon"), QStringLiteral("Add Person")), true,
        ButtonBar::PositionLeft);
    auto *media = new ButtonBarButton(image("ViewCategoryMaskIcon"), QStringLiteral("Add Media"));
    bar->addView(media, true, ButtonBar::PositionLeft);
    bar->addSpacerWithWidth(16, ButtonBar::PositionCenter);
    bar->addView(new ButtonBarButton(image("SearchMaskIcon"), QStringLiteral("Search")), true,
        ButtonBar::PositionCenter);
    auto *charts = new ButtonBarButton(image("ChartsCategoryMaskIcon"), QStringLiteral("Charts"));
    charts->setGlows(true);
    bar->addView(charts, true, ButtonBar::PositionCenter);
    auto *options = new ButtonBarPopUpButton(image("MoreMaskIcon"), QStringLiteral("Options"));
    bar->addView(options, true, ButtonBar::PositionCenter);
    auto *disabled = new ButtonBarButton(image("EditPlaceMaskIcon"), QStringLiteral("Places"));
    disabled->setEnabled(false);
    bar->addView(disabled, true, ButtonBar::PositionCenter);
    auto *todo = new ButtonBarButton(image("EditToDoMaskIcon"), QStringLiteral("To-Dos"));
    todo->setBadgeString(QStringLiteral("3"));
    bar->addView(todo, true, ButtonBar::PositionRight);
    auto *log = new ButtonBarButton(image("ChangeLogMaskIcon"), QStringLiteral("Changes"));
    log->setDisplayLoadingIndicator(true);
    bar->addView(log, true, ButtonBar::PositionRight);
    bar->endPopulating();
    *barOut = bar;
    *mediaButton = media;
    return pane;
}

void TestControlsScreenshot::paneWithBarAndPopover()
{
    ButtonBar *bar = nullptr;
    ButtonBarButton *media = nullptr;
    // At 760 pixels every button has to fit, so the bar must not have made a button for collapsed
    // views. The narrow test asks for the opposite with the same buttons.
    std::unique_ptr<TintedPaneWindow> pane(makePane(760, &bar, &media));
    QVERIFY(QTest::qWaitForWindowActive(pane.get()));
    QVERIFY(!bar->morePopupButtonForCollapsedViews());

    auto *widget = new ButtonsOptionsWidget();
    // The entries are there to be looked at: each gets this object as its target and a null
    // action, and the test clicks none of them.
    QObject target;
    widget->addButtonWithTitle(
        QStringLiteral("Add Picture from File…"), image("ViewCategoryMaskIcon"), &target, nullptr);
    widget->addButtonWithTitle(
        QStringLiteral("Add PDF Document…"), image("ReportsCategoryMaskIcon"), &target, nullptr);
    widget->insertSpacing(6);
    widget->addButtonWithTitle(
        QStringLiteral("Add Web Link…"), image("PublishCategoryMaskIcon"), &target, nullptr);
    // The bar lies at the bottom of the pane, so the popover is asked for on the button's upper
    // side. The rectangle checks below confirm that it went there.
    widget->showAttachedToView(media, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Lets pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();

    const QImage picture = composite(pane.get());
    keepScreenshot(picture, QStringLiteral("pane-with-popover.png"));
    // The lowest 170 rows, y 250 to 419 in a pane 420 high, hold the bar and the area just above
    // it. Doubled without smoothing, each pixel becomes a sharp 2 by 2 block and the crop measures
    // 1520 by 340.
    const QRect lower(0, pane->height() - 170, pane->width(), 170);
    keepScreenshot(
        picture.copy(lower).scaled(lower.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation),
        QStringLiteral("pane-with-popover-zoomed.png"));

    // The popover stands above the bar, its arrow over the button, wholly inside the pane.
    const QRect popover(widget->popoverWindow()->mapToGlobal(QPoint(0, 0)) - pane->mapToGlobal(QPoint(0, 0)),
        widget->popoverWindow()->size());
    // Both rectangles are in the pane's coordinates, so they can be compared with each other and
    // used to index the picture. The popover is converted through global positions, which needs no
    // parent relation, whereas mapTo() requires the pane to be an ancestor of the button.
    const QRect button(media->mapTo(pane.get(), QPoint(0, 0)), media->size());
    // bottom() is the last row inside the rectangle, so a small overlap is allowed: with the
    // button's top at 380, a popover ending at row 387 passes and one ending at 388 fails.
    QVERIFY(popover.bottom() < button.top() + 8);
    QVERIFY(popover.left() >= 0 && popover.right() < pane->width());
    // One pixel of tolerance absorbs the rounding of center(), which works in whole pixels.
    QVERIFY(std::abs(popover.center().x() - button.center().x()) <= 1);
    // The bar is tinted, almost white; the button the popover hangs from is drawn pressed in the
    // darkened tint.
    const QColor barColor = picture.pixelColor(pane->width() / 2 + 40, pane->height() - 4);
    QVERIFY(barColor.red() > 230 && barColor.green() > 235 && barColor.red() < barColor.green());
    // Near the button's upper left corner, to hit its background and not the icon or the label.
    const QColor pressed = picture.pixelColor(button.left() + 2, button.top() + 4);
    QVERIFY(pressed.red() < 40 && pressed.green() < 60);
    // On it the label is drawn in white (not dimmed: the pane stays the main window).
    int whiteInLabel = 0;
    for (int x = button.left(); x <= button.right(); ++x) {
        // The 13 rows from bottom - 14 to bottom - 2 are taken as the label's place. The pressed
        // background cannot be counted by mistake: with red below 40 and green below 60 its grey
        // value stays under 83 whatever the blue, far from 150.
        for (int y = button.bottom() - 14; y <= button.bottom() - 2; ++y)
            whiteInLabel += qGray(picture.pixel(x, y)) > 150;
    }
    // Passing the count as the message shows on failure how many bright pixels were found.
    QVERIFY2(whiteInLabel > 20, qPrintable(QString::number(whiteInLabel)));
    // The popover's body is light, with dark text on it.
    const QColor body = picture.pixelColor(popover.left() + 3, popover.top() + popover.height() / 2);
    QVERIFY(qGray(body.rgb()) > 200);
    widget->close();
}

void TestControlsScreenshot::narrowBarCollapsesIntoTheMoreMenu()
{
    ButtonBar *bar = nullptr;
    ButtonBarButton *media = nullptr;
    // Half the wide pane's width, too little for the same buttons, so some of them have to
    // collapse.
    std::unique_ptr<TintedPaneWindow> pane(makePane(380, &bar, &media));
    QVERIFY(QTest::qWaitForWindowActive(pane.get()));
    ButtonBarPopUpButton *more = bar->morePopupButtonForCollapsedViews();
    QVERIFY(more);
    // The button keeps the bar's spacing of 6 to the right edge. right() names the last pixel
    // inside, hence the further 1: 380 - 6 - 1 = 373.
    QCOMPARE(more->geometry().right(), pane->width() - 6 - 1);
    const QImage picture = composite(pane.get());
    keepScreenshot(picture, QStringLiteral("narrow-bar.png"));
    // Nothing overlaps the more button.
    for (QWidget *view : bar->leftViews() + bar->centerViews() + bar->rightViews()) {
        // Collapsed views may still be listed in their groups, so hidden ones are passed over and
        // their stale geometry is not compared.
        if (view->isVisible())
            QVERIFY2(!view->geometry().intersects(more->geometry()), qPrintable(view->objectName()));
    }
}

void TestControlsScreenshot::datePickerUnderAField()
{
    TintedPaneWindow window;
    window.resize(420, 420);
    auto *field = new QLineEdit(QStringLiteral("12 JUN 1901"), &window);
    field->setGeometry(20, 20, 180, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *widget = new DatePickerWidget();
    widget->setDateString(field->text());
    // The field ends at row 43 of a window 420 high, which leaves 376 rows below it for the
    // picker.
    widget->showAttachedToView(field, QSizeF(-1, -1), BaseFloatingWidget::MaxYEdge);
    QCoreApplication::processEvents();
    const QImage picture = composite(&window);
    keepScreenshot(picture, QStringLiteral("date-picker.png"));
    // The widget reports the edge it really used, so this fails if it opened on another side than
    // the one requested. shownEdge() is compared as an int, hence the cast.
    QCOMPARE(widget->shownEdge(), int(BaseFloatingWidget::MaxYEdge));
    const QRect popover(widget->popoverWindow()->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)),
        widget->popoverWindow()->size());
    // As with the bar's popover, a little overlap is accepted: the field's last row is 43, so the
    // popover may begin at row 35 or lower.
    QVERIFY(popover.top() >= field->geometry().bottom() - 8);
    widget->close();
}

void TestControlsScreenshot::topBarWithTwoLineTextAndBorderedButtons()
{
    TintedPaneWindow window;
    window.resize(640, 120);
    auto *bar = new ButtonBar(&window);
    bar->setGeometry(0, 0, 640, 48);
    bar->setDrawBlackLineAtBottom(true);
    bar->setSpaceBetweenViews(4);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    bar->beginPopulating();
    bar->addSpacerWithWidth(2, ButtonBar::PositionLeft);
    for (const char *page : {"Home", "Persons", "Places"}) {
        auto *button = new ButtonBarButton(QImage(), QString::fromUtf8(page));
        button->setBorderStyle(2);
        bar->addView(button, true, ButtonBar::PositionLeft);
    }
    auto *text = new ButtonBarTextWithSubtitle();
    text->setText(QStringLiteral("The Müller Family"));
    text->setSubtitle(QStringLiteral("persons/anna-maria-mueller.html"));
    // The text gets its size before it is added: the width its two lines ask for, cut to whole
    // pixels, and the full height of the bar.
    text->resize(int(text->requiredWidth()), 48);
    bar->addView(text, true, ButtonBar::PositionCenter);
    bar->addSpacerWithWidth(2, ButtonBar::PositionRight);
    bar->addView(new ButtonBarButton(image("ToolbarHistoryForward"), QStringLiteral("Open")), true,
        ButtonBar::PositionRight);
    bar->endPopulating();
    // 56 rows instead of the bar's 48, so the black line at its bottom edge is seen against the
    // window beneath.
    const QImage picture = composite(&window).copy(0, 0, 640, 56);
    keepScreenshot(picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation),
        QStringLiteral("top-bar-zoomed.png"));
    // The two lines do not run into each other: the subtitle's capitals start below the text's
    // baseline, and both stay inside the bar.
    const QFontMetricsF textMetrics(text->font());
    const QFontMetricsF subtitleMetrics(text->subtitleFont());
    // Takes each line as drawn from the top of its rectangle, so the baseline is top plus ascent
    // and capitals start one cap height above it. With a text top of 5 and an ascent of 15 the
    // baseline is 20, and the subtitle's capitals may start at 21.
    const qreal textBaseline = text->textRect().top() + textMetrics.ascent();
    const qreal subtitleCapTop =
        text->subtitleRect().top() + subtitleMetrics.ascent() - subtitleMetrics.capHeight();
    QVERIFY(subtitleCapTop >= textBaseline + 1);
    // Together with the next check this keeps 4 pixels free at both ends of the 48 pixel bar:
    // capitals start at 4 or lower, and the subtitle's descenders end at 44 or higher up.
    QVERIFY(text->textRect().top() + textMetrics.ascent() - textMetrics.capHeight() >= 4);
    QVERIFY(text->subtitleRect().top() + subtitleMetrics.ascent() + subtitleMetrics.descent() <= 44);
}

void TestControlsScreenshot::errorBadgeInAnEmptyPane()
{
    TintedPaneWindow window;
    window.resize(600, 380);
    window.setAutoFillBackground(true);
    // A fixed light background makes the picture independent of the desktop's colours. The palette
    // is painted because autoFillBackground is on.
    window.setPalette(QPalette(QColor(236, 238, 240)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ErrorBadgeLayer *badge = ErrorBadgeLayer::showErrorBadgeWithString(
        QStringLiteral("There are no media objects in this database."), &window);
    const QImage picture = composite(&window);
    keepScreenshot(picture, QStringLiteral("error-badge.png"));
    QVERIFY(badge->geometry().width() <= 600 && badge->geometry().height() <= 380);
    // QRect::center() rounds down, so the expected value depends on whether the width is even. A
    // badge 300 wide covers 150 to 449 and has its centre at 299; one 301 wide has to cover 150 to
    // 450, with its centre at 300.
    QCOMPARE(badge->geometry().center().x(), 300 - 1 + (badge->geometry().width() % 2 ? 1 : 0));
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it, or
// its meta-object would be missing.
KW_TEST_MAIN(TestControlsScreenshot)
#include "tst_controlsscreenshot.moc"
