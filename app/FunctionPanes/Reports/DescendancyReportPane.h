#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The descendants of the person chosen in the list, generation by generation.
class DescendancyReportPane : public PersonReportPaneOf<DescendancyReportPane>
{
    Q_OBJECT
public:
    using PersonReportPaneOf::PersonReportPaneOf;
};
