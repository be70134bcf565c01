#pragma once

#include "app/MainWindow/BaseFunctionsPlaceholderPaneController.h"

class ObjectsChange;

// The overview of the Edit category, which doubles as the welcome page of a tree without persons:
// a welcome text, and the interactive tree drawn into attention with the others faded.
class EditPlaceholderPane : public BaseFunctionsPlaceholderPaneController
{
    Q_OBJECT
public:
    using BaseFunctionsPlaceholderPaneController::BaseFunctionsPlaceholderPaneController;
    static QString displayNameWithDescription(const FunctionPaneDescription &description);

    bool didNotContainAnyPersons() const { return m_didNotContainAnyPersons; }
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void teardown() override;

protected:
    void configurePlaceholderPaneContentView(PlaceholderPaneContentView *view) override;

private:
    void databaseDidChange();

    bool m_didNotContainAnyPersons = false;
    QMetaObject::Connection m_contextConnection;
};
