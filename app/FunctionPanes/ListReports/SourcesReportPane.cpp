/*
 * Registers the sources report's pane class with the function panes.
 */
#include "app/FunctionPanes/ListReports/SourcesReportPane.h"

KW_REGISTER_FUNCTION_PANE(SourcesReportPane)
