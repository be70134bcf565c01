/*
 * Registers the to-do report's pane class with the function panes.
 */
#include "app/FunctionPanes/ListReports/ToDoReportPane.h"

KW_REGISTER_FUNCTION_PANE(ToDoReportPane)
