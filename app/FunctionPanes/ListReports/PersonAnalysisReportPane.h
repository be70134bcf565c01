#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// Counts and lists over the persons: first names, surnames, decades of birth, ages at death and more.
class PersonAnalysisReportPane
    : public ReportPane<PersonAnalysisReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
