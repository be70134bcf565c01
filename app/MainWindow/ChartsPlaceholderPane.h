/*
 * Declares a pane that leaves its layout to the placeholder base and answers two things: its
 * display name and its category.
 */
#pragma once

#include "app/MainWindow/BaseFunctionsPlaceholderPaneController.h"

// The overview of the Charts category.
class ChartsPlaceholderPane : public BaseFunctionsPlaceholderPaneController
{
    Q_OBJECT
public:
    using BaseFunctionsPlaceholderPaneController::BaseFunctionsPlaceholderPaneController;
    static QString displayNameWithDescription(const FunctionPaneDescription &description);

protected:
    void configurePlaceholderPaneContentView(PlaceholderPaneContentView *view) override;
};
