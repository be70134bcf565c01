/*
 * Builds the globe's content widget, holding either the OpenGL view or a centred message where
 * OpenGL is unavailable. The view gets its camera from the pane description's local attributes
 * when it is created, and rotation and scale go back into them when the subview is removed. If the
 * view reports a failure later, it is hidden and the same message joins the layout.
 */
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_MainView.h"

#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(VirtualGlobePane_MainView)

VirtualGlobePane_MainView::VirtualGlobePane_MainView(FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

VirtualGlobePane_MainView::~VirtualGlobePane_MainView() = default;

OSMOpenGLView *VirtualGlobePane_MainView::openGLView() const
{
    return m_openGLView;
}

QString VirtualGlobePane_MainView::subViewDisplayName() const
{
    return L("Localizable", "_VirtualGlobePane_MainView_Name");
}

bool VirtualGlobePane_MainView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("VirtualGlobePane_MainView"));
    content->resize(400, 400);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // A window that holds an OpenGL view cannot be drawn where there is no OpenGL.
    if (GLEngineView::openGLIsAvailable()) {
        m_openGLView = new OSMOpenGLView(content);
        m_openGLView->setMainView(this);
        m_openGLView->setOptionsPane(functionPane());
        m_openGLView->restoreCamera(functionPaneDescription().localFunctionPaneAttributes());
        layout->addWidget(m_openGLView);
        // The content view is looked up when the signal arrives, because setContentView runs only
        // at the end of this method. A signal before that with no content view set shows nothing.
        connect(m_openGLView, &GLEngineView::openGLUnavailable, this,
            [this] { showNoOpenGLMessage(contentView()); });
    } else {
        showNoOpenGLMessage(content);
    }
    setContentView(content);
    return true;
}

void VirtualGlobePane_MainView::showNoOpenGLMessage(QWidget *content)
{
    // Both the check at creation and the later signal can lead here, so a repeated call must not
    // add a second label.
    if (m_noOpenGLMessage || !content)
        return;
    m_noOpenGLMessage =
        new QLabel(L(VirtualGlobePaneKeys::TextTable, "_VirtualGlobePane_NoOpenGLMessage"), content);
    m_noOpenGLMessage->setObjectName(QStringLiteral("noOpenGLMessage"));
    m_noOpenGLMessage->setAlignment(Qt::AlignCenter);
    m_noOpenGLMessage->setWordWrap(true);
    // Hiding keeps m_openGLView set, so the camera can still be saved on removal.
    if (m_openGLView)
        m_openGLView->hide();
    if (content->layout())
        content->layout()->addWidget(m_noOpenGLMessage);
}

void VirtualGlobePane_MainView::subViewWillBeRemoved()
{
    BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved();
    if (!m_openGLView)
        return;
    // The view must outlive this call, since its rotation and scale are read right after it.
    m_openGLView->prepareForClose();
    saveCameraIntoDescription();
}

void VirtualGlobePane_MainView::saveCameraIntoDescription()
{
    if (!m_openGLView)
        return;
    // Bound by reference, so the inserts change the description itself; a copy would lose the
    // camera. Existing values under these three keys are replaced and other attributes stay.
    QVariantMap &attributes = functionPaneDescription().localFunctionPaneAttributes();
    attributes.insert(QStringLiteral("rotationX"), double(m_openGLView->xRot()));
    attributes.insert(QStringLiteral("rotationY"), double(m_openGLView->yRot()));
    attributes.insert(QStringLiteral("scale"), double(m_openGLView->scale()));
}
