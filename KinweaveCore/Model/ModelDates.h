#pragma once

#include <QDateTime>
#include <QString>

// The model's view of a date text: its parse as a point in time for sorting and comparison
// (midnight UTC of the day the text stands for), or an invalid value when it does not parse.
QDateTime modelDateFromText(const QString &text);
