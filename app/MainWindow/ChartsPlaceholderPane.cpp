/*
 * Registers the pane and supplies its localised title and, for the content view, the pane category
 * found at index 1.
 */
#include "app/MainWindow/ChartsPlaceholderPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(ChartsPlaceholderPane)

QString ChartsPlaceholderPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_ChartsFunctionsPlaceholder");
}

void ChartsPlaceholderPane::configurePlaceholderPaneContentView(PlaceholderPaneContentView *view)
{
    view->setPaneCategory(paneCategoryAtIndex(1));
}
