/*
 * Tests the pane controllers and plain views that get their content from interface files or from
 * code, and that keep settings in the user defaults. Small subclasses override just the hooks
 * under test, and the tests read the effect back from the defaults, the widget tree and a few
 * counters. The defaults and the interface file cache are shared by all tests in the process, so
 * the tests use distinct keys and file names or remove what they stored. The search folders have
 * to be added before the first pane loads a file, which happens once at the start.
 */
#include "tests/support/TestSupport.h"

#include "app/MainWindow/FlippedNSView.h"
#include "app/MainWindow/NibLoadingPaneController.h"
#include "app/MainWindow/NibLoadingView.h"
#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/NibCache.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Gives the tests the shared store directly, so that a stored setting can be told apart from a
// value the pane merely answers from its cache or defaults.
UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// A pane without a name of its own for its settings, with a class default and one key it implements.
class ChangeLogTestPane : public NibLoadingPaneController
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title)
public:
    // The property declared on this member makes "title" a key the class implements, so writing it
    // changes the member and not a setting.
    QString title = "Change Log";
    // Collects one entry per call of the hook below, so a change reported twice would show up as a
    // second entry.
    QStringList changedKeys;

    QVariant classDefaultValueForKey(const QString &key) const override
    {
        if (key == "includedEntryTypes")
            return QVariantList {1, 2, 3};
        // Other keys go on to the base class; the test relies on "neverSet" having no value there.
        return NibLoadingPaneController::classDefaultValueForKey(key);
    }
    void preferenceValueForKeyHasBeenChanged(const QString &key) override { changedKeys.append(key); }
};

// The object's own default comes before the class's.
class InstanceDefaultPane : public ChangeLogTestPane
{
    Q_OBJECT
public:
    QVariant defaultValueForKey(const QString &key) const override
    {
        // An invalid variant means that this object has no default for the key.
        return key == "includedEntryTypes" ? QVariant(QVariantList {7}) : QVariant();
    }
};

class VersionedTestPane : public NibLoadingPaneController
{
    Q_OBJECT
public:
    // This name takes the place of the class name in the stored key, so "zoom" is kept under
    // "VersionedTestPane_V2_zoom".
    QString nameForSavingPreferences() const override { return "VersionedTestPane_V2"; }
};

// A part of a pane keeps its settings under the pane's name, its own class name and the key.
class SubViewTestController : public PreferenceSavingPaneController
{
    Q_OBJECT
public:
    QString globalKeyForKey(const QString &key) const override
    {
        // The whole key is built here, so "sorting" becomes
        // "ChangeLogTestPane_SubViewTestController_sorting". The three parts are filled in with
        // one call, so a percent sign inside a key is not taken for another placeholder.
        return QStringLiteral("%1_%2_%3").arg("ChangeLogTestPane", metaObject()->className(), key);
    }
};

// A pane built from the settings fixture, whose controls bind to "selection." keys.
class SettingsTestPane : public NibLoadingPaneController
{
    Q_OBJECT
public:
    QString nibName() const override { return "PaneSettingsFixture"; }
    QVariant classDefaultValueForKey(const QString &key) const override
    {
        // The title field starts from this default, while the sorting popup starts from a value
        // stored before the pane exists; the test covers both sources this way.
        if (key == "reportTitle")
            return QString("Family report");
        return NibLoadingPaneController::classDefaultValueForKey(key);
    }
};

// A pane whose file name is given at creation.
class FilePane : public NibLoadingPaneController
{
    Q_OBJECT
public:
    explicit FilePane(const QString &name)
        : m_name(name)
    {
    }
    QString nibName() const override { return m_name; }
    void nibDidLoad() override { ++nibDidLoadCount; }
    QString m_name;
    // Counts finished loads, so a repeated loadNib() that does the work again would be noticed.
    int nibDidLoadCount = 0;
};

// Returning true tells the loader that the content was made here. The content view has to be set
// before returning, which PromisingPane below leaves out.
class CodeBuiltPane : public NibLoadingPaneController
{
    Q_OBJECT
public:
    bool manuallyCreateContentView() override
    {
        setContentView(new QLabel("Built in code"));
        return true;
    }
};

