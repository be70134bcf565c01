/*
 * Registers the places report's pane class with the application's function panes.
 */
#include "app/FunctionPanes/ListReports/PlacesReportPane.h"

KW_REGISTER_FUNCTION_PANE(PlacesReportPane)
