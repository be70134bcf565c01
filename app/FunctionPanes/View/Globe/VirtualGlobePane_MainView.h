#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QLabel>
#include <QPointer>

class OSMOpenGLView;

// The left part of the globe pane: the globe view, or a short message in its place where this
// display offers no OpenGL. The globe's camera is kept in the pane's description when the view goes,
// and taken up again by the next view made from that description.
class VirtualGlobePane_MainView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit VirtualGlobePane_MainView(FunctionPaneContainerView *functionPaneContainerView);
    ~VirtualGlobePane_MainView() override;

    OSMOpenGLView *openGLView() const;
    QLabel *noOpenGLMessage() const { return m_noOpenGLMessage; }

    // The globe's camera into the pane's description ("rotationX", "rotationY", "scale").
    void saveCameraIntoDescription();

    bool manuallyCreateContentView() override;
    QString subViewDisplayName() const override;
    bool showHeaderTab() const override { return false; }
    void subViewWillBeRemoved() override;

private:
    void showNoOpenGLMessage(QWidget *content);

    QPointer<OSMOpenGLView> m_openGLView;
    QPointer<QLabel> m_noOpenGLMessage;
};
