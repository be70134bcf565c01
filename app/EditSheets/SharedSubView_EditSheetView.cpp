/*
 * Hosts an EditSheetView inside a pane and ties the sheet's life to that of the pane part. The
 * sheet is created with the content view, gets the pane as its delegate once the part is in its
 * container, and loses it again on removal or teardown. The sheet is held by a guarded pointer
 * that becomes null when the widget is destroyed, so each stage first checks that it still exists.
 */
#include "app/EditSheets/SharedSubView_EditSheetView.h"

#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/PanesLogging.h"

#include "platform/ClassRegistry.h"

#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(SharedSubView_EditSheetView)

SharedSubView_EditSheetView::SharedSubView_EditSheetView(FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

SharedSubView_EditSheetView::~SharedSubView_EditSheetView()
{
    // After teardown() the pointer is null and this does nothing; it matters when the part is
    // destroyed without that call.
    if (m_editSheetView)
        m_editSheetView->teardown();
}

bool SharedSubView_EditSheetView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // The sheet is a child of the content widget and is deleted with it.
    m_editSheetView = new EditSheetView(content);
    layout->addWidget(m_editSheetView);
    setContentView(content);
    return true;
}

void SharedSubView_EditSheetView::subViewDidAddToContainerView()
{
    BaseFunctionPaneContainerSubViewController::subViewDidAddToContainerView();
    if (!m_editSheetView)
        return;
    // The delegate is an interface the pane may implement beside its own base class, hence a
    // dynamic_cast. If it does not, the sheet stays without a delegate and a warning is logged.
    if (auto *delegate = dynamic_cast<EditSheetViewDelegate *>(functionPane()))
        m_editSheetView->setEditSheetViewDelegate(delegate);
    else
        qCWarning(lcPanes) << "Function Pane does not implement EditSheetViewDelegate Protocol";
}

void SharedSubView_EditSheetView::subViewWillBeRemoved()
{
    if (m_editSheetView) {
        // The sheet still has its delegate while it tears down here, whereas teardown() clears the
        // delegate first.
        m_editSheetView->teardown();
        m_editSheetView->setEditSheetViewDelegate(nullptr);
    }
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
}

void SharedSubView_EditSheetView::teardown()
{
    if (EditSheetView *sheet = m_editSheetView) {
        // The member is cleared before the sheet is touched, so a nested call and the destructor
        // find no sheet and do not tear it down a second time.
        m_editSheetView = nullptr;
        sheet->setEditSheetViewDelegate(nullptr);
        sheet->teardown();
        // Deletion waits for the event loop, so a sheet whose own event handler led here is not
        // destroyed while that handler is running.
        sheet->deleteLater();
    }
    BaseFunctionPaneContainerSubViewController::teardown();
}

QString SharedSubView_EditSheetView::nibName() const
{
    return QStringLiteral("SharedSubView_EditSheetView");
}

QString SharedSubView_EditSheetView::subViewDisplayName() const
{
    return QStringLiteral("EditSheetView");
}

bool SharedSubView_EditSheetView::showHeaderTab() const
{
    return false;
}

int SharedSubView_EditSheetView::backgroundMode() const
{
    return 0;
}

EditSheetView *SharedSubView_EditSheetView::editSheetViewInPaneContentView(
    QWidget *paneContentView, const QString &partName)
{
    // Both casts accept null, so a null view, another kind of view, an unknown part name or a part
    // of another class each end in a null result.
    auto *container = qobject_cast<FunctionPaneContainerView *>(paneContentView);
    auto *part = container ? qobject_cast<SharedSubView_EditSheetView *>(
                     container->functionPaneSubViewControllerWithName(partName))
                           : nullptr;
    return part ? part->editSheetView() : nullptr;
}
