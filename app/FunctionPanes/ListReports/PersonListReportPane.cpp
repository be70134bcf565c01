/*
 * Registers the person list report's pane class with the function panes.
 */
#include "app/FunctionPanes/ListReports/PersonListReportPane.h"

KW_REGISTER_FUNCTION_PANE(PersonListReportPane)
