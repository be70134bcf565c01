/*
 * Registers the pane in the function pane registry under its own class, gives it a localized title
 * whatever description is passed, and sets its placeholder view's category.
 */
#include "app/MainWindow/ReportsPlaceholderPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(ReportsPlaceholderPane)

QString ReportsPlaceholderPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_ReportsFunctionsPlaceholder");
}

void ReportsPlaceholderPane::configurePlaceholderPaneContentView(PlaceholderPaneContentView *view)
{
    view->setPaneCategory(paneCategoryAtIndex(3));
}
