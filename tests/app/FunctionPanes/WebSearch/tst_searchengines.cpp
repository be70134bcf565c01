#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/Edit/WebSearch/BaseSearchEngine.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane.h"

#include "KinweaveCore/Dates/DateParser.h"

#include "platform/UserDefaults.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {
namespace K = SearchInformationKeys;
using F = BaseSearchEngine::Field;
const QString site = QStringLiteral("https://records.test");

SearchInformation information(const QString &first, const QString &middle, const QString &last)
{
    return {{K::FirstName, first}, {K::MiddleName, middle}, {K::LastName, last}, {K::BirthDate, "5 MAR 1850"},
        {K::BirthPlace, "New York"}, {K::DeathDate, "1920"}, {K::DeathPlace, "Boston"}};
}
const SearchInformation anna = information("Anna", "Maria", "Smith");

QList<int> disabledFields(const BaseSearchEngine *engine)
{
    QList<int> disabled;
    for (int field = F::FirstNameField; field <= F::DeathPlaceField; ++field)
        if (!engine->canHandle(F(field)))
            disabled.append(field);
    return disabled;
}

// The fields of a query or a form body, decoded.
QUrlQuery fields(const QByteArray &encoded)
{
    QUrlQuery query(QString::fromLatin1(QByteArray(encoded).replace('+', "%20")));
    return query;
}
} // namespace

