#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/DatePickerWidgetDatePicker.h"

#include <QAbstractButton>
#include <QDate>
#include <QPointer>

// A calendar for picking a date in a popover, with buttons that go ten years and one year back and
// forward (they repeat while held), and an OK button. OK and a double-clicked day commit the widget;
// the date field that opens it sets the text before each show and reads dateString when it commits.
class DatePickerWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    explicit DatePickerWidget(QObject *parent = nullptr);

    // The text's date as the date parser reads it; today when the text is no date.
    void setDateString(const QString &text);
    // The picker's date in the default date format.
    QString dateString() const;
    QDate date() const;
    void setDate(const QDate &date);

    // Moves the date by the sender's years: -10, -1, +1, +10 for the four year buttons, 0 otherwise.
    Q_INVOKABLE void changeYear(QObject *sender);
    static int yearStepForButton(const DatePickerWidget *widget, const QObject *sender);

    DatePickerWidgetDatePicker *picker() const { return m_picker; }
    QAbstractButton *back10YearsButton() const { return m_back10YearsButton; }
    QAbstractButton *forward10YearsButton() const { return m_forward10YearsButton; }
    QAbstractButton *back1YearsButton() const { return m_back1YearsButton; }
    QAbstractButton *forward1YearsButton() const { return m_forward1YearsButton; }
    QAbstractButton *commitButton() const { return m_commitButton; }

    void widgetDidOpen() override;

private:
    QPointer<DatePickerWidgetDatePicker> m_picker;
    QPointer<QAbstractButton> m_back10YearsButton;
    QPointer<QAbstractButton> m_forward10YearsButton;
    QPointer<QAbstractButton> m_back1YearsButton;
    QPointer<QAbstractButton> m_forward1YearsButton;
    QPointer<QAbstractButton> m_commitButton;
};
