#pragma once

#include "KinweaveCore/Model/SortDescriptor.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class ManagedObject;
class SectionedListObjectAttributeInformation;

using SectionedListObjectAttributeInformationPointer =
    std::shared_ptr<SectionedListObjectAttributeInformation>;
using SectionedListObjectAttributeInformations = QList<SectionedListObjectAttributeInformationPointer>;

// One way of sectioning and ordering an object list: where an object's section comes from, how the
// sections and the objects in them are ordered, and which keys of an object move it (sectioning,
// order) or only redraw it (appearance). Key paths may go through relationships.
class SectionedListObjectAttributeInformation
{
public:
    // A section key computed from the object (initials, decades); a null or empty key puts the
    // object into the section without a name. Large lists compute their keys on several threads,
    // each with a copy of the function: it must only read the object and what it reaches.
    using SectionKeyFunction = std::function<QVariant(const ManagedObject *object)>;
    using SectionNameFunction = std::function<QString(const QVariant &key)>;
    using SectionImageFunction = std::function<QImage(const QVariant &key)>;

    explicit SectionedListObjectAttributeInformation(const QString &name = QString());

    // The sectionings of an entity's lists: "Person", "Family", "Place", "Source", "ToDo", "BaseMedia",
    // "BaseObject" (also for "MediaContainer" and "SourceContainer"); none for other names.
    static SectionedListObjectAttributeInformations defaultAttributeInformationsForEntityName(
        const QString &entityName);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool prependSeparatorInSectioningMenu() const { return m_prependSeparator; }
    void setPrependSeparatorInSectioningMenu(bool prepend) { m_prependSeparator = prepend; }

    QStringList keyPathsAffectingAppearance() const { return m_appearanceKeyPaths; }
    void setKeyPathsAffectingAppearance(const QStringList &keyPaths) { m_appearanceKeyPaths = keyPaths; }

    // Sections: by the value at a key path, or by a function.
    QString keyPathToSectionKey() const { return m_sectionKeyPath; }
    void setKeyPathToSectionKey(const QString &keyPath);
    void setSectionKeyFunction(SectionKeyFunction function)
    {
        m_sectionKey = std::move(function);
        m_sectionKeyIsTrimmedValue = false;
    }
    SectionKeyFunction sectionKeyFunction() const { return m_sectionKey; }
    // Whether the section key is the value at keyPathToSectionKey, texts without the blanks around
    // them: lists then find the runs of one key by comparing the stored texts in place.
    bool sectionKeyIsTrimmedValue() const { return m_sectionKeyIsTrimmedValue; }
    // The name of a section: the value at this key path of its first object when set, else the
    // name function's answer for the key, else the key as text.
    QString keyPathToSectionName() const { return m_sectionNameKeyPath; }
    void setKeyPathToSectionName(const QString &keyPath) { m_sectionNameKeyPath = keyPath; }
    void setSectionNameFunction(SectionNameFunction function) { m_sectionName = std::move(function); }
    QString keyPathToSectionImage() const { return m_sectionImageKeyPath; }
    void setKeyPathToSectionImage(const QString &keyPath) { m_sectionImageKeyPath = keyPath; }
    void setSectionImageFunction(SectionImageFunction function) { m_sectionImage = std::move(function); }
    // The text key (table "CoreSectionedList") that names the section of objects without a key.
    QString noSectionNameKey() const { return m_noSectionNameKey; }
    void setNoSectionNameKey(const QString &key) { m_noSectionNameKey = key; }
    QStringList keyPathsAffectingSectioning() const { return m_sectioningKeyPaths; }
    void setKeyPathsAffectingSectioning(const QStringList &keyPaths) { m_sectioningKeyPaths = keyPaths; }
    // Sections in the order of their names (localised) instead of their keys.
    bool sortSectionsByName() const { return m_sortSectionsByName; }
    void setSortSectionsByName(bool byName) { m_sortSectionsByName = byName; }
    // Applied to the section keys ("self", localised, unless set).
    QList<SortDescriptor> sortDescriptorsForSections() const { return m_sectionSort; }
    void setSortDescriptorsForSections(const QList<SortDescriptor> &descriptors)
    {
        m_sectionSort = descriptors;
    }

    QList<SortDescriptor> sortDescriptorsForObjects() const { return m_objectSort; }
    void setSortDescriptorsForObjects(const QList<SortDescriptor> &descriptors)
    {
        m_objectSort = descriptors;
    }
    QStringList keyPathsAffectingSortingOfObjects() const { return m_sortingKeyPaths; }
    void setKeyPathsAffectingSortingOfObjects(const QStringList &keyPaths) { m_sortingKeyPaths = keyPaths; }

    // Whether this information puts objects into sections at all.
    bool hasSections() const { return bool(m_sectionKey); }
    QVariant sectionKeyForObject(const ManagedObject *object) const;
    QString sectionNameForKey(const QVariant &key, const ManagedObject *firstObject) const;
    QImage sectionImageForKey(const QVariant &key, const ManagedObject *firstObject) const;

private:
    QString m_name;
    bool m_prependSeparator = false;
    QStringList m_appearanceKeyPaths;
    QString m_sectionKeyPath;
    SectionKeyFunction m_sectionKey;
    bool m_sectionKeyIsTrimmedValue = false;
    QString m_sectionNameKeyPath;
    SectionNameFunction m_sectionName;
    QString m_sectionImageKeyPath;
    SectionImageFunction m_sectionImage;
    QString m_noSectionNameKey;
    QStringList m_sectioningKeyPaths;
    bool m_sortSectionsByName = false;
    QList<SortDescriptor> m_sectionSort;
    QList<SortDescriptor> m_objectSort;
    QStringList m_sortingKeyPaths;
};
