/*
 * Exercises reading, writing and observing values by key and key path through a small object
 * graph. Node supplies named values from a Qt property, from hand-written branches and from a map
 * of extras, and each of its own setters announces the key after the change, which is what the
 * observers in the tests count on. The remaining tests fix when an observation ends, and that the
 * shared settings object takes part in the same scheme.
 */
#include "tests/support/TestSupport.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

// Covers the three ways a key can be answered: name falls through to the base class and its Qt
// property, child and children are handled in the overrides, and undefined keys land in extra.
class Node : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    QString name() const { return m_name; }
    void setName(const QString &n)
    {
        // The value is stored before the announcement, so an observer that reads name back gets
        // the new one.
        m_name = n;
        didChangeValueForKey(QStringLiteral("name"));
    }
    QObject *asQObject() override { return this; }

    QVariant valueForKey(const QString &key) const override
    {
        if (key == QLatin1String("child"))
            return kvcVariant(child);
        if (key == QLatin1String("children")) {
            QVariantList list;
            // Each child is wrapped on its own so that a path such as children.name can go on from
            // every element.
            for (Node *n : children)
                list.append(kvcVariant(n));
            return list;
        }
        return KeyValueCoding::valueForKey(key);
    }
    void setValueForKey(const QVariant &value, const QString &key) override
    {
        if (key == QLatin1String("child")) {
            child = kvcObjectAs<Node>(value);
            didChangeValueForKey(key);
            return;
        }
        KeyValueCoding::setValueForKey(value, key);
    }
    QVariant valueForUndefinedKey(const QString &key) const override { return extra.value(key); }
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override
    {
        extra.insert(key, value);
        didChangeValueForKey(key);
    }

    // Neither child nor children own their nodes. Assigning these fields directly announces
    // nothing; a write to child has to go through setValueForKey to be heard.
    Node *child = nullptr;
    QList<Node *> children;
    QVariantMap extra;

private:
    QString m_name;
};

class TestKeyValueCoding : public QObject
{
    Q_OBJECT
private slots:
    void propertiesAndFallbacks()
    {
        Node n;
        n.setValueForKey(QStringLiteral("Ada"), QStringLiteral("name"));
        QCOMPARE(n.name(), QStringLiteral("Ada"));
        QCOMPARE(n.valueForKey(QStringLiteral("name")).toString(), QStringLiteral("Ada"));
        n.setValueForKey(42, QStringLiteral("unknown"));
        QCOMPARE(n.valueForKey(QStringLiteral("unknown")).toInt(), 42);
    }

