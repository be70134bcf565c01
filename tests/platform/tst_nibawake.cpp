/*
 * Tests when awakeFromNib reaches the owner and the widgets of an interface file. initTestCase
 * writes a small form into a temporary folder and makes it known to the shared cache; the tests
 * then instantiate it with a WakingOwner, whose properties have the names of objects in the form
 * and so receive them. The wake-up is checked both as part of the instantiation and sent
 * separately by the caller.
 */
#include "tests/support/TestSupport.h"

#include "platform/ClassRegistry.h"
#include "platform/Widgets/Nib.h"
#include "platform/Widgets/NibCache.h"

#include <QLineEdit>

namespace {

// Records its wake-up and what the owner's outlets held at that moment.
class WakingOwner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QWidget *contentView MEMBER contentView)
    Q_PROPERTY(QLineEdit *nameField MEMBER nameField)
public:
    QWidget *contentView = nullptr;
    QLineEdit *nameField = nullptr;
    int awoken = 0;
    bool outletsFilledWhenAwoken = false;
    Q_INVOKABLE void awakeFromNib()
    {
        ++awoken;
        // Both outlets must be set by now, so a wake-up sent before they are filled leaves this
        // false.
        outletsFilledWhenAwoken = contentView && nameField;
    }
};

// A widget of the file that answers the wake-up.
class WakingField : public QLineEdit
{
    Q_OBJECT
public:
    explicit WakingField(QWidget *parent)
        : QLineEdit(parent)
    {
    }
    // The counter goes up before the text is made, so one wake-up shows awake 1 and a repeated one
    // would show awake 2.
    Q_INVOKABLE void awakeFromNib() { setText(QString("awake %1").arg(++awoken)); }
    int awoken = 0;
};

const char *wakingFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>WakingFixture</class>
 <widget class="QWidget" name="contentView">
  <layout class="QVBoxLayout" name="layout">
   <item><widget class="WakingField" name="nameField"/></item>
  </layout>
 </widget>
 <customwidgets>
  <customwidget><class>WakingField</class><extends>QLineEdit</extends><header>WakingField.h</header></customwidget>
 </customwidgets>
</ui>
)";

} // namespace

KW_REGISTER_CLASS(WakingField, QWidget, QWidget *)

class TestNibAwake : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        QFile file(m_folder.filePath("WakingFixture.ui"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(wakingFile);
        file.close();
        NibCache::sharedCache()->addSearchFolder(m_folder.path());
    }

    void objectsAndOwnerWakeOnceTheOutletsAreFilled()
    {
        WakingOwner owner;
        std::unique_ptr<QWidget> root(NibCache::instantiate("WakingFixture", &owner));
        QVERIFY(root);
        QCOMPARE(owner.awoken, 1);
        QVERIFY(owner.outletsFilledWhenAwoken);
        // The cast gives null if the loader fell back to a plain QLineEdit, the base class named
        // in the form.
        auto *field = qobject_cast<WakingField *>(owner.nameField);
        QVERIFY(field);
        QCOMPARE(field->text(), QString("awake 1"));
    }

    void theWakeUpCanWaitForTheCaller()
    {
        WakingOwner owner;
        const std::shared_ptr<const Nib> nib = NibCache::nibNamed("WakingFixture");
        std::unique_ptr<QWidget> root(nib->instantiate(&owner, nullptr, Nib::DeferAwakeFromNib));
        QCOMPARE(owner.awoken, 0);
        QVERIFY(owner.nameField->text().isEmpty());
        // Two receivers: the owner and the WakingField.
        QCOMPARE(Nib::sendAwakeFromNib(&owner, root.get()), 2);
        QCOMPARE(owner.awoken, 1);
    }

    void aMissingFileCanBeAskedForQuietly()
    {
        // From here on an unexpected warning fails the test, which proves the quiet lookup silent;
        // the one announced by ignoreMessage is exempt.
        QTest::failOnWarning(QRegularExpression("."));
        QVERIFY(!NibCache::nibNamed("NoSuchWakingFixture", NibCache::QuietlyMissingFile));
        QTest::ignoreMessage(QtWarningMsg, "NibCache: no interface file named NoSuchWakingFixture");
        QVERIFY(!NibCache::nibNamed("NoSuchWakingFixture"));
    }
};

KW_TEST_MAIN(TestNibAwake)
#include "tst_nibawake.moc"