// Says that it made its content but sets none, which leads the loader into its warning about a
// missing content view.
class PromisingPane : public NibLoadingPaneController
{
    Q_OBJECT
public:
    bool manuallyCreateContentView() override { return true; }
};

// A plain view with content of its own file; also used as a custom class of an outer file.
class FixtureBadgeView : public NibLoadingView
{
    Q_OBJECT
public:
    explicit FixtureBadgeView(QWidget *parent = nullptr)
        : NibLoadingView(parent)
    {
    }
    QString nibName() const override { return "PaneBadgeFixture"; }
    void contentViewDidAddToSuperView() override { ++added; }
    // Counts how often the content was put into this view; one load must announce it once.
    int added = 0;
};

// Names a file that is in neither search folder, so loading has to fail.
class MissingBadgeView : public NibLoadingView
{
    Q_OBJECT
public:
    QString nibName() const override { return "NoSuchBadgeFixture"; }
};

// A check box reacts to clicks on its indicator and label only, and it can be laid out wider than
// both. Aiming 8 pixels from the left edge at half height hits the indicator, where the middle of
// the widget might miss.
QPoint checkBoxIndicator(QCheckBox *box)
{
    return QPoint(8, box->height() / 2);
}

} // namespace

// An interface file knows its custom classes by name only, so the class is registered for the
// outer fixture to create the badge with its parent widget.
KW_REGISTER_CLASS(FixtureBadgeView, QWidget, QWidget *)

class TestPaneControllers : public QObject
{
    Q_OBJECT
private:
    // The second search folder. Tests add and delete interface files here without touching the
    // fixtures, and the folder goes away with the test object.
    QTemporaryDir m_folder;

    void copyFixture(const QString &fixture, const QString &as)
    {
        // QFile::copy() does not overwrite, so an earlier copy has to go first. The result is
        // ignored because usually there is none.
        QFile::remove(m_folder.filePath(as + ".ui"));
        // A failed check returns from this helper only; the calling test is marked as failed but
        // runs on.
        QVERIFY(QFile::copy(testDataPath("interfaces/" + fixture + ".ui"), m_folder.filePath(as + ".ui")));
    }

private slots:
    void initTestCase()
    {
        // Both folders are added before any test runs: one holds the fixtures, the other the
        // copies made by copyFixture().
        NibCache::sharedCache()->addSearchFolder(testDataPath("interfaces"));
        NibCache::sharedCache()->addSearchFolder(m_folder.path());
    }

    void settingsLiveUnderTheClassNameAndTheKey()
    {
        const QString key = "ChangeLogTestPane_includedEntryTypes";
        ChangeLogTestPane pane;
        QCOMPARE(pane.valueForKey("includedEntryTypes"), QVariant(QVariantList {1, 2, 3}));
        // A default is never written by reading.
        QVERIFY(!defaults()->hasKey(key));
        // A key with neither a setting nor a default gives an invalid value, and asking for it
        // leaves no trace in the store or in the pane's cache.
        QVERIFY(!pane.valueForKey("neverSet").isValid());
        QVERIFY(!defaults()->hasKey("ChangeLogTestPane_neverSet"));
        QVERIFY(!pane.localPreferencesCache().contains("neverSet"));

        int announced = 0;
        pane.addObserver("includedEntryTypes", this, [&] { ++announced; });
        // One write has three effects, each checked below: the value is stored, the observer is
        // told once and the hook runs once.
        pane.setValueForKey(QVariantList {2}, "includedEntryTypes");
        QCOMPARE(defaults()->objectForKey(key), QVariant(QVariantList {2}));
        QCOMPARE(announced, 1);
        QCOMPARE(pane.changedKeys, QStringList {"includedEntryTypes"});

        {
            ChangeLogTestPane another;
            // A new pane has an empty cache, so this value can only come from the store.
            QCOMPARE(another.valueForKey("includedEntryTypes"), QVariant(QVariantList {2}));
        }
        // None removes the setting; the defaults answer again.
        pane.setValueForKey(QVariant(), "includedEntryTypes");
        QVERIFY(!defaults()->hasKey(key));
        QCOMPARE(pane.valueForKey("includedEntryTypes"), QVariant(QVariantList {1, 2, 3}));
        QCOMPARE(ChangeLogTestPane().valueForKey("includedEntryTypes"), QVariant(QVariantList {1, 2, 3}));
        // The subclass answers 7 for the object while its inherited class default is still 1, 2,
        // 3, so the result shows which of the two is asked first.
        QCOMPARE(InstanceDefaultPane().valueForKey("includedEntryTypes"), QVariant(QVariantList {7}));

        // A key the class implements is never a setting.
        pane.setValueForKey("Notes", "title");
        QCOMPARE(pane.title, QString("Notes"));
        QVERIFY(!defaults()->hasKey("ChangeLogTestPane_title"));
    }

