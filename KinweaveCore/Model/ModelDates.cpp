#include "ModelDates.h"

#include <QRegularExpression>

QDateTime modelDateFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QDateTime();
    // Until the genealogical date parser is wired in: ISO dates and a four-digit year.
    const QDate iso = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (iso.isValid())
        return iso.startOfDay(Qt::UTC);
    static const QRegularExpression year(QStringLiteral("\\b(\\d{3,4})\\b"));
    const auto match = year.match(text);
    if (match.hasMatch())
        return QDate(match.captured(1).toInt(), 1, 1).startOfDay(Qt::UTC);
    return QDateTime();
}
