#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

class ManagedObject;
class ManagedObjectContext;
class QAction;

// What the menus built from model objects put on their items and callers read back: a tag and a
// represented object. Objects are kept by their identifier, so an item outlives its object safely:
// it then represents nothing.
namespace ModelMenuItem {
void setTag(QAction *item, int tag);
// 0 for an item without a tag.
int tag(const QAction *item);
bool hasTag(const QAction *item);

void setRepresentedObject(QAction *item, const ManagedObject *object);
// The object, or none when the item has none or it is gone.
ManagedObject *representedObject(const QAction *item);
template<class T>
T *representedObjectAs(const QAction *item)
{
    return dynamic_cast<T *>(representedObject(item));
}
void setRepresentedObjects(QAction *item, const QList<ManagedObject *> &objects);
// The objects still alive.
QList<ManagedObject *> representedObjects(const QAction *item);

// A menu image: a copy of image at 16 x 16 points.
QIcon menuIcon(const QImage &image);

// On, off or mixed, for items that show a state (a menu item has no mixed state of its own).
enum ItemState : int { OffState = 0, OnState = 1, MixedState = -1 };
void setState(QAction *item, int state);
int state(const QAction *item);
} // namespace ModelMenuItem
