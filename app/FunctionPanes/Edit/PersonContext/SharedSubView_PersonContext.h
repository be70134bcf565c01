#pragma once

#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/PersonContext/SharedSubView_PersonContextProtocol.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewDelegate.h"

#include <QPointer>

class InteractiveTreeView;
class Person;

// The small interactive tree around a person as a part of a pane (above the person editor's list).
// The tree has no root until the pane sets the person; a click on a person of the database goes to
// the pane when it answers SharedSubView_PersonContextProtocol.
class SharedSubView_PersonContext : public BaseFunctionPaneContainerSubViewController,
                                    public EditPersonSheetPanePersonContext,
                                    public InteractiveTreeViewDelegate
{
    Q_OBJECT
public:
    explicit SharedSubView_PersonContext(FunctionPaneContainerView *container);
    ~SharedSubView_PersonContext() override;

    InteractiveTreeView *interactiveTreeView() const { return m_interactiveTreeView; }
    Person *person() const;
    void setPerson(Person *person) override;

    bool manuallyCreateContentView() override;
    bool showHeaderTab() const override { return false; }
    void teardown() override;

    // InteractiveTreeViewDelegate.
    void interactiveTreeViewDidClickOnInfo(InteractiveTreeView *view, InteractiveTreeViewBaseInfo *info,
        int clickCount, const QPointF &pointInView) override;

private:
    void releaseTree();

    QPointer<InteractiveTreeView> m_interactiveTreeView;
};
