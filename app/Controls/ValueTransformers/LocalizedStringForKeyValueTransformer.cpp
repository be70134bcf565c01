/*
 * Looks a stored key up in two text tables in turn.
 */
#include "app/Controls/ValueTransformers/LocalizedStringForKeyValueTransformer.h"

#include "app/Controls/ApplicationTexts.h"

#include "platform/Localization.h"

QVariant LocalizedStringForKeyValueTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QString key = value.toString();
    if (key.isEmpty())
        return QString();
    const QString text = ApplicationTexts::mainTableText(key);
    // Getting the key itself back counts as not found, so the second table is asked.
    if (text != key)
        return text;
    return L(QStringLiteral("CoreEventStrings"), key);
}
