/*
 * Hosts the interactive tree inside a pane's plain content widget. The widget is made first, with
 * only a layout in it; the tree follows once the pane has finished being added, because it takes
 * its delegate, FamilySearch coordinator and read-only state from the pane. Removal, teardown and
 * destruction each end in releaseTree(), so they may come in any order or more than once.
 */
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane_InteractiveTreeView.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/FunctionPanes/Edit/InteractiveTreePane/InteractiveTreePane.h"

#include "platform/ClassRegistry.h"

#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(InteractiveTreePane_InteractiveTreeView)

InteractiveTreePane_InteractiveTreeView::InteractiveTreePane_InteractiveTreeView(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

InteractiveTreePane_InteractiveTreeView::~InteractiveTreePane_InteractiveTreeView()
{
    releaseTree();
}

QString InteractiveTreePane_InteractiveTreeView::nibName() const
{
    return QStringLiteral("InteractiveTreePane_InteractiveTreeView");
}

bool InteractiveTreePane_InteractiveTreeView::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->resize(400, 300);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    setContentView(view);
    return true;
}

void InteractiveTreePane_InteractiveTreeView::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneContainerSubViewController::pathPaneContainerControllerDidFinishAddingPane();
    QWidget *content = contentView();
    auto *pane = qobject_cast<InteractiveTreePane *>(functionPane());
    // A repeated call finds the tree already made and leaves it, so the layout never receives a
    // second one.
    if (!content || !pane || m_interactiveTreeView)
        return;
    m_interactiveTreeView = new InteractiveTreeView(content->rect(), managedObjectContext(),
        pane->familySearchCoordinator(), QString::fromLatin1(InteractiveTreeView::DefaultBuilderClassName),
        QString::fromLatin1(InteractiveTreeView::DefaultViewerClassName), pane, content);
    m_interactiveTreeView->setIsInReadOnlyMode(pane->isInReadOnlyMode());
    content->layout()->addWidget(m_interactiveTreeView);
    m_interactiveTreeView->show();
}

void InteractiveTreePane_InteractiveTreeView::releaseTree()
{
    if (!m_interactiveTreeView)
        return;
    // The tree is torn down while it is still whole. Deleting it then clears the QPointer, so a
    // later call from teardown() or the destructor stops at the check above.
    m_interactiveTreeView->teardown();
    delete m_interactiveTreeView;
}

void InteractiveTreePane_InteractiveTreeView::subViewWillBeRemoved()
{
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
    releaseTree();
}

void InteractiveTreePane_InteractiveTreeView::teardown()
{
    releaseTree();
    BaseFunctionPaneContainerSubViewController::teardown();
}
