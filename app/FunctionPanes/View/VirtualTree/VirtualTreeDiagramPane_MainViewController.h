#pragma once

#include "app/Controls/ErrorBadgeLayer.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_MainOpenGLView.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QLabel>
#include <QPointer>

class VirtualTreeController;

// The left part of the 3-D tree pane: the OpenGL view of the scene, or a short message where the
// scene would be when this display offers no OpenGL. An empty database shows a badge over it.
class VirtualTreeDiagramPane_MainViewController : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit VirtualTreeDiagramPane_MainViewController(FunctionPaneContainerView *functionPaneContainerView);
    ~VirtualTreeDiagramPane_MainViewController() override;

    VirtualTreeDiagramPane_MainOpenGLView *mainOpenGLView() const { return m_mainOpenGLView; }
    QLabel *noOpenGLMessage() const { return m_noOpenGLMessage; }
    ErrorBadgeLayer *noPersonsBadge() const { return m_noPersonsBadge; }
    // The pane's controller draws in the view and hears its input.
    void connectController(VirtualTreeController *controller);

    bool manuallyCreateContentView() override;
    bool showHeaderTab() const override { return false; }
    void subViewDidAddToContainerView() override;
    void subViewWillBeRemoved() override;

private:
    // In the content view (made but not yet handed over while the content is built).
    void showNoOpenGLMessage(QWidget *content);

    QPointer<VirtualTreeDiagramPane_MainOpenGLView> m_mainOpenGLView;
    QPointer<QLabel> m_noOpenGLMessage;
    QPointer<ErrorBadgeLayer> m_noPersonsBadge;
};
