/*
 * Checks the flat text field and pop-up button by numbers and by pixels. The pop-up's image and
 * title rectangles are computed by static cell functions and tested without a window. The painting
 * tests show a real window, grab it into an image and read single pixels, so their coordinates
 * hold for a device pixel ratio of 1.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/LightBorderedTextField.h"
#include "app/Controls/LightBorderedTextFieldCell.h"

// The flat controls of the editors, as they appear on screen.
class TestLightBordered : public QObject
{
    Q_OBJECT
private slots:
    void popUpGeometryScalesWithTheFont_data();
    void popUpGeometryScalesWithTheFont();
    void textFieldShowsBackgroundFrameAndText();
    void popUpFillsOnlyWithABackgroundColour();
};

// The 12 point row is the base and the others scale by pointSize / 12. At 13 points the image x of
// 4.33 becomes 4 and the width of 21.67 becomes 21, so both are cut down, while the title x of
// 23.83 keeps its fraction.
void TestLightBordered::popUpGeometryScalesWithTheFont_data()
{
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<qreal>("imageX");
    QTest::addColumn<qreal>("imageWidth");
    QTest::addColumn<qreal>("titleX");
    QTest::newRow("12 points") << 12.0 << 4.0 << 20.0 << 22.0;
    QTest::newRow("24 points") << 24.0 << 8.0 << 40.0 << 44.0;
    QTest::newRow("13 points") << 13.0 << 4.0 << 21.0 << 13.0 / 12 * 22;
}

void TestLightBordered::popUpGeometryScalesWithTheFont()
{
    QFETCH(qreal, pointSize);
    QFETCH(qreal, imageX);
    QFETCH(qreal, imageWidth);
    QFETCH(qreal, titleX);
    const QRectF bounds(0, 2, 150, 20);
    const QRectF image = LightBorderedPopUpButtonCell::imageRectForBounds(bounds, pointSize);
    // Only x and width of the image follow the font. Its y is one above the bounds, and the
    // title's size is 146 by 21 at every font size.
    QCOMPARE(image, QRectF(imageX, 1, imageWidth, 20));
    const QRectF title = LightBorderedPopUpButtonCell::titleRectForBounds(bounds, pointSize);
    QCOMPARE(title, QRectF(titleX, 2, 146, 21));
}

void TestLightBordered::textFieldShowsBackgroundFrameAndText()
{
    QWidget window;
    auto *field = new LightBorderedTextField(&window);
    field->setGeometry(10, 10, 160, 22);
    field->setBackgroundColor(QColor(250, 248, 240));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor frame = LightBorderedTextFieldCell::frameColor();
    QImage picture = field->grab().toImage();
    // The middle of each edge. The field is 160 by 22, so its last column is 159 and its last row
    // 21.
    for (const QPoint &p : {QPoint(0, 11), QPoint(159, 11), QPoint(80, 0), QPoint(80, 21)})
        QCOMPARE(picture.pixelColor(p).rgb(), frame.rgb());
    // Empty: nothing but the background inside the frame, not even a placeholder.
    field->setPlaceholderText(QStringLiteral("Given names"));
    field->clearFocus(); // no text cursor
    picture = field->grab().toImage();
    for (int y = 1; y < 21; ++y) {
        for (int x = 1; x < 159; ++x)
            QCOMPARE(picture.pixelColor(x, y).rgb(), QColor(250, 248, 240).rgb());
    }

    field->setText(QStringLiteral("Kettering"));
    picture = field->grab().toImage();
    int firstInk = -1;
    // Searches column by column from the left for the first dark pixel. The background has a gray
    // value of 247, far above the limit of 150, and rows 3 to 18 keep clear of the frame. Without
    // any ink the result stays -1 and the check below fails.
    for (int x = 1; x < 159 && firstInk < 0; ++x) {
        for (int y = 3; y < 19; ++y) {
            if (qGray(picture.pixel(x, y)) < 150) {
                firstInk = x;
                break;
            }
        }
    }
    // The text starts inside the 5-point inset.
    QVERIFY2(firstInk >= 5 && firstInk <= 9, qPrintable(QString::number(firstInk)));
}

void TestLightBordered::popUpFillsOnlyWithABackgroundColour()
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(200, 230, 255));
    window.setPalette(palette);
    auto *popUp = new LightBorderedPopUpButton(&window);
    popUp->addItems({QStringLiteral("Birth"), QStringLiteral("Death")});
    popUp->setGeometry(10, 10, 160, 22);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Grabs the window and not the button, because only then does the parent's colour appear
    // behind an unfilled button. The offset is the button's position in the window.
    const auto pixelOfPopUp = [&window](const QPoint &p) {
        return window.grab().toImage().pixelColor(p + QPoint(10, 10));
    };
    // No fill: the window shows through; the arrows are drawn at the right end.
    QCOMPARE(pixelOfPopUp(QPoint(5, 11)).rgb(), QColor(200, 230, 255).rgb());
    // Samples one point in the upper and one in the lower part of the arrows, (151, 9) and (151,
    // 14). The bare window colour has a value of 255, so less than 230 means something was drawn
    // there.
    QVERIFY(pixelOfPopUp(QPoint(160 - 12 + 3, 11 - 5 + 3)).value() < 230);
    QVERIFY(pixelOfPopUp(QPoint(160 - 12 + 3, 11 - 5 + 8)).value() < 230);
    popUp->setBackgroundColor(Qt::white);
    QCOMPARE(pixelOfPopUp(QPoint(5, 11)).rgb(), QColor(Qt::white).rgb());
}

KW_TEST_MAIN(TestLightBordered)
#include "tst_lightbordered.moc"
