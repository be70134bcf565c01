/*
 * Registers PersonReportPane as a function pane; its behaviour is inherited.
 */
#include "app/FunctionPanes/Reports/PersonReportPane.h"

KW_REGISTER_FUNCTION_PANE(PersonReportPane)
