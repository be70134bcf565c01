#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// What the plausibility checks find in the whole tree.
class PlausibilityReportPane
    : public ReportPane<PlausibilityReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
