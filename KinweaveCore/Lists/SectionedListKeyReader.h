#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

#include <QString>
#include <QVariant>

// Reads one key path of many objects of mostly one entity: a stored attribute straight by its
// index (remembered for the last entity seen), anything else through key-value coding. Lists read
// their section and search keys of every object this way when they are built.
class SectionedListKeyReader
{
public:
    explicit SectionedListKeyReader(const QString &keyPath = QString())
        : m_keyPath(keyPath)
        , m_isPath(keyPath.contains(QLatin1Char('.')))
    {
    }
    const QString &keyPath() const { return m_keyPath; }

    QVariant read(const ManagedObject *object) const
    {
        if (m_isPath)
            return object->valueForKeyPath(m_keyPath);
        lookUp(object->entity());
        return m_index >= 0 ? object->attributeValue(m_index) : object->valueForKey(m_keyPath);
    }

    // The stored text the key names, with no default of another type; false where the key is no
    // such attribute of the object's entity.
    bool readStoredText(const ManagedObject *object, QString *text) const
    {
        if (m_isPath)
            return false;
        lookUp(object->entity());
        if (!m_plainText)
            return false;
        *text = object->attributeValue(m_index).toString();
        return true;
    }

private:
    void lookUp(const EntityDescription *entity) const
    {
        if (entity == m_entity)
            return;
        m_entity = entity;
        const AttributeDescription *attribute = entity->attribute(m_keyPath);
        m_index = attribute ? attribute->index : -1;
        m_plainText = attribute && attribute->type == AttributeType::String
            && (!attribute->defaultValue.isValid() || attribute->defaultValue.typeId() == QMetaType::QString);
    }

    QString m_keyPath;
    bool m_isPath = false;
    // Each copy remembers on its own, so copies may read on several threads.
    mutable const EntityDescription *m_entity = nullptr;
    mutable int m_index = -1;
    mutable bool m_plainText = false;
};
