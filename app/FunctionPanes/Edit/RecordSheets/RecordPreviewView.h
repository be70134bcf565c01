#pragma once

#include <QPointer>
#include <QWidget>

// The frame of the camera's live picture: black until the camera's picture (a widget of the capture
// back end) fills it.
class RecordPreviewView : public QWidget
{
    Q_OBJECT
public:
    explicit RecordPreviewView(QWidget *parent = nullptr);

    // Not owned; none empties the frame.
    void setPreview(QWidget *preview);
    QWidget *preview() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_preview;
};
