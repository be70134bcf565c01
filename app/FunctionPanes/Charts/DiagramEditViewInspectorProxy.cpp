#include "app/FunctionPanes/Charts/DiagramEditViewInspectorProxy.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QMetaProperty>

DiagramEditViewInspectorProxy::DiagramEditViewInspectorProxy(const QList<QObject *> &objects, QObject *parent)
    : QObject(parent)
{
    if (objects.isEmpty())
        return;
    m_object = objects.first();
    for (qsizetype i = 1; i < objects.size(); ++i)
        m_otherObjects.append(objects.at(i));
    // Whatever changes on the first object (a write, an undo) is a change of the proxy's key too.
    if (KeyValueCoding *first = coding(m_object)) {
        const QMetaObject *meta = m_object->metaObject();
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QString key = QString::fromLatin1(meta->property(i).name());
            first->addObserver(key, this, [this, key] { didChangeValueForKey(key); });
        }
    }
}

DiagramEditViewInspectorProxy::~DiagramEditViewInspectorProxy()
{
    KeyValueCoding::removeObserversOwnedBy(this);
}

KeyValueCoding *DiagramEditViewInspectorProxy::coding(QObject *object)
{
    if (auto *chartObject = qobject_cast<BaseDiagramObject *>(object))
        return chartObject;
    if (auto *chart = qobject_cast<DiagramObjectsContainer *>(object))
        return chart;
    return nullptr;
}

QList<QObject *> DiagramEditViewInspectorProxy::objects() const
{
    QList<QObject *> result;
    if (m_object)
        result.append(m_object);
    for (const QPointer<QObject> &other : m_otherObjects) {
        if (other)
            result.append(other);
    }
    return result;
}

DiagramObjectsContainer *DiagramEditViewInspectorProxy::chart() const
{
    if (auto *chart = qobject_cast<DiagramObjectsContainer *>(m_object))
        return chart;
    if (auto *chartObject = qobject_cast<BaseDiagramObject *>(m_object))
        return chartObject->objectsContainer();
    return nullptr;
}

void DiagramEditViewInspectorProxy::callPropertiesDidChangeToAllObjects()
{
    for (QObject *object : objects()) {
        if (auto *chartObject = qobject_cast<BaseDiagramObject *>(object))
            chartObject->objectPropertiesDidChange();
    }
}

QVariant DiagramEditViewInspectorProxy::valueForKey(const QString &key) const
{
    KeyValueCoding *first = coding(m_object);
    return first ? first->valueForKey(key) : QVariant();
}

void DiagramEditViewInspectorProxy::setValueForKey(const QVariant &value, const QString &key)
{
    const QList<QObject *> edited = objects();
    if (edited.isEmpty())
        return;
    DiagramObjectsContainer *container = chart();
    UndoManager *undo = container ? container->undoManager() : nullptr;
    // One change of the user's is one step to undo, however many objects it reached. A manager that
    // groups by event makes the step itself, also of the several writes one pick in the colour
    // panel sends.
    if (undo && !undo->groupsByEvent())
        undo->beginUndoGrouping();
    else
        undo = nullptr;
    if (container)
        container->beginChanges();
    for (QObject *object : edited) {
        if (KeyValueCoding *target = coding(object))
            target->setValueForKey(value, key);
    }
    if (container)
        container->endChanges();
    if (undo)
        undo->endUndoGrouping();
    // The first object announced its own change; a write the first object refused still reaches
    // the controls again.
    didChangeValueForKey(key);
}
