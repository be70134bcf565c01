#pragma once

#include "platform/KeyValueCoding.h"

#include <QList>
#include <QObject>
#include <QPointer>

class DiagramObjectsContainer;

// What one inspector view edits: several chart objects of one kind as if they were one. Values are
// read from the first object and written to every object, as one step of the chart's undo; only the
// first object is followed, so that bound controls show and follow it.
class DiagramEditViewInspectorProxy : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    // objects are chart objects or a whole chart; an empty list edits nothing.
    explicit DiagramEditViewInspectorProxy(const QList<QObject *> &objects, QObject *parent = nullptr);
    ~DiagramEditViewInspectorProxy() override;

    QObject *object() const { return m_object; }
    // The first object followed by the others (those still alive).
    QList<QObject *> objects() const;
    int otherObjectsRepresentedCount() const { return int(m_otherObjects.size()); }
    // Tells every object that its look changed (after a change the proxy did not write itself).
    void callPropertiesDidChangeToAllObjects();

    QVariant valueForKey(const QString &key) const override;
    void setValueForKey(const QVariant &value, const QString &key) override;
    QObject *asQObject() override { return this; }

private:
    static KeyValueCoding *coding(QObject *object);
    DiagramObjectsContainer *chart() const;

    QPointer<QObject> m_object;
    QList<QPointer<QObject>> m_otherObjects;
};
