#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class ImageLayer;
class QWidget;

// The data source of a picture viewer: what it shows and what a drop of files onto it does. Indexes
// are 32-bit, into the source's media in their order; the viewer asks for the label at -1 while there
// is nothing to show.
class ImagesViewerProtocol
{
public:
    virtual ~ImagesViewerProtocol() = default;

    virtual QImage imageForIndex(qint32 index) = 0;
    virtual QString labelForImageAtIndex(qint32 index) = 0;
    // Shown while there is no picture; the viewer owns it.
    virtual ImageLayer *noImagesPresentSplashLayer() = 0;
    virtual void imageAtIndexDoubleClicked(qint32 index) = 0;
    // The kinds of dragged data the viewer accepts ("text/uri-list" for files).
    virtual QStringList fileTypesForDragDropOnImagesViewer(QWidget *viewer) = 0;
    virtual bool areFilesNamesValidForDrop(const QStringList &paths, QWidget *viewer) = 0;
    virtual void filesNamesDropped(const QStringList &paths, QWidget *viewer) = 0;
};

// What a holder of the picture viewer asks of it. The viewer is made by its class name,
// "ImagesViewer", with base ImagesViewerOperations and a (QWidget *parent) constructor.
class ImagesViewerOperations
{
public:
    virtual ~ImagesViewerOperations() = default;

    virtual QWidget *viewerWidget() = 0;
    // Not owned; none detaches the viewer.
    virtual void setDataSource(ImagesViewerProtocol *dataSource) = 0;
    // How many pictures the data source has now; the viewer reads them again.
    virtual void setNumberOfPictures(qint32 count) = 0;
    // The index of the picture in front, -1 without pictures.
    virtual qint32 frontPictureIndex() const = 0;
};
