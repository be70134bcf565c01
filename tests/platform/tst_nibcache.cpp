/*
 * Tests how interface files are found, read once, cached and turned into widgets. Fixtures are
 * copied under chosen names into a temporary search folder, so a test can add or delete a file
 * while the cache is in use. NibTestBadge, NibTestPanel and Owner provide the custom widgets and
 * outlets such files refer to, and the registrations at namespace scope let the loader create the
 * widgets by class name. initTestCase has to add the folder before a lookup can find anything in
 * it.
 */
#include "tests/support/TestSupport.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Widgets/Binding.h"
#include "platform/Widgets/NibCache.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// A custom class of the interface file, created through the class registry.
class NibTestBadge : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit NibTestBadge(QWidget *parent)
        : QLabel(parent)
    {
        // Counts over all instances, so a test compares against the value it noted before.
        ++constructed;
    }
    QString caption() const { return text(); }
    // Upper case leaves a trace of the setter: a caption put into the label some other way would
    // keep the file's spelling.
    void setCaption(const QString &caption) { setText(caption.toUpper()); }
    static inline int constructed = 0;
};

// An owner with outlets the interface file fills.
class Owner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QWidget *contentView MEMBER contentView)
    Q_PROPERTY(QLineEdit *nameField MEMBER nameField)
    Q_PROPERTY(QLineEdit *badge MEMBER wrongType) // a QLabel in the file: left alone
public:
    QWidget *contentView = nullptr;
    QLineEdit *nameField = nullptr;
    QLineEdit *wrongType = nullptr;
};

// A custom widget that builds its content from another interface file while the outer one loads.
class NibTestPanel : public QWidget
{
    Q_OBJECT
public:
    explicit NibTestPanel(QWidget *parent)
        : QWidget(parent)
    {
        // This runs while the outer file is still being instantiated, so the cache is entered a
        // second time from within itself. The panel is passed as parent and thereby owns the inner
        // widget; no owner is given, so no outlets are filled.
        inner = NibCache::instantiate("BindingFixture", nullptr, this);
    }
    QWidget *inner = nullptr;
};

class Titled : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title)
public:
    QObject *asQObject() override { return this; }
    QString title = "Family Book";
};

const char *fallbackWarning = "unable to create a custom widget of the class 'NibUnregisteredBadge'";

} // namespace

KW_REGISTER_CLASS(NibTestBadge, QWidget, QWidget *)
KW_REGISTER_CLASS(NibTestPanel, QWidget, QWidget *)

