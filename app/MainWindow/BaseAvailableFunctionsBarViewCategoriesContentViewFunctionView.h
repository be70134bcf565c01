#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>

class AvailableFunctionsBarViewCategoriesContentView;

// A drawn button of the category strip: an icon mask above a short title, an optional red count
// badge, a highlight while the mouse is over it and the category's colour while it is the function on
// screen. Subclasses give title, icon and count.
class BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView : public QWidget
{
    Q_OBJECT
public:
    BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView(
        const QRect &frame, AvailableFunctionsBarViewCategoriesContentView *strip);
    ~BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView() override;

    AvailableFunctionsBarViewCategoriesContentView *categoriesContentView() const;
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    bool mouseInside() const { return m_mouseInside; }

    // The cell width the button needs: its title's width, at least 48, plus 8.
    int requiredWidth() const;

    virtual QString title() const;
    virtual QImage iconMask() const;
    // Negative: no badge.
    virtual int countNumberToDisplay() const;
    virtual QFont titleFont() const;

    // The strip is being replaced.
    virtual void categoriesContentViewWillOrderOut() { }

protected:
    virtual void mouseDidEnter() { }
    virtual void mouseDidExit() { }
    virtual void mouseDown() { }
    virtual void mouseUp();
    virtual void keyWindowChanged() { }

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setMouseInside(bool inside);
    // A button laid out under a resting mouse takes the hover at once, without waiting for a move.
    void updateMouseInsideFromCursor();

    QPointer<AvailableFunctionsBarViewCategoriesContentView> m_strip;
    bool m_isSelected = false;
    bool m_mouseInside = false;
};
