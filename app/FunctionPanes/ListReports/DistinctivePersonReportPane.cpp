/*
 * Registers the distinctive persons report's pane class with the function panes.
 */
#include "app/FunctionPanes/ListReports/DistinctivePersonReportPane.h"

KW_REGISTER_FUNCTION_PANE(DistinctivePersonReportPane)
