#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The group sheet of one family chosen in the list beside it.
class FamilyGroupReportPane
    : public ReportPane<FamilyGroupReportPane, BaseFamilySelectReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