    void aSettingIsReadOncePerObject()
    {
        defaults()->setObjectForKey(5, "ChangeLogTestPane_depth");
        ChangeLogTestPane pane;
        QCOMPARE(pane.valueForKey("depth").toInt(), 5);
        // The store is changed behind the pane's back. The pane keeps the 5 it read first, while a
        // new pane reads 6, so a live pane does not notice changes made outside it.
        defaults()->setObjectForKey(6, "ChangeLogTestPane_depth");
        QCOMPARE(pane.valueForKey("depth").toInt(), 5);
        QCOMPARE(ChangeLogTestPane().valueForKey("depth").toInt(), 6);
        defaults()->removeObjectForKey("ChangeLogTestPane_depth");
    }

    void classesMayNameTheirSettingsOtherwise()
    {
        VersionedTestPane versioned;
        versioned.setValueForKey(150, "zoom");
        QCOMPARE(defaults()->objectForKey("VersionedTestPane_V2_zoom").toInt(), 150);
        // The versioned name replaces the class name; the value is not stored under both.
        QVERIFY(!defaults()->hasKey("VersionedTestPane_zoom"));
        SubViewTestController part;
        part.setValueForKey(1, "sorting");
        QCOMPARE(defaults()->objectForKey("ChangeLogTestPane_SubViewTestController_sorting").toInt(), 1);
    }

