/*
 * Hosts the 3-D tree in an OpenGL view: it passes frames, time steps and mouse input to a
 * VirtualTreeController and opens the editor for a person or family that was double-clicked.
 * Press, move and release share m_lastMouse and m_doubleClick and rely on the order in which Qt
 * sends these events. The controller can be absent, so it is tested before each use.
 */
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainOpenGLView.h"

#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainViewController.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QMouseEvent>
#include <QOpenGLFunctions_2_1>
#include <QWheelEvent>

#include <utility>

VirtualTreeDiagramPane_MainOpenGLView::VirtualTreeDiagramPane_MainOpenGLView(QWidget *parent)
    : GLEngineView(parent)
{
    setObjectName(QStringLiteral("VirtualTreeDiagramPane_MainOpenGLView"));
    // With tracking off, Qt sends move events only while a button is held.
    setMouseTracking(false);
    refreshHiDPiBounds();
}

VirtualTreeDiagramPane_MainOpenGLView::~VirtualTreeDiagramPane_MainOpenGLView()
{
    // The scene's lists and textures live in this view's context; the controller may outlive it.
    if (m_virtualTreeController) {
        // OpenGL objects can be deleted only while their context is current. Without a usable
        // context the release is skipped, but the delegate is cleared all the same, so the
        // controller is not left with a pointer to a destroyed view.
        if (makeOpenGLContextCurrent()) {
            m_virtualTreeController->releaseOpenGLResources();
            doneCurrent();
        }
        m_virtualTreeController->setVirtualTreeControllerViewDelegate(nullptr);
    }
}

void VirtualTreeDiagramPane_MainOpenGLView::setMainViewController(
    VirtualTreeDiagramPane_MainViewController *controller)
{
    m_mainViewController = controller;
}

bool VirtualTreeDiagramPane_MainOpenGLView::makeOpenGLContextCurrent()
{
    if (!hasUsableContext())
        return false;
    makeCurrent();
    return true;
}

void VirtualTreeDiagramPane_MainOpenGLView::refreshHiDPiBounds()
{
    // The scaled size: 600 by 400 with a scaling of 2 gives 1200 by 800. It depends on size and
    // scaling, so the hooks for both refresh it.
    m_hiDPiBounds = QRectF(QPointF(0, 0), QSizeF(size()) * hiDPIScaling());
}

void VirtualTreeDiagramPane_MainOpenGLView::frameDidChange()
{
    GLEngineView::frameDidChange();
    refreshHiDPiBounds();
}

void VirtualTreeDiagramPane_MainOpenGLView::viewDidChangeBackingProperties()
{
    GLEngineView::viewDidChangeBackingProperties();
    refreshHiDPiBounds();
}

void VirtualTreeDiagramPane_MainOpenGLView::releaseOpenGLResources()
{
    // Leaves the current context as it is, whereas the destructor makes this view's context
    // current first.
    if (m_virtualTreeController)
        m_virtualTreeController->releaseOpenGLResources();
}

void VirtualTreeDiagramPane_MainOpenGLView::draw()
{
    if (m_virtualTreeController) {
        m_virtualTreeController->draw();
        return;
    }
    // Without a controller the view is painted black.
    gl()->glClearColor(0, 0, 0, 1);
    gl()->glClear(0x4000 | 0x0100);
}

void VirtualTreeDiagramPane_MainOpenGLView::handle(float step)
{
    if (m_virtualTreeController)
        m_virtualTreeController->handleWithTimeDelta(step);
}

void VirtualTreeDiagramPane_MainOpenGLView::keyPressEvent(QKeyEvent *event)
{
    // Swallowed: the scene has no keys, and Escape leaves nothing here.
    event->accept();
}

void VirtualTreeDiagramPane_MainOpenGLView::mousePressEvent(QMouseEvent *event)
{
    // Also clears a flag left over from a double click whose release did not arrive.
    m_doubleClick = false;
    m_lastMouse = event->position();
    if (m_virtualTreeController)
        m_virtualTreeController->downAt(hiDPiLocation(event->position()));
}

void VirtualTreeDiagramPane_MainOpenGLView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click; its release opens the editor.
    mousePressEvent(event);
    // Set after mousePressEvent, because that call clears it.
    m_doubleClick = true;
}

void VirtualTreeDiagramPane_MainOpenGLView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_virtualTreeController)
        return;
    // Measured from the previous event, so a move reports just its own step. The location goes
    // through hiDPiLocation; the delta is passed unconverted.
    const QPointF delta = event->position() - m_lastMouse;
    m_lastMouse = event->position();
    if (event->modifiers() & Qt::ShiftModifier)
        m_virtualTreeController->alternateMovedTo(hiDPiLocation(event->position()), delta);
    else
        m_virtualTreeController->movedTo(hiDPiLocation(event->position()), delta);
}

void VirtualTreeDiagramPane_MainOpenGLView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_virtualTreeController)
        return;
    // Read and cleared at once, so the release of the next single click goes to upAt again.
    const bool twice = std::exchange(m_doubleClick, false);
    if (twice)
        m_virtualTreeController->doubleClickUpAt(hiDPiLocation(event->position()));
    else
        m_virtualTreeController->upAt(hiDPiLocation(event->position()));
}

void VirtualTreeDiagramPane_MainOpenGLView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (!m_virtualTreeController)
        return;
    // A touchpad reports pixels. Without them angleDelta is used, where 120 is one notch of a
    // common wheel, so 240 gives 2.
    const bool precise = !event->pixelDelta().isNull();
    // Lines for a wheel, pixels for a touchpad.
    const double delta = precise ? event->pixelDelta().y() : event->angleDelta().y() / 120.0;
    if (event->modifiers() & Qt::ShiftModifier) {
        m_virtualTreeController->alternateScaleBy(delta);
        return;
    }
    // Here only the direction counts: an event scales by one factor, and the reciprocal takes one
    // step back. A delta of 0, as from sideways scrolling, does nothing. With Shift the amount
    // itself is handed over instead.
    if (delta > 0)
        m_virtualTreeController->scaleBy(precise ? preciseWheelFactor : wheelFactor);
    else if (delta < 0)
        m_virtualTreeController->scaleBy(1 / (precise ? preciseWheelFactor : wheelFactor));
}

void VirtualTreeDiagramPane_MainOpenGLView::didDoubleClickTreeObject(VirtualTreeObject *object)
{
    if (!object || !m_mainViewController)
        return;
    // Stays null for an object that is neither person nor family, or that represents nothing; no
    // editor opens then.
    const ManagedObject *represented = nullptr;
    if (object->isPersonObject())
        represented = static_cast<VirtualTreePersonObject *>(object)->representedPerson();
    else if (object->treeObjectType() == VirtualTreeObject::FamilyType)
        represented = static_cast<VirtualTreeFamilyObject *>(object)->representedFamily();
    if (!represented)
        return;
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(represented);
    // The view does not open the editor itself but asks the container that holds the path of
    // panes. Without a container, or with a null description, the double click has no effect.
    PathPaneContainerController *path = m_mainViewController->pathPaneContainerController();
    if (path && !description.isNull())
        path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
}
