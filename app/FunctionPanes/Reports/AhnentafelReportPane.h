#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The numbered ancestors of one person chosen in the list beside it.
class AhnentafelReportPane : public PersonReportPaneOf<AhnentafelReportPane>
{
    Q_OBJECT
public:
    using PersonReportPaneOf::PersonReportPaneOf;
};
