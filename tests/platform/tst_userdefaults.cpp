/*
 * Checks that the shared defaults object never answers with an outdated value, whether the change
 * came through its own setters or from another writer of the same settings file. Changes made
 * through the object show at once; those made in the file show after synchronize().
 */
#include "tests/support/TestSupport.h"

#include "platform/UserDefaults.h"

#include <QSettings>

class TestUserDefaults : public QObject
{
    Q_OBJECT

private slots:
    // Values are kept once read: what is read must still follow every change.
    void readsFollowChanges()
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        defaults->setIntegerForKey(3, QStringLiteral("Quality"));
        QCOMPARE(defaults->integerForKey(QStringLiteral("Quality")), 3);
        defaults->setIntegerForKey(4, QStringLiteral("Quality"));
        QCOMPARE(defaults->integerForKey(QStringLiteral("Quality")), 4);
        defaults->removeObjectForKey(QStringLiteral("Quality"));
        QVERIFY(!defaults->objectForKey(QStringLiteral("Quality")).isValid());

        // A value another program wrote is seen once the settings are synchronised.
        defaults->setObjectForKey(QStringLiteral("mine"), QStringLiteral("Shared"));
        defaults->synchronize();
        QCOMPARE(defaults->stringForKey(QStringLiteral("Shared")), QStringLiteral("mine"));
        {
            // The inner block matters: QSettings writes pending changes when it is destroyed, so
            // "theirs" is in the file before synchronize() runs.
            QSettings other(UserDefaults::storageFilePath(), QSettings::IniFormat);
            other.setValue(QStringLiteral("Shared"), QStringLiteral("theirs"));
        }
        defaults->synchronize();
        QCOMPARE(defaults->stringForKey(QStringLiteral("Shared")), QStringLiteral("theirs"));
    }
};

KW_TEST_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
