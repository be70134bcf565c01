#pragma once

#include <QWidget>

// A small pair of arrows that steps a whole number up and down within its bounds: a click on the
// upper half adds one, on the lower half takes one away; the arrow keys and the wheel do the same.
// Its value is its user property, so a "value" binding ties it to an option.
class Stepper : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
public:
    explicit Stepper(QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Kept within the bounds.
    void setValue(int value);
    int minimum() const { return m_minimum; }
    void setMinimum(int minimum);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);
    void stepUp() { setValueByUser(m_value + 1); }
    void stepDown() { setValueByUser(m_value - 1); }

    QSize sizeHint() const override { return {11, 16}; }

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void setValueByUser(int value);

    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 99;
};
