/*
 * Turns parsed date texts into QDateTime; fixing UTC makes equal days compare equal in any time
 * zone.
 */
#include "KinweaveCore/Model/ModelDates.h"

#include "KinweaveCore/Dates/DateParser.h"

QDateTime modelDateFromText(const QString &text)
{
    if (text.isEmpty())
        return QDateTime();
    const QDate date = DateParser::dateFromString(text);
    return date.isValid() ? date.startOfDay(Qt::UTC) : QDateTime();
}
