#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QPointer>

class InteractiveTreeView;

// The tree part of the interactive tree pane: made when the pane has been added, with the document's
// context and FamilySearch connection, the pane as its delegate and the pane's read-only state.
class InteractiveTreePane_InteractiveTreeView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit InteractiveTreePane_InteractiveTreeView(FunctionPaneContainerView *functionPaneContainerView);
    ~InteractiveTreePane_InteractiveTreeView() override;

    InteractiveTreeView *interactiveTreeView() const { return m_interactiveTreeView; }

    QString nibName() const override;
    bool manuallyCreateContentView() override;
    bool showHeaderTab() const override { return false; }
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void subViewWillBeRemoved() override;
    void teardown() override;

private:
    void releaseTree();

    QPointer<InteractiveTreeView> m_interactiveTreeView;
};
