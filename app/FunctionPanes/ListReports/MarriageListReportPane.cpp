/*
 * Registers the marriage list report's pane class with the function panes.
 */
#include "app/FunctionPanes/ListReports/MarriageListReportPane.h"

KW_REGISTER_FUNCTION_PANE(MarriageListReportPane)
