/*
 * Checks the value transformers and attributed strings that turn model values into what lists and
 * fields display. The simple transformers run from data tables: each row holds an input variant
 * and the exact result, including what becomes of text without a number, of values out of range
 * and of an invalid variant. The name and age strings are tested on persons made in a Context,
 * first by their parts, pictures and text, then through valueForKey. The last test paints a string
 * into an image and examines the pixels.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/ValueTransformers/AttributedDisplayString.h"
#include "app/Controls/ValueTransformers/CoordinateLatitudeValueTransformer.h"
#include "app/Controls/ValueTransformers/CoordinateLongitudeValueTransformer.h"
#include "app/Controls/ValueTransformers/LocalizedStringForKeyValueTransformer.h"
#include "app/Controls/ValueTransformers/MultiplyByFiveValueTransformer.h"
#include "app/Controls/ValueTransformers/NumberFromStringValueTransformer.h"
#include "app/Controls/ValueTransformers/PersonAgeString.h"
#include "app/Controls/ValueTransformers/PersonGenderIcons.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QPainter>

#include <limits>

namespace {
// A context of its own for each test, holding the standard conclusion types before the first
// person is made. The age test depends on that, because it looks up the death type by its
// identifier.
struct Context
{
    Context() { ConclusionType::addOrUpdateStandardConclusionTypes(&context, false); }
    // A null birth or death leaves that date unset, which is how the tests get persons without an
    // age. Gender 0 leads to the male icon and 1 to the female one.
    Person *person(const char *first, const char *last, int gender, const char *birth, const char *death)
    {
        Person *person = context.createNewPerson();
        person->setFirstName(QLatin1String(first));
        person->setLastName(QLatin1String(last));
        person->setGender(gender);
        if (birth)
            person->setBirthDate(QLatin1String(birth));
        if (death)
            person->setDeathDate(QLatin1String(death));
        return person;
    }
    ManagedObjectContext context;
};
} // namespace

// Qt Test runs the private slots, and pairs a slot with its table by name: multiplyByFive_data
// fills the rows for multiplyByFive. Rename both together, or the test loses its rows.
class TestValueTransformers : public QObject
{
    Q_OBJECT

private slots:
    void multiplyByFive_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<float>("expected");
        QTest::newRow("2.5") << QVariant(2.5) << 12.5f;
        QTest::newRow("text") << QVariant(QStringLiteral("2.5")) << 12.5f;
        // Text counts by its leading number, after any spaces: " 3 apples" is read as 3 and gives
        // 15. Text that starts with no number counts as 0, not as an error.
        QTest::newRow("leading number") << QVariant(QStringLiteral(" 3 apples")) << 15.0f;
        QTest::newRow("negative") << QVariant(-1) << -5.0f;
        QTest::newRow("no number") << QVariant(QStringLiteral("apples")) << 0.0f;
        QTest::newRow("nothing") << QVariant() << 0.0f;
        QTest::newRow("yes") << QVariant(true) << 5.0f;
    }

    void multiplyByFive()
    {
        QFETCH(QVariant, value);
        QFETCH(float, expected);
        const QVariant result = MultiplyByFiveValueTransformer().transformedValue(value);
        // The type is checked apart from the value, because toFloat would also convert a double or
        // a text without complaint.
        QCOMPARE(result.typeId(), int(QMetaType::Float));
        QCOMPARE(result.toFloat(), expected);
    }

    void numberFromString_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("digits then words") << QVariant(QStringLiteral("42 is the answer")) << 42;
        QTest::newRow("signed, spaced") << QVariant(QStringLiteral("  -7x")) << -7;
        QTest::newRow("words first") << QVariant(QStringLiteral("x42")) << 0;
        QTest::newRow("empty") << QVariant(QString()) << 0;
        // Fractions are cut off, not rounded: "3.9" gives 3, and the number 17.8 further down
        // gives 17.
        QTest::newRow("fraction") << QVariant(QStringLiteral("3.9")) << 3;
        // Values beyond the range of int stop at its limits instead of wrapping round.
        QTest::newRow("too large") << QVariant(QStringLiteral("99999999999"))
                                   << std::numeric_limits<int>::max();
        QTest::newRow("too small") << QVariant(QStringLiteral("-99999999999"))
                                   << std::numeric_limits<int>::min();
        QTest::newRow("number") << QVariant(17.8) << 17;
        QTest::newRow("nothing") << QVariant() << 0;
    }

    void numberFromString()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        const QVariant result = NumberFromStringValueTransformer().transformedValue(value);
        QCOMPARE(result.typeId(), int(QMetaType::Int));
        QCOMPARE(result.toInt(), expected);
    }

    void localizedStringForKey_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("application's table")
            << QVariant(QStringLiteral("_PreferencePaneGeneralName")) << "General";
        QTest::newRow("framework's event texts") << QVariant(QStringLiteral("_PersonEvent_Birth")) << "Birth";
        // A key found in neither table comes back as it is, so a missing text shows up as its key.
        // An invalid variant gives an empty string.
        QTest::newRow("neither") << QVariant(QStringLiteral("_No_Such_Key")) << "_No_Such_Key";
        QTest::newRow("nothing") << QVariant() << "";
    }

    void localizedStringForKey()
    {
        QFETCH(QVariant, key);
        QFETCH(QString, expected);
        QCOMPARE(LocalizedStringForKeyValueTransformer().transformedValue(key).toString(), expected);
    }

    void coordinates_data()
    {
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        // The fraction is split by sixties and the sign only picks the letter. For -33.8675,
        // 0.8675 × 60 is 52.05, so 52 minutes, and 0.05 × 60 is 3 seconds, south. Zero counts as
        // north.
        QTest::newRow("north") << true << QVariant(51.5) << QVariant(QStringLiteral("51° 30' 0\" N"));
        QTest::newRow("south") << true << QVariant(-33.8675) << QVariant(QStringLiteral("33° 52' 3\" S"));
        QTest::newRow("equator") << true << QVariant(0.0) << QVariant(QStringLiteral("0° 0' 0\" N"));
        QTest::newRow("as text") << true << QVariant(QStringLiteral("12.5"))
                                 << QVariant(QStringLiteral("12° 30' 0\" N"));
        // Latitudes end at 90 and longitudes at 180; 95 and 181 give an invalid variant, not a
        // value moved to the limit.
        QTest::newRow("beyond the pole") << true << QVariant(95.0) << QVariant();
        QTest::newRow("west") << false << QVariant(-0.1275) << QVariant(QStringLiteral("0° 7' 39\" W"));
        QTest::newRow("east") << false << QVariant(151.2093) << QVariant(QStringLiteral("151° 12' 33\" E"));
        QTest::newRow("beyond the date line") << false << QVariant(181.0) << QVariant();
        // No coordinate is neither the equator nor the prime meridian.
        QTest::newRow("no latitude") << true << QVariant() << QVariant();
        QTest::newRow("no longitude") << false << QVariant() << QVariant();
    }

    void coordinates()
    {
        QFETCH(bool, latitude);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QVariant result = latitude ? CoordinateLatitudeValueTransformer().transformedValue(value)
                                         : CoordinateLongitudeValueTransformer().transformedValue(value);
        // Validity comes first, since toString makes an empty string of an invalid variant and
        // would hide the difference between no value and an empty text.
        QCOMPARE(result.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(result.toString(), expected.toString());
    }

    // Several of these conversions lose information, such as "3.9" and "3" both becoming 3, so a
    // displayed value does not lead back to a single original.
    void theTransformersWorkOneWay()
    {
        QVERIFY(!MultiplyByFiveValueTransformer().allowsReverseTransformation());
        QVERIFY(!NumberFromStringValueTransformer().allowsReverseTransformation());
        QVERIFY(!LocalizedStringForKeyValueTransformer().allowsReverseTransformation());
        QVERIFY(!CoordinateLatitudeValueTransformer().allowsReverseTransformation());
        QVERIFY(!CoordinateLongitudeValueTransformer().allowsReverseTransformation());
    }

    void namesWithGenderIcons()
    {
        Context c;
        Person *john = c.person("John", "Smith", 0, "1 JAN 1900", nullptr);
        Person *mary = c.person("Mary", "Smith", 1, nullptr, nullptr);
        const AttributedDisplayString name = PersonGenderIcons::fullNameWithGenderIcon(john);
        QCOMPARE(name.imageCount(), 1);
        QCOMPARE(name.parts().first().imageSize, QSizeF(14, 14));
        // Equal cache keys mean that both images share the same data, not merely the same pixels.
        // This holds only while imageNamed hands out one kept image per name.
        QCOMPARE(name.parts().first().image.cacheKey(),
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GenderMaleIcon")).cacheKey());
        // The picture is a part of its own and adds no character to the text, so the string starts
        // with the space that separates icon and name.
        QCOMPARE(name.string(), QStringLiteral(" ") + john->fullNameWithKekule());
        QCOMPARE(name.parts().last().baselineOffset, 3.0);
        QCOMPARE(name.elideMode(), Qt::ElideMiddle);
        // The date is added as it was entered, in brackets after the name.
        QCOMPARE(PersonGenderIcons::fullNameWithGenderIconAndIncludeBirthDate(john, true).string(),
            QStringLiteral(" ") + john->fullNameWithKekule() + QStringLiteral(" (1 JAN 1900)"));
        // Without a birth date there are no brackets.
        QCOMPARE(PersonGenderIcons::fullNameWithGenderIconAndIncludeBirthDate(mary, true).string(),
            QStringLiteral(" ") + mary->fullNameWithKekule());
        QCOMPARE(PersonGenderIcons::fullNameWithGenderIcon(mary).parts().first().image.cacheKey(),
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("GenderFemaleIcon")).cacheKey());
        // Lists bind to it by key.
        const QVariant byKey = john->valueForKey(QStringLiteral("fullNameWithGenderIcon"));
        QVERIFY(byKey.canConvert<AttributedDisplayString>());
        // Compares the whole value, so the key must lead to the same parts as the direct call.
        QCOMPARE(byKey.value<AttributedDisplayString>(), name);
    }

    void agesWithTheDeathIcon()
    {
        Context c;
        Person *deceased = c.person("Anna", "Kruse", 1, "1 JAN 1900", "1 JUL 1950");
        Person *living = c.person("Paul", "Kruse", 0, "1 JAN 1990", nullptr);
        Person *unknown = c.person("Nobody", "Known", 2, nullptr, nullptr);

        // The death type's picture comes first, at 16 × 16, then the age.
        AttributedDisplayString age = PersonAgeString::attributedAgeStringWithIcon(deceased);
        QCOMPARE(age.imageCount(), 1);
        // From 1 January 1900 to 1 July 1950 is about fifty and a half years, which reads as "50
        // years". The comparison with DateParser ties the wording to the shared formatter, and the
        // literal below pins the result itself.
        QCOMPARE(age.string(),
            DateParser::stringFromAge(float(deceased->getPersonAgeIfBirthAndDeathEventPresent())));
        QCOMPARE(age.string(), QStringLiteral("50 years"));
        QCOMPARE(age.parts().last().baselineOffset, 3.0);

        // A picture of the user's own takes its place, at the same size.
        ConclusionType *death =
            c.context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Death"));
        QImage red(40, 30, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // The picture belongs to the conclusion type and not to the person's event, so the next
        // string built for the same person picks it up without any change to her.
        death->setIconPNGData(BRDrawing_ImagesHelper::pngDataFromPlatformImage(red));
        age = PersonAgeString::attributedAgeStringWithIcon(deceased);
        QCOMPARE(age.imageCount(), 1);
        QVERIFY(age.parts().first().isImage());
        QCOMPARE(age.parts().first().imageSize, QSizeF(16, 16));
        const QImage shown = age.parts().first().image;
        // The source is 40 × 30 but the place for it is square. The centre is red whether the
        // picture is stretched or fitted with margins.
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
        QCOMPARE(age.string(), QStringLiteral("50 years"));

        // No death, or no birth: no age, so the list cell stays empty.
        QVERIFY(PersonAgeString::attributedAgeStringWithIcon(living).isEmpty());
        QVERIFY(PersonAgeString::attributedAgeStringWithIcon(unknown).isEmpty());
        // By key, a person without an age gives an invalid variant, where the direct call gives an
        // empty string object.
        QVERIFY(!living->valueForKey(QStringLiteral("attributedAgeStringWithIcon")).isValid());
        QVERIFY(deceased->valueForKey(QStringLiteral("attributedAgeStringWithIcon"))
                    .canConvert<AttributedDisplayString>());
    }

    void longLinesStayInTheirRoom()
    {
        Context c;
        Person *person = c.person(
            "Maximiliane Friederike Charlotte", "von Hohenstein-Wartenberg", 1, "1 JAN 1900", nullptr);
        const AttributedDisplayString name =
            PersonGenderIcons::fullNameWithGenderIconAndIncludeBirthDate(person, true);
        // Starts fully transparent, so any pixel with an alpha other than 0 has been painted.
        QImage canvas(200, 20, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        const QFont font(QStringLiteral("Sans"), 11);
        // The full line must be wider than its room of 120, or the test would pass without
        // anything having been shortened.
        QVERIFY(name.sizeWithFont(font).width() > 120);
        name.drawInRect(&painter, QRectF(10, 0, 120, 20), font, Qt::black);
        // Painting must be finished before the pixels are read.
        painter.end();
        bool insidePainted = false;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const bool painted = qAlpha(canvas.pixel(x, y)) != 0;
                // The room starts at 10 and is 120 wide, so columns 10 to 129 may be painted and
                // column 130 may not.
                QVERIFY2(!painted || (x >= 10 && x < 130), "drawn outside its room");
                insidePainted = insidePainted || painted;
            }
        }
        // A blank canvas would also pass the check above, so something must have been drawn
        // inside.
        QVERIFY(insidePainted);
        // The icon is drawn at the left end.
        bool iconPainted = false;
        // The icon is 14 wide and starts at 10, so column 15 runs through it. Shortening in the
        // middle must leave it standing.
        for (int y = 0; y < canvas.height(); ++y)
            iconPainted = iconPainted || qAlpha(canvas.pixel(15, y)) != 0;
        QVERIFY(iconPainted);
    }
};

KW_TEST_MAIN(TestValueTransformers)
#include "tst_valuetransformers.moc"
