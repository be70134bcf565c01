/*
 * Tests who hears a posted notification, in what order and on which thread. Observers are
 * registered with the shared default center under an owner, and filter by name and by sending
 * object; the callbacks write into local variables, which the tests compare after posting. Since
 * the center outlives the test functions, observers are removed at the end or go with their owner,
 * so none carries over into a later test. Further tests change the set of observers during a
 * delivery, post from worker threads and listen to changes of the settings.
 */
#include "tests/support/TestSupport.h"

#include "platform/KeyValueCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/SoftCheck.h"
#include "platform/UserDefaults.h"

#include <QThread>

namespace {

// A key-value object that is also a QObject, as panes and controllers are.
class Controller : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    // Ties the key-value side to the QObject side, so the center can treat both pointers as one
    // sender.
    QObject *asQObject() override { return this; }
};

// A key-value object that is no QObject, as model objects may be.
class PlainObject : public KeyValueCoding
{
};

} // namespace

class TestNotificationCenter : public QObject
{
    Q_OBJECT
private:
    NotificationCenter *center() { return NotificationCenter::defaultCenter(); }

private slots:
    void deliversByNameAndObject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QStringList>("expected");
        // Observers: "any" observes N from anybody, "sender" N from the sender QObject, "controller"
        // N from the controller (registered as key-value object), "plain" N from the plain object,
        // "dictionary" N with an equal dictionary, "all" every notification.
        QTest::newRow("N from sender") << "N"
                                       << "sender" << QStringList {"any", "sender", "all"};
        QTest::newRow("N from other") << "N"
                                      << "other" << QStringList {"any", "all"};
        QTest::newRow("N from controller as QObject")
            << "N"
            << "controllerAsQObject" << QStringList {"any", "controller", "all"};
        QTest::newRow("N from controller as key-value object")
            << "N"
            << "controllerAsKvc" << QStringList {"any", "controller", "all"};
        QTest::newRow("N from plain object") << "N"
                                             << "plain" << QStringList {"any", "plain", "all"};
        QTest::newRow("N with equal dictionary") << "N"
                                                 << "dictionary" << QStringList {"any", "dictionary", "all"};
        // It lacks the controller entry of the observed dictionary, so the two are not equal.
        QTest::newRow("N with other dictionary") << "N"
                                                 << "otherDictionary" << QStringList {"any", "all"};
        QTest::newRow("N without object") << "N"
                                          << "none" << QStringList {"any", "all"};
        QTest::newRow("M from sender") << "M"
                                       << "sender" << QStringList {"all"};
    }

    void deliversByNameAndObject()
    {
        QFETCH(QString, name);
        QFETCH(QString, object);
        QFETCH(QStringList, expected);

        QObject owner, sender, other;
        Controller controller;
        PlainObject plain;
        const QVariantMap dictionary {
            {"object", kvcVariant(&plain)}, {"controller", notificationObject(&sender)}};
        QStringList heard;
        // Builds one callback per observer. The label is copied into the inner lambda because the
        // parameter is gone when the callback runs; heard is shared by reference.
        auto record = [&heard](const QString &who) {
            return [&heard, who](const Notification &) {
                heard << who;
            };
        };
        // Registration order matters: the expected lists name the observers in this order.
        center()->addObserver(&owner, "N", record("any"));
        center()->addObserver(&owner, "N", &sender, record("sender"));
        // Controller converts to both QObject and KeyValueCoding, so the cast picks the overload
        // and registers the key-value pointer.
        center()->addObserver(&owner, "N", static_cast<KeyValueCoding *>(&controller), record("controller"));
        center()->addObserver(&owner, "N", &plain, record("plain"));
        center()->addObserver(&owner, "N", QVariant(dictionary), record("dictionary"));
        center()->addObserver(&owner, QString(), record("all"));

        const QHash<QString, QVariant> objects {
            {"sender", notificationObject(&sender)},
            {"other", notificationObject(&other)},
            {"controllerAsQObject", notificationObject(&controller)},
            {"controllerAsKvc", kvcVariant(&controller)},
            {"plain", kvcVariant(&plain)},
            {"dictionary", QVariant(dictionary)},
            {"otherDictionary", QVariantMap {{"object", kvcVariant(&plain)}}},
            {"none", QVariant()},
        };
        // A key missing from objects would give an invalid QVariant, the same as none, so a
        // misspelt row would post without a sender.
        center()->post(name, objects.value(object), {{"key", "value"}});
        QCOMPARE(heard, expected);
        center()->removeObserver(&owner);
    }

    void handsOverNameObjectAndUserInfo()
    {
        QObject owner;
        Controller sender;
        Notification heard;
        center()->addObserver(&owner, "Changed", [&](const Notification &n) { heard = n; });
        center()->post("Changed", static_cast<QObject *>(&sender), {{"key", "firstName"}});
        QCOMPARE(heard.name, QString("Changed"));
        QCOMPARE(heard.objectAs<Controller>(), &sender);
        // Posted as a QObject, the sender can still be read as its other base class.
        QCOMPARE(heard.objectAs<KeyValueCoding>(), static_cast<KeyValueCoding *>(&sender));
        QCOMPARE(heard.userInfo.value("key").toString(), QString("firstName"));
        center()->removeObserver(&owner);
    }

    void neverDeliversAfterTheOwnerWentAway()
    {
        int calls = 0;
        {
            // The inner scope destroys the owner without a call to removeObserver, so the count
            // must stay at 1 after the next post.
            QObject owner;
            center()->addObserver(&owner, "N", [&](const Notification &) { ++calls; });
            center()->post("N");
        }
        center()->post("N");
        QCOMPARE(calls, 1);

        QObject owner;
        center()->addObserver(&owner, "N", [&](const Notification &) { ++calls; });
        center()->removeObserver(&owner);
        QVERIFY(!center()->hasObservers(&owner));
        center()->post("N");
        QCOMPARE(calls, 1);
    }

    void ownerDestroyedDuringDeliveryIsSkipped()
    {
        QObject first;
        auto *second = new QObject;
        QPointer<QObject> secondGuard(second);
        QStringList heard;
        center()->addObserver(&first, "N", [&](const Notification &) {
            heard << "first";
            // The second owner dies while its own delivery is still pending in the same post. The
            // guard turns null with it, which lets the test confirm the deletion below.
            delete secondGuard.data();
        });
        center()->addObserver(second, "N", [&](const Notification &) { heard << "second"; });
        center()->post("N");
        QCOMPARE(heard, QStringList {"first"});
        QVERIFY(!secondGuard);
        center()->removeObserver(&first);
    }

    void observersChangedDuringDeliveryHearOnlyLaterNotifications()
    {
        QObject owner;
        QStringList heard;
        int lateId = 0;
        // selfId is captured by reference within its own initializer; that works because the
        // callback runs on a post, after addObserver has returned the id.
        const int selfId = center()->addObserver(&owner, "N", [&](const Notification &) {
            heard << "self";
            center()->removeObservation(selfId);
            if (!lateId)
                lateId = center()->addObserver(&owner, "N", [&](const Notification &) { heard << "late"; });
        });
        center()->post("N");
        QCOMPARE(heard, QStringList {"self"});
        // By now self has removed itself and late is in place, so this post adds late alone.
        center()->post("N");
        QCOMPARE(heard, (QStringList {"self", "late"}));
        center()->removeObserver(&owner);
    }

    void removesByNameAndObject()
    {
        QObject owner, a, b;
        QStringList heard;
        center()->addObserver(&owner, "N", &a, [&](const Notification &) { heard << "a"; });
        center()->addObserver(&owner, "N", &b, [&](const Notification &) { heard << "b"; });
        center()->addObserver(&owner, "M", [&](const Notification &) { heard << "m"; });
        // Ends the observation of N from a only; N from b and the observation of M remain, so the
        // three posts give b and m.
        center()->removeObserver(&owner, "N", notificationObject(&a));
        center()->post("N", &a);
        center()->post("N", &b);
        center()->post("M");
        QCOMPARE(heard, (QStringList {"b", "m"}));
        // Without an object the removal covers N from whichever sender.
        center()->removeObserver(&owner, "N");
        center()->post("N", &b);
        QCOMPARE(heard, (QStringList {"b", "m"}));
        center()->removeObserver(&owner);
    }

    void postLaterDeliversOnTheMainThreadLater()
    {
        QObject owner;
        QList<QThread *> threads;
        center()->addObserver(
            &owner, "Later", [&](const Notification &) { threads << QThread::currentThread(); });
        center()->postLater("Later");
        // Even on the main thread nothing arrives before control returns to the event loop.
        QVERIFY(threads.isEmpty());
        QScopedPointer<QThread> worker(QThread::create([this] { center()->postLater("Later"); }));
        worker->start();
        // Waiting blocks this thread's event loop, so both deliveries happen within QTRY_COMPARE,
        // which processes events.
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE(threads.size(), 2);
        QCOMPARE(threads.at(0), QThread::currentThread());
        QCOMPARE(threads.at(1), QThread::currentThread());
        // post() from another thread is a fault of the caller: it is logged, and the notification
        // still arrives on the main thread.
        const int failedChecks = kwSoftCheckFailureCount();
        // Has to be in place before the thread starts, since the check can fail at once.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Check failed: .*currentThread"));
        QScopedPointer<QThread> mistaken(QThread::create([this] { center()->post("Later"); }));
        mistaken->start();
        QVERIFY(mistaken->wait(5000));
        QCOMPARE(kwSoftCheckFailureCount(), failedChecks + 1);
        QTRY_COMPARE(threads.size(), 3);
        QCOMPARE(threads.at(2), QThread::currentThread());
        center()->removeObserver(&owner);
    }

    void settingsChangesAreAnnounced()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        QObject owner;
        QStringList keys;
        // Filters on the settings object as sender; the cast selects the QObject overload.
        center()->addObserver(&owner, PlatformKeys::UserDefaultsDidChangeNotification,
            static_cast<QObject *>(defaults), [&](const Notification &n) {
                QCOMPARE(n.objectAs<UserDefaults>(), defaults);
                keys << n.userInfo.value("key").toString();
            });
        defaults->setObjectForKey(3, "AutoSaveInterval");
        defaults->setBoolForKey(true, "AnimateGUIElements");
        // The key exists at this point, so its removal is a change and is announced, giving
        // AutoSaveInterval a second time.
        defaults->removeObjectForKey("AutoSaveInterval");
        defaults->removeObjectForKey("NeverWritten"); // no change, no notification
        QCOMPARE(keys, (QStringList {"AutoSaveInterval", "AnimateGUIElements", "AutoSaveInterval"}));
        QVERIFY(!defaults->hasKey("AutoSaveInterval"));
        center()->removeObserver(&owner);
    }
};

KW_TEST_MAIN(TestNotificationCenter)
#include "tst_notificationcenter.moc"
