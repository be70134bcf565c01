#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QSlider>

// A slider with a small number field to its right that shows and takes its value, and, with tick
// marks, labels of its minimum and maximum under its ends. A typed value is clamped into the range
// and written through the slider's "value" binding when it has one.
//
// Its value is a number with at most one decimal place while fractions are allowed (and the slider is
// not restricted to tick-mark values), a whole number otherwise: use the value API below; the
// inherited integer range and value count the slider's steps (tenths while fractions are allowed).
class NumericSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(double doubleValue READ doubleValue WRITE setDoubleValue NOTIFY doubleValueChanged USER true)
public:
    explicit NumericSlider(QWidget *parent = nullptr);
    ~NumericSlider() override;

    // Adds the field and labels to the superview, once; runs again when the slider changes parent.
    void setup();
    QLineEdit *numericTextField() const { return m_numericTextField; }
    const QList<QPointer<QLabel>> &tickMarkValueLabels() const { return m_tickMarkValueLabels; }

    double doubleValue() const;
    void setDoubleValue(double value);
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    void setMinValue(double value);
    void setMaxValue(double value);
    // Only a change shows in the field.
    void setAllowsFloatValuesIfPossible(bool allows);
    bool allowsFloatValuesIfPossible() const { return m_allowsFloatValuesIfPossible; }
    void setAllowsTickMarkValuesOnly(bool only);
    bool allowsTickMarkValuesOnly() const { return m_allowsTickMarkValuesOnly; }
    // Whether the value may have a decimal place now.
    bool usesFractions() const { return m_allowsFloatValuesIfPossible && !m_allowsTickMarkValuesOnly; }

    // The field's text of a value, and the value of a text (false when it is none or, without
    // fractions, not whole).
    QString textForValue(double value) const;
    bool valueForText(const QString &text, double *value) const;

    void updateNumericTextField();
    void updateTickMarkLabels();
    void textFieldDidChange();

signals:
    void doubleValueChanged(double value);

protected:
    bool event(QEvent *event) override;

private:
    void addNumericTextFieldToSuperView();
    void addTickMarkValueLabelsToSuperView();
    // Puts the field to the right of the slider; with the whole frame given, the slider first
    // narrows to leave the field its room.
    void fitIntoFrame(bool geometryIsWholeFrame);
    // Integer steps per unit of the value.
    int scale() const { return usesFractions() ? 10 : 1; }
    // Maps the value range onto the inherited integer range, keeping the value.
    void applyScale();

    double m_minValue = 0;
    double m_maxValue = 99;
    bool m_allowsFloatValuesIfPossible = true;
    bool m_allowsTickMarkValuesOnly = false;
    // The scale the inherited range was last set with.
    int m_appliedScale = 1;
    QPointer<QLineEdit> m_numericTextField;
    QList<QPointer<QLabel>> m_tickMarkValueLabels;
    bool m_updatingField = false;
    // The width the slider gave itself beside its field, and whether it is placing itself now.
    int m_ownWidth = -1;
    bool m_placing = false;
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
