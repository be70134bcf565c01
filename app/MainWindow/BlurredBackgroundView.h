#pragma once

#include <QPointer>
#include <QWidget>

// A light translucent backdrop for interface files. Mode 1 gives the effect material 1, mode 0
// material 3; state 0 follows the window's active state, 1 is always active. Other values are kept
// without effect.
class BlurredBackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit BlurredBackgroundView(QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    void setMode(int mode);
    int state() const { return m_state; }
    void setState(int state);
    // The effect view's material and state.
    int material() const { return m_material; }
    int effectState() const { return m_effectState; }
    QWidget *backgroundView() const { return m_backgroundView; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_backgroundView;
    int m_mode = 1;
    int m_state = 0;
    int m_material = 1;
    int m_effectState = 0;
};
