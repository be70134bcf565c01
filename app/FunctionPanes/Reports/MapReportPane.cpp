/*
 * Registers MapReportPane as a function pane; its behaviour is inherited.
 */
#include "app/FunctionPanes/Reports/MapReportPane.h"

KW_REGISTER_FUNCTION_PANE(MapReportPane)
