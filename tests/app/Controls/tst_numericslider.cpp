/*
 * Checks the slider with its number field, the fading overlay scroller and the slider that reports
 * begin and end of a drag. The number field is a sibling of its slider, so the tests compare the
 * geometry of both in the parent's coordinates. Typed text travels from the field to the slider
 * and on to a bound object, or out as the slider's action when nothing is bound. The scroller
 * tests depend on the real pointer position and on timers, so they wait with the QTRY macros,
 * which run the event loop while they poll.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/NumericSlider.h"
#include "app/Controls/OverlayScroller.h"

#include "platform/KeyValueCoding.h"
#include "platform/Widgets/Binding.h"

#include <QCursor>
#include <QTest>

namespace {
// The model end of the binding. The property makes the value reachable by its key name, and the
// start value of 4 differs from the slider's limits, so a binding that reads nothing is noticed.
class ChartOptions : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(int generations READ generations WRITE setGenerations)
public:
    int generations() const { return m_generations; }
    void setGenerations(int value) { m_generations = value; }
    QObject *asQObject() override { return this; }

private:
    int m_generations = 4;
};
} // namespace

class TestNumericSlider : public QObject
{
    Q_OBJECT

private slots:
    void theFieldStandsRightOfTheNarrowedSlider()
    {
        QWidget window;
        window.resize(400, 100);
        auto *slider = new NumericSlider;
        slider->setGeometry(20, 30, 200, 22);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setMinValue(1);
        slider->setMaxValue(12);
        slider->setParent(&window);
        QVERIFY(slider->numericTextField());
        // The slider gives up 48 of its 200 points: 40 for the field and 8 for the gap. The
        // field's top is 3 below the slider's.
        QCOMPARE(slider->width(), 152);
        QCOMPARE(slider->numericTextField()->geometry(), QRect(20 + 152 + 8, 33, 40, 20));
        QCOMPARE(slider->tickMarkValueLabels().size(), 2);
        QCOMPARE(slider->tickMarkValueLabels().at(0)->text(), QStringLiteral("1"));
        QCOMPARE(slider->tickMarkValueLabels().at(1)->text(), QStringLiteral("12"));
        // Moving to another superview adds no second field.
        QWidget other;
        slider->setParent(&other);
        // The field does not go along to the other parent, and coming back must leave exactly one
        // in the first.
        QCOMPARE(other.findChildren<QLineEdit *>().size(), 0);
        slider->setParent(&window);
        QCOMPARE(window.findChildren<QLineEdit *>().size(), 1);
        window.show();
        window.grab().save(QStringLiteral(KW_BINARY_DIR "/NumericSlider.png"));
    }

    // An interface file makes the slider inside its parent and places it afterwards, beside a label:
    // the field goes along to the right and never covers the label on the left.
    void aSliderPlacedAfterItWasMadeTakesItsFieldAlong()
    {
        QWidget window;
        window.resize(340, 60);
        auto *label = new QLabel(QStringLiteral("Generations"), &window);
        label->setGeometry(14, 10, 120, 26);
        auto *slider = new NumericSlider(&window);
        slider->setGeometry(140, 10, 136, 26);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The left edge stays at 140 and the width shrinks from 136 to 88, so the field starts at
        // 236 and the pair ends at 276, where the slider alone would have ended.
        QCOMPARE(slider->geometry(), QRect(140, 10, 136 - 48, 26));
        QCOMPARE(slider->numericTextField()->geometry(), QRect(140 + 88 + 8, 13, 40, 20));
        QVERIFY(!slider->numericTextField()->geometry().intersects(label->geometry()));
        // Moved again, the pair stays together.
        slider->move(150, 40);
        // The width remains 88: a move must not take the field's 48 points off a second time.
        QCOMPARE(slider->numericTextField()->geometry(), QRect(150 + 88 + 8, 43, 40, 20));
    }

    // The limits are 1 and 12. Text that is no number leaves the stored value at its initial 4.
    void aTypedValueIsClampedAndWrittenThroughTheBinding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("inside") << QStringLiteral("7") << 7;
        QTest::newRow("above the maximum") << QStringLiteral("40") << 12;
        QTest::newRow("below the minimum") << QStringLiteral("0") << 1;
        QTest::newRow("not a number") << QStringLiteral("x") << 4;
    }
    void aTypedValueIsClampedAndWrittenThroughTheBinding()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QWidget window;
        auto *slider = new NumericSlider(&window);
        slider->setMinValue(1);
        slider->setMaxValue(12);
        ChartOptions options;
        QVERIFY(Binding::bind(slider, QStringLiteral("value"), &options, QStringLiteral("generations")));
        // Binding alone already brings the model's value into the slider, before anything is
        // typed.
        QCOMPARE(slider->doubleValue(), 4.0);
        window.show();
        QLineEdit *field = slider->numericTextField();
        // Selected text is replaced by the first key; otherwise the digits would be added to the
        // "4" already there.
        field->selectAll();
        QTest::keyClicks(field, typed);
        // Checked before Return, so the value must be written while typing. For "40" the field
        // passes through "4" first, and only the end result of 12 counts.
        QCOMPARE(options.generations(), stored);
        QCOMPARE(slider->doubleValue(), double(stored));
        QTest::keyClick(field, Qt::Key_Return);
        // Return replaces the typed text by the value in force, so "40" becomes "12" and "x"
        // becomes "4".
        QCOMPARE(field->text(), QString::number(stored));
    }

    // Values are kept to one decimal place, so 2.45 becomes 2.5. With tick mark values only, 2.5
    // ends at 2 and not at 3.
    void fractionsShowOneDecimalPlaceUnlessTickMarkValuesOnly_data()
    {
        QTest::addColumn<bool>("tickMarkValuesOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a fraction") << false << QStringLiteral("2.45") << 2.5 << QStringLiteral("2.5");
        QTest::newRow("a whole number") << false << QStringLiteral("3") << 3.0 << QStringLiteral("3");
        QTest::newRow("above the maximum") << false << QStringLiteral("99") << 5.0 << QStringLiteral("5");
        QTest::newRow("nothing") << false << QString() << 1.5 << QStringLiteral("1.5");
        QTest::newRow("a fraction on ticks only")
            << true << QStringLiteral("2.5") << 2.0 << QStringLiteral("2");
        QTest::newRow("a whole number on ticks only")
            << true << QStringLiteral("4") << 4.0 << QStringLiteral("4");
    }
    void fractionsShowOneDecimalPlaceUnlessTickMarkValuesOnly()
    {
        QFETCH(bool, tickMarkValuesOnly);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        // The typed and expected texts use a decimal point, which a system locale with a comma
        // would read differently. The default locale applies to the whole process and stays set
        // for later tests.
        QLocale::setDefault(QLocale::c());
        QWidget window;
        auto *slider = new NumericSlider(&window);
        slider->setMinValue(0);
        slider->setMaxValue(5);
        slider->setAllowsTickMarkValuesOnly(tickMarkValuesOnly);
        slider->setDoubleValue(tickMarkValuesOnly ? 2 : 1.5);
        int actions = 0;
        // Connected after the initial value is set, so only actions caused by typing are counted.
        connect(slider, &QSlider::actionTriggered, slider, [&actions] { ++actions; });
        window.show();
        QLineEdit *field = slider->numericTextField();
        QCOMPARE(field->text(), tickMarkValuesOnly ? QStringLiteral("2") : QStringLiteral("1.5"));
        field->selectAll();
        // Typing an empty string would send no key at all. Delete empties the selected field, the
        // slider keeps 1.5, and Return brings that text back.
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, typed);
        QCOMPARE(slider->doubleValue(), value);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), shown);
        // Without a binding, a value the slider took is sent as its action.
        QCOMPARE(actions > 0, !typed.isEmpty());
    }

    void theOverlayScrollerFadesOnlyWhenThePointerIsAway()
    {
        QWidget window;
        window.setGeometry(300, 200, 200, 200);
        auto *scroller = new OverlayScroller(Qt::Vertical, &window);
        scroller->setGeometry(189, 0, 11, 200);
        scroller->setRange(0, 1000);
        scroller->setPageStep(200);
        // This getter answers true before, during and after overlay mode, so it does not tell
        // whether the mode is on. drawsAsOverlay is the one that is false at the start.
        QVERIFY(scroller->isOverlayScroller());
        QVERIFY(!scroller->drawsAsOverlay());
        // Moves the pointer out of the window's place before it appears, because a pointer resting
        // on the scroller would hold back the fade.
        QCursor::setPos(0, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Without overlay mode it never fades.
        scroller->setValue(100);
        QVERIFY(!scroller->hasFadeOut());

        scroller->setIsOverlayScroller(true);
        QVERIFY(scroller->isOverlayScroller());
        scroller->setValue(200);
        QVERIFY(scroller->hasFadeOut());
        QTRY_COMPARE(scroller->opacity(), 0.0);
        window.grab().save(QStringLiteral(KW_BINARY_DIR "/OverlayScrollerFaded.png"));
        // Scrolling shows it again and starts the delay anew.
        scroller->setValue(300);
        QCOMPARE(scroller->opacity(), 1.0);
        const int half = OverlayScroller::fadeOutDelayMilliseconds / 2;
        // Waits until more than half of the delay has passed. The next scroll must then lift the
        // remainder above half again, which only a restarted delay does. The lower bound excludes
        // -1, the answer when no delay is running.
        QTRY_VERIFY(scroller->fadeOutDelayRemaining() >= 0 && scroller->fadeOutDelayRemaining() < half);
        scroller->setValue(400);
        QVERIFY(scroller->fadeOutDelayRemaining() > half);
        QCOMPARE(scroller->opacity(), 1.0);
        window.grab().save(QStringLiteral(KW_BINARY_DIR "/OverlayScroller.png"));

        // The pointer resting on it keeps it, leaving starts the fade.
        QTest::mouseMove(scroller, QPoint(5, 100));
        QTRY_VERIFY(scroller->mouseIsInside());
        QCOMPARE(scroller->opacity(), 1.0);
        // The scroll to 400 had left a fade waiting; the pointer's arrival must cancel it.
        QVERIFY(!scroller->hasFadeOut());
        scroller->setValue(500);
        // No fade is even waiting while the pointer is there.
        QVERIFY(!scroller->hasFadeOut());
        QCOMPARE(scroller->fadeOutDelayRemaining(), -1);
        QCOMPARE(scroller->opacity(), 1.0);
        // The scroller begins at x 189, so 50 is well outside it. No value changes here, so
        // leaving alone must start the fade.
        QTest::mouseMove(&window, QPoint(50, 100));
        QTRY_VERIFY(!scroller->mouseIsInside());
        QTRY_COMPARE(scroller->opacity(), 0.0);

        scroller->setIsOverlayScroller(false);
        QVERIFY(scroller->isOverlayScroller());
    }

    // Begin must be reported at the press itself, so the list is checked once before the release.
    // No move is sent in between: press and release are enough for the pair of calls.
    void aDragTellsBeginAndEnd()
    {
        NSBeginEndSlider slider(Qt::Horizontal);
        slider.resize(200, 22);
        QStringList calls;
        slider.setBeginAction([&calls](NSBeginEndSlider *) { calls.append(QStringLiteral("begin")); });
        slider.setEndAction([&calls](NSBeginEndSlider *) { calls.append(QStringLiteral("end")); });
        slider.show();
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(20, 11));
        QCOMPARE(calls, QStringList {QStringLiteral("begin")});
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(120, 11));
        QCOMPARE(calls, (QStringList {QStringLiteral("begin"), QStringLiteral("end")}));
    }
};

KW_TEST_MAIN(TestNumericSlider)
#include "tst_numericslider.moc"
