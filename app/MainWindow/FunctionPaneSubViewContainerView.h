#pragma once

#include <QMutex>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class BaseFunctionPaneContainerSubViewController;

// The frame of one part of a pane: it paints the part's background and, unless the part says
// otherwise, a header tab with the part's name along its top. It also carries the exact rectangle a
// sliding part has reached and the one it moves to, since its frame holds whole points only.
class FunctionPaneSubViewContainerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int headerTabHeight = 23;

    explicit FunctionPaneSubViewContainerView(const QRect &frame, QWidget *parent = nullptr);
    ~FunctionPaneSubViewContainerView() override;

    BaseFunctionPaneContainerSubViewController *controller() const;
    void setController(BaseFunctionPaneContainerSubViewController *controller);
    QRectF animationCurrentRect() const;
    void setAnimationCurrentRect(const QRectF &rect);
    QRectF animationTargetRect() const;
    void setAnimationTargetRect(const QRectF &rect);

    // In the view's own coordinates (top-left origin): the tab along the top, the content below it.
    QRectF rectForTopBarWithStyle(int style) const;
    QRectF rectForContentWithStyle(int style) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPointer<QObject> m_controllerGuard;
    BaseFunctionPaneContainerSubViewController *m_controller = nullptr;
    mutable QMutex m_rectMutex;
    QRectF m_animationCurrentRect;
    QRectF m_animationTargetRect;
};
