#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The sources of the tree, or of a scope, with how often each is cited.
class SourcesReportPane : public ReportPane<SourcesReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
