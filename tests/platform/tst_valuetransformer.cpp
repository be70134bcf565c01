/*
 * Checks value transformers, which are looked up by name and turn one QVariant into another. A
 * table of rows drives the built-in ones through a single test; the others cover the reverse
 * direction and the registry, where a transformer of the test's own is added, used and taken out
 * again. The registry is static, so whatever a test registers stays until it is removed.
 */
#include "tests/support/TestSupport.h"

#include "platform/KeyValueCoding.h"
#include "platform/ValueTransformer.h"

namespace {
class DoubleTransformer : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override { return value.toInt() * 2; }
    // One-way, like the nil checks; only the forward direction is used here.
    bool allowsReverseTransformation() const override { return false; }
};
} // namespace

class TestValueTransformer : public QObject
{
    Q_OBJECT
private slots:
    void builtInTransformers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("negate true") << "NSNegateBoolean" << QVariant(true) << false;
        QTest::newRow("negate nil") << "NSNegateBoolean" << QVariant() << true;
        // QVariant's own toBool() takes the text "NO" for true, as it is neither empty, "0" nor
        // "false". The row holds the transformer to reading it as false, which negates to true.
        QTest::newRow("negate stored text NO") << "NSNegateBoolean" << QVariant("NO") << true;
        QTest::newRow("negate stored text true") << "NSNegateBoolean" << QVariant("true") << false;
        QTest::newRow("negate number") << "NSNegateBoolean" << QVariant(2) << false;
        QTest::newRow("is nil: nothing") << "NSIsNil" << QVariant() << true;
        // A variant that wraps a null pointer is itself valid, so isValid() alone would not find
        // the nil in this row and the next.
        QTest::newRow("is nil: null object")
            << "NSIsNil" << QVariant::fromValue(static_cast<KeyValueCoding *>(nullptr)) << true;
        QTest::newRow("is nil: null QObject")
            << "NSIsNil" << QVariant::fromValue(static_cast<QObject *>(nullptr)) << true;
        // Empty text and zero are values, not nil, though both convert to false.
        QTest::newRow("is nil: empty text") << "NSIsNil" << QVariant(QString("")) << false;
        QTest::newRow("is nil: zero") << "NSIsNil" << QVariant(0) << false;
        QTest::newRow("is not nil: text") << "NSIsNotNil" << QVariant("x") << true;
        QTest::newRow("is not nil: nothing") << "NSIsNotNil" << QVariant() << false;
    }

    void builtInTransformers()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(bool, expected);
        const auto transformer = ValueTransformer::valueTransformerForName(name);
        QVERIFY(transformer);
        QCOMPARE(transformer->transformedValue(value).toBool(), expected);
    }

    void reverseTransformation()
    {
        const auto negate =
            ValueTransformer::valueTransformerForName(PlatformKeys::NegateBooleanTransformerName);
        QVERIFY(negate->allowsReverseTransformation());
        QCOMPARE(negate->reverseTransformedValue(true).toBool(), false);
        const auto isNil = ValueTransformer::valueTransformerForName(PlatformKeys::IsNilTransformerName);
        QVERIFY(!isNil->allowsReverseTransformation());
        // The expected warning has to be announced before the call that logs it; the test also
        // fails if no message matching "one-way" arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("one-way"));
        QVERIFY(!isNil->reverseTransformedValue(true).isValid());
    }

    void registersByName()
    {
        QVERIFY(!ValueTransformer::valueTransformerForName("DoubleTransformer"));
        ValueTransformer::setValueTransformerForName(
            std::make_shared<DoubleTransformer>(), "DoubleTransformer");
        QCOMPARE(
            ValueTransformer::valueTransformerForName("DoubleTransformer")->transformedValue(21).toInt(), 42);
        QVERIFY(ValueTransformer::valueTransformerNames().contains("DoubleTransformer"));
        // Registering a null pointer under a name removes the entry, so later lookups find nothing
        // again.
        ValueTransformer::setValueTransformerForName(nullptr, "DoubleTransformer");
        QVERIFY(!ValueTransformer::valueTransformerForName("DoubleTransformer"));
    }
};

KW_TEST_MAIN(TestValueTransformer)
#include "tst_valuetransformer.moc"