    void keyPathsThroughToOneAndToMany()
    {
        Node root, a, b, c;
        a.setName(QStringLiteral("a"));
        b.setName(QStringLiteral("b"));
        c.setName(QStringLiteral("c"));
        root.child = &a;
        root.children = {&b, &c};
        QCOMPARE(root.valueForKeyPath(QStringLiteral("child.name")).toString(), QStringLiteral("a"));
        QCOMPARE(root.valueForKeyPath(QStringLiteral("children.name")).toStringList(),
            QStringList({QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(root.valueForKeyPath(QStringLiteral("children.@count")).toInt(), 2);
        root.setValueForKeyPath(QStringLiteral("z"), QStringLiteral("child.name"));
        QCOMPARE(a.name(), QStringLiteral("z"));
        // The node a has no child of its own, so the path breaks at a null step and yields an
        // invalid value.
        QVERIFY(!root.valueForKeyPath(QStringLiteral("child.child.name")).isValid());
    }

    void observationFollowsTheWholePath()
    {
        Node root, a, b;
        root.child = &a;
        int calls = 0;
        QObject owner;
        root.addObserver(QStringLiteral("child.name"), &owner, [&] { ++calls; });
        a.setName(QStringLiteral("x"));
        QCOMPARE(calls, 1);
        // Replacing child through its key announces it, which counts as a change of the path and
        // moves the observation from a to b.
        root.setValueForKey(kvcVariant(&b), QStringLiteral("child"));
        QCOMPARE(calls, 2);
        a.setName(QStringLiteral("no longer on the path"));
        QCOMPARE(calls, 2);
        b.setName(QStringLiteral("y"));
        QCOMPARE(calls, 3);
    }

    void observationEndsWithItsOwnerOrObject()
    {
        Node root;
        int calls = 0;
        {
            QObject owner;
            root.addObserver(QStringLiteral("name"), &owner, [&] { ++calls; });
            root.setName(QStringLiteral("1"));
        }
        root.setName(QStringLiteral("2"));
        QCOMPARE(calls, 1);
        QVERIFY(!root.hasObservers());

        QObject owner;
        auto *dying = new Node;
        dying->addObserver(QStringLiteral("name"), &owner, [&] { ++calls; });
        delete dying; // must not leave a dangling entry behind
        KeyValueCoding::removeObserversOwnedBy(&owner);
    }

    void observationEndsAreSafeAndAnnounced()
    {
        // A callback that ends a later observation keeps that one from running.
        Node node;
        QObject owner;
        QStringList heard;
        // Captured by reference because the id is known only once the second addObserver returns,
        // which is before the callback first runs.
        int second = 0;
        node.addObserver(QStringLiteral("name"), &owner, [&] {
            heard << QStringLiteral("first");
            KeyValueCoding::removeObserver(second);
        });
        second = node.addObserver(QStringLiteral("name"), &owner, [&] { heard << QStringLiteral("second"); });
        node.setName(QStringLiteral("x"));
        QCOMPARE(heard, QStringList {QStringLiteral("first")});

        // Destruction of the observed object is announced once, to the observers of that object only.
        auto *dying = new Node;
        Node root;
        root.child = dying;
        int ended = 0, destroyed = 0, pathEnded = 0;
        // The fourth argument is the callback that runs when the observed object is destroyed.
        dying->addObserver(
            QStringLiteral("name"), &owner, [] {}, [&] { ++ended; });
        dying->observeDestruction(&owner, [&] { ++destroyed; });
        root.addObserver(
            QStringLiteral("child.name"), &owner, [] {}, [&] { ++pathEnded; });
        const int removed = dying->observeDestruction(&owner, [&] { ++destroyed; });
        // Withdrawn before the deletion, so destroyed reaches 1 and not 2.
        KeyValueCoding::removeObserver(removed);
        delete dying;
        QCOMPARE(ended, 1);
        QCOMPARE(destroyed, 1);
        // The observed object of this path is root, which still lives; losing a node along the
        // path does not end it.
        QCOMPARE(pathEnded, 0);
        // The pointer still holds the deleted node's address, so it is cleared before the
        // observers of root are taken down.
        root.child = nullptr;
        KeyValueCoding::removeObserversOwnedBy(&owner);
    }

    void writesThroughKeysAreAnnouncedOnce()
    {
        Node node;
        QObject owner;
        int calls = 0;
        node.addObserver(QStringLiteral("name"), &owner, [&] { ++calls; });
        node.setValueForKey(QStringLiteral("Ada"), QStringLiteral("name")); // the setter announces itself
        QCOMPARE(calls, 1);
    }

    void settingsAreKeyValueObjects()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        int calls = 0;
        QObject owner;
        defaults->addObserver(QStringLiteral("someKey"), &owner, [&] { ++calls; });
        defaults->setValueForKey(false, QStringLiteral("someKey"));
        // hasKey shows that false was stored as a value and not treated as a removal.
        QVERIFY(defaults->hasKey(QStringLiteral("someKey")));
        QCOMPARE(defaults->boolForKey(QStringLiteral("someKey")), false);
        defaults->removeObjectForKey(QStringLiteral("someKey"));
        QVERIFY(!defaults->hasKey(QStringLiteral("someKey")));
        // One call for the write and one for the removal.
        QCOMPARE(calls, 2);
        QVERIFY(defaults->storageFilePath().startsWith(TestEnvironment::current()->path()));
    }
};

KW_TEST_MAIN(TestKeyValueCoding)
#include "tst_keyvaluecoding.moc"
