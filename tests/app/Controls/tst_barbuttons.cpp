/*
 * Checks the buttons of a ButtonBar: the images made from a mask, the width asked for, the
 * opacity, the pressed look, the glow, the badge and the pop-up menu. Before a test, init puts a
 * fresh bar into a shown and active window; cleanup closes floating widgets before it deletes that
 * window. Tests that need a laid-out button add it between beginPopulating and endPopulating,
 * which gives it its geometry. Looks are checked by rendering the button into an image over white
 * and reading single pixels. Timers and menus are checked through the button's state and through
 * counters that the test passes in.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonBarPopUpButtonDelegateProtocol.h"
#include "app/Controls/GUIAnimations.h"
#include "app/Controls/MainWindowStatus.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

QImage solidMask(int width, int height)
{
    QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::black);
    return mask;
}

QColor pixelColor(const QImage &image, int x, int y)
{
    // Image pixels are device pixels; the positions here are in units.
    const qreal ratio = image.devicePixelRatio();
    // The product is cut to a whole pixel: at a ratio of 2, unit (12, 21) reads pixel (24, 42).
    return image.pixelColor(int(x * ratio), int(y * ratio));
}

bool near(const QColor &a, const QColor &b, int tolerance = 4)
{
    // Alpha is compared too, so a colour of the right shade but the wrong opacity fails. The
    // tolerance is inclusive and applies to a channel by itself, not to the sum.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The button as drawn now, over white.
QImage rendered(QWidget *widget)
{
    // The image has the widget's size at a ratio of 1, so its pixel positions are the widget's own
    // coordinates.
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Without DrawWindowBackground the widget's background is not filled in, so a spot where the
    // button paints nothing stays white.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class ContentWidget : public BaseFloatingWidget
{
public:
    ContentWidget()
    {
        auto *content = new QWidget();
        content->resize(100, 50);
        setContentView(content);
    }
};

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the watched widget still paints as usual.
        return false;
    }
};

class MenuProvider : public ButtonBarPopUpButtonDelegateProtocol
{
public:
    QMenu *menuForButtonBarPopUpButton(ButtonBarPopUpButton *) override
    {
        // Counted before the choice below, so a test can tell "asked but given nothing" from "not
        // asked".
        ++asked;
        return giveMenu ? &menu : nullptr;
    }
    QMenu menu;
    bool giveMenu = false;
    int asked = 0;
};

} // namespace

class TestBarButtons : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void imagesFromAMask();
    void requiredWidth();
    void opacityFollowsStateAndWindow_data();
    void opacityFollowsStateAndWindow();
    void attachedWidgetDrawsTheButtonPressed();
    void glowPulsesUntilSwitchedOff();
    void leavingTheWindowStopsTheTimers();
    void badgeDrawsOnlyWithText();
    void popUpButtonShowsAMenuInsteadOfItsAction();

private:
    QWidget *m_window = nullptr;
    ButtonBar *m_bar = nullptr;
};

void TestBarButtons::init()
{
    // Written before the window and the bar exist, so that nothing built below can still find the
    // setting switched on.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromUtf8(GUIAnimations::animateGUIElementsKey));
    m_window = new QWidget();
    // The pressed look is derived from this colour; attachedWidgetDrawsTheButtonPressed expects a
    // quarter of it, 200 / 4 = 50.
    m_window->setProperty("tintColor", QColor(200, 0, 0));
    m_window->resize(600, 200);
    m_bar = new ButtonBar(m_window);
    // 152 + 48 = 200, so the bar lies along the window's bottom edge.
    m_bar->setGeometry(0, 152, 600, 48);
    m_window->show();
    m_window->activateWindow();
    // Opacity depends on the window's state, so a test must not start before the window is active.
    // A failure here makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestBarButtons::cleanup()
{
    // The call itself does the work and returns false once nothing is left to close. It comes
    // before the window goes, as a test that stopped early may leave a widget attached to a button
    // in it.
    while (BaseFloatingWidget::closeCurrentTopmostWidget()) { }
    // The bar and the buttons in it are children of the window and go with it.
    delete m_window;
    m_window = nullptr;
}

void TestBarButtons::imagesFromAMask()
{
    const QImage mask = solidMask(20, 20);
    const QImage normal = ButtonBar::buttonImageWithMaskImage(mask);
    const QImage inverted = ButtonBar::invertedButtonImageWithMaskImage(mask);
    const QImage glow = ButtonBar::glowButtonImageWithMaskImage(mask);
    for (const QImage &image : {normal, inverted, glow}) {
        // 20 units of mask plus a margin of 2 on both sides make 24. The size is in units,
        // whatever the device pixel ratio.
        QCOMPARE(BRDrawing_ImagesHelper::sizeOfPlattformImage(image), QSizeF(24, 24));
        QCOMPARE(pixelColor(image, 0, 0).alpha(), 0); // the 2-unit margin stays clear
    }
    // Dark grey to black, 72.5 % opaque; black at the bottom.
    const QColor top = pixelColor(normal, 12, 2);
    // With the margin, the shape covers rows 2 to 21, so these two samples are its first and last
    // rows.
    const QColor bottom = pixelColor(normal, 12, 21);
    // 0.725 * 255 is 184.9, hence 185 with a little room for rounding.
    QVERIFY(std::abs(top.alpha() - 185) <= 2);
    QVERIFY(top.red() > bottom.red());
    QVERIFY(top.red() <= 26 && bottom.red() <= 4);
    // A white shape, fully opaque.
    QVERIFY(near(pixelColor(inverted, 12, 21), QColor(255, 255, 255)));
    // The top of the inverted image may be slightly grey, so this sets a lower bound where the
    // bottom must be near white.
    QVERIFY(pixelColor(inverted, 12, 2).red() >= 228);
    // Blue: from (0.4, 0.5, 0.8) at the bottom to (0.6, 0.7, 1.0) at the top.
    QVERIFY(near(pixelColor(glow, 12, 21), QColor::fromRgbF(0.4f, 0.5f, 0.8f), 8));
    // The tolerance is 8 because a sampled row lies a little inside the gradient, not at its very
    // end.
    QVERIFY(near(pixelColor(glow, 12, 2), QColor::fromRgbF(0.6f, 0.7f, 1.0f), 8));
    // A null mask gives a null image, not a transparent one of just the margins.
    QVERIFY(ButtonBar::buttonImageWithMaskImage(QImage()).isNull());

    const QImage withTriangle = ButtonBarPopUpButton::maskImageWithDropDownTriangle(solidMask(24, 24));
    // The triangle gets a strip of 16 units to the right of the mask, 24 + 16 = 40, and the height
    // stays. The samples at x = 32 are in the middle of that strip.
    QCOMPARE(BRDrawing_ImagesHelper::sizeOfPlattformImage(withTriangle), QSizeF(40, 24));
    QVERIFY(pixelColor(withTriangle, 32, 14).alpha() > 200); // inside the triangle, tip down
    QCOMPARE(pixelColor(withTriangle, 32, 4).alpha(), 0);
}

void TestBarButtons::requiredWidth()
{
    const QFont font = ButtonBarButton {QImage(), QString()}.labelFont();
    // The padding of 12 is added before the fraction is cut off: a text 30.6 wide would give 42.
    const qint64 labelWidth = qint64(
        std::trunc(BRDrawing_StringDrawingHelper::sizeOfString(QStringLiteral("Print"), font).width() + 12));
    ButtonBarButton labelOnly(QImage(), QStringLiteral("Print"));
    QCOMPARE(labelOnly.requiredWidth(), labelWidth);
    ButtonBarButton imageOnly(solidMask(60, 24), QString());
    // The mask grows by its margins to 60 + 4 = 64; half of that plus 12 gives 44.
    QCOMPARE(imageOnly.requiredWidth(), qint64(64 / 2 + 12));
    ButtonBarButton both(solidMask(60, 24), QStringLiteral("Print"));
    // Image and label share the width, so the wider one decides and the two are not added up.
    QCOMPARE(both.requiredWidth(), std::max(labelWidth, qint64(44)));
    ButtonBarButton nothing {QImage(), QString()};
    // The padding belongs to an image or a label; with neither, the width is 0 and not 12.
    QCOMPARE(nothing.requiredWidth(), qint64(0));
}

void TestBarButtons::opacityFollowsStateAndWindow_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<float>("alpha");
    // The four opacities are cases of their own, not products: 0.3 * 0.35 would be 0.105, but the
    // last row expects 0.2.
    QTest::newRow("enabled, main window") << true << true << 1.0f;
    QTest::newRow("disabled, main window") << false << true << 0.3f;
    QTest::newRow("enabled, other window") << true << false << 0.35f;
    QTest::newRow("disabled, other window") << false << false << 0.2f;
}

void TestBarButtons::opacityFollowsStateAndWindow()
{
    QFETCH(bool, enabled);
    QFETCH(bool, mainWindow);
    QFETCH(float, alpha);
    auto *button = new ButtonBarButton(solidMask(20, 20), QStringLiteral("Print"));
    m_bar->beginPopulating();
    m_bar->addView(button, true, ButtonBar::PositionCenter);
    m_bar->endPopulating();
    button->setEnabled(enabled);
    // Declared outside the branch so that it stays open and active until the checks below have
    // run.
    QWidget other;
    if (!mainWindow) {
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    // Confirms that the row's window state was really reached, so a wrong opacity below is not
    // just a failed activation.
    QCOMPARE(MainWindowStatus::isMainWindow(button), mainWindow);
    QVERIFY(std::abs(button->drawingAlpha() - alpha) < 1e-6f);
}

void TestBarButtons::attachedWidgetDrawsTheButtonPressed()
{
    auto *button = new ButtonBarButton(
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SearchMaskIcon")), QStringLiteral("Search"));
    m_bar->beginPopulating();
    m_bar->addView(button, true, ButtonBar::PositionCenter);
    m_bar->endPopulating();
    // The middle column, two rows from the top, is a spot that the button leaves white when it is
    // up, so a colour there comes from the pressed background.
    const int x = button->width() / 2;
    QCOMPARE(rendered(button).pixelColor(x, 2), QColor(Qt::white));

    auto *widget = new ContentWidget();
    widget->showAttachedToView(button, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QVERIFY(button->isDrawnDown());
    QVERIFY(!button->isDrawnPressed()); // the mouse is up
    // The popover took the keyboard, yet its window stays the main one: the button is not dimmed.
    QTRY_VERIFY(QApplication::activeWindow() == widget->popoverWindow());
    QCOMPARE(button->drawingAlpha(), 1.0f);
    // The window's tint, blended three quarters toward black, behind the inverted icon.
    QVERIFY(near(rendered(button).pixelColor(x, 2), QColor(50, 0, 0)));

    widget->close();
    // Closing takes the pressed look back at once, without a turn of the event loop.
    QVERIFY(!button->isDrawnDown());
    QCOMPARE(rendered(button).pixelColor(x, 2), QColor(Qt::white));
}

void TestBarButtons::glowPulsesUntilSwitchedOff()
{
    // One pulse runs from 0 up to 1 at pi / 7, about 0.4488, and back to 0 at 2 * pi / 7, about
    // 0.8976.
    QCOMPARE(ButtonBarButton::glowStrengthAfter(0), 0.0f);
    QVERIFY(std::abs(ButtonBarButton::glowStrengthAfter(std::numbers::pi / 7) - 1.0f) < 1e-5f);
    // This point is about 0.0002 past the peak, where the curve is nearly flat, so the value is
    // still 1 within the wider tolerance.
    QVERIFY(std::abs(ButtonBarButton::glowStrengthAfter(0.449) - 1.0f) < 1e-4f);
    QVERIFY(ButtonBarButton::glowStrengthAfter(2 * std::numbers::pi / 7) < 1e-5f);

    auto *button =
        new ButtonBarButton(solidMask(20, 20), QStringLiteral("Sync"), QString(), nullptr, nullptr, m_bar);
    QVERIFY(!button->glows());
    QCOMPARE(button->glowStrength(), 0.0f);
    button->setGlows(true);
    // The repeated call is part of the test: it must not add a second timer, which the count of
    // child timers below would show.
    button->setGlows(true);
    QVERIFY(button->glows());
    QVERIFY(button->glowTimerIsRunning());
    QCOMPARE(button->findChildren<QTimer *>().size(), 1);
    QVERIFY(!button->glowImage().isNull());
    button->setGlows(false);
    QVERIFY(!button->glows());
    // The timer is no longer a child when the call returns; one merely stopped or waiting for
    // deferred deletion would still be found.
    QVERIFY(button->findChildren<QTimer *>().isEmpty());
    QCOMPARE(button->glowStrength(), 0.0f);

    button->setDisplayLoadingIndicator(true);
    button->setDisplayLoadingIndicator(true);
    QVERIFY(button->displayLoadingIndicator());
    // The glow's timer is gone by now, so the one found belongs to the loading indicator, again in
    // spite of the doubled call.
    QCOMPARE(button->findChildren<QTimer *>().size(), 1);
    button->setDisplayLoadingIndicator(false);
    QVERIFY(!button->displayLoadingIndicator());
}

void TestBarButtons::leavingTheWindowStopsTheTimers()
{
    auto *button =
        new ButtonBarButton(solidMask(20, 20), QStringLiteral("Sync"), QString(), nullptr, nullptr, m_bar);
    button->setGlows(true);
    button->setDisplayLoadingIndicator(true);
    // Without a parent the button is in no window of the bar and has no owner until it is put back
    // below. The glow and the indicator differ here: glows() stays true with its timer stopped,
    // while the indicator is switched off altogether.
    button->setParent(nullptr);
    QVERIFY(!button->glowTimerIsRunning());
    QVERIFY(button->glows()); // the glow image stays
    QVERIFY(!button->displayLoadingIndicator());
    // Coming back does not resume the pulse.
    button->setParent(m_bar);
    QVERIFY(!button->glowTimerIsRunning());
    button->setGlows(true); // already glowing: no restart
    QVERIFY(!button->glowTimerIsRunning());
    // Only a real change from off to on starts a timer, so a caller that wants the pulse back has
    // to switch the glow off first.
    button->setGlows(false);
    button->setGlows(true);
    QVERIFY(button->glowTimerIsRunning());
}

void TestBarButtons::badgeDrawsOnlyWithText()
{
    auto *button = new ButtonBarButton(
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SearchMaskIcon")), QStringLiteral("To-Dos"));
    m_bar->beginPopulating();
    m_bar->addView(button, true, ButtonBar::PositionCenter);
    m_bar->endPopulating();
    const QImage plain = rendered(button);
    // Without text the drawing must match the plain one pixel for pixel, so no empty badge may be
    // left behind.
    button->setBadgeString(QString());
    QCOMPARE(rendered(button), plain);
    button->setBadgeString(QStringLiteral("3"));
    const QImage badged = rendered(button);
    int red = 0;
    for (int y = 0; y < badged.height(); ++y) {
        for (int x = 0; x < badged.width(); ++x) {
            const QColor color = badged.pixelColor(x, y);
            // The condition adds 0 or 1. It counts strongly red pixels, which neither the white
            // ground nor a grey icon can supply.
            red += color.red() > 220 && color.green() < 40 && color.blue() < 40;
        }
    }
    QVERIFY2(red > 20, qPrintable(QString::number(red)));

    // The same text again does not redraw.
    PaintCounter counter;
    button->installEventFilter(&counter);
    // Paints still pending from the changes above are delivered now, so that they fall into the
    // starting count and not into the comparison.
    QCoreApplication::processEvents();
    const int before = counter.paints;
    button->setBadgeString(QStringLiteral("3"));
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, before);
    button->setBadgeString(QStringLiteral("4"));
    QTRY_VERIFY(counter.paints > before);
}

void TestBarButtons::popUpButtonShowsAMenuInsteadOfItsAction()
{
    QObject target;
    int actions = 0;
    MenuProvider provider;
    // The button is given an action although it must not run: the counter proves that a press goes
    // to the menu instead.
    auto *button = new ButtonBarPopUpButton(
        solidMask(20, 20), QStringLiteral("Style"), QString(), &target, [&actions](QWidget *) { ++actions; });
    button->setDelegate(&provider);
    m_bar->beginPopulating();
    m_bar->addView(button, true, ButtonBar::PositionCenter);
    m_bar->endPopulating();

    // Neither the delegate nor the button has a menu: the press only flashes.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(provider.asked, 1);
    QCOMPARE(actions, 0);
    QVERIFY(!button->isDown());

    // The delegate's menu opens under the press point.
    provider.giveMenu = true;
    provider.menu.addAction(QStringLiteral("Classic"));
    QPoint shownAt;
    bool pressedWhileOpen = false;
    // Queued before the click, since the press does not return while the menu is open; the timer
    // fires in the menu's own event loop. What it sees is copied into locals and compared after
    // the menu has closed.
    QTimer::singleShot(0, this, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup == &provider.menu);
        shownAt = popup->pos();
        pressedWhileOpen = button->isDown();
        popup->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(actions, 0);
    QVERIFY(pressedWhileOpen);
    QVERIFY(!button->isDown());
    // The click lands in the button's centre, yet the menu's corner is expected 12 from the left
    // and 9 above the bottom: y = 39 in a button 48 high.
    QCOMPARE(shownAt, button->mapToGlobal(QPoint(12, button->height() - 9)));

    // Disabled: nothing happens.
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    // The two earlier clicks asked once each; the click on the disabled button adds nothing.
    QCOMPARE(provider.asked, 2);
}

KW_TEST_MAIN(TestBarButtons)
#include "tst_barbuttons.moc"
