#pragma once

#include "platform/KeyValueCoding.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

class ManagedObject;

// One section of an object list: its name and image and the objects it shows, in order. As a
// key-value object it answers "sectionName", "sectionImage", "sectionKey" and "numberOfObjects".
class SectionedListSection : public KeyValueCoding
{
public:
    SectionedListSection(
        const QVariant &key, const QString &keyString, const QString &name, const QImage &image)
        : m_key(key)
        , m_keyString(keyString)
        , m_name(name)
        , m_image(image)
    {
    }

    // Each may be empty.
    QString sectionName() const { return m_name; }
    QImage sectionImage() const { return m_image; }
    int numberOfObjects() const { return int(m_objects.size()); }
    QVariant sectionKey() const { return m_key; }
    // The key as the controller's sectionKeys and sectionsDictionary name it.
    const QString &keyString() const { return m_keyString; }
    const QList<ManagedObject *> &objects() const { return m_objects; }

    QVariant valueForKey(const QString &key) const override;

private:
    friend class SectionedListController;
    QVariant m_key;
    QString m_keyString;
    QString m_name;
    QImage m_image;
    QList<ManagedObject *> m_objects;
};

// A place in a sectioned list: the section's index and the row inside it.
class SectionedListIndexPath
{
public:
    SectionedListIndexPath() = default;
    SectionedListIndexPath(int section, int row)
        : m_section(section)
        , m_row(row)
    {
    }
    int section() const { return m_section; }
    int row() const { return m_row; }
    bool isValid() const { return m_section >= 0 && m_row >= 0; }
    bool operator==(const SectionedListIndexPath &other) const = default;

private:
    int m_section = -1;
    int m_row = -1;
};
