#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The report of one person chosen in the list beside it.
class PersonReportPane : public PersonReportPaneOf<PersonReportPane>
{
    Q_OBJECT
public:
    using PersonReportPaneOf::PersonReportPaneOf;
};
