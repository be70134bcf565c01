/*
 * Registers the events report's pane class with the application's function panes.
 */
#include "app/FunctionPanes/ListReports/EventsReportPane.h"

KW_REGISTER_FUNCTION_PANE(EventsReportPane)
