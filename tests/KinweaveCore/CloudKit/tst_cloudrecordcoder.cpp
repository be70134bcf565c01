// The documents the sync writes for objects: byte for byte what Qt's JSON writes for the same
// content (so the hash of a copy read back from the server equals the one kept for the object),
// and read back into another database as the same values.

#include "tests/support/TestSupport.h"

#include "KinweaveCore/CloudKit/CloudKitRecordCoder.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QStringList kTexts = {
    QStringLiteral("say \"hi\" \\ back"),
    QString::fromUtf8("line\nbreak\ttab\x01\u2028 Müller"),
    QString::fromUtf8("\U0001F468\u200D\U0001F469 李"),
    QString(),
};
const QList<QDateTime> kDates = {
    QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
    QDateTime(QDate(2024, 2, 29), QTime(12, 0, 0, 5), Qt::UTC),
    QDateTime(QDate(900, 3, 1), QTime(1, 2, 3, 40), Qt::UTC),
    QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
    QDateTime(QDate(1600, 1, 1), QTime(0, 0), Qt::UTC),
    QDateTime(QDate(2000, 3, 1), QTime(7, 8, 9, 100), QTimeZone(3600 * 5)),
};

// Every stored attribute of the object set to a value of its type that is hard to write.
void fill(ManagedObject *object, int variant)
{
    for (const AttributeDescription &a : object->entity()->attributes()) {
        if (a.isCache)
            continue;
        const int n = variant + a.index;
        QVariant value;
        switch (a.type) {
        case AttributeType::String:
            value = kTexts[n % kTexts.size()];
            break;
        case AttributeType::Integer32:
            value = n % 2 ? -2147483647 - 1 : 7;
            break;
        case AttributeType::Integer64:
            value = n % 2 ? qint64(9007199254740991) : qint64(-42);
            break;
        case AttributeType::Boolean:
            value = n % 2 == 0;
            break;
        case AttributeType::Double:
            value = n % 2 ? 0.1 : -52.520008e-300;
            break;
        case AttributeType::Date:
            value = kDates[n % kDates.size()];
            break;
        case AttributeType::Data:
            value = QByteArray("\0\1\xff zero", 8);
            break;
        }
        object->setAttributeValue(a.index, value);
    }
}
} // namespace

class TestCloudRecordCoder : public QObject
{
    Q_OBJECT

private slots:
    // Ids are written by hand, digit by digit: each byte in its place, both halves of each byte.
    void idsAreWrittenAsQtWritesThem_data()
    {
        QTest::addColumn<QUuid>("id");
        QTest::newRow("null") << QUuid();
        QTest::newRow("all ones") << QUuid(QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff"));
        QTest::newRow("every digit") << QUuid(QStringLiteral("01234567-89ab-cdef-0f1e-2d3c4b5a6978"));
        QTest::newRow("random") << QUuid::createUuid();
    }
    void idsAreWrittenAsQtWritesThem()
    {
        QFETCH(QUuid, id);
        char text[36];
        CloudKitRecordCoder::writeUuidText(id, text);
        QCOMPARE(QLatin1StringView(text, sizeof text), id.toString(QUuid::WithoutBraces));
    }

    void documentsAreQtsBytesAndReadBack()
    {
        ManagedObjectContext context;
        QList<ManagedObject *> objects;
        int variant = 0;
        for (const EntityDescription *entity : context.model().concreteEntities()) {
            if (!entity->canMakeObjects())
                continue;
            ManagedObject *object = context.insertNewObject(entity->name());
            QVERIFY(object);
            fill(object, variant++);
            objects.append(object);
        }
        // Links of both kinds: to-one, and to-many where the other side cannot carry them.
        Person *ann = context.createNewPerson();
        Person *tom = context.createNewPerson();
        Family *family = context.createNewFamily();
        family->setToOne(QStringLiteral("man"), tom);
        family->setToOne(QStringLiteral("woman"), ann);
        context.addStandardLabels();
        for (ManagedObject *label : context.objectsOfEntity(QStringLiteral("Label")).mid(0, 3))
            ann->addLabel(dynamic_cast<Label *>(label));
        objects << ann << tom << family;
        context.processPendingChanges();

        QList<CloudKitRecordCoder::IncomingRecord> records;
        for (ManagedObject *object : std::as_const(objects)) {
            const QByteArray bytes = CloudKitRecordCoder::encodeBytes(object);
            const QJsonObject content = QJsonDocument::fromJson(bytes).object();
            QVERIFY2(!content.isEmpty(), bytes.constData());
            QCOMPARE(QJsonDocument(content).toJson(QJsonDocument::Compact), bytes);
            QCOMPARE(CloudKitRecordCoder::contentHash(bytes), CloudKitRecordCoder::contentHash(content));
            // Dates read as Qt writes them.
            const QJsonObject attributes = content.value(QStringLiteral("a")).toObject();
            for (const AttributeDescription &a : object->entity()->attributes()) {
                if (a.type == AttributeType::Date && !a.isCache && attributes.contains(a.name))
                    QCOMPARE(attributes.value(a.name).toString(),
                        object->attributeValue(a.index).toDateTime().toUTC().toString(Qt::ISODateWithMs));
            }
            records.append({object->uniqueUuid(), false, content});
        }

        // Taken into another database, each object writes the same document again.
        ManagedObjectContext other;
        CloudKitRecordCoder::apply(&other, records);
        for (ManagedObject *object : std::as_const(objects)) {
            ManagedObject *copy = other.objectForUniqueID(object->uniqueUuid());
            QVERIFY2(copy, qPrintable(object->entityName()));
            QCOMPARE(CloudKitRecordCoder::encodeBytes(copy), CloudKitRecordCoder::encodeBytes(object));
        }
    }
};

KW_TEST_MAIN(TestCloudRecordCoder)
#include "tst_cloudrecordcoder.moc"
