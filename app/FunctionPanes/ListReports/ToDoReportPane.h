#pragma once

#include "app/FunctionPanes/Reports/ReportPane.h"

// The to-dos of the tree, or of a scope, with their status, priority and due date.
class ToDoReportPane : public ReportPane<ToDoReportPane, BaseFullsizeReportFunctionPaneController>
{
    Q_OBJECT
public:
    using ReportPane::ReportPane;
};
