// The direct JSON writer against Qt's own JSON (the bytes must be the same, so hashes of documents
// agree whichever wrote them), and the in-place reader on answers a document server gives.

#include "tests/support/TestSupport.h"

#include "KinweaveCore/Support/JsonReader.h"
#include "KinweaveCore/Support/JsonWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <functional>
#include <limits>

namespace {
// Writes a value the way a caller of the writer would, keys in QJsonObject's order.
void write(JsonWriter &writer, const QJsonValue &value)
{
    // Each call writes exactly one value, recursing for arrays and objects. Undefined shares the
    // null branch, so no key or element is left without a value.
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        writer.null();
        break;
    case QJsonValue::Bool:
        writer.value(value.toBool());
        break;
    case QJsonValue::Double:
        writer.value(value.toDouble());
        break;
    case QJsonValue::String:
        writer.value(QStringView(value.toString()));
        break;
    case QJsonValue::Array:
        writer.beginArray();
        for (const QJsonValue &element : value.toArray())
            write(writer, element);
        writer.endArray();
        break;
    case QJsonValue::Object: {
        writer.beginObject();
        const QJsonObject object = value.toObject();
        // QJsonObject iterates its keys sorted, and Qt's own writer follows that order, so walking
        // the object this way is what lets the bytes match. Each key() is followed at once by its
        // value.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            writer.key(QStringView(it.key()));
            write(writer, it.value());
        }
        writer.endObject();
        break;
    }
    }
}

