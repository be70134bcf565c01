#pragma once

#include <QCalendarWidget>
#include <QPointer>

#include <functional>

class QTableView;

// The calendar of the date picker widget. A double click on a day of the grid (not on the month
// header or the names of the days) sends the double-click action to its target, after the click
// selected the day; Return on the grid does the same.
class DatePickerWidgetDatePicker : public QCalendarWidget
{
    Q_OBJECT
public:
    using Action = std::function<void(DatePickerWidgetDatePicker *picker)>;

    explicit DatePickerWidgetDatePicker(QWidget *parent = nullptr);

    void setDoubleClickTarget(QObject *target) { m_doubleClickTarget = target; }
    QObject *doubleClickTarget() const { return m_doubleClickTarget; }
    void setDoubleClickAction(Action action) { m_doubleClickAction = std::move(action); }

    // The grid of days (for tests and for callers that style it).
    QTableView *dayGrid() const;

private:
    void dateActivated();

    QPointer<QObject> m_doubleClickTarget;
    Action m_doubleClickAction;
};
