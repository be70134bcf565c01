#pragma once

#include "platform/KeyValueCoding.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One posted notification: its name, the object it is about and its user info.
//
// The object is a QVariant so that any kind of sender fits: a QObject pointer (notificationObject()),
// a key-value object (kvcVariant()) or a plain value such as a dictionary
// {"object": …, "controller": …}. Pointers are compared by identity, plain values by equality.
struct Notification
{
    QString name;
    QVariant object;
    QVariantMap userInfo;

    // The object as a T (a QObject subclass or a key-value class), or null when it is none.
    template<class T>
    T *objectAs() const
    {
        if (KeyValueCoding *kvc = kvcObject(object))
            return dynamic_cast<T *>(kvc);
        if (object.metaType().flags() & QMetaType::PointerToQObject)
            return dynamic_cast<T *>(object.value<QObject *>());
        return nullptr;
    }
};

// Wraps a QObject pointer for a notification's object or an observer's object filter.
QVariant notificationObject(const QObject *object);

// The identity behind a notification object: the QObject or key-value pointer it holds (a key-value
// object that is a QObject answers its QObject, so both wrappings of one object are the same), or
// null for plain values and null pointers.
const void *notificationObjectIdentity(const QVariant &object);

// True when object passes filter: an invalid filter passes everything; pointers must be identical;
// plain values must be equal.
bool notificationObjectMatches(const QVariant &filter, const QVariant &object);

Q_DECLARE_METATYPE(Notification)