// An answer of a document server, as recorded.
QByteArray recorded(const QString &name)
{
    // A file that cannot be opened gives empty bytes and no failure here; a test notices only
    // through its own checks on the reader.
    QFile file(testDataPath(QStringLiteral("couch/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray qtBytes(const QJsonValue &value)
{
    // Qt writes only arrays and objects; a lone value is written inside an array.
    return QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
}

// Wraps the value in an array like qtBytes(), so true should give [true] from both. No flush or
// finish call follows endArray(), so out has to hold the whole text by then.
QByteArray ourBytes(const QJsonValue &value)
{
    QByteArray out;
    JsonWriter writer(out);
    writer.beginArray();
    write(writer, value);
    writer.endArray();
    return out;
}
} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, and QFETCH
// finds a column by the name given to addColumn, so those names must stay in step.
class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void writerWritesWhatQtWrites_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty text") << QJsonValue(QString());
        QTest::newRow("quotes and backslashes") << QJsonValue(QStringLiteral("say \"hi\" \\ C:\\path\\ /x"));
        // The space before "end" matters: a C++ hex escape takes in all hex digits that follow, so
        // without it the e would join \x7f. JSON demands escapes below 0x20 only, which puts 0x1f
        // and 0x7f on different sides of the rule.
        QTest::newRow("control characters") << QJsonValue(QString::fromUtf8("\x01\b\f\n\r\t\x1f\x7f end"));
        QTest::newRow("line and paragraph separators") << QJsonValue(QString::fromUtf8("a\u2028b\u2029c"));
        // Every character here fits Latin-1, up to ÿ (U+00FF), so this row also takes the Latin-1
        // branch of the test. The next row has characters beyond it and does not.
        QTest::newRow("Latin-1 accents") << QJsonValue(QString::fromUtf8("Müller Ærø café ÿ"));
        QTest::newRow("accents and scripts") << QJsonValue(QString::fromUtf8("Müller Ærø 李 Ωμέγα"));
        QTest::newRow("emoji (a surrogate pair)")
            << QJsonValue(QString::fromUtf8("family \U0001F468\u200D\U0001F469"));
        // The x keeps the high and the low surrogate apart, so they cannot form a pair. Neither
        // half has a valid UTF-8 form by itself.
        QTest::newRow("lone surrogates")
            << QJsonValue(QString(QChar(0xd800)) + QLatin1Char('x') + QChar(0xdc00));
        // The only character that needs an escape comes after 300 that do not, so a long plain run
        // must not hide it.
        QTest::newRow("long plain text") << QJsonValue(QString(300, QLatin1Char('a')) + QLatin1Char('"'));
        QTest::newRow("zero") << QJsonValue(0.0);
        QTest::newRow("minus zero") << QJsonValue(-0.0);
        QTest::newRow("negative whole") << QJsonValue(-123456789.0);
        // Up to 2^53 a double holds every whole number exactly; beyond it there are gaps. The rows
        // around this limit check that whole numbers keep Qt's form on both sides of it.
        QTest::newRow("2^53") << QJsonValue(9007199254740992.0);
        QTest::newRow("-2^53") << QJsonValue(-9007199254740992.0);
        // The product is exact in a double: 36028797018963976, a whole number of 17 digits.
        QTest::newRow("past 2^53") << QJsonValue(9007199254740994.0 * 4);
        // The largest finite double, followed by the smallest positive one: the two ends of the
        // exponent range.
        QTest::newRow("huge") << QJsonValue(1.7976931348623157e308);
        QTest::newRow("tiny") << QJsonValue(5e-324);
        QTest::newRow("one tenth") << QJsonValue(0.1);
        QTest::newRow("one third") << QJsonValue(-1.0 / 3);
        QTest::newRow("coordinate") << QJsonValue(52.520008);
        QTest::newRow("true") << QJsonValue(true);
        QTest::newRow("false") << QJsonValue(false);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty containers") << QJsonValue(QJsonArray {QJsonObject(), QJsonArray()});
        // The keys are given as r, a, k but come out sorted, so the text starts with "a". One key
        // holds a quote, an accent and a line break, so keys need the same escaping as values.
        QTest::newRow("nested") << QJsonValue(QJsonObject {
            {QStringLiteral("r"), QJsonObject {{QStringLiteral("labels"), QJsonArray {"a", "b"}}}},
            {QStringLiteral("a"),
                QJsonObject {{QStringLiteral("n"), 2}, {QStringLiteral("x"), QJsonValue()}}},
            {QString::fromUtf8("k\"é\n"), QJsonArray {QJsonArray {1.5, true}, QJsonValue()}}});
    }
    void writerWritesWhatQtWrites()
    {
        QFETCH(QJsonValue, value);
        const QByteArray ours = ourBytes(value);
        QCOMPARE(ours, qtBytes(value));
        // A text given as Latin-1 (ids, revisions) is written the same.
        const QByteArray latin1 = value.toString().toLatin1();
        // toLatin1() loses characters outside Latin-1, so comparing the round trip picks out the
        // texts that survive it whole. The isString() check is needed too: a number or bool gives
        // an empty toString(), which would pass the comparison.
        if (value.isString() && QString::fromLatin1(latin1) == value.toString()) {
            QByteArray viaLatin1;
            JsonWriter writer(viaLatin1);
            writer.beginArray();
            // The bytes must be converted, not copied: é is the single byte E9 in Latin-1 but C3
            // A9 in the UTF-8 output.
            writer.value(QLatin1StringView(latin1));
            writer.endArray();
            QCOMPARE(viaLatin1, ours);
        }
        // And it reads back as the same value (Qt reads a lone surrogate as another character).
        if (!QTest::currentDataTag() || qstrcmp(QTest::currentDataTag(), "lone surrogates") != 0)
            QCOMPARE(QJsonDocument::fromJson(ours).array().at(0), value);
    }

    // Whole numbers of 64 bits are written exactly; numbers JSON has no form for as null.
    void numbersWithoutQtsDoubles()
    {
        QByteArray out;
        JsonWriter writer(out);
        writer.beginArray();
        // Passing through a double would round this to 9223372036854775808, so the writer has to
        // keep 64-bit integers apart from doubles.
        writer.value(std::numeric_limits<qint64>::max());
        writer.value(std::numeric_limits<qint64>::min());
        writer.value(-7);
        writer.value(std::numeric_limits<double>::quiet_NaN());
        writer.value(-std::numeric_limits<double>::infinity());
        writer.endArray();
        // The literal fixes the expected bytes independently of Qt; the comparison after it shows
        // that Qt writes the same for these values.
        QCOMPARE(out, QByteArray("[9223372036854775807,-9223372036854775808,-7,null,null]"));
        QCOMPARE(out,
            QJsonDocument(
                QJsonArray {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), -7,
                    std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
                .toJson(QJsonDocument::Compact));
    }

    // A bulk write's answer: saved, refused for a conflict, refused by the validation.
    void readerOnBulkAnswers()
    {
        const QByteArray answer = recorded(QStringLiteral("bulk_docs_answer.json"));
        struct Row
        {
            // Fields whose key is absent keep these defaults, which is how a refused row is told
            // from a saved one below.
            QString id, rev, error, reason;
            bool ok = false;
        };
        QList<Row> rows;
        JsonReader reader(answer);
        QVERIFY(reader.beginArray());
        while (reader.nextElement()) {
            QVERIFY(reader.beginObject());
            Row row;
            // Each pass takes the value of its key exactly once, by a read or by skip(), before
            // nextKey() is called again. A new branch must do the same.
            while (reader.nextKey()) {
                // In the last branch, skip() must return the raw bytes of the whole value. The
                // expected text has ]} inside a string, so brackets within strings must not count
                // as closers.
                if (reader.key() == "id")
                    row.id = reader.readString();
                else if (reader.key() == "rev")
                    row.rev = reader.readString();
                else if (reader.key() == "error")
                    row.error = reader.readString();
                else if (reader.key() == "reason")
                    row.reason = reader.readString();
                else if (reader.key() == "ok")
                    row.ok = reader.readBool();
                else
                    QCOMPARE(reader.skip(), QByteArrayView("{\"nested\":[1,{\"a\":\"]}\"}]}"));
            }
            rows.append(row);
        }
        QVERIFY(reader.atEnd());
        QCOMPARE(rows.size(), 4);
        QVERIFY(rows[0].ok);
        QCOMPARE(rows[0].rev, QStringLiteral("1-967a00dff5e02add41819138abb3284d"));
        QCOMPARE(rows[1].error, QStringLiteral("conflict"));
        // A conflict answer carries neither ok nor rev, so both are still at their defaults.
        QVERIFY(!rows[1].ok && rows[1].rev.isEmpty());
        QCOMPARE(rows[2].reason, QStringLiteral("modifiedBy must name the writer."));
        // The id comes back decoded: a quote, a backslash, an accent and a character outside the
        // 16-bit range.
        QCOMPARE(rows[3].id, QString::fromUtf8("esc\"aped\\é\U0001F600"));
    }

    // The changes feed: numbers, an opaque token kept as written, a deletion and nested documents.
    void readerOnChangesFeed()
    {
        const QByteArray answer = recorded(QStringLiteral("changes_answer.json"));
        JsonReader reader(answer);
        QVERIFY(reader.beginObject());
        QStringList ids;
        QList<bool> deleted;
        // These views own no bytes and are read after the loops, so answer must outlive them and
        // later reader calls must not disturb what they show.
        QByteArrayView lastSeq;
        QByteArrayView firstDoc;
        // Starts at -1 so that the 0 expected at the end proves the key was read.
        double pending = -1;
        while (reader.nextKey()) {
            if (reader.key() == "results") {
                QVERIFY(reader.beginArray());
                while (reader.nextElement()) {
                    QVERIFY(reader.beginObject());
                    // Declared per element, so an entry without "deleted" counts as false and does
                    // not inherit the previous entry's value.
                    bool gone = false;
                    while (reader.nextKey()) {
                        if (reader.key() == "id")
                            ids.append(reader.readString());
                        else if (reader.key() == "deleted")
                            gone = reader.readBool();
                        else if (reader.key() == "doc")
                            firstDoc = reader.skip();
                        else
                            reader.skip();
                    }
                    deleted.append(gone);
                }
            } else if (reader.key() == "last_seq") {
                lastSeq = reader.skip();
            } else if (reader.key() == "pending") {
                pending = reader.readNumber();
            } else {
                reader.skip();
            }
        }
        QVERIFY(reader.atEnd());
        QCOMPARE(ids, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(deleted, QList<bool>({false, true}));
        // The outer quotes and the backslash are part of the expected bytes, because skip() does
        // not decode. readString() would drop them.
        QCOMPARE(lastSeq, QByteArrayView("\"4-opaque\\\"token\""));
        QCOMPARE(pending, 0.0);
        // The skipped document must be complete JSON by itself, since Qt parses it here from a
        // copy of the view.
        QCOMPARE(QJsonDocument::fromJson(firstDoc.toByteArray())
                     .object()
                     .value(QStringLiteral("a"))
                     .toObject()
                     .value(QStringLiteral("x"))
                     .toDouble(),
            -1.5e-3);
    }

    // What is not JSON ends the reading, stays inside the bytes and says so.
    void readerOnDamagedInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("cut inside a string") << QByteArray("[{\"id\":\"abc");
        QTest::newRow("cut after a comma") << QByteArray("[{\"id\":\"a\"},");
        QTest::newRow("trailing comma") << QByteArray("[{\"id\":\"a\"},]");
        QTest::newRow("missing colon") << QByteArray("[{\"id\" \"a\"}]");
        // Three openers and three closers, so counting depth alone would find this balanced; only
        // matching each closer to its opener shows the fault.
        QTest::newRow("wrong closer") << QByteArray("[{\"id\":\"a\",\"x\":[1}]]");
        QTest::newRow("bad escape") << QByteArray("[{\"id\":\"\\q\"}]");
        QTest::newRow("cut unicode escape") << QByteArray("[{\"id\":\"\\u12\"}]");
        QTest::newRow("raw control character") << QByteArray("[{\"id\":\"a\nb\"}]");
        QTest::newRow("not a word") << QByteArray("[{\"id\":\"a\",\"ok\":tru}]");
        // A reader that recursed for each bracket without a limit could run out of stack here.
        QTest::newRow("deep nesting") << QByteArray(100000, '[');
        QTest::newRow("html") << QByteArray("<html>502</html>");
    }
    void readerOnDamagedInput()
    {
        QFETCH(QByteArray, input);
        JsonReader reader(input);
        int ids = 0;
        if (reader.beginArray()) {
            while (reader.nextElement()) {
                // An element that is no object is stepped over. The loop has no failure check of
                // its own, so nextElement() must return false once reading has broken down, or it
                // would never end.
                if (!reader.beginObject()) {
                    reader.skip();
                    continue;
                }
                while (reader.nextKey()) {
                    // A null string, unlike an empty one, means no id was read. The else branch
                    // then calls skip() as well, so skip() must cope with a reader that has just
                    // failed.
                    if (reader.key() == "id" && !reader.readString().isNull())
                        ++ids;
                    else
                        reader.skip();
                }
            }
        }
        QVERIFY(reader.failed() || !reader.atEnd());
        // Must hold for each row, so that atEnd() after the loops tells a caller the input was
        // read whole, as the two tests above rely on.
        QVERIFY(!reader.atEnd());
        // No row holds more than one "id" key, so a higher count would mean something was read
        // twice.
        QVERIFY(ids <= 1);
    }
};

KW_TEST_MAIN(TestJson)
#include "tst_json.moc"
