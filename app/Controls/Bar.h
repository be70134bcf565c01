#pragma once

#include <QWidget>

class QPainter;

// A strip with a vertical gradient of the window's tint colour, almost white (a little stronger in
// the active window), with optional thin dark lines along its top and bottom edges and optionally
// rounded lower corners. The base of the button bars and the function bar.
class Bar : public QWidget
{
    Q_OBJECT
public:
    explicit Bar(QWidget *parent = nullptr);

    bool drawBlackLineAtTop() const { return m_drawBlackLineAtTop; }
    void setDrawBlackLineAtTop(bool draw);
    bool drawBlackLineAtBottom() const { return m_drawBlackLineAtBottom; }
    void setDrawBlackLineAtBottom(bool draw);
    int bottomCornerRounding() const { return m_bottomCornerRounding; }
    void setBottomCornerRounding(int radius);

    // The two gradient colours (top, bottom) for a tint, in the active window or another one.
    static QColor gradientTopColor(const QColor &tint, bool windowIsMain);
    static QColor gradientBottomColor(const QColor &tint, bool windowIsMain);

protected:
    // The bar's drawing; phase is the bar's top-left corner in its window.
    virtual void drawContentWithClipRect(
        QPainter *painter, const QRectF &clipRect, const QPointF &patternPhase);
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool m_drawBlackLineAtTop = false;
    bool m_drawBlackLineAtBottom = false;
    int m_bottomCornerRounding = 0;
};
