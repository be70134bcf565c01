#include "tests/support/TestSupport.h"

#include "app/Controls/NumericSlider.h"

#include "platform/KeyValueCoding.h"
#include "platform/Widgets/Binding.h"

#include <QTest>

namespace {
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
        slider->setRange(1, 12);
        slider->setParent(&window);
        QVERIFY(slider->numericTextField());
        QCOMPARE(slider->width(), 152);
        QCOMPARE(slider->numericTextField()->geometry(), QRect(20 + 152 + 8, 33, 40, 20));
        QCOMPARE(slider->tickMarkValueLabels().size(), 2);
        QCOMPARE(slider->tickMarkValueLabels().at(0)->text(), QStringLiteral("1"));
        QCOMPARE(slider->tickMarkValueLabels().at(1)->text(), QStringLiteral("12"));
        // Moving to another superview adds no second field.
        QWidget other;
        slider->setParent(&other);
        QCOMPARE(other.findChildren<QLineEdit *>().size(), 0);
        slider->setParent(&window);
        QCOMPARE(window.findChildren<QLineEdit *>().size(), 1);
        window.show();
        window.grab().save(QStringLiteral(KW_BINARY_DIR "/NumericSlider.png"));
    }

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
        slider->setRange(1, 12);
        ChartOptions options;
        QVERIFY(Binding::bind(slider, QStringLiteral("value"), &options, QStringLiteral("generations")));
        QCOMPARE(slider->value(), 4);
        window.show();
        QLineEdit *field = slider->numericTextField();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(options.generations(), stored);
        QCOMPARE(slider->value(), stored);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), QString::number(stored));
    }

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
