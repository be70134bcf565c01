#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QPointer>

class DropTargetImageView;
class QMimeData;

// Told what was dropped on an image well; each answers whether it took the image.
class DropTargetImageViewDelegate
{
public:
    virtual ~DropTargetImageViewDelegate() = default;
    virtual bool dropTargetImageViewWantsToSetImageFromFilePath(
        DropTargetImageView *view, const QString &path) = 0;
    virtual bool dropTargetImageViewWantsToSetImageFromData(
        DropTargetImageView *view, const QByteArray &data) = 0;
};

// An image well that takes a dropped picture: image data, or files named ".jpg", ".jpeg" or ".png"
// (in any case). A drop that no picture could be read from is refused.
class DropTargetImageView : public QLabel
{
    Q_OBJECT
public:
    explicit DropTargetImageView(QWidget *parent = nullptr);

    void setDropTargetImageViewDelegate(DropTargetImageViewDelegate *delegate) { m_delegate = delegate; }
    DropTargetImageViewDelegate *dropTargetImageViewDelegate() const { return m_delegate; }

    void setImage(const QImage &image);
    QImage image() const { return m_image; }

    // Whether a drag of data would be accepted, and what dropping it does (true: taken).
    static bool acceptsDrag(const QMimeData *data);
    bool performDrop(const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DropTargetImageViewDelegate *m_delegate = nullptr;
    QImage m_image;
    bool m_dragInside = false;
};
