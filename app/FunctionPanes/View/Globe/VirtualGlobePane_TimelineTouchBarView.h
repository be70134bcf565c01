#pragma once

#include <QPointer>
#include <QWidget>

class OSMOpenGLView;
class OSMPinController;

// The globe's timeline on the Touch Bar: a strip from blue (the first event year) to red (the end of
// the last), a tick per dated event of the pins shown and a pointer at the selected event. Sliding
// along it shows the year under the finger; lifting it snaps to the nearest event, which the person
// list then selects. The mouse stands in for the finger.
class VirtualGlobePane_TimelineTouchBarView : public QWidget
{
    Q_OBJECT
public:
    VirtualGlobePane_TimelineTouchBarView(const QRect &frame, int firstEventYear, int lastEventYear,
        OSMOpenGLView *openGLView, QWidget *parent = nullptr);

    // The pins whose years and events it shows; the globe's unless set.
    void setPinController(OSMPinController *controller) { m_pinController = controller; }
    OSMPinController *pinController() const;
    int firstEventYear() const { return m_firstEventYear; }
    int lastEventYear() const { return m_lastEventYear; }
    double normalizedPointerPosition() const { return m_normalizedPointerPosition; }
    bool hidePointer() const { return m_hidePointer; }
    bool hideYear() const { return m_hideYear; }
    QString yearString() const { return m_yearString; }

    Q_INVOKABLE void updatePointerPosition();
    void updatePointerToNormalizedPosition(double position) { m_normalizedPointerPosition = position; }
    double floatYearDateForDate(const QDateTime &date, bool normalized) const;
    void dragPointerToNormalizedPosition(double p);
    void snapPointerToNearestEventForNormalizedPosition(double p);

    // The finger's touches, from the mouse.
    void touchesBegan(const QPointF &at);
    void touchesMoved(const QPointF &at);
    void touchesEnded(const QPointF &at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double positionOf(const QPointF &at) const;

    QPointer<OSMOpenGLView> m_openGLView;
    OSMPinController *m_pinController = nullptr;
    int m_firstEventYear;
    int m_lastEventYear;
    double m_normalizedPointerPosition = 0;
    qreal m_verticalGradientInset = 2;
    qreal m_horizontalGradientInset = 2;
    bool m_hidePointer = true;
    bool m_hideYear = true;
    QString m_yearString;
};
