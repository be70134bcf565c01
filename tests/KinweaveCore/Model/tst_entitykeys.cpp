#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/EntityAccess.h"

namespace {
// A class naming an entity the model does not have.
struct Persn
{
    KW_ENTITY(Persn)
};
} // namespace

// Accessors with mistyped names, never called: being named is enough for the walk to find them.
void plantedMistypedAccessors();
void plantedMistypedAccessors()
{
    KW_ATTRIBUTE_INDEX_OF(Person, "fristName");
    KW_RELATIONSHIP_INDEX_OF(Family, "childs");
    KW_ATTRIBUTE_INDEX_OF(Persn, "firstName");
}

class TestEntityKeys : public QObject
{
    Q_OBJECT
private slots:
    // Every entity and key the model classes' accessors name resolves; the planted ones are named.
    void everyKeyTheAccessorsNameResolves()
    {
        const QStringList named = EntityAccess::namedKeys();
        for (const char *known : {"Person.firstName (attribute)", "Family.man (relationship)",
                 "Person.cached_fullName (attribute)"})
            QVERIFY2(named.contains(QLatin1String(known)), known);
        QCOMPARE(EntityAccess::unresolvedKeys(),
            QStringList({"Family.childs (relationship)", "Persn.firstName (attribute)",
                "Person.fristName (attribute)"}));
    }
};

KW_TEST_MAIN(TestEntityKeys)
#include "tst_entitykeys.moc"
