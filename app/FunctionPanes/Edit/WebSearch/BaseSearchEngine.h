#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

// The seven values a record search is made of, all present (empty when the field is empty).
namespace SearchInformationKeys {
inline constexpr char FirstName[] = "firstName";
inline constexpr char MiddleName[] = "nameMiddle";
inline constexpr char LastName[] = "lastName";
inline constexpr char BirthDate[] = "birthDate";
inline constexpr char BirthPlace[] = "birthPlace";
inline constexpr char DeathDate[] = "deathDate";
inline constexpr char DeathPlace[] = "deathPlace";
} // namespace SearchInformationKeys
using SearchInformation = QHash<QString, QString>;

// One genealogy site searched for a person: it turns the search information into the address of the
// result page and, for a site searched by a form, the form body. Engines hold no state; each class has
// one shared instance, found by its class name (engineNamed), that stands for the class.
//
// Every value goes into its query or form field escaped on its own, so a "&" or "=" in a name stays
// inside its field. Values are escaped in the engine's encoding (Windows-1252 unless it says UTF-8); a
// search with a letter that encoding lacks is escaped as UTF-8 throughout. Blanks become "+".
//
// Each engine's menu title and site ("https://host") are settings, "WebSearchEngine_<class>_title" and
// "WebSearchEngine_<class>_site", defaulting to the public site the engine is for.
class BaseSearchEngine
{
public:
    enum class Encoding { Windows1252, Utf8 };
    enum Field {
        FirstNameField,
        MiddleNameField,
        BirthDateField,
        BirthPlaceField,
        DeathDateField,
        DeathPlaceField
    };

    virtual ~BaseSearchEngine() = default;

    // The registered engine of that class name, or none.
    static const BaseSearchEngine *engineNamed(const QString &className);

    virtual const char *className() const = 0;
    QString name() const;
    QString site() const;
    static QString titleSettingKey(const char *className);
    static QString siteSettingKey(const char *className);

    // The address of the search, escaped.
    QUrl urlForSearchInformation(const SearchInformation &information) const;
    // The form body (application/x-www-form-urlencoded) of a form post; empty for a plain request.
    QByteArray postDataForSearchInformation(const SearchInformation &information) const;
    bool isFormPost() const { return !formTemplate().isEmpty(); }
    virtual Encoding preferredEncoding() const { return Encoding::Windows1252; }
    // Whether the pane enables that field (the last name is always enabled).
    bool canHandle(Field field) const { return !disabledFields().contains(field); }

    // Derived values.
    static QString givenNames(const SearchInformation &information);
    static QString year(const QString &date);
    static QString joined(const QStringList &values);
    // Percent-escapes one value for a query or form field.
    static QByteArray escaped(const QString &value, Encoding encoding);
    static bool isRepresentable(const QString &value, Encoding encoding);

protected:
    virtual QString defaultTitle() const = 0;
    virtual QString defaultSite() const = 0;
    // The path and query with "%@" for each value; for a form post the fixed path alone.
    virtual QString pathTemplate() const = 0;
    // The form body with "%@" for each value; empty for a plain request.
    virtual QString formTemplate() const { return QString(); }
    // The values, in the order of the "%@" of the query (or of the form body).
    virtual QStringList values(const SearchInformation &information) const = 0;
    virtual QList<Field> disabledFields() const { return {}; }

private:
    QByteArray filled(const QString &pattern, const SearchInformation &information) const;
};
