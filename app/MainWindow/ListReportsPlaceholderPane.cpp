/*
 * Registers the placeholder pane of the list reports and supplies its title and category.
 */
#include "app/MainWindow/ListReportsPlaceholderPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(ListReportsPlaceholderPane)

QString ListReportsPlaceholderPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_ListReportsFunctionsPlaceholder");
}

void ListReportsPlaceholderPane::configurePlaceholderPaneContentView(PlaceholderPaneContentView *view)
{
    // Follows the row order of MainWindow's category table: counted from 0, row 4 is the list
    // reports.
    view->setPaneCategory(paneCategoryAtIndex(4));
}
