/*
 * Registers the plausibility report's pane class with the function panes.
 */
#include "app/FunctionPanes/ListReports/PlausibilityReportPane.h"

KW_REGISTER_FUNCTION_PANE(PlausibilityReportPane)
