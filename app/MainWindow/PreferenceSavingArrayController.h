#pragma once

#include <QList>
#include <QString>

// The sort order of a list, remembered in the settings under a key: restored when the key is set,
// written back when the controller goes away. Stored as plain records (key, ascending, comparison),
// never as an archive of objects, so a damaged or foreign value is simply not used.
class PreferenceSavingArrayController
{
public:
    struct SortDescriptor
    {
        QString key;
        bool ascending = true;
        // "compare", "localizedCompare", "caseInsensitiveCompare" and the like.
        QString comparison = QStringLiteral("compare");
        bool operator==(const SortDescriptor &) const = default;
    };

    PreferenceSavingArrayController() = default;
    ~PreferenceSavingArrayController();
    PreferenceSavingArrayController(const PreferenceSavingArrayController &) = delete;
    PreferenceSavingArrayController &operator=(const PreferenceSavingArrayController &) = delete;

    // Keeps the key; a readable, non-empty stored list becomes the sort descriptors.
    void setKeyForSavingUserDefaults(const QString &key);
    QString keyForSavingUserDefaults() const { return m_key; }
    void saveToUserDefaults() const;

    const QList<SortDescriptor> &sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(const QList<SortDescriptor> &descriptors) { m_sortDescriptors = descriptors; }

private:
    QString m_key;
    QList<SortDescriptor> m_sortDescriptors;
};
