/*
 * Hands the ancestor report's class to the macro that registers function panes.
 */
#include "app/FunctionPanes/Reports/AhnentafelReportPane.h"

KW_REGISTER_FUNCTION_PANE(AhnentafelReportPane)
