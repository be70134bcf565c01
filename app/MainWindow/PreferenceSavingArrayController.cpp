#include "app/MainWindow/PreferenceSavingArrayController.h"

#include "platform/UserDefaults.h"

#include <QVariantList>
#include <QVariantMap>

namespace {
constexpr char keyField[] = "key";
constexpr char ascendingField[] = "ascending";
constexpr char comparisonField[] = "comparison";
} // namespace

PreferenceSavingArrayController::~PreferenceSavingArrayController()
{
    saveToUserDefaults();
}

void PreferenceSavingArrayController::setKeyForSavingUserDefaults(const QString &key)
{
    m_key = key;
    if (key.isEmpty())
        return;
    const QVariant stored = UserDefaults::standardUserDefaults()->objectForKey(key);
    if (stored.typeId() != QMetaType::QVariantList)
        return;
    QList<SortDescriptor> descriptors;
    for (const QVariant &entry : stored.toList()) {
        const QVariantMap record = entry.toMap();
        const QString sortKey = record.value(QLatin1String(keyField)).toString();
        // One unreadable record makes the whole list unusable: the current order stays.
        if (sortKey.isEmpty())
            return;
        SortDescriptor descriptor;
        descriptor.key = sortKey;
        descriptor.ascending = record.value(QLatin1String(ascendingField), true).toBool();
        const QString comparison = record.value(QLatin1String(comparisonField)).toString();
        if (!comparison.isEmpty())
            descriptor.comparison = comparison;
        descriptors.append(descriptor);
    }
    if (!descriptors.isEmpty())
        m_sortDescriptors = descriptors;
}

void PreferenceSavingArrayController::saveToUserDefaults() const
{
    if (m_key.isEmpty())
        return;
    QVariantList records;
    for (const SortDescriptor &descriptor : m_sortDescriptors) {
        records.append(QVariantMap {{QLatin1String(keyField), descriptor.key},
            {QLatin1String(ascendingField), descriptor.ascending},
            {QLatin1String(comparisonField), descriptor.comparison}});
    }
    UserDefaults::standardUserDefaults()->setObjectForKey(records, m_key);
}
