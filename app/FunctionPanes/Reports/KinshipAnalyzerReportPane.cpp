/*
 * Registers the kinship pane so that it can be found.
 */
#include "app/FunctionPanes/Reports/KinshipAnalyzerReportPane.h"

KW_REGISTER_FUNCTION_PANE(KinshipAnalyzerReportPane)
