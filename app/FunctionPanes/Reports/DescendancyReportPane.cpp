/*
 * Registers the descendancy pane; its behaviour comes from the template it inherits.
 */
#include "app/FunctionPanes/Reports/DescendancyReportPane.h"

KW_REGISTER_FUNCTION_PANE(DescendancyReportPane)
