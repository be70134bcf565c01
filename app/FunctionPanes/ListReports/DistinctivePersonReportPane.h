#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The persons who stand out: the oldest, the youngest, those with the most children and the like.
class DistinctivePersonReportPane
    : public ReportPane<DistinctivePersonReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