class TestNibCache : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_folder;

    void copyFixture(const QString &fixture, const QString &as)
    {
        const QString target = m_folder.filePath(as + ".ui");
        // QFile::copy does not overwrite, so an earlier copy of that name must go first.
        QFile::remove(target);
        QVERIFY(QFile::copy(testDataPath("interfaces/" + fixture + ".ui"), target));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        NibCache::sharedCache()->addSearchFolder(m_folder.path());
    }

    void readsOnceAndInstantiatesPerOwner()
    {
        copyFixture("NibCacheFixture", "FamilyPane");
        const auto nib = NibCache::nibNamed("FamilyPane");
        QVERIFY(nib);
        QVERIFY(NibCache::sharedCache()->isLoaded("FamilyPane"));

        // Once read, the file on disk no longer matters.
        QVERIFY(QFile::remove(m_folder.filePath("FamilyPane.ui")));
        // The same pointer is expected, not just an equal form, since a second read would now
        // fail.
        QCOMPARE(NibCache::nibNamed("FamilyPane"), nib);
        QCOMPARE(NibCache::nibNamed("FamilyPane.ui"), nib);
        // Some panes name their file the older way.
        QCOMPARE(NibCache::nibNamed("FamilyPane.nib"), nib);
        QVERIFY(NibCache::sharedCache()->isLoaded("FamilyPane.nib"));

        const int constructedBefore = NibTestBadge::constructed;
        Owner first, second;
        // One call covers one message, and the test fails if the message does not come, so it is
        // repeated before the second instantiation.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(fallbackWarning));
        std::unique_ptr<QWidget> one(NibCache::instantiate("FamilyPane", &first));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(fallbackWarning));
        std::unique_ptr<QWidget> two(nib->instantiate(&second));
        QVERIFY(one && two && one != two);
        QCOMPARE(NibTestBadge::constructed, constructedBefore + 2);

        for (auto [root, owner] : {std::pair {one.get(), &first}, std::pair {two.get(), &second}}) {
            auto *badge = root->findChild<NibTestBadge *>("badge");
            QVERIFY(badge);
            QCOMPARE(badge->text(), QString("ANCESTORS")); // the custom property went through its setter
            // A custom class that is not registered becomes the base class the file names.
            auto *fallback = root->findChild<QLabel *>("fallback");
            QVERIFY(fallback);
            // The exact class name is compared because findChild would accept a subclass too.
            QCOMPARE(fallback->metaObject()->className(), "QLabel");
            QCOMPARE(owner->contentView, root);
            // The outlet must lie in the widget tree made for this owner and not in that of the
            // other.
            QVERIFY(owner->nameField && owner->nameField->window() == root);
            QCOMPARE(owner->nameField->text(), QString("Ada"));
            QCOMPARE(owner->wrongType, nullptr);
            QCOMPARE(
                root->property(PlatformKeys::InterfaceNamePropertyName).toString(), QString("FamilyPane"));
        }
        QVERIFY(first.nameField != second.nameField);
    }

    void missingFileIsLoggedAndLookedForAgain()
    {
        // A miss is not remembered: both lookups warn, and once the file exists the third one
        // finds it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no interface file named LaterPane"));
        QVERIFY(!NibCache::nibNamed("LaterPane"));
        QVERIFY(!NibCache::sharedCache()->isLoaded("LaterPane"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no interface file named LaterPane"));
        QVERIFY(!NibCache::instantiate("LaterPane", nullptr));

        copyFixture("BindingFixture", "LaterPane");
        const auto nib = NibCache::nibNamed("LaterPane");
        QVERIFY(nib);
        std::unique_ptr<QWidget> root(nib->instantiate());
        QVERIFY(root && root->findChild<QLineEdit *>("nameField"));
    }

    void interfaceFilesNest()
    {
        // Makes both the outer fixture and the BindingFixture it leads to available by name.
        NibCache::sharedCache()->addSearchFolder(testDataPath("interfaces"));
        Owner owner;
        std::unique_ptr<QWidget> root(NibCache::instantiate("NibNestingFixture", &owner));
        QVERIFY(root);
        auto *panel = root->findChild<NibTestPanel *>("panel");
        QVERIFY(panel && panel->inner);
        QCOMPARE(panel->inner->parentWidget(), panel);
        QCOMPARE(panel->inner->property(PlatformKeys::InterfaceNamePropertyName).toString(),
            QString("BindingFixture"));
        QVERIFY(panel->inner->findChild<QLineEdit *>("nameField"));
        // The outer file's owner gets the outer file's objects only.
        QCOMPARE(owner.contentView, root.get());
        // The inner file does hold a nameField, but it was instantiated without an owner, so this
        // outlet stays null.
        QCOMPARE(owner.nameField, nullptr);

        Titled titled;
        const QList<Binding *> bindings = Binding::bindAll(root.get(), &titled);
        QCOMPARE(bindings.size(), 1);
        QCOMPARE(root->findChild<QLineEdit *>("titleField")->text(), QString("Family Book"));
    }

    void rejectsWhatIsNoInterfaceFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The first three names are turned away for their form; a path part or a leading dot is
        // enough.
        QTest::newRow("parent folder") << "../NibCacheFixture"
                                       << "not an interface file name";
        QTest::newRow("sub folder") << "a/b"
                                    << "not an interface file name";
        QTest::newRow("hidden") << ".hidden"
                                << "not an interface file name";
        // This name is acceptable, so the refusal has to come from the file's content.
        QTest::newRow("not XML of an interface") << "NotAnInterface"
                                                 << "is not an interface file";
    }

    void rejectsWhatIsNoInterfaceFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Written again for each row, although just the last one reads it; opening with WriteOnly
        // truncates the previous copy.
        QFile junk(m_folder.filePath("NotAnInterface.ui"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("<html>not a form</html>");
        junk.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(message));
        QVERIFY(!NibCache::nibNamed(name));
        QVERIFY(!NibCache::nibNamed(QString())); // no name: nothing, silently
    }
};

KW_TEST_MAIN(TestNibCache)
#include "tst_nibcache.moc"
