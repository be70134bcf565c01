#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include <QStringList>

// Every text of a report, element by element (the cells of a table one after the other), as a reader
// of the report sees it.
inline void collectReportTexts(const ReportBaseElement *element, QStringList &texts)
{
    if (!element)
        return;
    if (element->kind() == ReportBaseElement::Kind::Text)
        texts << static_cast<const ReportTextElement *>(element)->text().plainText();
    for (const ReportBaseElement *child : element->childElements())
        collectReportTexts(child, texts);
}

inline QStringList reportTexts(const ReportElementList &elements)
{
    QStringList texts;
    for (const auto &element : elements)
        collectReportTexts(element.get(), texts);
    return texts;
}