class TestSearchEngines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        DateParser::initDateParserIfNecessary();
        // Every site is the test's: the setting holds it.
        for (const QString &name : WebSearchPane::searchEngineClassNames())
            UserDefaults::standardUserDefaults()->setObjectForKey(
                site, BaseSearchEngine::siteSettingKey(name.toLatin1().constData()));
    }

    // One person on every site: the address (or fixed form address and body) and the fields the site
    // cannot use.
    void eachEngineAsksForThePerson_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("disabled");
        const QString commercial = QStringLiteral(
            "/cgi-bin/"
            "sse.dll?gl=ROOT_CATEGORY&rank=1&new=1&so=3&MSAV=0&msT=1&gss=ms_f-2&gsfn=Anna+Maria&gsln=Smith"
            "&_81004010=5+MAR+1850&msbpn__ftp=New+York&_81004030=1920&msdpn__ftp=Boston");
        const QList<int> none;
        for (int index = 0; index < 4; ++index)
            QTest::addRow("commercial %d", index) << index << commercial << QByteArray() << none;
        QTest::newRow("commercial germany")
            << 4
            << "/cgi-bin/"
               "sse.dll?gl=ROOT_CATEGORY&rank=1&new=1&so=3&MSAV=0&msT=1&gss=ms_r_f-2_s&gsfn=Anna+Maria"
               "&gsln=Smith&mswpn__ftp=New+York&msbdy=5+MAR+1850&MSLEC=1&msddy=1920&msdpn__ftp=Boston&sbo=0"
               "&catBucket=rstp&uidh=000"
            << QByteArray() << none;
        QTest::newRow("us national archives")
            << 5
            << "/query.html?qt=Anna+Maria+Smith+New+York&submit=GO&col=1arch&col=social&qc=1arch&qc=social"
            << QByteArray() << QList<int> {F::DeathDateField, F::DeathPlaceField};
        // The day is month and day, each two places wide, padded with a blank.
        QTest::newRow("norwegian archives")
            << 6
            << "/sok/person_avansert?kildekategori=&fornavn=Anna+Maria&etternavn=Smith&kjonn=&fodselsaar=1850"
               "&fodselsdato=+3-+5&fodested=New+York&bosted=&jobb="
            << QByteArray() << none;
        QTest::newRow("canadian archives")
            << 7
            << "/lac-bac/results/"
               "all?FormName=Fed+Simple+Search&SourceQuery=&ResultCount=5&PageNum=1&MaxDocs=-1"
               "&SortSpec=score+desc&Language=eng&SearchIn_1=&SearchInText_1=Anna+Maria+Smith&Operator_1=AND"
               "&SearchIn_2=&SearchInText_2=&Operator_2=AND&SearchIn_3=&SearchInText_3=&Sources_1=amicus"
               "&Sources_2=mikan&Sources_3=genapp&Sources_4=web&soundex=&cainInd="
            << QByteArray() << none;
        QTest::newRow("passenger records")
            << 8 << "/passenger-result"
            << QByteArray("last_name=Smith&initital_name=Anna+Maria&birth_year_from=1850&birth_year_to=1850")
            << QList<int> {F::BirthPlaceField, F::DeathPlaceField};
        QTest::newRow("grave records")
            << 9
            << "/cgi-bin/"
               "fg.cgi?page=gsr&GSfn=Anna&GSmn=Maria&GSln=Smith&GSby=1850&GSbyrel=in&GSdy=1920&GSdyrel=in"
               "&GScntry=0&GSst=0&GSgrid=&GSob=n"
            << QByteArray() << QList<int> {F::BirthPlaceField, F::DeathPlaceField};
        // The birth place goes along although its field is disabled.
        QTest::newRow("uk records")
            << 10
            << "/search/world-records?firstname=Anna+Maria&firstname_variants=true&lastname=Smith"
               "&keywordsplace=New+York&yearofbirth=1850&yearofbirth_offset=2"
            << QByteArray() << QList<int> {F::BirthPlaceField, F::DeathPlaceField};
        QTest::newRow("historical documents")
            << 11
            << "/results.php?gsfn=Anna+Maria&gsln=Smith&f_place=&gteq_year=1850&lteq_year=1920&vs=1&query="
            << QByteArray() << QList<int> {F::BirthPlaceField, F::DeathPlaceField};
        QTest::newRow("german meta search")
            << 12 << "/search/index"
            << QByteArray("lastname=Smith&placename=New+York&search=Suche+starten&_partner1=&partner1=on"
                          "&_partner2=&partner2=on&_partner3=&partner3=on&_partner4=&partner4=on&_partner6=&"
                          "partner6=on"
                          "&_partner7=&partner7=on&_partner8=&partner8=on&_partner9=&partner9=on&_partner10="
                          "&partner10=on&_partner11=&partner11=on")
            << QList<int> {F::FirstNameField, F::MiddleNameField, F::BirthDateField, F::DeathDateField,
                   F::DeathPlaceField};
        QTest::newRow("general web search")
            << 13 << "/search?q=Anna+Maria+Smith+5+MAR+1850+New+York+1920+Boston" << QByteArray() << none;
        QTest::newRow("family network")
            << 14 << "/FP/smart-research-search.php?f=Anna+Maria&l=Smith" << QByteArray()
            << QList<int> {F::BirthDateField, F::BirthPlaceField, F::DeathDateField, F::DeathPlaceField};
        QTest::newRow("collaborative tree")
            << 15 << "/wiki/Special:SearchPerson"
            << QByteArray("wpFirst=Anna+Maria&wpLast=Smith&wpBirthDate=1850&wpDeathDate=1920&wpSearch=Search")
            << QList<int> {F::BirthPlaceField, F::DeathPlaceField};
        QTest::newRow("vital records")
            << 16
            << "/GlobalSearch.aspx?qt=g&zfn=Anna+Maria&zln=Smith&zplace=New+York&zdate=1850&zdater=0&se=Exact"
            << QByteArray() << QList<int> {F::DeathDateField, F::DeathPlaceField};
    }
    void eachEngineAsksForThePerson()
    {
        QFETCH(int, index);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, disabled);
        const BaseSearchEngine *engine =
            BaseSearchEngine::engineNamed(WebSearchPane::searchEngineClassNames().at(index));
        QVERIFY(engine);
        QVERIFY(!engine->name().isEmpty());
        QCOMPARE(QString::fromLatin1(engine->urlForSearchInformation(anna).toEncoded()), site + target);
        QCOMPARE(engine->postDataForSearchInformation(anna), body);
        QCOMPARE(engine->isFormPost(), !body.isEmpty());
        QCOMPARE(disabledFields(engine), disabled);
    }

    // Whatever a name holds stays inside its own field: no trailing blank for a lone first name, no
    // field added or overridden by "&" or "=", letters outside the code page in UTF-8.
    void valuesStayInTheirFields()
    {
        const QRegularExpression trailingBlank(QStringLiteral("Anna(\\+|%20)(&|$)"));
        const SearchInformation alone = information("Anna", "", "Smith&x=1");
        for (const QString &name : WebSearchPane::searchEngineClassNames()) {
            const BaseSearchEngine *engine = BaseSearchEngine::engineNamed(name);
            const QByteArray url = engine->urlForSearchInformation(alone).toEncoded();
            const QByteArray body = engine->postDataForSearchInformation(alone);
            QVERIFY2(!trailingBlank.match(QString::fromLatin1(url + body)).hasMatch(), qPrintable(name));
            const QUrlQuery query = fields(
                engine->isFormPost() ? body : QUrl::fromEncoded(url).query(QUrl::FullyEncoded).toLatin1());
            QVERIFY2(!query.hasQueryItem(QStringLiteral("x")), qPrintable(name));
            bool found = false;
            for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
                found = found || value.contains(QLatin1String("Smith&x=1"));
            QVERIFY2(found, qPrintable(name));
        }
        // Windows-1252 unless a letter lacks there; the family network always UTF-8.
        const BaseSearchEngine *grave =
            BaseSearchEngine::engineNamed(QStringLiteral("GraveRecordsSearchEngine"));
        QVERIFY(grave->urlForSearchInformation(information("Jörg", "", "Müller"))
                    .toEncoded()
                    .contains("GSfn=J%F6rg"));
        const QByteArray mixed =
            grave->urlForSearchInformation(information("Jörg", "", "Ивано́в")).toEncoded();
        QVERIFY(mixed.contains("GSfn=J%C3%B6rg"));
        QVERIFY(mixed.contains("GSln=%D0%98"));
        const BaseSearchEngine *network =
            BaseSearchEngine::engineNamed(QStringLiteral("FamilyNetworkSearchEngine"));
        QVERIFY(network->urlForSearchInformation(information("Jörg", "", "Smith"))
                    .toEncoded()
                    .contains("f=J%C3%B6rg"));
        // A "#" in a value is the value's.
        QVERIFY(grave->urlForSearchInformation(information("A#1", "", "B")).fragment().isNull());
    }

    void datesAndEscapesOfSingleEngines()
    {
        const BaseSearchEngine *norway =
            BaseSearchEngine::engineNamed(QStringLiteral("NorwegianArchivesSearchEngine"));
        SearchInformation yearOnly = anna;
        yearOnly[K::BirthDate] = QStringLiteral("1850");
        QVERIFY(
            norway->urlForSearchInformation(yearOnly).toEncoded().contains("&fodselsaar=1850&fodselsdato=&"));
        yearOnly[K::BirthDate] = QStringLiteral("some time");
        QVERIFY(norway->urlForSearchInformation(yearOnly).toEncoded().contains("&fodselsaar=&fodselsdato=&"));

        const BaseSearchEngine *grave =
            BaseSearchEngine::engineNamed(QStringLiteral("GraveRecordsSearchEngine"));
        SearchInformation noDeathYear = anna;
        noDeathYear[K::DeathDate] = QStringLiteral("after the war");
        QVERIFY(grave->urlForSearchInformation(noDeathYear).toEncoded().contains("&GSdy=&"));

        // The Canadian archives decode escapes typed into names; an escape that does not decode is kept as
        // typed.
        const BaseSearchEngine *canada =
            BaseSearchEngine::engineNamed(QStringLiteral("CanadianArchivesSearchEngine"));
        const auto searched = [canada](const QString &first) {
            return QUrlQuery(canada->urlForSearchInformation(information(first, "", "Smith")))
                .queryItemValue(QStringLiteral("SearchInText_1"), QUrl::FullyDecoded);
        };
        QCOMPARE(searched(QStringLiteral("Anna%2DLena")), QStringLiteral("Anna-Lena+Smith"));
        QCOMPARE(searched(QStringLiteral("100%")), QStringLiteral("100%+Smith"));
        QCOMPARE(searched(QStringLiteral("%ZZ")), QStringLiteral("%ZZ+Smith"));
        QVERIFY(canada->urlForSearchInformation(information("", "", ""))
                    .toEncoded()
                    .contains("&SearchInText_1=&"));

        // The title and site are settings.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            QStringLiteral("Graves"), BaseSearchEngine::titleSettingKey("GraveRecordsSearchEngine"));
        QCOMPARE(grave->name(), QStringLiteral("Graves"));
        for (const QString &unusable : {QString(), QStringLiteral("javascript:alert(1)"),
                 QStringLiteral("https://user:secret@graves.test"), QStringLiteral("graves.test")}) {
            UserDefaults::standardUserDefaults()->setObjectForKey(
                unusable, BaseSearchEngine::siteSettingKey("GraveRecordsSearchEngine"));
            QCOMPARE(grave->site(), QStringLiteral("https://www.findagrave.com"));
        }
    }
};

KW_TEST_MAIN(TestSearchEngines)
#include "tst_searchengines.moc"
