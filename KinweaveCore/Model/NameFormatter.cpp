#include "NameFormatter.h"

#include "ModelConstants.h"
#include "UserDefaults.h"

#include <QStringList>

namespace {
void add(QStringList &list, const QString &part)
{
    const QString t = part.trimmed();
    if (!t.isEmpty())
        list.append(t);
}
} // namespace

QString NameFormatter::format(const Parts &p, int format, bool includePrefix)
{
    QStringList given;
    if (includePrefix)
        add(given, p.prefix);
    add(given, p.first);
    add(given, p.middle);
    const QString last = p.last.trimmed();
    QStringList words;
    switch (format) {
    case LastCommaFirst: {
        QString result = last;
        QStringList rest = given;
        add(rest, p.suffix);
        if (!rest.isEmpty())
            result = result.isEmpty() ? rest.join(QLatin1Char(' ')) : result + QStringLiteral(", ") + rest.join(QLatin1Char(' '));
        return result;
    }
    case LastFirstMiddle:
        add(words, last);
        words += given;
        add(words, p.suffix);
        return words.join(QLatin1Char(' '));
    case FirstMiddleLASTUpper:
        words = given;
        add(words, last.toUpper());
        add(words, p.suffix);
        return words.join(QLatin1Char(' '));
    case FirstMiddleLast:
    default:
        words = given;
        add(words, last);
        add(words, p.suffix);
        return words.join(QLatin1Char(' '));
    }
}

int NameFormatter::displayFormat()
{
    return int(UserDefaults::standardUserDefaults()->integerForKey(
        QLatin1String(coreDataPackageController_NameFormatUserDefaultsKey)));
}

int NameFormatter::sortingFormat()
{
    auto *defaults = UserDefaults::standardUserDefaults();
    const QString key = QLatin1String(coreDataPackageController_NameFormatForSortingUserDefaultsKey);
    return defaults->hasKey(key) ? int(defaults->integerForKey(key)) : LastFirstMiddle;
}

bool NameFormatter::sortingIncludesPrefix()
{
    auto *defaults = UserDefaults::standardUserDefaults();
    const QString key = QLatin1String(coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey);
    return !defaults->hasKey(key) || defaults->boolForKey(key);
}
