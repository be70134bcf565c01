#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QSlider>

// A slider with a small number field to its right that shows and takes its value, and, with tick
// marks, labels of its minimum and maximum under its ends. A typed value is clamped into the range
// and written through the slider's "value" binding when it has one.
class NumericSlider : public QSlider
{
    Q_OBJECT
public:
    explicit NumericSlider(QWidget *parent = nullptr);
    ~NumericSlider() override;

    // Adds the field and labels to the superview, once; runs again when the slider changes parent.
    void setup();
    QLineEdit *numericTextField() const { return m_numericTextField; }
    const QList<QPointer<QLabel>> &tickMarkValueLabels() const { return m_tickMarkValueLabels; }

    void updateNumericTextField();
    void updateTickMarkLabels();
    void textFieldDidChange();
    void setMinimumValue(int value);
    void setMaximumValue(int value);

protected:
    bool event(QEvent *event) override;

private:
    void addNumericTextFieldToSuperView();
    void addTickMarkValueLabelsToSuperView();

    QPointer<QLineEdit> m_numericTextField;
    QList<QPointer<QLabel>> m_tickMarkValueLabels;
    bool m_updatingField = false;
};

// A slider that tells a begin action when the user starts dragging it and an end action when the drag
// ends (the tree's zoom stays cheap while dragging).
class NSBeginEndSlider : public QSlider
{
    Q_OBJECT
public:
    using Action = std::function<void(NSBeginEndSlider *)>;
    using QSlider::QSlider;
    void setBeginAction(Action action) { m_beginAction = std::move(action); }
    void setEndAction(Action action) { m_endAction = std::move(action); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Action m_beginAction;
    Action m_endAction;
    bool m_tracking = false;
};
