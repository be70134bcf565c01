/*
 * Registers the family group pane, which adds nothing to its base.
 */
#include "app/FunctionPanes/Reports/FamilyGroupReportPane.h"

KW_REGISTER_FUNCTION_PANE(FamilyGroupReportPane)
