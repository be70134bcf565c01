/*
 * Turns an event's stored dates and link into what a reader sees. The age text is built on the
 * numeric age, which runs from the reference date to the event's start, while the year text reads
 * both ends of the period. Nothing is cached, so each call follows the current attributes.
 */
#include "KinweaveCore/Model/Entities/HistoryEvent.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/HistoryCategory.h"

#include <QUrl>

#include <cmath>

KW_MANAGED_OBJECT_CLASS(HistoryEvent)

HistoryCategory *HistoryEvent::historyCategory() const
{
    return static_cast<HistoryCategory *>(toOne(KW_RELATIONSHIP_INDEX("historyCategory")));
}

void HistoryEvent::setHistoryCategory(HistoryCategory *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("historyCategory"), value);
}

QString HistoryEvent::dateString() const
{
    const QDateTime start = startDate();
    if (!start.isValid())
        return QString();
    const QString from = QString::number(start.date().year());
    const QDateTime end = endDate();
    // An end in the start's year adds nothing: 1914 to 1914 gives "1914", 1914 to 1918 gives
    // "1914–1918".
    if (!end.isValid() || end.date().year() == start.date().year())
        return from;
    return from + QStringLiteral("–") + QString::number(end.date().year());
}

double HistoryEvent::ageAtStartSinceDate(const QDateTime &reference) const
{
    return DateParser::yearsAfterDate(reference.date(), startDate().date());
}

QString HistoryEvent::ageSinceDateAsString(const QDateTime &reference) const
{
    const double age = ageAtStartSinceDate(reference);
    // NaN has to be caught here, before it reaches the formatter as a number.
    return std::isnan(age) ? QString() : DateParser::stringFromAge(float(age));
}

QString HistoryEvent::wikiLink() const
{
    const QString value = link().trimmed();
    if (value.isEmpty())
        return QString();
    const QUrl url(value, QUrl::StrictMode);
    // Only web addresses go as they are; any other scheme is read as an article title.
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        return value;
    // "Battle of Hastings" becomes "wiki/Battle_of_Hastings".
    QString title = value;
    title.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("wiki/") + title;
}

void HistoryEvent::registerDerivedKeys() { }
