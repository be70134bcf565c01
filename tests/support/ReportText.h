#pragma once

#include "KinweaveCore/Reports/ReportContainerElement.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include <QString>

#include <functional>

// Every text a report shows, in order: a line per text element, a table's cells separated by tabs and
// its rows by line ends. Takes the generator's elements and the report controller's alike.
template<class Elements>
QString reportElementsText(const Elements &elements)
{
    QString shown;
    std::function<void(const ReportBaseElement *)> walk = [&](const ReportBaseElement *element) {
        if (auto *text = dynamic_cast<const ReportTextElement *>(element))
            shown += text->text().plainText() + QLatin1Char('\n');
        if (auto *container = dynamic_cast<const ReportContainerElement *>(element)) {
            for (const auto &inside : container->elements())
                walk(inside.get());
        }
        if (auto *table = dynamic_cast<const ReportTableElement *>(element)) {
            for (int row = 0; row < table->rowsCount(); ++row) {
                for (const ReportTableCellElement *cell : table->cellsOfRow(row)) {
                    for (const auto &inside : cell->elements()) {
                        if (auto *text = dynamic_cast<const ReportTextElement *>(inside.get()))
                            shown += text->text().plainText();
                    }
                    shown += QLatin1Char('\t');
                }
                shown += QLatin1Char('\n');
            }
        }
    };
    for (const auto &element : elements)
        walk(&*element);
    return shown;
}
