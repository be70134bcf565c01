/*
 * Registers a pane that shows the overview of one fixed category, with its title taken from the
 * localized function names.
 */
#include "app/MainWindow/ViewsPlaceholderPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(ViewsPlaceholderPane)

QString ViewsPlaceholderPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_ViewsFunctionsPlaceholder");
}

void ViewsPlaceholderPane::configurePlaceholderPaneContentView(PlaceholderPaneContentView *view)
{
    // Indexes count from 0, so this is the third category.
    view->setPaneCategory(paneCategoryAtIndex(2));
}
