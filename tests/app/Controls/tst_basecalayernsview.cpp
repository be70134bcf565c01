#include "tests/support/TestSupport.h"

#include "app/Controls/BaseCALayerNSView.h"

#include <QMouseEvent>

namespace {
// Writes down what reaches it; a layer that takes presses when asked.
class Button : public CALayerResponder
{
public:
    explicit Button(const QString &name, QStringList *log, bool takes = true)
        : m_log(log)
        , m_takes(takes)
    {
        setObjectName(name);
    }
    bool mouseDown(const QPointF &point) override
    {
        m_log->append(objectName() + QStringLiteral(" down %1,%2").arg(point.x()).arg(point.y()));
        return m_takes;
    }
    bool mouseUp(const QPointF &, bool inside, bool dragged) override
    {
        m_log->append(objectName() + QStringLiteral(" up inside=%1 dragged=%2").arg(inside).arg(dragged));
        return true;
    }
    bool mouseDoubleClick(const QPointF &, bool, bool) override
    {
        m_log->append(objectName() + QStringLiteral(" double"));
        return true;
    }
    bool mouseEntered() override
    {
        m_log->append(objectName() + QStringLiteral(" entered"));
        return true;
    }
    bool mouseExited() override
    {
        m_log->append(objectName() + QStringLiteral(" exited"));
        return true;
    }

private:
    QStringList *m_log;
    bool m_takes;
};

// Takes presses on "taken" itself and logs what it gets.
class View : public BaseCALayerNSView
{
public:
    QStringList log;
    bool mouseDown(const QPointF &point, CALayerResponder *inLayer) override
    {
        if (inLayer->objectName() != QLatin1String("taken"))
            return false;
        log.append(
            QStringLiteral("view down %1 %2,%3").arg(inLayer->objectName()).arg(point.x()).arg(point.y()));
        return true;
    }
    bool mouseDraggedInLayer(CALayerResponder *layer, const QPointF &, const QPointF &delta) override
    {
        log.append(
            QStringLiteral("view drag %1 %2,%3").arg(layer->objectName()).arg(delta.x()).arg(delta.y()));
        return true;
    }
    bool mouseDownWithoutResponderHit(const QPointF &point) override
    {
        log.append(QStringLiteral("view down nothing %1,%2").arg(point.x()).arg(point.y()));
        return true;
    }
    bool mouseUpWithoutResponderHit(const QPointF &) override
    {
        log.append(QStringLiteral("view up nothing"));
        return true;
    }
};
} // namespace

class TestBaseCALayerNSView : public QObject
{
    Q_OBJECT
private slots:
    void eventsGoToTheViewThenToTheLayer()
    {
        View view;
        view.resize(300, 100);
        // A group moved 10 right holds the two buttons; a plain label lies over part of "plain".
        DrawingLayer group;
        group.setFrame(QRectF(0, 0, 300, 100));
        group.setSublayerTransform(QTransform::fromTranslate(10, 0));
        view.layer()->addSublayer(&group);
        Button taken(QStringLiteral("taken"), &view.log);
        taken.setFrame(QRectF(0, 0, 100, 100));
        Button plain(QStringLiteral("plain"), &view.log);
        plain.setFrame(QRectF(120, 0, 100, 100));
        DrawingLayer label;
        label.setFrame(QRectF(20, 20, 40, 40));
        plain.addSublayer(&label);
        group.addSublayer(&taken);
        group.addSublayer(&plain);
        view.show();

        // The view takes the press on "taken" (with the point in the group's sublayer space), so the
        // layer hears nothing of it; the drag and the release follow the layer pressed.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(&view, QPoint(60, 52));
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 52), view.mapToGlobal(QPointF(60, 52)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(60, 52));
        QCOMPARE(view.log.mid(0, 3),
            QStringList({"view down taken 40,50", "view drag taken 10,2", "taken up inside=1 dragged=1"}));

        // A press on the label inside "plain" goes up the tree to the responder, in its own space.
        view.log.clear();
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(160, 40));
        QCOMPARE(view.log.mid(0, 2), QStringList({"plain down 30,40", "plain up inside=1 dragged=0"}));

        // Nothing there: the view hears of it without a layer.
        view.log.clear();
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(280, 40));
        QCOMPARE(view.log.mid(0, 2), QStringList({"view down nothing 280,40", "view up nothing"}));

        // A hidden responder is passed over.
        view.log.clear();
        plain.setHidden(true);
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(160, 40));
        QCOMPARE(view.log.mid(0, 2), QStringList({"view down nothing 160,40", "view up nothing"}));
        plain.setHidden(false);

        // The release of a double click is the layer's double click.
        view.log.clear();
        const QPointF at(160, 40);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                 QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
        }
        QCOMPARE(view.log.filter(QStringLiteral("plain "))
                     .filter(QRegularExpression(QStringLiteral("down|up|double"))),
            QStringList(
                {"plain down 30,40", "plain up inside=1 dragged=0", "plain down 30,40", "plain double"}));

        // Hovering enters and leaves.
        QTest::mouseMove(&view, QPoint(280, 40));
        view.log.clear();
        QTest::mouseMove(&view, QPoint(160, 40));
        QTest::mouseMove(&view, QPoint(165, 45));
        QTest::mouseMove(&view, QPoint(280, 40));
        QCOMPARE(view.log, QStringList({"plain entered", "plain exited"}));
    }
};

KW_TEST_MAIN(TestBaseCALayerNSView)
#include "tst_basecalayernsview.moc"
