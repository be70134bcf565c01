#pragma once

#include <QPointer>
#include <QWidget>

#include "app/Controls/DatePickerWidget.h"
#include "app/Controls/LightBorderedDateCheckInnerTextField.h"
#include <QToolButton>

// A date entry of the editors: a flat checking field (see DateCheckTextField) with the calendar
// button inside the same frame. Owners bind the value on textFieldForBindings(). A date picked goes
// to the inner field's bound object, or into its text, after which the inner field's
// editingFinished tells the owner.
class LightBorderedDateCheckTextField : public QWidget
{
    Q_OBJECT
public:
    explicit LightBorderedDateCheckTextField(QWidget *parent = nullptr);
    ~LightBorderedDateCheckTextField() override;

    LightBorderedDateCheckInnerTextField *innerTextField() const { return m_innerTextField; }
    LightBorderedDateCheckInnerTextField *textFieldForBindings() const { return m_innerTextField; }
    QToolButton *datePickerButton() const { return m_datePickerButton; }
    DatePickerWidget *currentPicker() const { return m_currentPicker; }

    void setFont(const QFont &font);
    QFont font() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;
    bool isEditable() const;
    void setEditable(bool editable);

    void openDatePicker();
    void datePickerCommitted();

    void teardown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<LightBorderedDateCheckInnerTextField> m_innerTextField;
    QPointer<QToolButton> m_datePickerButton;
    QPointer<DatePickerWidget> m_currentPicker;
};
