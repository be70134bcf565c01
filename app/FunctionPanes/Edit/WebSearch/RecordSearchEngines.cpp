// The record-search engines, in the order of the pane's menu. Each is registered under its class name.
#include "app/FunctionPanes/Edit/WebSearch/BaseSearchEngine.h"

#include "KinweaveCore/Dates/DateParser.h"

#include "platform/ClassRegistry.h"

namespace {
namespace K = SearchInformationKeys;
using F = BaseSearchEngine::Field;

// A key that is absent gives an empty string, so its field goes out blank.
QString value(const SearchInformation &information, const char *key)
{
    return information.value(QString::fromLatin1(key));
}

// Shared by the four sites of the commercial records service that use the same search.
class CommercialRecordsBase : public BaseSearchEngine
{
protected:
    // The six markers stand for the given names, last name, birth date, birth place, death date
    // and death place. They are matched with the list in values by position alone, so a marker
    // added, removed or moved here needs the same change there.
    QString pathTemplate() const override
    {
        return QStringLiteral("/cgi-bin/sse.dll?gl=ROOT_CATEGORY&rank=1&new=1&so=3&MSAV=0&msT=1&gss=ms_f-2"
                              "&gsfn=%@&gsln=%@&_81004010=%@&msbpn__ftp=%@&_81004030=%@&msdpn__ftp=%@");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // First name "Anna", middle name "Maria" and last name "Berg" give
        // "gsfn=Anna+Maria&gsln=Berg". The dates go out as typed and are not cut down to a year.
        return {givenNames(information), value(information, K::LastName), value(information, K::BirthDate),
            value(information, K::BirthPlace), value(information, K::DeathDate),
            value(information, K::DeathPlace)};
    }
};

// Defines an engine that differs from its base only in class name, title and site. #Class turns
// the identifier into the text used in the setting keys, so renaming a class leaves a title or
// site stored under the old name unread. Title and site have to be string literals, as
// QStringLiteral needs them at compile time. The closing semicolon is part of the macro, so its
// uses have none.
#define KW_COMMERCIAL_RECORDS_ENGINE(Class, title, site)                                                     \
    class Class : public CommercialRecordsBase                                                               \
    {                                                                                                        \
    public:                                                                                                  \
        const char *className() const override { return #Class; }                                            \
                                                                                                             \
    protected:                                                                                               \
        QString defaultTitle() const override { return QStringLiteral(title); }                              \
        QString defaultSite() const override { return QStringLiteral(site); }                                \
    };

// Each of the four has setting keys of its own, such as
// "WebSearchEngine_CommercialRecordsCanadaSearchEngine_site", so the site of one can be changed
// without touching the others.
KW_COMMERCIAL_RECORDS_ENGINE(CommercialRecordsCanadaSearchEngine, "Ancestry.ca", "https://search.ancestry.ca")
KW_COMMERCIAL_RECORDS_ENGINE(
    CommercialRecordsUKSearchEngine, "Ancestry.co.uk", "https://search.ancestry.co.uk")
KW_COMMERCIAL_RECORDS_ENGINE(
    CommercialRecordsAustraliaSearchEngine, "Ancestry.com.au", "https://search.ancestry.com.au")
KW_COMMERCIAL_RECORDS_ENGINE(CommercialRecordsUSSearchEngine, "Ancestry.com", "https://search.ancestry.com")

class CommercialRecordsGermanySearchEngine : public BaseSearchEngine
{
public:
    // Written out by hand, as this class is made without the macro. It has to equal the registered
    // name, or the settings would be filed under another name than the one that finds the engine.
    const char *className() const override { return "CommercialRecordsGermanySearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("Ancestry.de"); }
    QString defaultSite() const override { return QStringLiteral("https://search.ancestry.de"); }
    QString pathTemplate() const override
    {
        // This address asks for the birth place before the birth date, the other way round from
        // the four engines above.
        return QStringLiteral(
            "/cgi-bin/sse.dll?gl=ROOT_CATEGORY&rank=1&new=1&so=3&MSAV=0&msT=1&gss=ms_r_f-2_s&gsfn=%@&gsln=%@"
            "&mswpn__ftp=%@&msbdy=%@&MSLEC=1&msddy=%@&msdpn__ftp=%@&sbo=0&catBucket=rstp&uidh=000");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // The list follows that order, with the place third and the date fourth. The shared list
        // of CommercialRecordsBase would put the date into "mswpn__ftp" and the place into
        // "msbdy".
        return {givenNames(information), value(information, K::LastName), value(information, K::BirthPlace),
            value(information, K::BirthDate), value(information, K::DeathDate),
            value(information, K::DeathPlace)};
    }
};

class USNationalArchivesSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "USNationalArchivesSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("US National Archives"); }
    QString defaultSite() const override { return QStringLiteral("https://search.archives.gov"); }
    QString pathTemplate() const override
    {
        // The address has a single marker, so the whole person goes into "qt" as one text.
        return QStringLiteral("/query.html?qt=%@&submit=GO&col=1arch&col=social&qc=1arch&qc=social");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // joined leaves out empty parts, so without a birth place "Anna" and "Berg" give
        // "qt=Anna+Berg" with no blank at the end. The inner braces are the parts, the outer ones
        // the list of one value.
        return {joined(
            {givenNames(information), value(information, K::LastName), value(information, K::BirthPlace)})};
    }
    // Neither value about the death goes into the text above, so both fields are disabled.
    QList<Field> disabledFields() const override { return {F::DeathDateField, F::DeathPlaceField}; }
};

class NorwegianArchivesSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "NorwegianArchivesSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("Digitalarkivet"); }
    QString defaultSite() const override { return QStringLiteral("https://www.digitalarkivet.no"); }
    QString pathTemplate() const override
    {
        // Five parameters are filled; "kildekategori", "kjonn", "bosted" and "jobb" are sent
        // empty. The birth date supplies two of the five, the year and the day.
        return QStringLiteral("/sok/person_avansert?kildekategori=&fornavn=%@&etternavn=%@&kjonn="
                              "&fodselsaar=%@&fodselsdato=%@&fodested=%@&bosted=&jobb=");
    }
    QStringList values(const SearchInformation &information) const override
    {
        const QString birth = value(information, K::BirthDate);
        // Both texts stay empty when the birth date parses neither way, and their fields are then
        // sent blank. The local name hides the inherited year() within this method.
        QString year;
        QString day;
        // The day is sent only for a full date, as month and day each two places wide, blank-padded.
        QDate date = DateParser::dateFromString(birth, true);
        if (date.isValid()) {
            year = QString::number(date.year());
            // 5 March gives " 3- 5", which is escaped to "+3-+5"; 12 November gives "11-12". The
            // month stands first.
            day = QString::asprintf("%2d-%2d", date.month(), date.day());
        } else if ((date = DateParser::dateFromString(birth, false)).isValid()) {
            // A QDate always has a month and a day, even where the text named none, so after the
            // second attempt only the year is used.
            year = QString::number(date.year());
        }
        return {givenNames(information), value(information, K::LastName), year, day,
            value(information, K::BirthPlace)};
    }
};

class CanadianArchivesSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "CanadianArchivesSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("Library and Archives Canada"); }
    QString defaultSite() const override { return QStringLiteral("https://www.collectionscanada.gc.ca"); }
    QString pathTemplate() const override
    {
        // Only the first of the three search texts is filled; the other two are sent empty. The
        // fixed blanks are already written as "+", because filled copies this part unescaped.
        return QStringLiteral(
            "/lac-bac/results/all?FormName=Fed+Simple+Search&SourceQuery=&ResultCount=5&PageNum=1&MaxDocs=-1"
            "&SortSpec=score+desc&Language=eng&SearchIn_1=&SearchInText_1=%@&Operator_1=AND&SearchIn_2="
            "&SearchInText_2=&Operator_2=AND&SearchIn_3=&SearchInText_3=&Sources_1=amicus&Sources_2=mikan"
            "&Sources_3=genapp&Sources_4=web&soundex=&cainInd=");
    }
    QStringList values(const SearchInformation &information) const override
    {
        const QString text = joined({value(information, K::FirstName), value(information, K::MiddleName),
            value(information, K::LastName)});
        // Decoding comes before the escaping in filled. A typed "%20" becomes a blank here and "+"
        // in the address; left alone, its percent sign would be escaped again, to "%2520".
        return {decodedEscapes(text)};
    }

public:
    // Percent escapes typed into the names are decoded (as ASCII); a text with an escape that does not
    // decode is used as typed.
    static QString decodedEscapes(const QString &text)
    {
        // A text without a percent sign is returned at once, so letters outside ASCII pass through
        // whole.
        if (!text.contains(QLatin1Char('%')))
            return text;
        QByteArray decoded;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar character = text.at(at);
            if (character != QLatin1Char('%')) {
                // Beside an escape the rest of the text has to be ASCII too: one "é" makes the
                // whole text come back as typed, with none of its escapes decoded.
                if (character.unicode() > 0x7F)
                    return text;
                decoded.append(char(character.unicode()));
                continue;
            }
            bool ok = false;
            // Both digits have to be there: in "A%20B" the sign is at 1, 1 + 2 is below the length
            // 5, and "20" read as hexadecimal gives 32, a blank. A text that ends in "%4" gives -1
            // and is returned as typed.
            const int byte = at + 2 < text.size() ? text.mid(at + 1, 2).toInt(&ok, 16) : -1;
            // The test for a negative number is needed because toInt accepts a sign, so "%-1"
            // would be read as -1. "%E9" is 233, above ASCII, and also leaves the text as typed.
            if (!ok || byte < 0 || byte > 0x7F)
                return text;
            decoded.append(char(byte));
            // This passes over the two digits, and the loop's own step passes over the percent
            // sign. Decoded characters are not looked at again, so "%2541" gives "%41" and not
            // "A".
            at += 2;
        }
        // Every byte collected is below 0x80, where Latin-1 and ASCII agree.
        return QString::fromLatin1(decoded);
    }
};

class PassengerRecordsSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "PassengerRecordsSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("Ellis Island Passenger Records"); }
    QString defaultSite() const override { return QStringLiteral("https://heritage.statueofliberty.org"); }
    // The path has no markers: the form template below is not empty, which makes this engine a
    // form post and sends the values in the body.
    QString pathTemplate() const override { return QStringLiteral("/passenger-result"); }
    QString formTemplate() const override
    {
        // The last name comes before the given names here, and values keeps to that order.
        return QStringLiteral("last_name=%@&initital_name=%@&birth_year_from=%@&birth_year_to=%@");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // The year is worked out once and sent as both ends of the range: a birth in 1892 gives
        // "birth_year_from=1892&birth_year_to=1892". A date without a recognisable year leaves
        // both ends blank.
        const QString birthYear = year(value(information, K::BirthDate));
        return {value(information, K::LastName), givenNames(information), birthYear, birthYear};
    }
    QList<Field> disabledFields() const override { return {F::BirthPlaceField, F::DeathPlaceField}; }
};

class GraveRecordsSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "GraveRecordsSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("Find a Grave"); }
    QString defaultSite() const override { return QStringLiteral("https://www.findagrave.com"); }
    QString pathTemplate() const override
    {
        // First and middle name have parameters of their own, so the values are taken singly and
        // not through givenNames. The fixed "GSbyrel" and "GSdyrel" are sent even when the years
        // beside them are blank.
        return QStringLiteral("/cgi-bin/fg.cgi?page=gsr&GSfn=%@&GSmn=%@&GSln=%@&GSby=%@&GSbyrel=in&GSdy=%@"
                              "&GSdyrel=in&GScntry=0&GSst=0&GSgrid=&GSob=n");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // Both dates are cut down to their years, and a date that cannot be read becomes an empty
        // value that still holds its place, so the death year cannot slip into "GSby".
        return {value(information, K::FirstName), value(information, K::MiddleName),
            value(information, K::LastName), year(value(information, K::BirthDate)),
            year(value(information, K::DeathDate))};
    }
    // The address has no marker for a place, so both place fields are disabled. If one is added,
    // its entry here has to go, or the user could not fill it in.
    QList<Field> disabledFields() const override { return {F::BirthPlaceField, F::DeathPlaceField}; }
};

class UKRecordsSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "UKRecordsSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("Findmypast"); }
    QString defaultSite() const override { return QStringLiteral("https://www.findmypast.co.uk"); }
    QString pathTemplate() const override
    {
        // The place stands between the last name and the year of birth, so it is the third value.
        return QStringLiteral("/search/world-records?firstname=%@&firstname_variants=true&lastname=%@"
                              "&keywordsplace=%@&yearofbirth=%@&yearofbirth_offset=2");
    }
    // The birth place goes along although its field is disabled: it keeps the person's text.
    QStringList values(const SearchInformation &information) const override
    {
        return {givenNames(information), value(information, K::LastName), value(information, K::BirthPlace),
            year(value(information, K::BirthDate))};
    }
    // This list is what canHandle answers from; filled does not consult it, so the text of a
    // disabled field is still sent when values includes it.
    QList<Field> disabledFields() const override { return {F::BirthPlaceField, F::DeathPlaceField}; }
};

class HistoricalDocumentsSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "HistoricalDocumentsSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("GenealogyBank"); }
    QString defaultSite() const override { return QStringLiteral("https://www.genealogybank.com"); }
    QString pathTemplate() const override
    {
        // "f_place" and "query" are sent empty, and the four markers take the names and the two
        // years.
        return QStringLiteral("/results.php?gsfn=%@&gsln=%@&f_place=&gteq_year=%@&lteq_year=%@&vs=1&query=");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // A birth in 1850 and a death in 1912 give "gteq_year=1850&lteq_year=1912". Without a
        // death date "lteq_year" is sent blank.
        return {givenNames(information), value(information, K::LastName),
            year(value(information, K::BirthDate)), year(value(information, K::DeathDate))};
    }
    QList<Field> disabledFields() const override { return {F::BirthPlaceField, F::DeathPlaceField}; }
};

class GermanGenealogyMetaSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "GermanGenealogyMetaSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("GenWiki Metasuche"); }
    QString defaultSite() const override { return QStringLiteral("https://meta.genealogy.net"); }
    // The address stays the same for every person, as this engine sends a form.
    QString pathTemplate() const override { return QStringLiteral("/search/index"); }
    QString formTemplate() const override
    {
        // Only the first two fields depend on the person; the others go out unchanged with each
        // search. The blank in "Suche+starten" is written in its escaped form, since fixed text is
        // not escaped later.
        return QStringLiteral("lastname=%@&placename=%@&search=Suche+starten&_partner1=&partner1=on"
                              "&_partner2=&partner2=on&_partner3=&partner3=on&_partner4=&partner4=on"
                              "&_partner6=&partner6=on&_partner7=&partner7=on&_partner8=&partner8=on"
                              "&_partner9=&partner9=on&_partner10=&partner10=on&_partner11=&partner11=on");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // The birth place is sent exactly as typed, and a blank one leaves "placename" empty.
        return {value(information, K::LastName), value(information, K::BirthPlace)};
    }
    QList<Field> disabledFields() const override
    {
        // All the fields are listed except the birth place. The last name cannot appear here, as
        // it has no Field value and is always enabled.
        return {
            F::FirstNameField, F::MiddleNameField, F::BirthDateField, F::DeathDateField, F::DeathPlaceField};
    }
};

class GeneralWebSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "GeneralWebSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("Google"); }
    QString defaultSite() const override { return QStringLiteral("https://www.google.com"); }
    QString pathTemplate() const override { return QStringLiteral("/search?q=%@"); }
    QStringList values(const SearchInformation &information) const override
    {
        // All seven values are joined into one text, the dates as typed and not cut down to years.
        // "Anna", "Berg", "1850" and "Oslo" give "q=Anna+Berg+1850+Oslo", the empty parts leaving
        // no extra blanks. As each value is used, no field is disabled.
        return {joined({value(information, K::FirstName), value(information, K::MiddleName),
            value(information, K::LastName), value(information, K::BirthDate),
            value(information, K::BirthPlace), value(information, K::DeathDate),
            value(information, K::DeathPlace)})};
    }
};

class FamilyNetworkSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "FamilyNetworkSearchEngine"; }
    // With UTF-8 every value counts as representable, so filled never has to change the encoding:
    // "é" is sent as %C3%A9 even when Windows-1252 would do for the whole search.
    Encoding preferredEncoding() const override { return Encoding::Utf8; }

protected:
    QString defaultTitle() const override { return QStringLiteral("MyHeritage"); }
    QString defaultSite() const override { return QStringLiteral("https://www.myheritage.com"); }
    QString pathTemplate() const override
    {
        return QStringLiteral("/FP/smart-research-search.php?f=%@&l=%@");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // Two values for two markers: first and middle name share "f", and the last name goes into
        // "l".
        return {givenNames(information), value(information, K::LastName)};
    }
    QList<Field> disabledFields() const override
    {
        // Only names are sent, so the dates and places are disabled, while the first and middle
        // name stay open because givenNames uses both.
        return {F::BirthDateField, F::BirthPlaceField, F::DeathDateField, F::DeathPlaceField};
    }
};

class CollaborativeTreeSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "CollaborativeTreeSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("WeRelate"); }
    QString defaultSite() const override { return QStringLiteral("https://www.werelate.org"); }
    // This path is used as it stands, because the engine has a form template and its values go
    // into the body.
    QString pathTemplate() const override { return QStringLiteral("/wiki/Special:SearchPerson"); }
    QString formTemplate() const override
    {
        return QStringLiteral("wpFirst=%@&wpLast=%@&wpBirthDate=%@&wpDeathDate=%@&wpSearch=Search");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // The dates are cut down to years before they fill "wpBirthDate" and "wpDeathDate"; one
        // that cannot be read is sent blank and the names are still searched.
        return {givenNames(information), value(information, K::LastName),
            year(value(information, K::BirthDate)), year(value(information, K::DeathDate))};
    }
    QList<Field> disabledFields() const override { return {F::BirthPlaceField, F::DeathPlaceField}; }
};

class VitalRecordsSearchEngine : public BaseSearchEngine
{
public:
    const char *className() const override { return "VitalRecordsSearchEngine"; }

protected:
    QString defaultTitle() const override { return QStringLiteral("World Vital Records"); }
    QString defaultSite() const override { return QStringLiteral("https://www.worldvitalrecords.com"); }
    QString pathTemplate() const override
    {
        // "zplace" and "zdate" have one marker each, and both are filled from the birth.
        return QStringLiteral("/GlobalSearch.aspx?qt=g&zfn=%@&zln=%@&zplace=%@&zdate=%@&zdater=0&se=Exact");
    }
    QStringList values(const SearchInformation &information) const override
    {
        // The place comes before the year here, matching "zplace" before "zdate".
        return {givenNames(information), value(information, K::LastName), value(information, K::BirthPlace),
            year(value(information, K::BirthDate))};
    }
    // With a single place and a single date in the address there is no room for the death, so its
    // two fields are disabled.
    QList<Field> disabledFields() const override { return {F::DeathDateField, F::DeathPlaceField}; }
};
} // namespace

// The classes above are in an unnamed namespace, so code elsewhere reaches them only by name,
// through engineNamed and the registry. A new engine therefore needs a line here besides its
// class; without it engineNamed finds nothing to create and returns null.
KW_REGISTER_CLASS(CommercialRecordsCanadaSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(CommercialRecordsUKSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(CommercialRecordsAustraliaSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(CommercialRecordsUSSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(CommercialRecordsGermanySearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(USNationalArchivesSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(NorwegianArchivesSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(CanadianArchivesSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(PassengerRecordsSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(GraveRecordsSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(UKRecordsSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(HistoricalDocumentsSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(GermanGenealogyMetaSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(GeneralWebSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(FamilyNetworkSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(CollaborativeTreeSearchEngine, BaseSearchEngine)
KW_REGISTER_CLASS(VitalRecordsSearchEngine, BaseSearchEngine)
