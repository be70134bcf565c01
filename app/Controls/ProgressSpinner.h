#pragma once

#include <QTimer>
#include <QWidget>

// A small spinning wheel of twelve spokes: the busy indicator of panes and sheets. It lets clicks
// through to what lies beneath.
class ProgressSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressSpinner(QWidget *parent = nullptr);

    void startAnimation() { m_timer.start(); }
    void stopAnimation() { m_timer.stop(); }
    bool isAnimating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};
