#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The persons of the tree, or of a scope, with their life data, as a table.
class PersonListReportPane : public ReportPane<PersonListReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
