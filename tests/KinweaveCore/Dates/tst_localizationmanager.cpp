/*
 * Checks that each offered language has a name, an abbreviation for births and a diagram name,
 * that unknown identifiers and words fall back, and that typed dates are rewritten in the chosen
 * language. Managers are made directly on the stack or through the static lookup, which has to
 * hand out a shared one. The date test is table driven: Qt Test fills the rows from the _data
 * slot, then runs the test once for each row with a fresh manager.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/LocalizationManager.h"

class TestLocalizationManager : public QObject
{
    Q_OBJECT
private slots:
    void everyLanguageHasItsNameAndItsWords()
    {
        const QStringList identifiers = LocalizationManager::allAvailableLocalizationsIdentifiers();
        // The order of the list matters: English has to come first, whatever the default language
        // is.
        QCOMPARE(identifiers.first(), QStringLiteral("en"));
        QVERIFY(identifiers.contains(LocalizationManager::defaultLocalizationIdentifier()));
        for (const QString &identifier : identifiers) {
            QVERIFY(!LocalizationManager::localizationNameForIdentifier(identifier).isEmpty());
            const LocalizationManager manager(identifier);
            QVERIFY2(
                !manager.abbreviationForEventTypeIdentifier(QStringLiteral("_PersonEvent_Birth")).isEmpty(),
                qPrintable(identifier));
            // localizedString() returns the key itself when it has no translation, so getting the
            // key back means the word is missing in this language.
            QVERIFY(manager.localizedString(QStringLiteral("_Output_AncestorDiagram_Name"))
                != QStringLiteral("_Output_AncestorDiagram_Name"));
        }
        QCOMPARE(LocalizationManager::localizationNameForIdentifier(QStringLiteral("de")),
            QStringLiteral("Deutsch"));
        QVERIFY(LocalizationManager::localizationNameForIdentifier(QStringLiteral("xx")).isEmpty());
    }

    void unknownLanguagesAndWordsFallBack()
    {
        // A stored identifier of a language the program no longer offers.
        QCOMPARE(LocalizationManager::localizationManagerForIdentifier(QStringLiteral("xx"))
                     ->localizationIdentifier(),
            LocalizationManager::defaultLocalizationIdentifier());
        // The addresses are compared, so asking twice for one language has to give the same
        // manager, not merely an equal one.
        QCOMPARE(LocalizationManager::localizationManagerForIdentifier(QStringLiteral("fr")).get(),
            LocalizationManager::localizationManagerForIdentifier(QStringLiteral("fr")).get());
        const LocalizationManager german(QStringLiteral("de"));
        // A missing abbreviation is an empty string, whereas a missing word comes back as its key,
        // so callers have to test for the two differently.
        QVERIFY(
            german.abbreviationForEventTypeIdentifier(QStringLiteral("_PersonEvent_Residence")).isEmpty());
        QCOMPARE(german.localizedString(QStringLiteral("_Output_NoSuchWord")),
            QStringLiteral("_Output_NoSuchWord"));
    }

    void datesAreWrittenInTheLanguage_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("en full") << "en"
                                 << "12 MAR 1850"
                                 << "12 Mar 1850";
        // Qt Test reads these literals as UTF-8, so the file has to stay in that encoding for the
        // umlaut to match.
        QTest::newRow("de month") << "de"
                                  << "MAR 1850"
                                  << "März 1850";
        QTest::newRow("de about") << "de"
                                  << "ABT 1850"
                                  << "um 1850";
        QTest::newRow("fr before") << "fr"
                                   << "BEF 3 JUN 1901"
                                   << "av. 3 juin 1901";
        QTest::newRow("en between") << "en"
                                    << "BET 1850 AND 1855"
                                    << "between 1850 and 1855";
        QTest::newRow("nl from to") << "nl"
                                    << "FROM 1900 TO 1910"
                                    << "van 1900 tot 1910";
        QTest::newRow("a phrase stays") << "de"
                                        << "(in the winter)"
                                        << "(in the winter)";
        QTest::newRow("text that is no date stays") << "de"
                                                    << "sometime"
                                                    << "sometime";
    }

    void datesAreWrittenInTheLanguage()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, typed);
        // QTEST fetches the "written" column itself, which is why only two columns are fetched
        // above.
        QTEST(LocalizationManager(identifier).reformattedDateString(typed), "written");
    }
};

KW_TEST_MAIN(TestLocalizationManager)
#include "tst_localizationmanager.moc"
