/*
 * Offers a calendar in a floating widget, with buttons that step the year by 1 or 10 and an OK
 * button. The constructor builds the content and wires it: year buttons go through changeYear,
 * while OK and a double click in the calendar both go to commit. The calendar holds the only copy
 * of the chosen date, which date and dateString read back. Text comes in and goes out through the
 * date parser.
 */
#include "app/Controls/DatePickerWidget.h"

#include "app/Controls/DatePickerWidgetDatePicker.h"
#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "platform/Localization.h"

#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {
QToolButton *yearButton(QWidget *parent, const char *imageName, const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(imageName));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(
        QIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QString::fromUtf8(imageName)))));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::NoFocus);
    // Held down, the step repeats.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(120);
    return button;
}
} // namespace

DatePickerWidget::DatePickerWidget(QObject *parent)
    : BaseFloatingWidget(parent)
{
    // Created without a parent and handed to setContentView once everything is in place.
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("DatePickerWidgetContent"));
    auto *picker = new DatePickerWidgetDatePicker(content);
    m_picker = picker;
    picker->setDoubleClickTarget(this);
    picker->setDoubleClickAction([this](DatePickerWidgetDatePicker *) { commit(m_picker); });

    m_back10YearsButton = yearButton(content, "DatePickerFastBack", QStringLiteral("−10"));
    m_back1YearsButton = yearButton(content, "DatePickerBack", QStringLiteral("−1"));
    m_forward1YearsButton = yearButton(content, "DatePickerForward", QStringLiteral("+1"));
    m_forward10YearsButton = yearButton(content, "DatePickerFastForward", QStringLiteral("+10"));
    for (QAbstractButton *button : {m_back10YearsButton.data(), m_back1YearsButton.data(),
             m_forward1YearsButton.data(), m_forward10YearsButton.data()})
        connect(button, &QAbstractButton::clicked, this, [this, button] { changeYear(button); });

    auto *ok = new QPushButton(L("CoreCommon", "_Common_OKButton"), content);
    ok->setObjectName(QStringLiteral("DatePickerWidgetOKButton"));
    ok->setDefault(true);
    connect(ok, &QAbstractButton::clicked, this, [this, ok] { commit(ok); });
    m_commitButton = ok;

    // The year buttons stand in a row above the calendar, the far ones at the edges; OK is centred
    // under it.
    const QSize calendar = picker->sizeHint().expandedTo(QSize(140, 160));
    // At the smallest calendar size, 140 by 160, the buttons start at 0, 22, 98 and 120, the
    // calendar covers 24 to 184 in height, OK starts at 192 and the content is 216 high.
    const int width = calendar.width();
    m_back10YearsButton->setGeometry(0, 0, 20, 20);
    m_back1YearsButton->setGeometry(22, 0, 20, 20);
    m_forward1YearsButton->setGeometry(width - 42, 0, 20, 20);
    m_forward10YearsButton->setGeometry(width - 20, 0, 20, 20);
    picker->setGeometry(0, 24, width, calendar.height());
    const int okTop = 24 + calendar.height() + 8;
    ok->setGeometry(width / 2 - 40, okTop, 80, 24);
    content->resize(width, okTop + 24);
    setContentView(content);
    setDate(QDate::currentDate());
}

void DatePickerWidget::setDateString(const QString &text)
{
    const QDate parsed = DateParser::dateFromString(text);
    setDate(parsed.isValid() ? parsed : QDate::currentDate());
}

QString DatePickerWidget::dateString() const
{
    return DateParser::stringFromDateInDefaultFormat(date());
}

QDate DatePickerWidget::date() const
{
    return m_picker ? m_picker->selectedDate() : QDate();
}

void DatePickerWidget::setDate(const QDate &date)
{
    // An invalid date is ignored, so the earlier selection stays.
    if (!m_picker || !date.isValid())
        return;
    m_picker->setSelectedDate(date);
    // The page is set along with the selection, so that the month shown is the one with the chosen
    // day.
    m_picker->setCurrentPage(date.year(), date.month());
}

int DatePickerWidget::yearStepForButton(const DatePickerWidget *widget, const QObject *sender)
{
    // Null is ruled out first: a guarded button pointer whose button is gone is null too and would
    // otherwise match a null sender.
    if (!widget || !sender)
        return 0;
    if (sender == widget->m_back10YearsButton)
        return -10;
    if (sender == widget->m_forward10YearsButton)
        return 10;
    if (sender == widget->m_back1YearsButton)
        return -1;
    if (sender == widget->m_forward1YearsButton)
        return 1;
    return 0;
}

void DatePickerWidget::changeYear(QObject *sender)
{
    // The step counts from the selected date, not from the page on view. From 29 February 2024, +1
    // gives 28 February 2025, and -1 from there gives 28 February 2024, so the 29th does not come
    // back.
    const int step = yearStepForButton(this, sender);
    const QDate current = date();
    if (step == 0 || !current.isValid())
        return;
    // Month and day stay; the 29th of February becomes the 28th in a common year.
    setDate(current.addYears(step));
}

void DatePickerWidget::widgetDidOpen()
{
    // The base class handles the opening first; the use is counted after that, once for each call.
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}
