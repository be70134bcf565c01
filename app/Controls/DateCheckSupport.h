#pragma once

#include <QRectF>
#include <QString>

class QPainter;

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
inline constexpr char calendarImageName[] = "SmallCalendarIcon";
inline constexpr char alertImageName[] = "AlertIcon";
} // namespace DateCheckSupport
