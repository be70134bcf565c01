#pragma once

#include "app/Controls/DropTargetImageView.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>

class ManagedObjectContext;
class MediaSelectionWidget;
class QFileDialog;

// How the sheets of a book's pages get a picture: from a PNG or JPEG file ("png", "jpg") chosen in
// an open panel on the sheet, from one medium of the database chosen in a popover (made once and
// reused), or dropped on an image well. A picture comes back through the handler; a file holding
// none, a choice of no or several media and a refused drop give nothing.
class BookPagePictureChooser : public QObject, public DropTargetImageViewDelegate
{
    Q_OBJECT
public:
    using Handler = std::function<void(const QImage &)>;

    BookPagePictureChooser(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BookPagePictureChooser() override;

    // A new open panel as a sheet on window.
    void chooseFile(QWidget *window, Handler handler);
    // The media popover, attached below the view, 300 × 500.
    void chooseMedia(QWidget *attachedTo, Handler handler);
    // Drops on the well go to the handler.
    void attachWell(DropTargetImageView *well, Handler handler);
    // Closes the popover and the panel.
    void closeAll();

    QFileDialog *openPanel() const;
    MediaSelectionWidget *mediaSelectionWidget() const;

    // The picture of a file; null when it holds none.
    static QImage pictureOfFile(const QString &path);
    // The picture of exactly one chosen picture medium; null otherwise.
    static QImage pictureOfMediaChoice(const QVariantList &media);

    bool dropTargetImageViewWantsToSetImageFromFilePath(
        DropTargetImageView *view, const QString &path) override;
    bool dropTargetImageViewWantsToSetImageFromData(
        DropTargetImageView *view, const QByteArray &data) override;

private:
    bool takeDroppedPicture(DropTargetImageView *view, const QImage &image);

    QPointer<ManagedObjectContext> m_context;
    QPointer<QFileDialog> m_openPanel;
    QPointer<MediaSelectionWidget> m_mediaSelectionWidget;
    Handler m_mediaHandler;
    QList<QPair<QPointer<DropTargetImageView>, Handler>> m_wells;
};
