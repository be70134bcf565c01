#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The relatives of one person chosen in the list beside it, along the paths of kinship its options choose.
class KinshipAnalyzerReportPane : public PersonReportPaneOf<KinshipAnalyzerReportPane>
{
    Q_OBJECT
public:
    using PersonReportPaneOf::PersonReportPaneOf;
};
