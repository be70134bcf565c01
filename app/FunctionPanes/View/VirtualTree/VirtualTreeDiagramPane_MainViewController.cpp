/*
 * Builds the area that shows the 3-D tree and chooses, while building it and again if OpenGL fails
 * later, between the OpenGL view and a text message. The content has to be made first, because
 * connectController links the view and the VirtualTreeController in both directions and does
 * nothing without a view. Adding the area to its container may put a badge on top, and removing it
 * stops the rendering.
 */
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainViewController.h"

#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainOpenGLView.h"

#include "KinweaveCore/Geo/VirtualTreeController.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QLabel>
#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(VirtualTreeDiagramPane_MainViewController)

VirtualTreeDiagramPane_MainViewController::VirtualTreeDiagramPane_MainViewController(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

VirtualTreeDiagramPane_MainViewController::~VirtualTreeDiagramPane_MainViewController() = default;

bool VirtualTreeDiagramPane_MainViewController::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("VirtualTreeDiagramPane_MainView"));
    content->resize(400, 400);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // A window that holds an OpenGL view cannot be drawn where there is no OpenGL.
    if (GLEngineView::openGLIsAvailable()) {
        m_mainOpenGLView = new VirtualTreeDiagramPane_MainOpenGLView(content);
        m_mainOpenGLView->setMainViewController(this);
        layout->addWidget(m_mainOpenGLView);
        // OpenGL can also turn out to be missing after the view is made, and then the message
        // replaces it. The lambda asks for contentView() when the signal arrives, since
        // setContentView runs only at the end of this method.
        connect(m_mainOpenGLView, &GLEngineView::openGLUnavailable, this,
            [this] { showNoOpenGLMessage(contentView()); });
    } else {
        showNoOpenGLMessage(content);
    }
    setContentView(content);
    return true;
}

void VirtualTreeDiagramPane_MainViewController::showNoOpenGLMessage(QWidget *content)
{
    // The label is made once: a second call finds it and returns, as does a call with no content
    // widget.
    if (m_noOpenGLMessage || !content)
        return;
    m_noOpenGLMessage = new QLabel(L(VirtualTreePaneKeys::TextTable, "_NoOpenGLMessage"), content);
    m_noOpenGLMessage->setObjectName(QStringLiteral("noOpenGLMessage"));
    m_noOpenGLMessage->setAlignment(Qt::AlignCenter);
    m_noOpenGLMessage->setWordWrap(true);
    // A view that was already created is hidden so that the message takes over its space.
    if (m_mainOpenGLView)
        m_mainOpenGLView->hide();
    if (content && content->layout())
        content->layout()->addWidget(m_noOpenGLMessage);
}

void VirtualTreeDiagramPane_MainViewController::connectController(VirtualTreeController *controller)
{
    if (m_mainOpenGLView) {
        controller->setVirtualTreeControllerViewDelegate(m_mainOpenGLView);
        m_mainOpenGLView->setVirtualTreeController(controller);
    }
}

void VirtualTreeDiagramPane_MainViewController::subViewDidAddToContainerView()
{
    BaseFunctionPaneContainerSubViewController::subViewDidAddToContainerView();
    ManagedObjectContext *context = managedObjectContext();
    // Only a context that counts zero persons gets the badge, and the check of m_noPersonsBadge
    // keeps a second adding from stacking another one on it.
    if (!context || context->personCountInContext() != 0 || m_noPersonsBadge)
        return;
    QWidget *host = m_mainOpenGLView ? static_cast<QWidget *>(m_mainOpenGLView) : contentView();
    m_noPersonsBadge = ErrorBadgeLayer::showErrorBadgeWithString(
        L(VirtualTreePaneKeys::TextTable, "_NoPersonsFoundMessage"), Qt::white, host);
}

void VirtualTreeDiagramPane_MainViewController::subViewWillBeRemoved()
{
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
    if (m_mainOpenGLView)
        m_mainOpenGLView->stopRendering();
}
