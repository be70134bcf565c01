/*
 * Checks text lookup by table and key and the filling of format strings with arguments. Lookups
 * that fail return the key itself, so a missing text stays visible instead of leaving a blank; LF
 * builds on that by using the returned text as the format. Both data tables feed one test function
 * each, row by row.
 */
#include "tests/support/TestSupport.h"

#include "platform/Localization.h"

class TestLocalization : public QObject
{
    Q_OBJECT
private slots:
    void looksTextsUpByTableAndKey_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK") << "CoreCommon"
                            << "_Common_OKButton"
                            << "OK";
        QTest::newRow("Cancel") << "CoreCommon"
                                << "_Common_CancelButton"
                                << "Cancel";
        QTest::newRow("female") << "CoreCommon"
                                << "_Common_Female"
                                << "Female";
        QTest::newRow("unknown gender") << "CoreCommon"
                                        << "_Common_UnknownGender"
                                        << "Unknown";
        QTest::newRow("missing key") << "CoreCommon"
                                     << "_Common_NoSuchText"
                                     << "_Common_NoSuchText";
        QTest::newRow("missing table") << "NoSuchTable"
                                       << "_Common_OKButton"
                                       << "_Common_OKButton";
        // The key exists in CoreCommon, yet a lookup stays within the table it was given.
        QTest::newRow("key of another table") << "CoreFunctionPaneNames"
                                              << "_Common_OKButton"
                                              << "_Common_OKButton";
        // CoreCommon does hold this key, so getting the key back shows that the path in the table
        // name was not followed.
        QTest::newRow("unsafe table name") << "../CoreCommon"
                                           << "_Common_OKButton"
                                           << "_Common_OKButton";
    }

    void looksTextsUpByTableAndKey()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(L(table, key), expected);
        // Presence is derived from the row: a result equal to the key means there is no text. A
        // row whose text happens to equal its key would break this rule.
        QCOMPARE(Localization::hasText(table, key), expected != key);
    }

    void fillsFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("objects in order") << "%@ of %@" << QVariantList {"Ada", "Byron"} << "Ada of Byron";
        QTest::newRow("integers") << "%d persons, %ld families" << QVariantList {3, qlonglong(2)}
                                  << "3 persons, 2 families";
        // The double is cut, not rounded: 4.7 gives 4.
        QTest::newRow("integer from double") << "%d" << QVariantList {4.7} << "4";
        QTest::newRow("precision") << "%.1f km" << QVariantList {2.26} << "2.3 km";
        // The number picks the argument, so %2$@ puts Lovelace first although it is second in the
        // list.
        QTest::newRow("numbered objects")
            << "%2$@, %1$@" << QVariantList {"Ada", "Lovelace"} << "Lovelace, Ada";
        QTest::newRow("Qt style") << "%1 born in %2" << QVariantList {"Ada", 1815} << "Ada born in 1815";
        QTest::newRow("percent sign") << "100%% of %@" << QVariantList {"them"} << "100% of them";
        QTest::newRow("missing argument") << "%@ and %@" << QVariantList {"one"} << "one and ";
        QTest::newRow("unknown specifier kept") << "50%k" << QVariantList {} << "50%k";
        QTest::newRow("trailing percent") << "50%" << QVariantList {} << "50%";
        QTest::newRow("nil argument") << "[%@]" << QVariantList {QVariant()} << "[]";
    }

    void fillsFormats()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(Localization::format(format, arguments), expected);
    }

    void formattedTextsFallBackToTheirKey()
    {
        // The table does not exist, so the key itself comes back and serves as the format for 12
        // and 3.
        QCOMPARE(LF("NoSuchTable", "%@ persons in %d families", QString("12"), 3),
            QString("12 persons in 3 families"));
        // The text OK has no placeholder, so the extra argument is dropped.
        QCOMPARE(LF("CoreCommon", "_Common_OKButton", 1), QString("OK"));
    }
};

KW_TEST_MAIN(TestLocalization)
#include "tst_localization.moc"
