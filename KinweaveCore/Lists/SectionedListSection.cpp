/*
 * Answers four section keys from the section's own fields and hands any other key to
 * KeyValueCoding; a null image becomes an invalid QVariant.
 */
#include "KinweaveCore/Lists/SectionedListSection.h"

QVariant SectionedListSection::valueForKey(const QString &key) const
{
    if (key == QLatin1String("sectionName"))
        return m_name;
    if (key == QLatin1String("sectionImage"))
        return m_image.isNull() ? QVariant() : QVariant(m_image);
    if (key == QLatin1String("sectionKey"))
        return m_key;
    if (key == QLatin1String("numberOfObjects"))
        return numberOfObjects();
    return KeyValueCoding::valueForKey(key);
}
