/*
 * Answers the history table's questions about a row by forwarding them to the entity the wrapper
 * points at, a world event or a person's event. Nothing is kept here between calls, so an answer
 * reflects the entity's present state. Ages count from the reference start date held by the base
 * class, and a missing category or conclusion type yields an empty image or text instead of a null
 * dereference.
 */
#include "app/FunctionPanes/Edit/History/HistoryWidgetEventWrappers.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/HistoryCategory.h"
#include "KinweaveCore/Model/Entities/HistoryEvent.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"

#include <cmath>

QImage HistoryEventHistoryWidgetEventWrapper::icon() const
{
    const HistoryCategory *category = m_historyEvent->historyCategory();
    return category ? category->icon() : QImage();
}

QString HistoryEventHistoryWidgetEventWrapper::title() const
{
    return m_historyEvent->localizedTitle();
}

QString HistoryEventHistoryWidgetEventWrapper::categoryTitle() const
{
    const HistoryCategory *category = m_historyEvent->historyCategory();
    return category ? category->localizedName() : QString();
}

QString HistoryEventHistoryWidgetEventWrapper::dateString() const
{
    return m_historyEvent->dateString();
}

QDateTime HistoryEventHistoryWidgetEventWrapper::dateForSorting() const
{
    // An event whose sorting date is invalid is ordered by its start date instead, so that it can
    // still find a place among the rows.
    return m_historyEvent->dateForSorting().isValid() ? m_historyEvent->dateForSorting()
                                                      : m_historyEvent->startDate();
}

double HistoryEventHistoryWidgetEventWrapper::ageSinceReferenceDate() const
{
    return m_historyEvent->ageAtStartSinceDate(referenceStartDateForAge());
}

QString HistoryEventHistoryWidgetEventWrapper::ageSinceReferenceDateAsString() const
{
    return m_historyEvent->ageSinceDateAsString(referenceStartDateForAge());
}

bool HistoryEventHistoryWidgetEventWrapper::hasURL() const
{
    return !m_historyEvent->link().trimmed().isEmpty();
}

QString HistoryEventHistoryWidgetEventWrapper::url() const
{
    return m_historyEvent->wikiLink();
}

QImage PersonEventHistoryWidgetEventWrapper::icon() const
{
    return ListDisplayKeys::objectIcon(m_personEvent);
}

QString PersonEventHistoryWidgetEventWrapper::title() const
{
    const ConclusionType *type = m_personEvent->conclusionType();
    return type ? type->localizedTypeNameStringForDisplay() : QString();
}

QString PersonEventHistoryWidgetEventWrapper::dateString() const
{
    return m_personEvent->date();
}

QDateTime PersonEventHistoryWidgetEventWrapper::dateForSorting() const
{
    return m_personEvent->dateAsDate();
}

double PersonEventHistoryWidgetEventWrapper::ageSinceReferenceDate() const
{
    return DateParser::yearsAfterDate(referenceStartDateForAge().date(), m_personEvent->dateAsDate().date());
}

QString PersonEventHistoryWidgetEventWrapper::ageSinceReferenceDateAsString() const
{
    const double age = ageSinceReferenceDate();
    // NaN stands for no age and becomes an empty text; other ages, negative ones for events before
    // the reference date included, go to the formatter.
    return std::isnan(age) ? QString() : DateParser::stringFromAge(float(age));
}