    // The user works in the pane's interface; its settings follow.
    void controlsBoundToTheSelectionWriteTheSettings()
    {
        // Stored before the pane is made, so the popup has to open at index 1 and not at its first
        // entry.
        defaults()->setObjectForKey(1, "SettingsTestPane_sorting");
        QWidget window;
        window.resize(400, 300);
        auto *container = new FlippedNSView(&window);
        container->setGeometry(0, 0, 400, 300);
        window.show();
        // The simulated clicks and keys below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto pane = std::make_unique<SettingsTestPane>();
        QVERIFY(pane->addAsSubViewToContainerView(container));
        QWidget *content = pane->contentView();
        QVERIFY(content);
        QCOMPARE(content->parentWidget(), container);
        QCOMPARE(content->geometry(), QRect(0, 0, 400, 300));
        auto *box = content->findChild<QCheckBox *>("showsDetailsBox");
        auto *titleField = content->findChild<QLineEdit *>("titleField");
        auto *sorting = content->findChild<QComboBox *>("sortingPopup");
        QVERIFY(box && titleField && sorting);
        QVERIFY(pane->topBar());
        // Stored values and defaults show.
        QVERIFY(!box->isChecked());
        QCOMPARE(titleField->text(), QString("Family report"));
        QCOMPARE(sorting->currentIndex(), 1);

        QTest::mouseClick(box, Qt::LeftButton, {}, checkBoxIndicator(box));
        QVERIFY(box->isChecked());
        QVERIFY(kvcBoolValue(defaults()->objectForKey("SettingsTestPane_showsDetails")));
        titleField->setFocus();
        titleField->selectAll();
        QTest::keyClicks(titleField, "Ancestors of Ada");
        // Return ends the editing in the field, so the stored title is looked at only after it.
        QTest::keyClick(titleField, Qt::Key_Return);
        QCOMPARE(defaults()->stringForKey("SettingsTestPane_reportTitle"), QString("Ancestors of Ada"));
        sorting->setFocus();
        // The Up key moves the popup from index 1 to 0, and that index is the value stored.
        QTest::keyClick(sorting, Qt::Key_Up);
        QCOMPARE(defaults()->objectForKey("SettingsTestPane_sorting").toInt(), 0);
        // A value written through the pane shows in its control.
        pane->setValueForKey(false, "showsDetails");
        QVERIFY(!box->isChecked());
        // The content view follows its container's size.
        container->resize(320, 200);
        QCOMPARE(content->size(), QSize(320, 200));

        // Taken out of the window, the pane drops its top bar and its bindings for good.
        QPointer<QWidget> topBar = pane->topBar();
        // Removal leaves the content alive without a parent, but the top bar is deleted, which
        // clears the guarded pointer.
        pane->removeFromSuperView();
        QVERIFY(!content->parentWidget());
        QVERIFY(!topBar);
        // Asking for the bindings again must not bring them back. The setting was last written as
        // false through the pane, so a live binding would turn it to true when the box is checked.
        pane->enableUIBindings();
        box->setChecked(true);
        QVERIFY(!kvcBoolValue(defaults()->objectForKey("SettingsTestPane_showsDetails")));

        QPointer<QWidget> contentGuard = content;
        pane->teardown();
        // The second call shows that teardown() may be repeated. The first one deleted the
        // content, so the box, field and popup pointers must not be used from here on.
        pane->teardown();
        QVERIFY(!contentGuard);
        QVERIFY(!pane->contentView());
        pane.reset();
        // The store outlives this test, so the three settings written here are removed by hand.
        for (const char *key :
            {"SettingsTestPane_showsDetails", "SettingsTestPane_reportTitle", "SettingsTestPane_sorting"})
            defaults()->removeObjectForKey(key);
    }

    void anInterfaceFileIsReadOnceAndInstantiatedPerPane()
    {
        // The copy gets a name that no other test uses, so the cache cannot already hold it.
        copyFixture("PaneBadgeFixture", "OnceReadFixture");
        FilePane first("OnceReadFixture");
        first.loadNib();
        QWidget *firstContent = first.contentView();
        QVERIFY(qobject_cast<QLabel *>(firstContent));
        // Loading again changes nothing: the same widget stays and nibDidLoad() is not called a
        // second time.
        first.loadNib();
        QCOMPARE(first.contentView(), firstContent);
        QCOMPARE(first.nibDidLoadCount, 1);
        QCOMPARE(first.topLevelObjectsFromNib().size(), 1);

        // Gone from the disk, the file is still there for the next pane: it was read once.
        QVERIFY(QFile::remove(m_folder.filePath("OnceReadFixture.ui")));
        FilePane second("OnceReadFixture");
        second.loadNib();
        QVERIFY(qobject_cast<QLabel *>(second.contentView()));
        // The cached file is shared, but the widgets made from it are not; each pane gets its own
        // label.
        QVERIFY(second.contentView() != firstContent);
        QCOMPARE(second.nibDidLoadCount, 1);
    }

    void aMissingFileIsLoggedAndLookedForAgain()
    {
        // The missing file is to be reported by the pane alone, so a warning from the cache fails
        // the test.
        QTest::failOnWarning(QRegularExpression("NibCache"));
        FilePane pane("LateFixture");
        QTest::ignoreMessage(QtWarningMsg, "Nib named 'LateFixture' failed loading from Class FilePane");
        pane.loadNib();
        QVERIFY(!pane.contentView());
        QVERIFY(!pane.nibHasBeenLoaded());
        QCOMPARE(pane.nibDidLoadCount, 0);

        // The failed attempt did not mark the pane as loaded, and the cache does not remember the
        // miss, so the same pane succeeds once the file is there.
        copyFixture("PaneBadgeFixture", "LateFixture");
        pane.loadNib();
        QVERIFY(pane.nibHasBeenLoaded());
        QVERIFY(pane.contentView());

        // A content view from an outer interface file needs no file of its own.
        FilePane inner("NoSuchInnerFixture");
        QLabel outer("From the outer file");
        inner.setContentView(&outer);
        // The pattern matches any warning with text in it, so an attempt to load the missing inner
        // file would fail the test here.
        QTest::failOnWarning(QRegularExpression("."));
        inner.loadNib();
        QCOMPARE(inner.contentView(), &outer);
    }

