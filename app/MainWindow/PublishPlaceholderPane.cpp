/*
 * Registers a placeholder pane for the publish functions, which takes its title from the localized
 * function names and its category from index 5.
 */
#include "app/MainWindow/PublishPlaceholderPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(PublishPlaceholderPane)

QString PublishPlaceholderPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_PublishFunctionsPlaceholder");
}

void PublishPlaceholderPane::configurePlaceholderPaneContentView(PlaceholderPaneContentView *view)
{
    view->setPaneCategory(paneCategoryAtIndex(5));
}
