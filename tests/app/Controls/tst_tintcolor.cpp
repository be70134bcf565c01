/*
 * Checks how a widget's tint colour is looked up and how a change of it is announced. The lookups
 * start at a nested widget and expect the nearest valid colour on the way outwards, either a
 * custom property set on a widget or the window's own tint; from a sheet or popover the search
 * goes on in the window it belongs to. When nobody answers, the OrNull functions give an invalid
 * QColor and the OrDefaultColor ones give blue, except for a plain widget that was never shown.
 * The last test counts callbacks and paint events for two windows.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/TintColorAdditions.h"

#include "platform/NotificationCenter.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A document window that answers its tint, as the main window does.
class TintedWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor tintColor READ tintColor)
public:
    QColor tintColor() const { return tint; }
    // Starts out invalid, as a default QColor is, which counts as having no tint. Tests assign it
    // directly, and the assignment alone notifies nobody.
    QColor tint;
};

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        // False passes the event on, so the watched widget still paints while it is being counted.
        return false;
    }
};

} // namespace

// QtTest runs the private slots in the order of their declaration. Each one builds its own
// windows, so none relies on what another left behind.
class TestTintColor : public QObject
{
    Q_OBJECT
private slots:
    void viewsTakeTheirWindowsTint();
    void customTintOfAnAncestorWins();
    void sheetsAndPopupsTakeTheirParentsTint();
    void viewOutsideAWindowHasNoTint();
    void windowWithoutTintFallsBackToBlue();
    void changeIsBroadcastToTheWindowOnly();
};

void TestTintColor::viewsTakeTheirWindowsTint()
{
    TintedWindow window;
    window.tint = QColor(30, 120, 60);
    auto *label = new QLabel(&window);
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrNull(label), QColor(30, 120, 60));
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrDefaultColor(label), QColor(30, 120, 60));
    // A window answering no colour passes the question on like any other.
    window.tint = QColor();
    QVERIFY(!TintColorAdditions::tintColorIfAvailableOrNull(label).isValid());
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrDefaultColor(label), QColor::fromRgbF(0, 0, 1, 1));
}

void TestTintColor::customTintOfAnAncestorWins()
{
    TintedWindow window;
    window.tint = QColor(30, 120, 60);
    auto *pane = new QWidget(&window);
    auto *strip = new QWidget(pane);
    auto *label = new QLabel(strip);
    pane->setProperty(TintColorAdditions::customTintColorPropertyName, QColor(200, 10, 10));
    // The walk goes label, strip, pane and ends there, before it reaches the window's (30, 120,
    // 60).
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrNull(label), QColor(200, 10, 10));
    // The nearest provider counts; one answering nothing does not stop the walk.
    strip->setProperty(TintColorAdditions::customTintColorPropertyName, QColor());
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrNull(label), QColor(200, 10, 10));
    strip->setProperty(TintColorAdditions::customTintColorPropertyName, QColor(0, 0, 90));
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrNull(label), QColor(0, 0, 90));
    // The walk only goes outwards: asked from the pane, the strip's (0, 0, 90) further in plays no
    // part.
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrNull(pane), QColor(200, 10, 10));
}

void TestTintColor::sheetsAndPopupsTakeTheirParentsTint()
{
    TintedWindow window;
    window.tint = QColor(30, 120, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDialog sheet(&window);
    auto *field = new QLabel(&sheet);
    // Set before show(), because Qt does not apply a new modality to a widget that is already
    // visible.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrNull(field), QColor(30, 120, 60));
    QCOMPARE(TintColorAdditions::parentWindow(&sheet), &window);

    // A window without a parent widget that is transient for the document window (a popover).
    QWidget popover(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    auto *inside = new QLabel(&popover);
    // Forces the native window into being without showing it. Until then windowHandle() is null
    // and the next line would dereference it.
    popover.winId();
    popover.windowHandle()->setTransientParent(window.windowHandle());
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrNull(inside), QColor(30, 120, 60));
    // And a sheet of that popover still finds the document's tint.
    QDialog nested(&popover);
    auto *deep = new QLabel(&nested);
    nested.winId();
    // Two hops of different kinds: from the dialog to the popover by parent widget, then to the
    // document window by transient parent.
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrNull(deep), QColor(30, 120, 60));
}

void TestTintColor::viewOutsideAWindowHasNoTint()
{
    // Never shown, so even the variant with a default answers an invalid colour here, unlike the
    // shown window of the next test. A custom colour counts all the same.
    QWidget loose;
    auto *label = new QLabel(&loose);
    QVERIFY(!TintColorAdditions::tintColorIfAvailableOrNull(label).isValid());
    QVERIFY(!TintColorAdditions::tintColorIfAvailableOrDefaultColor(label).isValid());
    loose.setProperty(TintColorAdditions::customTintColorPropertyName, QColor(5, 5, 5));
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrNull(label), QColor(5, 5, 5));
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrDefaultColor(label), QColor(5, 5, 5));
}

void TestTintColor::windowWithoutTintFallsBackToBlue()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!TintColorAdditions::windowTintColorIfAvailableOrNull(&window).isValid());
    QCOMPARE(
        TintColorAdditions::windowTintColorIfAvailableOrDefaultColor(&window), QColor::fromRgbF(0, 0, 1, 1));
    QCOMPARE(TintColorAdditions::tintColorIfAvailableOrDefaultColor(&window), QColor::fromRgbF(0, 0, 1, 1));
}

void TestTintColor::changeIsBroadcastToTheWindowOnly()
{
    TintedWindow window;
    auto *outer = new QWidget(&window);
    auto *inner = new QLabel(QStringLiteral("Ada"), outer);
    window.resize(200, 100);
    // No layout places the children, so the sizes are given by hand. A label clipped away by a too
    // small parent would get no paint events to count.
    outer->resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TintedWindow otherWindow;
    otherWindow.show();

    QObject editor;
    QObject otherEditor;
    int heard = 0;
    int otherHeard = 0;
    TintColorAdditions::registerForTintColorDidChangeNotification(&window, &editor, [&heard] { ++heard; });
    TintColorAdditions::registerForTintColorDidChangeNotification(
        &otherWindow, &otherEditor, [&otherHeard] { ++otherHeard; });
    PaintCounter counter;
    inner->installEventFilter(&counter);
    // Lets the paints caused by showing the window happen first, so that they are not taken for
    // the redisplay tested below.
    QCoreApplication::processEvents();
    const int paintsBefore = counter.paints;

    window.tint = QColor(90, 0, 90);
    TintColorAdditions::postTintColorDidChangeNotificationAndRedisplayContentViewAndSubViews(inner);
    // Checked without running the event loop: the callback has to be done when the post returns,
    // although the post named a label deep inside the window.
    QCOMPARE(heard, 1);
    QCOMPARE(otherHeard, 0);
    // Painting comes later through the event loop, hence the polling macro instead of a plain
    // comparison.
    QTRY_VERIFY(counter.paints > paintsBefore);

    TintColorAdditions::unregisterForTintColorDidChangeNotification(&window, &editor);
    TintColorAdditions::postTintColorDidChangeNotificationAndRedisplayContentViewAndSubViews(&window);
    QCOMPARE(heard, 1);
    TintColorAdditions::postTintColorDidChangeNotificationAndRedisplayContentViewAndSubViews(&otherWindow);
    // Goes from 0 to 1: the other window's listener outlived the removal of the first one.
    QCOMPARE(otherHeard, 1);
}

KW_TEST_MAIN(TestTintColor)
#include "tst_tintcolor.moc"