    void aContentViewBuiltInCode()
    {
        QWidget container;
        container.resize(200, 100);
        auto pane = std::make_unique<CodeBuiltPane>();
        QVERIFY(pane->addAsSubViewToContainerView(&container));
        QVERIFY(pane->didManuallyCreateContentView());
        QPointer<QWidget> built = pane->contentView();
        QCOMPARE(built->parentWidget(), &container);
        QCOMPARE(built->size(), QSize(200, 100));
        // Placing is done once; a second host gets nothing.
        QWidget other;
        // The pane already sits in its first container, so the call is refused and the content
        // stays where it is.
        QVERIFY(!pane->addAsSubViewToContainerView(&other));
        pane->removeFromSuperView();
        pane->teardown();
        QVERIFY(!built);
        pane.reset();

        PromisingPane promising;
        QTest::ignoreMessage(QtWarningMsg,
            "Manually creating content view did not produce content view from Class PromisingPane");
        promising.loadNib();
        // Unlike after a missing file, the pane counts as loaded here although it has no content,
        // so loading is not tried again.
        QVERIFY(promising.nibHasBeenLoaded());
        QVERIFY(!promising.contentView());
    }

    void plainViewsLoadTheirOwnFiles()
    {
        QWidget superview;
        superview.resize(200, 50);
        superview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&superview));
        auto *view = NibLoadingView::createWithSuperview<FixtureBadgeView>(&superview);
        QCOMPARE(view->parentWidget(), &superview);
        QCOMPARE(view->geometry(), QRect(0, 0, 200, 50));
        auto *label = qobject_cast<QLabel *>(view->contentView());
        QVERIFY(label);
        QCOMPARE(label->text(), QString("Badge"));
        QCOMPARE(label->geometry(), QRect(0, 0, 200, 50));
        QCOMPARE(view->added, 1);
        // The resize passes down two levels: the view follows its superview and the label follows
        // the view.
        superview.resize(300, 80);
        QCOMPARE(view->size(), QSize(300, 80));
        QCOMPARE(label->size(), QSize(300, 80));

        // Without adjusting, the view takes its content's size.
        auto *sized = NibLoadingView::createWithSuperview<FixtureBadgeView>(&superview, false);
        QCOMPARE(sized->size(), sized->contentView()->size());

        QTest::ignoreMessage(
            QtWarningMsg, "Nib named 'NoSuchBadgeFixture' failed loading from Class MissingBadgeView");
        // A view whose file fails to load is handed back without a parent, so no superview deletes
        // it and the test has to own it.
        std::unique_ptr<MissingBadgeView> missing(
            NibLoadingView::createWithSuperview<MissingBadgeView>(&superview));
        QVERIFY(!missing->parentWidget());
        QVERIFY(!missing->contentView());
    }

    void aPlainViewInsideAnotherFileLoadsWhenItWakes()
    {
        // Created without a parent, the tree belongs to the caller, hence the owning pointer.
        std::unique_ptr<QWidget> root(NibCache::instantiate("PaneOuterFixture", nullptr));
        QVERIFY(root);
        auto *badge = root->findChild<FixtureBadgeView *>("badgeView");
        QVERIFY(badge);
        // The test never calls loadNib() here; the badge loaded its own file while the outer one
        // was being instantiated.
        QVERIFY(badge->nibHasBeenLoaded());
        QCOMPARE(badge->added, 1);
        auto *label = qobject_cast<QLabel *>(badge->contentView());
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), badge);
        QCOMPARE(label->geometry(), QRect(0, 0, 120, 40));
    }
};

KW_TEST_MAIN(TestPaneControllers)
#include "tst_panecontrollers.moc"
