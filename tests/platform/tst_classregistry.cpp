/*
 * Checks ClassRegistry, which creates an object from a class name given as text and returns it as
 * a pointer to a chosen base class. The registrations at file scope enter small local classes; the
 * tests then create them by name, try wrong names, bases and arguments, and list the entries. The
 * registry is shared, so the last test, which replaces and then removes an entry, would break the
 * earlier ones if it ran before them.
 */
#include "tests/support/TestSupport.h"

#include "platform/ClassRegistry.h"

#include <QLabel>

namespace {

// The panes copy the title and keep no reference, so a temporary Description is enough.
struct Description
{
    QString title;
};

// The tests delete panes through this base, which needs the virtual destructor.
class Pane
{
public:
    virtual ~Pane() = default;
    virtual QString kind() const = 0;
};

class ChartPane : public Pane
{
public:
    explicit ChartPane(const Description &description)
        : title(description.title)
    {
    }
    QString kind() const override { return "chart:" + title; }
    QString title;
};

class ReportPane : public Pane
{
public:
    ReportPane(const Description &description, int pageCount)
        : title(description.title)
        , pages(pageCount)
    {
    }
    QString kind() const override { return QString("report:%1:%2").arg(title).arg(pages); }
    QString title;
    int pages;
};

// The virtual destructor also makes the type polymorphic, as the dynamic_cast in the test
// requires.
class Transformer
{
public:
    virtual ~Transformer() = default;
};

class UpperCaseTransformer : public Transformer
{
};

// Q_OBJECT lets qobject_cast tell a BadgeLabel from a plain QLabel.
class BadgeLabel : public QLabel
{
    Q_OBJECT
public:
    explicit BadgeLabel(QWidget *parent)
        : QLabel(parent)
    {
    }
};

} // namespace

// The class comes first, then the base it is created as, then its constructor's parameter types.
// Base and parameters belong to the entry: a request that differs in either gets null.
KW_REGISTER_CLASS(ChartPane, Pane, const Description &)
KW_REGISTER_CLASS(ReportPane, Pane, const Description &, int)
KW_REGISTER_CLASS(UpperCaseTransformer, Transformer)
KW_REGISTER_CLASS(BadgeLabel, QWidget, QWidget *)
KW_REGISTER_CLASS_NAMED("ChartPaneV2", ChartPane, Pane, const Description &)

class TestClassRegistry : public QObject
{
    Q_OBJECT
private slots:
    void createsByRegisteredName()
    {
        const Description description {"Ancestors"};
        std::unique_ptr<Pane> chart(ClassRegistry::create<Pane>("ChartPane", description));
        QVERIFY(chart);
        QCOMPARE(chart->kind(), QString("chart:Ancestors"));
        std::unique_ptr<Pane> report(ClassRegistry::create<Pane>("ReportPane", description, 4));
        QVERIFY(report);
        QCOMPARE(report->kind(), QString("report:Ancestors:4"));
        std::unique_ptr<Pane> renamed(ClassRegistry::create<Pane>("ChartPaneV2", Description {"Fan"}));
        QVERIFY(renamed);
        QCOMPARE(renamed->kind(), QString("chart:Fan"));
        std::unique_ptr<Transformer> transformer(ClassRegistry::create<Transformer>("UpperCaseTransformer"));
        QVERIFY(dynamic_cast<UpperCaseTransformer *>(transformer.get()));

        QWidget parent;
        // The parent owns the badge and deletes it at the end of the test, so no smart pointer may
        // hold it. The orphan below has no parent and needs one.
        QWidget *badge = ClassRegistry::create<QWidget, QWidget *>("BadgeLabel", &parent);
        QVERIFY(qobject_cast<BadgeLabel *>(badge));
        QCOMPARE(badge->parentWidget(), &parent);
        // The argument type is spelled out because nullptr by itself is a std::nullptr_t, not a
        // QWidget pointer.
        std::unique_ptr<QWidget> orphan(ClassRegistry::create<QWidget, QWidget *>("BadgeLabel", nullptr));
        QVERIFY(orphan && !orphan->parentWidget());
    }

    void answersNoneForUnknownOrMismatchedNames()
    {
        QCOMPARE(ClassRegistry::create<Pane>("NoSuchPane", Description {}), nullptr);
        QCOMPARE(ClassRegistry::create<Pane>("chartpane", Description {}), nullptr); // names are exact
        // A known name with the wrong base or arguments also gives null, but with a warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ChartPane.*another base class"));
        QCOMPARE(ClassRegistry::create<Transformer>("ChartPane"), nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ReportPane.*other constructor arguments"));
        QCOMPARE(ClassRegistry::create<Pane>("ReportPane", Description {}), nullptr);
        QVERIFY(!ClassRegistry::canCreate<Pane>("ChartPane"));
        // The extra parentheses keep the macro from splitting its argument at the comma.
        QVERIFY((ClassRegistry::canCreate<Pane, Description>("ChartPane")));
    }

    void listsNamesByBase()
    {
        QVERIFY(ClassRegistry::isRegistered("ReportPane"));
        QVERIFY(!ClassRegistry::isRegistered("NoSuchPane"));
        // Sorted by name: ChartPaneV2 is registered after ReportPane but listed before it.
        QCOMPARE(
            ClassRegistry::registeredNames<Pane>(), (QStringList {"ChartPane", "ChartPaneV2", "ReportPane"}));
        QCOMPARE(ClassRegistry::registeredNames<Transformer>(), QStringList {"UpperCaseTransformer"});
        QVERIFY(ClassRegistry::registeredNames().contains("BadgeLabel"));
    }

    void registeringAgainReplaces()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("UpperCaseTransformer.*replaced"));
        ClassRegistry::registerClass<BadgeLabel, QWidget, QWidget *>("UpperCaseTransformer");
        // A name has one entry across all bases, so the QWidget entry has displaced the
        // Transformer.
        QCOMPARE(ClassRegistry::create<Transformer>("UpperCaseTransformer"), nullptr);
        std::unique_ptr<QWidget> widget(
            ClassRegistry::create<QWidget, QWidget *>("UpperCaseTransformer", nullptr));
        QVERIFY(qobject_cast<BadgeLabel *>(widget.get()));
        ClassRegistry::unregisterClass("UpperCaseTransformer");
        QVERIFY(!ClassRegistry::isRegistered("UpperCaseTransformer"));
    }
};

KW_TEST_MAIN(TestClassRegistry)
#include "tst_classregistry.moc"
