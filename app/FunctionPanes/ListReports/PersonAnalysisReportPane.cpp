/*
 * Registers the person analysis report's pane class with the function panes.
 */
#include "app/FunctionPanes/ListReports/PersonAnalysisReportPane.h"

KW_REGISTER_FUNCTION_PANE(PersonAnalysisReportPane)
