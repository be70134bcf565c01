/*
 * Pins down the order SortDescriptor gives to numbers, dates, texts and missing values, for
 * objects read through key-value coding as well as for plain values. Small rows backed by a hash
 * stand in for model objects; a test fills them, sorts a copy of their list and compares one
 * column of the result. The text tests compare the localized order with fixed lists, with
 * QCollator where Qt supports it, and with the descriptor's own pairwise comparison. Several
 * expectations also depend on the sort being stable, so the order in which rows are added matters.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/SortDescriptor.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "platform/KeyValueCoding.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

#include <deque>
#include <memory>

namespace {

// An object whose keys are whatever the hash holds. A key that is absent gives an invalid
// QVariant, which is how the tests produce a nil value.
class Row : public KeyValueCoding
{
public:
    explicit Row(const QVariantHash &v = {})
        : values(v)
    {
    }
    QVariant valueForKey(const QString &key) const override { return values.value(key); }
    QVariantHash values;
};

// Owns the rows of one test and lists them as raw pointers in the order they were added. The
// pointers, also those in sorted copies of the list, are valid as long as this object lives.
class Rows
{
public:
    // The returned pointer stays owned by this object; callers use it to refer to the row from
    // another one.
    Row *add(const QVariantHash &values)
    {
        m_rows.push_back(std::make_unique<Row>(values));
        list.append(m_rows.back().get());
        return list.last();
    }
    // Takes the rows as an argument instead of using the member list, so that a sorted copy can be
    // passed in.
    QStringList column(const QList<Row *> &rows, const QString &key) const
    {
        QStringList result;
        for (const Row *r : rows)
            result.append(r->values.value(key).toString());
        return result;
    }
    QList<Row *> list;

private:
    std::deque<std::unique_ptr<Row>> m_rows;
};

// sortObjects() sorts in place. The list is taken by value, so the caller's list keeps its
// insertion order and can serve as input for the next sort.
QList<Row *> sorted(QList<Row *> rows, const QList<SortDescriptor> &descriptors)
{
    SortDescriptor::sortObjects(rows, descriptors);
    return rows;
}

} // namespace

class TestSortDescriptor : public QObject
{
    Q_OBJECT

private slots:
    // Values of different number types are compared by their value: int 1, true, 2.5, unsigned 3
    // and 64-bit 10 form one order, and a row without the key comes before them all.
    void naturalOrderWithNilFirst()
    {
        Rows rows;
        rows.add({{"id", "b"}, {"n", 2.5}});
        rows.add({{"id", "nil"}});
        rows.add({{"id", "a"}, {"n", 1}});
        rows.add({{"id", "d"}, {"n", qlonglong(10)}});
        rows.add({{"id", "yes"}, {"n", true}}); // a boolean is the number 1
        rows.add({{"id", "c"}, {"n", 3u}});
        const SortDescriptor byN("n");
        QCOMPARE(
            rows.column(sorted(rows.list, {byN}), "id"), QStringList({"nil", "a", "yes", "b", "c", "d"}));
        // Not simply the first result backwards: "a" and "yes" are both 1, and equal rows keep
        // their input order in either direction. The row without a value moves to the end.
        QCOMPARE(rows.column(sorted(rows.list, {byN.reversedSortDescriptor()}), "id"),
            QStringList({"d", "c", "b", "a", "yes", "nil"}));
    }

    // QDate and QDateTime values can be mixed. A plain date comes before noon of the same day,
    // although the noon row was added first, and the invalid date sorts with the missing values.
    void datesChronologically()
    {
        Rows rows;
        rows.add({{"id", "1900"}, {"d", QDate(1900, 1, 1)}});
        rows.add({{"id", "1850 noon"}, {"d", QDateTime(QDate(1850, 3, 1), QTime(12, 0))}});
        rows.add({{"id", "1850"}, {"d", QDate(1850, 3, 1)}});
        rows.add({{"id", "invalid"}, {"d", QDate()}}); // an invalid date is no date
        rows.add({{"id", "1700"}, {"d", QDate(1700, 12, 31)}});
        QCOMPARE(rows.column(sorted(rows.list, {SortDescriptor("d")}), "id"),
            QStringList({"invalid", "1700", "1850", "1850 noon", "1900"}));
    }

    void stringComparisons_data()
    {
        QTest::addColumn<int>("comparison");
        QTest::addColumn<QStringList>("expected");
        const QStringList input {"b", "Zeta", "Müller", "Mumford", "muller", "Ärger", "Arg", "Mueller", "Öl",
            "Ol", "Oz", "O'Brien", "Van Dyke", "Vandyke", "10", "9"};
        // Pure code unit order puts digits before capitals and capitals before small letters, with
        // Ä and Ö after all of them. Müller follows Mumford because ü has a higher code than m.
        QTest::newRow("compare: code units")
            << int(SortDescriptor::Comparison::Compare)
            << QStringList {"10", "9", "Arg", "Mueller", "Mumford", "Müller", "O'Brien", "Ol", "Oz",
                   "Van Dyke", "Vandyke", "Zeta", "b", "muller", "Ärger", "Öl"};
        // Only case is evened out here. Letters with diacritics still come after z, so Ärger and
        // Öl stay at the end and Müller stays behind Mumford.
        QTest::newRow("case-insensitive")
            << int(SortDescriptor::Comparison::CaseInsensitiveCompare)
            << QStringList {"10", "9", "Arg", "b", "Mueller", "muller", "Mumford", "Müller", "O'Brien", "Ol",
                   "Oz", "Van Dyke", "Vandyke", "Zeta", "Ärger", "Öl"};
        // Diacritics next to their base letter, case ignored (input order kept for "muller"/"Müller"
        // differing only in diacritics: the plain one first), punctuation and space before letters.
        const QStringList localized {"10", "9", "Arg", "Ärger", "b", "Mueller", "muller", "Müller", "Mumford",
            "O'Brien", "Ol", "Öl", "Oz", "Van Dyke", "Vandyke", "Zeta"};
        // Both localized comparisons must give the same list, as the plain localized one ignores
        // case too.
        QTest::newRow("localized") << int(SortDescriptor::Comparison::LocalizedCompare) << localized;
        QTest::newRow("localized case-insensitive")
            << int(SortDescriptor::Comparison::LocalizedCaseInsensitiveCompare) << localized;
    }

    void stringComparisons()
    {
        QFETCH(int, comparison);
        QFETCH(QStringList, expected);
        const QStringList input {"b", "Zeta", "Müller", "Mumford", "muller", "Ärger", "Arg", "Mueller", "Öl",
            "Ol", "Oz", "O'Brien", "Van Dyke", "Vandyke", "10", "9"};
        QVariantList values(input.begin(), input.end());
        // The key "self" stands for the value itself, which lets plain texts be sorted without a
        // row around them. The comparison travels through the table as an int and is turned back
        // into the enum here.
        const QVariantList result = SortDescriptor::sortedArray(
            values, {SortDescriptor("self", true, SortDescriptor::Comparison(comparison))});
        QStringList names;
        for (const QVariant &v : result)
            names.append(v.toString());
        QCOMPARE(names, expected);
    }

    // Comparison goes in two levels: base letters first, and diacritics only when all base letters
    // are equal. Case never decides.
    void localizedIgnoresCase()
    {
        const SortDescriptor d("self", true, SortDescriptor::Comparison::LocalizedCompare);
        QCOMPARE(d.compareValues("anna", "ANNA"), 0);
        QVERIFY(d.compareValues("Anna", "anne") < 0);
        QVERIFY(d.compareValues("Muller", "Müller") < 0);
        QVERIFY(d.compareValues("Müller", "Mullers") < 0); // the base letters decide first
        QVERIFY(d.compareValues("Ångström", "Angstrom") > 0);
        // The base letters already differ at the end, m before n, so the diacritics in the first
        // text have no say.
        QVERIFY(d.compareValues("Ångström", "Angstron") < 0);
        // Ł has no Unicode decomposition into L and a mark, so it must be mapped to its base
        // letter separately. Read as "lukasz", the name falls between "lukas" and "lukasza"; taken
        // as a letter of its own after z, it would fail the second check.
        QVERIFY(d.compareValues("Łukasz", "Lukas") > 0);
        QVERIFY(d.compareValues("Łukasz", "Lukasza") < 0);
        QVERIFY(d.compareValues(QString::fromUtf8("Mu\xCC\x88ller"), "Mumford") < 0); // decomposed
        QVERIFY(d.compareValues(QVariant(), "a") < 0);
        QVERIFY(d.compareValues("O\u2019Brien", "Ob") < 0); // typographic apostrophe is punctuation
    }

    // Where no language rule interferes, the order is the one the system's collation gives.
    void agreesWithLocaleAwareCollation()
    {
        // Case is ignored in the collator as well, since LocalizedCompare does so; otherwise names
        // differing only in case would be ordered here and tied there.
        QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // A probe for real collation: with it, Ä counts as A and Ärger comes before Arz. A plain
        // code comparison puts Ä after A, and then there is no order worth comparing with.
        if (collator.compare(QString::fromUtf8("Ärger"), "Arz") >= 0)
            QSKIP("Qt was built without a locale-aware collation");
        const QStringList names {"Müller", "Mueller", "Muller", "Mumford", "Zoë", "Zoe", "Zola", "Öberg",
            "Oberg", "O'Neil", "Oneil", "Ñúñez", "Nunez", "Nuñes", "van Dijk", "Van der Berg", "Vandenberg",
            "Åsa", "Asa", "Asbjørn", "Çelik", "Celik", "Čapek", "Dvořák", "Dvorak", "Émile", "Emil", "ÉMILE"};
        QStringList expected = names;
        // Émile and ÉMILE are equal to the collator. A stable sort keeps them in input order,
        // which the descriptor's sort does too, so the two lists can be compared entry by entry.
        std::stable_sort(expected.begin(), expected.end(),
            [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        const QVariantList result = SortDescriptor::sortedArray(QVariantList(names.begin(), names.end()),
            {SortDescriptor("self", true, SortDescriptor::Comparison::LocalizedCompare)});
        QStringList ours;
        for (const QVariant &v : result)
            ours.append(v.toString());
        QCOMPARE(ours, expected);
    }

    void multipleKeysAndDirections()
    {
        Rows rows;
        rows.add({{"first", "Anna"}, {"last", "Müller"}, {"born", QDate(1850, 1, 1)}});
        rows.add({{"first", "bert"}, {"last", "Muller"}, {"born", QDate(1840, 1, 1)}});
        rows.add({{"first", "Carl"}, {"last", "Adler"}});
        rows.add({{"first", "Ann"}, {"last", "muller"}, {"born", QDate(1860, 1, 1)}});
        rows.add({{"first", "Bert"}, {"last", "Ädler"}, {"born", QDate(1840, 1, 1)}});
        const auto localized = SortDescriptor::Comparison::LocalizedCompare;
        const QList<Row *> byName = sorted(
            rows.list, {SortDescriptor("last", true, localized), SortDescriptor("first", true, localized)});
        // Adler and Ädler differ, so the last name alone puts Carl before Bert. Muller and muller
        // are equal, and only there does the first name decide: Ann before bert. Müller follows
        // with Anna.
        QCOMPARE(rows.column(byName, "first"), QStringList({"Carl", "Bert", "Ann", "bert", "Anna"}));
        const QList<Row *> byBirthDescending =
            sorted(rows.list, {SortDescriptor("born", false), SortDescriptor("first", true, localized)});
        // Born 1860, 1850, then twice 1840. For those two the first names bert and Bert are equal
        // as well, so the input order remains. Carl has no date and comes last, because descending
        // order puts nil at the end.
        QCOMPARE(
            rows.column(byBirthDescending, "first"), QStringList({"Ann", "Anna", "bert", "Bert", "Carl"}));
        // The result is compared with exactly 1, so compareObjects() has to return a normalised
        // sign and not just some positive number.
        QCOMPARE(SortDescriptor::compareObjects(kvcVariant(rows.list[0]), kvcVariant(rows.list[3]),
                     {SortDescriptor("last", true, localized)}),
            1);
    }

    void keyPathsAndPlainValues()
    {
        // The pins only refer to the people rows, so both sets have to live until the sorting is
        // done.
        Rows people, pins;
        Row *anna = people.add({{"cached_fullNameForSorting", "Müller, Anna"}});
        Row *bert = people.add({{"cached_fullNameForSorting", "Adler, Bert"}});
        pins.add({{"id", "anna"}, {"managedObject", kvcVariant(anna)}});
        // With no managed object the key path ends early and gives nil, which places this pin
        // first.
        pins.add({{"id", "none"}});
        pins.add({{"id", "bert"}, {"managedObject", kvcVariant(bert)}});
        const QList<Row *> order = sorted(pins.list,
            {SortDescriptor("managedObject.cached_fullNameForSorting", true,
                SortDescriptor::Comparison::LocalizedCompare)});
        QCOMPARE(pins.column(order, "id"), QStringList({"none", "bert", "anna"}));

        // Section keys: decade numbers held as text, ordered by their number.
        const QVariantList decades =
            SortDescriptor::sortedArray({"1900", "850", "1850", "90"}, {SortDescriptor("self.intValue")});
        QCOMPARE(decades, QVariantList({"90", "850", "1850", "1900"}));
    }

    void stableAndInvalidKeys()
    {
        Rows rows;
        // Three groups of 16 or 17 rows with many ties: group 0 holds 0, 3, 6 and so on up to 48.
        // The number i records the input order.
        for (int i = 0; i < 50; ++i)
            rows.add({{"i", i}, {"group", i % 3}});
        const QList<Row *> byGroup = sorted(rows.list, {SortDescriptor("group")});
        for (qsizetype k = 1; k < byGroup.size(); ++k) {
            const int g0 = byGroup[k - 1]->values["group"].toInt(), g1 = byGroup[k]->values["group"].toInt();
            // Neighbours must either step up to the next group or, within one group, keep i
            // rising, which is what a stable sort guarantees.
            QVERIFY(g0 < g1
                || (g0 == g1 && byGroup[k - 1]->values["i"].toInt() < byGroup[k]->values["i"].toInt()));
        }
        // A descriptor with an unusable key leaves the list in its input order and does not fail.
        const SortDescriptor invalid("not a key");
        QVERIFY(!invalid.isValid());
        QCOMPARE(sorted(rows.list, {invalid}), rows.list);
    }

    // Sorting by collation keys gives the same order as comparing pairwise.
    void keysMatchPairwiseComparison()
    {
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(7);
        const QString letters = QString::fromUtf8("aAbBeEéÉèuUüÜoOöøßsS -'0119");
        QVariantList values;
        for (int i = 0; i < 400; ++i) {
            QString s;
            // Lengths run from 0 to 5, so empty texts and duplicates are likely to be among the
            // 400 values.
            const int length = random.bounded(6);
            for (int j = 0; j < length; ++j)
                s += letters[random.bounded(int(letters.size()))];
            values.append(s);
        }
        const SortDescriptor d("self", true, SortDescriptor::Comparison::LocalizedCompare);
        const QVariantList result = SortDescriptor::sortedArray(values, {d});
        // Checks neighbours only. Equal texts may stand in either order, hence less than or equal;
        // on failure the message names the pair.
        for (qsizetype i = 1; i < result.size(); ++i)
            QVERIFY2(d.compareValues(result[i - 1], result[i]) <= 0,
                qPrintable(result[i - 1].toString() + " / " + result[i].toString()));
        // And case-insensitively equal texts get equal keys.
        QCOMPARE(StringFolding::collationKey(QString::fromUtf8("ÉCOLE")),
            StringFolding::collationKey(QString::fromUtf8("école")));
    }
};

KW_TEST_MAIN(TestSortDescriptor)
#include "tst_sortdescriptor.moc"
