#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

#include <QPointer>

class QFileDialog;
class QLabel;

// The chart editor's inspector view of backdrops: the picture (chosen from a file), its opacity,
// tint and border.
class DiagramEditViewInspectorBackdropObjectView : public BaseDiagramEditViewInspectorView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DiagramEditViewInspectorBackdropObjectView(QWidget *parent = nullptr);

    void nibDidLoad() override;

    // Opens the file chooser over the window; a picture chosen there goes to every edited backdrop.
    void selectImage();
    QFileDialog *openPanel() const { return m_openPanel; }
    // Reads the picture at path into every edited backdrop; answers false (and says so) for a file
    // that holds no picture we can read.
    bool takeImageFromFile(const QString &path);

private:
    void updatePreview();

    QLabel *m_imageView = nullptr;
    QPointer<QFileDialog> m_openPanel;
};
