/*
 * Wraps, identifies and compares the objects notifications are about, so that observer filters can
 * be matched against them.
 */
#include "platform/Notification.h"

QVariant notificationObject(const QObject *object)
{
    // A null pointer becomes an invalid variant, which as a filter passes every object.
    if (!object)
        return QVariant();
    return QVariant::fromValue(const_cast<QObject *>(object));
}

namespace {
bool isPointer(const QVariant &value)
{
    return kvcIsObject(value) || (value.metaType().flags() & QMetaType::PointerToQObject);
}
} // namespace

const void *notificationObjectIdentity(const QVariant &object)
{
    if (KeyValueCoding *kvc = kvcObject(object)) {
        if (QObject *qobject = kvc->asQObject())
            return qobject;
        return kvc;
    }
    if (object.metaType().flags() & QMetaType::PointerToQObject)
        return object.value<QObject *>();
    return nullptr;
}

bool notificationObjectMatches(const QVariant &filter, const QVariant &object)
{
    if (!filter.isValid())
        return true;
    if (isPointer(filter) || isPointer(object)) {
        const void *wanted = notificationObjectIdentity(filter);
        // A filter holding a null pointer matches nothing, not even another null; a pointer never
        // equals a plain value.
        return wanted && wanted == notificationObjectIdentity(object);
    }
    return kvcValuesEqual(filter, object);
}
