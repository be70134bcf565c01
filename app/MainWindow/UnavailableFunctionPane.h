#pragma once

#include "app/MainWindow/BaseFunctionsPlaceholderPaneController.h"

// What a function whose pane is not part of this program yet opens: the overview of its category
// with a line saying that the function is not available yet, so the user never meets an empty pane.
class UnavailableFunctionPane : public BaseFunctionsPlaceholderPaneController
{
    Q_OBJECT
public:
    using BaseFunctionsPlaceholderPaneController::BaseFunctionsPlaceholderPaneController;
    // The function's own title, as the function bar names it.
    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    // The title of the registry's function for that pane; the pane name when no function has it.
    static QString functionTitleForPaneName(const QString &paneName);
    static QString messageForPaneName(const QString &paneName);

protected:
    void configurePlaceholderPaneContentView(PlaceholderPaneContentView *view) override;
};
