#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

class AvailableFunctionsBarViewCategoriesContentViewFunctionView;
class PaneCategoryFunction;

// The speech bubble under a function button with the function's full title and its count. It is
// drawn inside the button's window rather than as a window of its own: not every Linux desktop lets
// a window place itself, and inside the window it moves with it. The bubble is kept within the
// window, its arrow still pointing at the button.
class AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow : public QWidget
{
    Q_OBJECT
public:
    // focusPoint: the middle of the button's bottom edge, in the coordinates of the button's window.
    AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow(const QPoint &focusPoint,
        PaneCategoryFunction *function,
        AvailableFunctionsBarViewCategoriesContentViewFunctionView *functionView);

    PaneCategoryFunction *paneCategoryFunction() const { return m_function; }
    AvailableFunctionsBarViewCategoriesContentViewFunctionView *functionView() const;
    void setFunctionView(AvailableFunctionsBarViewCategoriesContentViewFunctionView *view);
    // Shift of the arrow to the left of the bubble's centre (negative: to the right).
    int arrowOffsetX() const { return m_arrowOffsetX; }

    // Fades in while rising 10 points into place (at once without animations).
    void showOrderInAnimation();

    static QFont titleFont();
    static QFont countFont();
    static QSize requiredSizeForPaneCategoryFunction(const PaneCategoryFunction *function);
    // The bubble and its arrow for a view of that size.
    static QPainterPath bezierPathForBackground(const QSizeF &size, int arrowOffsetX);
    // Where a bubble of that size pointing at focusPoint goes inside bounds, and the arrow's offset.
    static QRect placedFrame(
        const QPoint &focusPoint, const QSize &size, const QRect &bounds, int *arrowOffsetX);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<PaneCategoryFunction> m_function;
    QPointer<AvailableFunctionsBarViewCategoriesContentViewFunctionView> m_functionView;
    int m_arrowOffsetX = 0;
};
