#include "tests/support/TestSupport.h"

#include "KinweaveCore/Drawing/DropShadowLayer.h"

#include <QPainter>

class TestDropShadowLayer : public QObject
{
    Q_OBJECT

private slots:
    // A panel's shadow falls beside it by the offset, softened at its edge, follows the panel's
    // frame, opacity and look, and takes no clicks.
    void theShadowFollowsItsLayer()
    {
        DrawingLayer root;
        root.setFrame(QRectF(0, 0, 200, 200));
        DrawingLayer panel;
        panel.setFrame(QRectF(40, 40, 80, 60));
        panel.setBackgroundColor(Qt::white);
        DropShadowLayer shadow(&panel);
        shadow.setShadow(Qt::black, 0.8, 3, QPointF(6, 6));
        shadow.setFrame(root.bounds());
        root.addSublayer(&shadow);
        root.addSublayer(&panel);

        const auto paint = [&root] {
            QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            root.render(&painter, root.bounds());
            return image;
        };
        QImage image = paint();
        // Beneath the panel's lower right corner, dark; outside the blur, untouched; the panel over it.
        QVERIFY(image.pixelColor(123, 103).lightness() < 140);
        QCOMPARE(image.pixelColor(160, 160), QColor(Qt::white));
        QCOMPARE(image.pixelColor(80, 70), QColor(Qt::white));
        // Soft: the edge is between the two.
        const int edge = image.pixelColor(126, 80).lightness();
        QVERIFY2(edge > 60 && edge < 255, qPrintable(QString::number(edge)));

        panel.setFrame(QRectF(100, 100, 50, 50));
        image = paint();
        QVERIFY(image.pixelColor(153, 153).lightness() < 140);
        QCOMPARE(image.pixelColor(123, 95), QColor(Qt::white));
        panel.setOpacity(0);
        QCOMPARE(paint().pixelColor(153, 153), QColor(Qt::white));
        // A look that changes in place, frame and opacity the same, changes the shadow too.
        panel.setOpacity(1);
        QVERIFY(paint().pixelColor(153, 153).lightness() < 140);
        panel.setBackgroundColor(Qt::transparent);
        QCOMPARE(paint().pixelColor(153, 153), QColor(Qt::white));
        panel.setBackgroundColor(Qt::white);
        shadow.setShadow(Qt::red, 1, 3, QPointF(6, 6));
        const QColor tinted = paint().pixelColor(153, 153);
        QVERIFY2(tinted.red() > 200 && tinted.green() < 140, qPrintable(tinted.name()));

        // Clicks go through to what lies beneath.
        QCOMPARE(root.hitTest(QPointF(10, 10)), &root);
    }
};

KW_TEST_MAIN(TestDropShadowLayer)
#include "tst_dropshadowlayer.moc"
