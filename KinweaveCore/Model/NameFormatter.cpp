/*
 * Joins trimmed name parts in the order a format number selects, skipping empty ones so that no
 * double spaces appear. displayName and sortingName take their format from a shared
 * FormatSettings, which formatSettings loads on demand and a change of settings marks as stale.
 * The main thread has to load it before workers build names.
 */
#include "KinweaveCore/Model/NameFormatter.h"

#include "KinweaveCore/Model/ModelConstants.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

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
    // With prefix "Dr.", first "Ann", last "Lee" and suffix "Jr." this gives "Lee, Dr. Ann Jr.";
    // the comma appears only when both sides have text, so a lone last name stays "Lee".
    case LastCommaFirst: {
        QString result = last;
        QStringList rest = given;
        add(rest, p.suffix);
        if (!rest.isEmpty())
            result = result.isEmpty() ? rest.join(QLatin1Char(' '))
                                      : result + QStringLiteral(", ") + rest.join(QLatin1Char(' '));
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
    // A number outside the enum, possible because the format comes from the settings, ends up here
    // as well.
    default:
        words = given;
        add(words, last);
        add(words, p.suffix);
        return words.join(QLatin1Char(' '));
    }
}

namespace {
// The three settings, read once and again after any of them changes (names are built for every
// person of a tree at a time).
struct FormatSettings
{
    int display = 0;
    int sorting = NameFormatter::LastFirstMiddle;
    bool sortingPrefix = true;
    bool valid = false;
};
FormatSettings &formatSettings()
{
    static FormatSettings settings;
    // The static initializer connects once, on the first call. The slot ignores which key changed,
    // so any changed setting causes a re-read at the next use.
    static const bool watching = [] {
        QObject::connect(UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged,
            [](const QString &) { formatSettings().valid = false; });
        return true;
    }();
    Q_UNUSED(watching);
    if (!settings.valid) {
        // The settings are the main thread's.
        Q_ASSERT_X(!QCoreApplication::instance()
                || QThread::currentThread() == QCoreApplication::instance()->thread(),
            "NameFormatter", "load the name formats on the main thread before other threads build names");
        auto *defaults = UserDefaults::standardUserDefaults();
        settings.display = int(defaults->integerForKey(
            QLatin1String(ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey)));
        const QString sortingKey =
            QLatin1String(ModelKeys::coreDataPackageController_NameFormatForSortingUserDefaultsKey);
        // hasKey tells an absent setting from a stored 0, which is the valid format
        // FirstMiddleLast.
        settings.sorting = defaults->hasKey(sortingKey) ? int(defaults->integerForKey(sortingKey))
                                                        : NameFormatter::LastFirstMiddle;
        const QString prefixKey = QLatin1String(
            ModelKeys::coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey);
        // Absent means true; only a stored false drops the prefix from sorting names.
        settings.sortingPrefix = !defaults->hasKey(prefixKey) || defaults->boolForKey(prefixKey);
        settings.valid = true;
    }
    return settings;
}
} // namespace

int NameFormatter::displayFormat()
{
    return formatSettings().display;
}

int NameFormatter::sortingFormat()
{
    return formatSettings().sorting;
}

bool NameFormatter::sortingIncludesPrefix()
{
    return formatSettings().sortingPrefix;
}

QString NameFormatter::displayName(const Parts &parts)
{
    return format(parts, displayFormat());
}

QString NameFormatter::sortingName(const Parts &parts)
{
    return format(parts, sortingFormat(), sortingIncludesPrefix());
}

void NameFormatter::prepareForConcurrentUse()
{
    // The returned settings are not needed; the call matters for filling them.
    formatSettings();
}
