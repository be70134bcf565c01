#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// Births, marriages and deaths by the day of the year.
class AnniversaryReportPane
    : public ReportPane<AnniversaryReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
