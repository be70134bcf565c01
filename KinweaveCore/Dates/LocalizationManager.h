#pragma once

#include "platform/Localization.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

// The languages charts, reports, books and web sites can be written in, independent of the language
// of the program: one manager per language gives the output's own words (event abbreviations, chart
// names, header lines) and writes dates in that language.
//
// The words are in one text table per language, "CoreLocalizedOutput_" and the identifier; a word a
// language lacks is taken from English.
class LocalizationManager
{
public:
    static constexpr char englishIdentifier[] = "en";

    // The system's language when it is one of the output languages, else English.
    static QString defaultLocalizationIdentifier();
    // In the order the language menus list them.
    static QStringList allAvailableLocalizationsIdentifiers();
    // The language's own name ("Deutsch"); empty for an identifier that is not one.
    static QString localizationNameForIdentifier(const QString &identifier);
    // The shared manager of a language; the default language's for an identifier that is not one.
    static std::shared_ptr<const LocalizationManager> localizationManagerForIdentifier(
        const QString &identifier);

    explicit LocalizationManager(const QString &identifier);

    QString localizationIdentifier() const { return m_identifier; }
    QLocale locale() const { return m_locale; }

    // The language's text of a key of the output tables (English where the language lacks it, the
    // key where English does too).
    QString localizedString(const QString &key) const;
    template<class... Args>
    QString localizedStringWithFormat(const QString &key, const Args &...args) const;

    // The short word for an event type before its date ("b." for a birth); empty for a type without
    // one, which callers name by the type's own name.
    QString abbreviationForEventTypeIdentifier(const QString &identifier) const;
    // A day in the language's words ("12 März 1850").
    QString stringFromDate(const QDate &date) const;
    // A genealogical date as typed, written again in the language: month names and qualifiers in
    // its words. Text the date parser does not understand, phrases and dates of calendars without
    // conversion stay as they are.
    QString reformattedDateString(const QString &text) const;

private:
    QString m_identifier;
    QString m_table;
    QLocale m_locale;
};

template<class... Args>
QString LocalizationManager::localizedStringWithFormat(const QString &key, const Args &...args) const
{
    return Localization::format(localizedString(key), {LocalizationDetail::argument(args)...});
}
