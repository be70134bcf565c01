/*
 * Checks that secrets are filed under service and account together, and that a store which cannot
 * be reached says so instead of failing silently. Both tests work on the static state of
 * SecretStore: the first needs the memory store in use from the start, the second turns it off for
 * its own checks and then on again.
 */
#include "tests/support/TestSupport.h"

#include "platform/SecretStore.h"

class TestSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void memoryStoreKeepsSecretsApartByServiceAndAccount()
    {
        QVERIFY(SecretStore::usesMemoryStore());
        QVERIFY(SecretStore::isAvailable());
        QCOMPARE(SecretStore::read("A", "ann").status, SecretStore::Status::NotFound);
        QVERIFY(SecretStore::write("A", "ann", "s1").ok());
        QVERIFY(SecretStore::write("B", "ann", "s2").ok());
        QCOMPARE(SecretStore::read("A", "ann").secret, QStringLiteral("s1"));
        QCOMPARE(SecretStore::read("B", "ann").secret, QStringLiteral("s2"));
        QVERIFY(SecretStore::write("A", "ann", "s3").ok());
        QCOMPARE(SecretStore::read("A", "ann").secret, QStringLiteral("s3"));
        QVERIFY(SecretStore::remove("A", "ann").ok());
        // Removing a secret that is already gone still counts as success.
        QVERIFY(SecretStore::remove("A", "ann").ok());
        QCOMPARE(SecretStore::read("A", "ann").status, SecretStore::Status::NotFound);
        QCOMPARE(SecretStore::read("B", "ann").secret, QStringLiteral("s2"));
    }

    // Without a secret service (no session bus here) nothing is kept anywhere, and callers learn so.
    void withoutSecretServiceNothingIsKept()
    {
        SecretStore::setUsesMemoryStore(false);
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (SecretStore::isAvailable()) {
            // QSKIP leaves the function at once, so the memory store has to be back before it.
            SecretStore::setUsesMemoryStore(true);
            QSKIP("A secret service runs on this desktop");
        }
        QCOMPARE(SecretStore::write("A", "ann", "pw").status, SecretStore::Status::Unavailable);
        QCOMPARE(SecretStore::read("A", "ann").status, SecretStore::Status::Unavailable);
        SecretStore::setUsesMemoryStore(true);
    }
};

KW_TEST_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
