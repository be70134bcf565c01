#pragma once

#include "platform/KeyValueCoding.h"
#include "platform/ObjectController.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

// Root of every pane and pane sub-view controller: every key the object does not implement itself (no
// Qt property of that name) is a persistent setting of it.
//
// A value for key k is stored in the store of k (the shared user defaults) under the global key: the
// name for saving preferences (the class name unless a class gives another), "_" and k. Reading k
// answers, in this order, the value already read or written by this object, the stored value, the
// object's default and the class's default; a default is never written to the store. Writing none
// removes the setting, so the defaults answer again. Each write announces k to key-value observers and
// then calls preferenceValueForKeyHasBeenChanged(k).
//
// Interfaces reach the object through UIBindingsController, an object controller whose content is
// this object while bindings are on: a control bound to "selection.k" reads and writes the setting k.
// Every subclass declares Q_OBJECT: the class name comes from its meta-object.
class PreferenceSavingPaneController : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    explicit PreferenceSavingPaneController(QObject *parent = nullptr);
    ~PreferenceSavingPaneController() override;

    virtual QString globalKeyForKey(const QString &key) const;
    // The class operation: the class name, or what a class answers instead (a versioned name).
    virtual QString nameForSavingPreferences() const;
    // The store of key: the shared user defaults for every key.
    virtual KeyValueCoding *dictionaryForKey(const QString &key) const;
    // The object's default for key, asked first, then the class's default; both answer none here.
    virtual QVariant defaultValueForKey(const QString &key) const;
    virtual QVariant classDefaultValueForKey(const QString &key) const;
    // Called after every write of a setting.
    virtual void preferenceValueForKeyHasBeenChanged(const QString &key);

    QVariant valueForUndefinedKey(const QString &key) const override;
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
    QObject *asQObject() override { return this; }

    // The values read or written so far, under their plain keys.
    const QHash<QString, QVariant> &localPreferencesCache() const { return m_localPreferencesCache; }

    ObjectController *UIBindingsController() const { return m_UIBindingsController; }
    void setUIBindingsController(ObjectController *controller);
    // Binds the controls under root that declare bindings to this object's bindings controller (made
    // when there is none yet), so their "selection." key paths reach this object once bindings are on.
    void bindInterface(QWidget *root);
    // On: the controller's content becomes this object. Off: the content becomes none and the
    // controller is forgotten, so bindings stay off from then on.
    void enableUIBindings();
    void disableUIBindings();

    // Sent when an interface file this object owns has been instantiated (see Nib).
    Q_INVOKABLE virtual void awakeFromNib();

private:
    mutable QHash<QString, QVariant> m_localPreferencesCache;
    mutable QString m_cachedNameForSavingPreferences;
    QPointer<ObjectController> m_UIBindingsController;
};
