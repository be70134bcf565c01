#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The couples of the tree, or of a scope, with their marriages and divorces.
class MarriageListReportPane
    : public ReportPane<MarriageListReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
