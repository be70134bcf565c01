#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The places of the tree, or of a scope, with what happened there.
class PlacesReportPane : public ReportPane<PlacesReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
