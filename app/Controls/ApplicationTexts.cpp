#include "app/Controls/ApplicationTexts.h"

#include "platform/Localization.h"

QString ApplicationTexts::textOrEmpty(const QString &table, const QString &key)
{
    return Localization::hasText(table, key) ? Localization::text(table, key) : QString();
}

QString ApplicationTexts::mainTableText(const QString &key)
{
    return Localization::text(QString::fromUtf8(mainTable), key);
}

QString ApplicationTexts::mainTableTextOrEmpty(const QString &key)
{
    return textOrEmpty(QString::fromUtf8(mainTable), key);
}
