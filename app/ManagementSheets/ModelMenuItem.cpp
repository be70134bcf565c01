/*
 * Stores tags, states and references to model objects as dynamic properties of a QAction. Objects
 * are written as identifier strings together with their context, and reading looks each identifier
 * up in that context again, so no pointer to a model object is kept. An item remembers a single
 * context, so the objects put on it must share one.
 */
#include "app/ManagementSheets/ModelMenuItem.h"

#include "app/Controls/ImageAdditions.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QAction>
#include <QPointer>

namespace {
constexpr char tagProperty[] = "kwMenuItemTag";
constexpr char objectProperty[] = "kwRepresentedObjectID";
constexpr char objectsProperty[] = "kwRepresentedObjectIDs";
constexpr char contextProperty[] = "kwRepresentedObjectContext";
constexpr char stateProperty[] = "kwMenuItemState";

void rememberContext(QAction *item, const ManagedObject *object)
{
    ManagedObjectContext *context = object ? object->managedObjectContext() : nullptr;
    // Stops here for a context already noted, so fifty objects of one context make one connection
    // to its destroyed signal, not fifty.
    if (!context || item->property(contextProperty).value<QObject *>() == context)
        return;
    item->setProperty(contextProperty, QVariant::fromValue<QObject *>(context));
    // An item may outlive its database (a menu kept open while the window closes).
    QObject::connect(
        context, &QObject::destroyed, item, [item] { item->setProperty(contextProperty, QVariant()); });
}

ManagedObjectContext *contextOf(const QAction *item)
{
    // Once the context is destroyed the property is invalid, the cast gives null, and lookups on
    // the item find nothing.
    return qobject_cast<ManagedObjectContext *>(item->property(contextProperty).value<QObject *>());
}

ManagedObject *resolve(ManagedObjectContext *context, const QString &identifier)
{
    ManagedObject *object = context && !identifier.isEmpty() ? context->objectForID(identifier) : nullptr;
    // The context may still know an object that is no longer alive; it counts as gone.
    return object && object->isAlive() ? object : nullptr;
}
} // namespace

namespace ModelMenuItem {

void setTag(QAction *item, int tag)
{
    item->setProperty(tagProperty, tag);
}

int tag(const QAction *item)
{
    return item ? item->property(tagProperty).toInt() : 0;
}

bool hasTag(const QAction *item)
{
    // Tells an item tagged 0 from one without a tag, for both of which tag() returns 0.
    return item && item->property(tagProperty).isValid();
}

void setRepresentedObject(QAction *item, const ManagedObject *object)
{
    // A null object stores an empty identifier, which resolve() turns into none; the remembered
    // context stays.
    item->setProperty(objectProperty, object ? object->objectIDString() : QString());
    rememberContext(item, object);
}

ManagedObject *representedObject(const QAction *item)
{
    if (!item)
        return nullptr;
    return resolve(contextOf(item), item->property(objectProperty).toString());
}

void setRepresentedObjects(QAction *item, const QList<ManagedObject *> &objects)
{
    QStringList identifiers;
    for (const ManagedObject *object : objects) {
        if (!object)
            continue;
        identifiers.append(object->objectIDString());
        rememberContext(item, object);
    }
    // Replaces the earlier list; an empty one clears it.
    item->setProperty(objectsProperty, identifiers);
}

QList<ManagedObject *> representedObjects(const QAction *item)
{
    QList<ManagedObject *> objects;
    if (!item)
        return objects;
    ManagedObjectContext *context = contextOf(item);
    // Keeps the stored order but leaves out objects that are gone, so the result can be shorter
    // than the list that was set.
    for (const QString &identifier : item->property(objectsProperty).toStringList()) {
        if (ManagedObject *object = resolve(context, identifier))
            objects.append(object);
    }
    return objects;
}

QIcon menuIcon(const QImage &image)
{
    // A null image gives an empty icon, so the item shows text only.
    if (image.isNull())
        return QIcon();
    return QIcon(QPixmap::fromImage(ImageAdditions::scaledImageWithSize(image, QSizeF(16, 16))));
}

void setState(QAction *item, int state)
{
    // Only records the value: the check mark and icon have to be set separately.
    item->setProperty(stateProperty, state);
}

int state(const QAction *item)
{
    // An item whose state was never set reads as 0, which is OffState.
    return item ? item->property(stateProperty).toInt() : OffState;
}

} // namespace ModelMenuItem
