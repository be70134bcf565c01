/*
 * Registers the anniversary report's pane class with the application's function panes.
 */
#include "app/FunctionPanes/ListReports/AnniversaryReportPane.h"

KW_REGISTER_FUNCTION_PANE(AnniversaryReportPane)
