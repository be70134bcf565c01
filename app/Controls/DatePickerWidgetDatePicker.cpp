#include "app/Controls/DatePickerWidgetDatePicker.h"

#include <QTableView>

DatePickerWidgetDatePicker::DatePickerWidgetDatePicker(QWidget *parent)
    : QCalendarWidget(parent)
{
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The calendar reports a double click (or Return) on a day of the grid, never one on its headers.
    connect(this, &QCalendarWidget::activated, this, &DatePickerWidgetDatePicker::dateActivated);
}

QTableView *DatePickerWidgetDatePicker::dayGrid() const
{
    return findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
}

void DatePickerWidgetDatePicker::dateActivated()
{
    if (m_doubleClickTarget && m_doubleClickAction)
        m_doubleClickAction(this);
}
