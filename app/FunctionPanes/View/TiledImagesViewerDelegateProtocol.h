#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class ManagedObject;
class QMenu;
class TiledImagesViewerItemView;

// What a tiled images viewer shows and what its tiles do. Every operation must be answered. Objects
// are matched to their tiles by identity.
class TiledImagesViewerDelegateProtocol
{
public:
    virtual ~TiledImagesViewerDelegateProtocol() = default;

    virtual qint64 numberOfImages() = 0;
    virtual ManagedObject *representedObjectForImageAtIndex(qint64 index) = 0;
    // Tiles are sorted ascending by this key of their objects; empty keeps the delegate's order.
    virtual QString keyOfRepresentedObjectForSorting() = 0;
    virtual bool canReorderItemWithRepresentedObject(ManagedObject *object) = 0;
    virtual void reorderItemWithRepresentedObject(ManagedObject *object, qint64 index) = 0;
    // Asked once per tile.
    virtual QImage imageForRepresentedObject(ManagedObject *object) = 0;
    // Asked at every load pass.
    virtual QString titleForRepresentedObject(ManagedObject *object) = 0;
    virtual QImage smallImageNextToTitleForRepresentedObject(ManagedObject *object) = 0;
    // A new menu the caller owns, or null for none.
    virtual QMenu *optionsMenuForRepresentedObject(ManagedObject *object) = 0;
    virtual void itemViewHasBeenClicked(TiledImagesViewerItemView *itemView, ManagedObject *object) = 0;
    virtual bool canAddNewImageFromFile(const QString &path) = 0;
    // Both answer whether a medium was added.
    virtual bool addNewImageFromFile(const QString &path, qint64 index) = 0;
    virtual bool addNewImageFromData(const QByteArray &data, qint64 index) = 0;
};
