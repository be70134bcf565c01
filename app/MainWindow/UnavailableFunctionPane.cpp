#include "app/MainWindow/UnavailableFunctionPane.h"

#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/MainWindow.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "platform/Localization.h"

#include <QHash>

// Known by name too: the history and the window find a shown pane's class by its class name.
KW_REGISTER_FUNCTION_PANE(UnavailableFunctionPane)

QString UnavailableFunctionPane::functionTitleForPaneName(const QString &paneName)
{
    // The registry without a database is only read for its titles; the keys never change in a run.
    static const QHash<QString, QString> titleKeys = [] {
        QHash<QString, QString> keys;
        const PaneCategoryList registry =
            MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr);
        for (const std::shared_ptr<PaneCategory> &category : registry)
            for (PaneCategoryFunction *function : category->functions())
                keys.insert(
                    function->functionPaneDescription().functionPaneName(), function->localizeKeyForTitle());
        return keys;
    }();
    const QString key = titleKeys.value(paneName);
    return key.isEmpty() ? paneName : L(MainWindowKeys::CoreFunctionPaneNamesTable, key);
}

QString UnavailableFunctionPane::messageForPaneName(const QString &paneName)
{
    return L(MainWindowKeys::CoreFunctionPaneNamesTable, "_UnavailableFunctionPane_Message")
        .arg(functionTitleForPaneName(paneName));
}

QString UnavailableFunctionPane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    return functionTitleForPaneName(description.functionPaneName());
}

void UnavailableFunctionPane::configurePlaceholderPaneContentView(PlaceholderPaneContentView *view)
{
    const QString paneName = functionPaneDescription().functionPaneName();
    // The category the function belongs to; a pane reached from elsewhere shows the first.
    PaneCategory *shown = paneCategoryAtIndex(0);
    for (int index = 0; PaneCategory *category = paneCategoryAtIndex(index); ++index) {
        const QList<PaneCategoryFunction *> functions = category->functions();
        if (std::any_of(functions.begin(), functions.end(), [&](PaneCategoryFunction *function) {
                return function->functionPaneDescription().functionPaneName() == paneName;
            })) {
            shown = category;
            break;
        }
    }
    view->setPaneCategory(shown);
    view->setSubtitle(messageForPaneName(paneName));
}
