/*
 * Supplies the words and dates of generated output in one of a fixed set of languages. Event
 * abbreviations and date qualifiers go through localizedString, so they share its fallback to the
 * English table. A typed date is parsed, its points are written by writePoint, and the qualifier
 * then selects the words around them; where a step yields nothing usable, the typed text comes
 * back unchanged. Shared managers live in one process-wide map guarded by a mutex.
 */
#include "KinweaveCore/Dates/LocalizationManager.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/GenealogicalDate.h"

#include <QHash>
#include <QMutex>

namespace {
// The output languages, in menu order.
constexpr const char *identifiers[] = {"en", "de", "fr", "es", "it", "nl", "sv"};

QString tableOf(const QString &identifier)
{
    return QStringLiteral("CoreLocalizedOutput_") + identifier;
}

// The comparison is exact and case-sensitive, so "DE" or "de-AT" is not available; callers must
// reduce a system language name first.
bool isAvailable(const QString &identifier)
{
    for (const char *available : identifiers) {
        if (identifier == QLatin1String(available))
            return true;
    }
    return false;
}
} // namespace

QString LocalizationManager::defaultLocalizationIdentifier()
{
    // The system lists its languages by preference, so the first one with an output table wins.
    // "de-AT" is cut at the hyphen and matches as "de".
    for (const QString &language : QLocale::system().uiLanguages()) {
        const QString identifier = language.section(QLatin1Char('-'), 0, 0).toLower();
        if (isAvailable(identifier))
            return identifier;
    }
    return QString::fromLatin1(englishIdentifier);
}

QStringList LocalizationManager::allAvailableLocalizationsIdentifiers()
{
    QStringList all;
    for (const char *identifier : identifiers)
        all << QString::fromLatin1(identifier);
    return all;
}

QString LocalizationManager::localizationNameForIdentifier(const QString &identifier)
{
    if (!isAvailable(identifier))
        return QString();
    // Some languages write their own name in lower case; "français" becomes "Français" for
    // display. The empty check keeps name[0] within the string.
    QString name = QLocale(identifier).nativeLanguageName();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

std::shared_ptr<const LocalizationManager> LocalizationManager::localizationManagerForIdentifier(
    const QString &identifier)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const LocalizationManager>> managers;
    // Resolving the identifier before the lookup makes unknown identifiers share the default
    // language's manager instead of adding map entries of their own.
    const QString chosen = isAvailable(identifier) ? identifier : defaultLocalizationIdentifier();
    QMutexLocker lock(&mutex);
    // This reference points into the map, so it may be used only while the lock is held. The
    // returned copy is made before the lock is released.
    std::shared_ptr<const LocalizationManager> &manager = managers[chosen];
    if (!manager)
        manager = std::make_shared<const LocalizationManager>(chosen);
    return manager;
}

// An unknown identifier gives English here, whereas localizationManagerForIdentifier falls back to
// the system's language. The table and locale are built from m_identifier, which must therefore
// stay declared before them.
LocalizationManager::LocalizationManager(const QString &identifier)
    : m_identifier(isAvailable(identifier) ? identifier : QString::fromLatin1(englishIdentifier))
    , m_table(tableOf(m_identifier))
    , m_locale(m_identifier)
{
}

QString LocalizationManager::localizedString(const QString &key) const
{
    if (Localization::hasText(m_table, key))
        return Localization::text(m_table, key);
    return Localization::text(tableOf(QString::fromLatin1(englishIdentifier)), key);
}

QString LocalizationManager::abbreviationForEventTypeIdentifier(const QString &identifier) const
{
    // Identifiers begin with an underscore ("_PersonEvent_Birth").
    const QString key = QStringLiteral("_Output_Abbreviation") + identifier;
    // A key without text comes back as itself, and that is how a missing abbreviation is
    // recognised. "_PersonEvent_Birth" is looked up as "_Output_Abbreviation_PersonEvent_Birth".
    const QString text = localizedString(key);
    return text == key ? QString() : text;
}

QString LocalizationManager::stringFromDate(const QDate &date) const
{
    return date.isValid() ? m_locale.toString(date, QStringLiteral("d MMM yyyy")) : QString();
}

namespace {
// Writes as much of a point as is known: "1850", "Mar 1850" or "12 Mar 1850" in English. An empty
// result means the point cannot be written, and the caller then keeps the typed text.
QString writePoint(const GenealogicalDate::Point &point, const QLocale &locale)
{
    const bool converts = point.calendar == GenealogicalDate::Calendar::Gregorian
        || point.calendar == GenealogicalDate::Calendar::Julian;
    if (!converts || point.isNull())
        return QString();
    QString year = QString::number(point.year);
    if (point.beforeCommonEra)
        year += QStringLiteral(" B.C.");
    // A month outside 1 to 12 has no name in the locale, so only the year is written.
    if (!point.hasMonth() || point.month < 1 || point.month > 12)
        return year;
    const QString month = locale.monthName(point.month, QLocale::ShortFormat);
    if (!point.hasDay())
        return month + QLatin1Char(' ') + year;
    return QString::number(point.day) + QLatin1Char(' ') + month + QLatin1Char(' ') + year;
}
} // namespace

QString LocalizationManager::reformattedDateString(const QString &text) const
{
    const GenealogicalDate date = DateParser::genealogicalDateFromString(text);
    if (!date.isValid() || date.isPhraseOnly() || date.hasPhrase())
        return text;
    const QString first = writePoint(date.first(), m_locale);
    if (first.isEmpty())
        return text;
    using Qualifier = GenealogicalDate::Qualifier;
    QString second;
    // Both ends must be writable; otherwise a range would mix a rewritten date with a lost one.
    if (date.hasSecond()) {
        second = writePoint(date.second(), m_locale);
        if (second.isEmpty())
            return text;
    }
    auto prefixed = [this, &first](const char *key) {
        return localizedString(QString::fromLatin1(key)) + QLatin1Char(' ') + first;
    };
    switch (date.qualifier()) {
    case Qualifier::None:
        return first;
    case Qualifier::About:
        return prefixed("_Output_Date_About");
    case Qualifier::Calculated:
        return prefixed("_Output_Date_Calculated");
    case Qualifier::Estimated:
        return prefixed("_Output_Date_Estimated");
    case Qualifier::Before:
        return prefixed("_Output_Date_Before");
    case Qualifier::After:
        return prefixed("_Output_Date_After");
    case Qualifier::From:
        return prefixed("_Output_Date_From");
    case Qualifier::To:
        return prefixed("_Output_Date_To");
    case Qualifier::Between:
        return localizedStringWithFormat(QStringLiteral("_Output_Date_Between"), first, second);
    case Qualifier::FromTo:
        return localizedStringWithFormat(QStringLiteral("_Output_Date_FromTo"), first, second);
    // An interpreted date has no wording here and leaves the switch to return the typed text.
    case Qualifier::Interpreted:
        break;
    }
    return text;
}
