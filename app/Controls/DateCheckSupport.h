#pragma once

#include "platform/Widgets/Binding.h"

#include <QRectF>
#include <QString>

class KeyValueCoding;
class QPainter;
class QToolButton;
class QWidget;

// The date check shared by the date fields and the date cell.
namespace DateCheckSupport {
// Empty text counts as valid; any other text is valid when the date parser reads a date from it.
bool isValidDateText(const QString &text);
// The alert sign at the right end of a field of that size: {w - 18, 0, 14, h}.
QRectF rectForAlertSign(const QSizeF &fieldSize);
// The alert image fitted and centred into rect.
void drawAlertSign(QPainter *painter, const QRectF &rect);
// The tool tip of the sign.
QString warningToolTip();
// Checks text into dateIsValid; answers whether the field must redraw: when the validity changed,
// and always for an empty text.
bool updateValidity(const QString &text, bool *dateIsValid);
// The borderless calendar button that opens the date picker.
QToolButton *newCalendarButton(QWidget *parent, const QString &objectName);

// The object and key path of a field's value binding, for writing a picked date to them.
class RememberedBinding
{
public:
    // Binds like Binding::bind; every binding is remembered (the value binding is the one meant).
    Binding *bind(QWidget *control, const QString &name, KeyValueCoding *object, const QString &keyPath,
        const Binding::Options &options);
    // The object while the control's value binding to it lasts (it ends when the object goes).
    KeyValueCoding *object(QWidget *control) const;
    QString keyPath() const { return m_keyPath; }

private:
    KeyValueCoding *m_object = nullptr;
    QString m_keyPath;
};
inline constexpr char calendarImageName[] = "SmallCalendarIcon";
inline constexpr char alertImageName[] = "AlertIcon";
} // namespace DateCheckSupport
