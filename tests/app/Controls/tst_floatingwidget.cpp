/*
 * Tests floating widgets from showing to deletion: placement at an anchor, closing by click, key
 * or code, the order of reports, and ownership. init gives a test a fresh host window with two
 * anchors and a log into which the probe classes write through g_log; cleanup closes what is left,
 * runs pending deletions and demands that no widget is open. A widget made without a parent
 * deletes itself some time after closing, so such widgets are never deleted here, while one with a
 * parent stays and can be shown again. Animations are off, except where a test turns them on.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/BaseFloatingWidgetDelegate.h"
#include "app/Controls/FloatingWidgetAttachedViewProtocol.h"
#include "app/Controls/GUIAnimations.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/NibCache.h"
#include "platform/Widgets/WindowCompositing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Points to the running test's log and is null between tests, so a hook that fires late during
// teardown is dropped by note() and doesn't write into a log nobody reads.
QStringList *g_log = nullptr;
void note(const QString &entry)
{
    if (g_log)
        g_log->append(entry);
}

// A widget whose content is made in code; it records its hooks.
class ProbeWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    // The content is set right in the constructor, so showing needs no interface file. The line
    // edit gives tests something inside the popover to type into and click on.
    explicit ProbeWidget(const QSize &contentSize = QSize(200, 100), QObject *parent = nullptr)
        : BaseFloatingWidget(parent)
    {
        auto *content = new QWidget();
        content->resize(contentSize);
        field = new QLineEdit(content);
        field->setGeometry(10, 10, 120, 24);
        setContentView(content);
    }
    void widgetDidOpen() override
    {
        // Counted apart from the log, so a test can tell a second opening from a second call that
        // did nothing.
        ++didOpenCount;
        note(QStringLiteral("widgetDidOpen"));
    }
    void widgetWillClose() override { note(QStringLiteral("widgetWillClose")); }
    void widgetDidClose() override { note(QStringLiteral("widgetDidClose")); }

    QLineEdit *field = nullptr;
    int didOpenCount = 0;
};

// A widget built from an interface file with a commit button and two bottom buttons.
class NibProbeWidget : public BaseFloatingWidget
{
    Q_OBJECT
    Q_PROPERTY(QPushButton *okButton MEMBER okButton)
public:
    explicit NibProbeWidget(const QString &name)
        : m_name(name)
    {
    }
    // Names the interface file to load. Tests pass the fixture's name or one that doesn't exist.
    QString nibName() const override { return m_name; }
    void addBottomButtons() override { ++addBottomButtonsCount; }
    void nibDidLoad() override { ++nibDidLoadCount; }

    // Null until the interface file is loaded and its button is handed over through the property
    // of the same name.
    QPushButton *okButton = nullptr;
    int addBottomButtonsCount = 0;
    int nibDidLoadCount = 0;

private:
    QString m_name;
};

// A bottom button of a fixed fitted size.
class FixedButton : public QPushButton
{
public:
    explicit FixedButton(const QSize &size)
        : m_size(size)
    {
    }
    // A fixed answer keeps font and style out of the sums in containerAndBottomRow.
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

class RecordingDelegate : public BaseFloatingWidgetDelegate
{
public:
    ~RecordingDelegate() override { ++destroyed; }
    void widgetWillOpen(BaseFloatingWidget *) override { note(QStringLiteral("delegate:willOpen")); }
    void widgetWillClose(BaseFloatingWidget *) override { note(QStringLiteral("delegate:willClose")); }
    void widgetDidClose(BaseFloatingWidget *) override { note(QStringLiteral("delegate:didClose")); }
    // Shared by all instances, since a destroyed delegate can't be asked any more. Delegates of
    // other tests add to it as well, so a test that counts has to set it to zero first.
    static inline int destroyed = 0;
};

// An anchor that wants to know when a widget hangs from it.
class AttachableButton : public QPushButton, public FloatingWidgetAttachedViewProtocol
{
public:
    using QPushButton::QPushButton;
    void floatingWidgetDidShowAttached(BaseFloatingWidget *) override
    {
        ++attached;
        note(QStringLiteral("view:didShowAttached"));
    }
    void floatingWidgetDidCloseAttached(BaseFloatingWidget *) override
    {
        --attached;
        note(QStringLiteral("view:didCloseAttached"));
    }
    // Goes up on showing and down on closing. It reads 1 while one widget hangs from the button
    // and returns to 0 only if both reports come in pairs.
    int attached = 0;
};

} // namespace

class TestFloatingWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs init before and cleanup after each test function, and once per row for a test
    // with data.
    void init();
    void cleanup();

    void topmostWidgetAndOpenCount();
    void widgetLivesUntilItClosed();
    void reusedWidgetWithParentStays();
    void reportsComeInOrder();
    void didShowWaitsForTheFadeIn();
    void commitRunsTheActionOnce();
    void escapeCancelsWithoutCommitting();
    void outsideClickClosesTransientWidgetsOnly();
    void showingAnOpenWidgetAgainDoesNothing();
    void showSizeResizesOnlyWithBothSides_data();
    void showSizeResizesOnlyWithBothSides();
    void containerAndBottomRow();
    void interfaceFileContentAndActions();
    void missingInterfaceFileGivesEmptyContainer();
    void popoverStandsAtThePreferredEdge_data();
    void popoverStandsAtThePreferredEdge();
    void popoverFollowsItsAnchor();
    void anchorGoneClosesThePopover();
    void retainedDelegateIsOwnedWhileRetained();
    void undefinedKeysAreSettings();
    void workingInAnotherApplicationClosesTransientWidgets();
    void withoutCompositorThePopoverIsOpaque();
    void withCompositorThePopoverCastsAShadow();
    void smallAnchorsKeepTheArrowOnTheirMiddle_data();
    void smallAnchorsKeepTheArrowOnTheirMiddle();

private:
    // The host owns both anchors and the field, so deleting it takes them along.
    QWidget *m_host = nullptr;
    AttachableButton *m_anchor = nullptr;
    AttachableButton *m_otherAnchor = nullptr;
    QLineEdit *m_hostField = nullptr;
    QStringList m_log;
};

void TestFloatingWidget::initTestCase()
{
    // The fixture beside this file; __FILE__ may be relative to the build folder (compiler caches
    // rewrite it so), and the test runs elsewhere.
    NibCache::sharedCache()->addSearchFolder(QStringLiteral(KW_TEST_DATA_DIR "/../app/Controls"));
}

void TestFloatingWidget::init()
{
    // Set anew for each test, because didShowWaitsForTheFadeIn turns animations on and doesn't
    // turn them off itself.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        false, QString::fromUtf8(GUIAnimations::animateGUIElementsKey));
    m_log.clear();
    g_log = &m_log;
    m_host = new QWidget();
    m_host->setWindowTitle(QStringLiteral("Host"));
    m_host->setGeometry(100, 150, 500, 360);
    m_anchor = new AttachableButton(QStringLiteral("Options"), m_host);
    // Near the lower edge of a host that itself starts at y = 150, so the anchor's top is about
    // 450 down the screen and a popover fits above it.
    m_anchor->setGeometry(40, 300, 80, 40);
    m_otherAnchor = new AttachableButton(QStringLiteral("Other"), m_host);
    m_otherAnchor->setGeometry(300, 300, 80, 40);
    m_hostField = new QLineEdit(m_host);
    m_hostField->setGeometry(20, 20, 200, 24);
    m_host->show();
    // Popovers are placed in screen coordinates, so the host has to be really on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestFloatingWidget::cleanup()
{
    // Takes back the answer that the two compositor tests force, so that it can't reach the next
    // test.
    WindowCompositing::setAnswerOverride(std::nullopt);
    // Ends when nothing is topmost any more. A widget that opened while another one was topmost
    // isn't reached this way; it closes when the host it hangs from is deleted below.
    while (BaseFloatingWidget::closeCurrentTopmostWidget()) { }
    delete m_host;
    m_host = nullptr;
    // processEvents leaves deletions posted with deleteLater at this loop level waiting, so they
    // are sent explicitly, and once more for those that the events in between have posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_log = nullptr;
    // An open widget left behind would change the counts seen by the next test.
    QCOMPARE(BaseFloatingWidget::openWidgetCount(), 0);
}

void TestFloatingWidget::topmostWidgetAndOpenCount()
{
    auto *a = new ProbeWidget();
    auto *b = new ProbeWidget();
    QPointer<ProbeWidget> guardA(a);
    QPointer<ProbeWidget> guardB(b);
    a->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    b->showAttachedToView(m_otherAnchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // The first one stays topmost: opening B beside it doesn't move that role.
    QCOMPARE(BaseFloatingWidget::currentTopmostWidget(), a);
    QCOMPARE(BaseFloatingWidget::openWidgetCount(), 2);

    QVERIFY(BaseFloatingWidget::closeCurrentTopmostWidget());
    QVERIFY(!a->isOpen());
    QVERIFY(b->isOpen());
    // B opened while A was topmost, so nothing is topmost now, yet a widget is still visible.
    QCOMPARE(BaseFloatingWidget::currentTopmostWidget(), nullptr);
    QVERIFY(BaseFloatingWidget::isAnyWidgetVisible());
    // Nothing is topmost, so the call answers false and leaves B open, although B is visible.
    QVERIFY(!BaseFloatingWidget::closeCurrentTopmostWidget());
    QVERIFY(b->isOpen());

    b->close();
    QVERIFY(!BaseFloatingWidget::isAnyWidgetVisible());
    // Neither widget has a parent, so both go by themselves, but only once the event loop has run.
    QTRY_VERIFY(guardA.isNull() && guardB.isNull());
}

void TestFloatingWidget::widgetLivesUntilItClosed()
{
    QPointer<ProbeWidget> widget;
    {
        auto *opened = new ProbeWidget();
        widget = opened;
        // A default QSizeF is (-1, -1), so the content keeps its own size.
        opened->showAttachedToView(m_anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
        // The opener forgets it here.
    }
    QCoreApplication::processEvents();
    // If a deletion were already waiting, this would carry it out. The widget surviving it shows
    // that an open one holds itself without help from its opener.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(widget);
    QVERIFY(widget->isOpen());
    QVERIFY(widget->popoverWindow()->isVisible());
    // Still working: typing reaches its content.
    QTest::keyClicks(widget->field, QStringLiteral("Ada"));
    QCOMPARE(widget->field->text(), QStringLiteral("Ada"));

    // The popover has to have the keyboard first; otherwise finding the host active at the end
    // would prove nothing.
    QTRY_VERIFY(widget->popoverWindow()->isActiveWindow());
    widget->close();
    QVERIFY(widget); // goes at the end of this event, not inside close
    QVERIFY(!widget->popoverWindow()->isVisible());
    QTRY_VERIFY(widget.isNull());
    QTRY_VERIFY(m_host->isActiveWindow()); // the keyboard is back in the window
}

void TestFloatingWidget::reusedWidgetWithParentStays()
{
    // The widget's parent. Being on the stack, it deletes the widget when the test ends.
    QObject owner;
    auto *widget = new ProbeWidget(QSize(200, 100), &owner);
    QPointer<ProbeWidget> guard(widget);
    for (int round = 0; round < 2; ++round) {
        widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
        QVERIFY(widget->isOpen());
        widget->close();
        // Past the end of the event, when a widget without a parent goes.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard);
    }
    // Both rounds opened the same object, so a repeated show is a full opening with its own
    // report.
    QCOMPARE(widget->didOpenCount, 2);
}

void TestFloatingWidget::reportsComeInOrder()
{
    auto *widget = new ProbeWidget();
    RecordingDelegate delegate;
    widget->setDelegate(&delegate);
    QObject observer;
    NotificationCenter *center = NotificationCenter::defaultCenter();
    for (const char *name : {ControlKeys::BaseFloatingWidgetDidOpenNotificationName,
             ControlKeys::BaseFloatingWidgetWillCloseNotificationName,
             ControlKeys::BaseFloatingWidgetDidCloseNotificationName}) {
        // Passing the widget limits the notices to those it sends itself, as other widgets use the
        // same names.
        center->addObserver(&observer, QString::fromUtf8(name), static_cast<QObject *>(widget),
            [](const Notification &notification) { note(notification.name); });
    }

    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QCOMPARE(m_anchor->attached, 1);
    // The notice may come after showAttachedToView has returned, so it is awaited before closing.
    QTRY_VERIFY(m_log.contains(QString::fromUtf8(ControlKeys::BaseFloatingWidgetDidOpenNotificationName)));
    widget->close();
    QCOMPARE(m_anchor->attached, 0);
    // The delegate lives on this stack while the widget goes only in a later event, so the link is
    // cut here. The reports of closing are already in the log by now, since without animation
    // close() delivers them before it returns.
    widget->setDelegate(nullptr);

    // Opening reports to the view, the delegate, the widget's own hook and then by notification.
    // Announcing the close starts with the hook, followed by delegate, view and notification. Once
    // closed, the delegate hears of it before the hook, and the notification is last again.
    const QStringList expected {
        QStringLiteral("view:didShowAttached"),
        QStringLiteral("delegate:willOpen"),
        QStringLiteral("widgetDidOpen"),
        QString::fromUtf8(ControlKeys::BaseFloatingWidgetDidOpenNotificationName),
        QStringLiteral("widgetWillClose"),
        QStringLiteral("delegate:willClose"),
        QStringLiteral("view:didCloseAttached"),
        QString::fromUtf8(ControlKeys::BaseFloatingWidgetWillCloseNotificationName),
        QStringLiteral("delegate:didClose"),
        QStringLiteral("widgetDidClose"),
        QString::fromUtf8(ControlKeys::BaseFloatingWidgetDidCloseNotificationName),
    };
    QCOMPARE(m_log, expected);
}

void TestFloatingWidget::didShowWaitsForTheFadeIn()
{
    // Has to be set before the widget is shown. init turns it off again for the next test.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        true, QString::fromUtf8(GUIAnimations::animateGUIElementsKey));
    QObject observer;
    QStringList notices;
    for (const char *name : {ControlKeys::BaseFloatingWidgetDidOpenNotificationName,
             ControlKeys::BaseFloatingWidgetDidCloseNotificationName}) {
        NotificationCenter::defaultCenter()->addObserver(&observer, QString::fromUtf8(name),
            [&notices](const Notification &notification) { notices.append(notification.name); });
    }
    auto *first = new ProbeWidget();
    first->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Directly after showing, the fade has only begun, so there is no notice yet. When it arrives,
    // the window must have reached full opacity.
    QVERIFY(notices.isEmpty());
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(first->popoverWindow()->windowOpacity(), 1.0);
    first->close();
    // Fading out: closed for callers at once, gone from the screen afterwards.
    QVERIFY(!first->isOpen());
    QTRY_COMPARE(notices.size(), 2);

    // Closed before it finished showing: the open notice still comes first.
    notices.clear();
    auto *second = new ProbeWidget();
    second->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Closed in the same breath, with no turn of the event loop since showing. The check after it
    // finds exactly one notice, so close() itself catches up on the open notice, and the closing
    // notice follows when the fade is over.
    second->close();
    QCOMPARE(
        notices, QStringList {QString::fromUtf8(ControlKeys::BaseFloatingWidgetDidOpenNotificationName)});
    QTRY_COMPARE(notices.size(), 2);
    QCOMPARE(notices.last(), QString::fromUtf8(ControlKeys::BaseFloatingWidgetDidCloseNotificationName));
}

void TestFloatingWidget::commitRunsTheActionOnce()
{
    QObject target;
    int commits = 0;
    bool wasOpenDuringCommit = false;
    auto *widget = new ProbeWidget();
    // The target decides whether the action runs, so both are set together. The action notes
    // whether the widget is still open, because it may want to read values from it before it
    // closes.
    widget->setCommitTargetAndAction(&target, [&](BaseFloatingWidget *committed) {
        ++commits;
        wasOpenDuringCommit = committed->isOpen();
    });
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    widget->commit(nullptr);
    QCOMPARE(commits, 1);
    QVERIFY(wasOpenDuringCommit);
    // Closed but not yet deleted: no event was processed since, so the next call still has a live
    // object.
    QVERIFY(!widget->isOpen());
    widget->commit(nullptr); // closed: the action still runs, nothing else happens
    QCOMPARE(commits, 2);

    // Without a target, or with a target that went away, committing only closes.
    auto *untargeted = new ProbeWidget();
    untargeted->setCommitAction([&](BaseFloatingWidget *) { ++commits; });
    untargeted->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    untargeted->commit(nullptr);
    QCOMPARE(commits, 2);
    QVERIFY(!untargeted->isOpen());

    auto *gone = new ProbeWidget();
    {
        // Destroyed at the closing brace, before the widget is shown. The action must go with its
        // target and not run on its own.
        QObject shortLived;
        gone->setCommitTargetAndAction(&shortLived, [&](BaseFloatingWidget *) { ++commits; });
    }
    gone->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    gone->commit(nullptr);
    QCOMPARE(commits, 2);
}

void TestFloatingWidget::escapeCancelsWithoutCommitting()
{
    QObject target;
    int commits = 0;
    auto *widget = new ProbeWidget();
    QPointer<ProbeWidget> guard(widget);
    widget->setCommitTargetAndAction(&target, [&](BaseFloatingWidget *) { ++commits; });
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Something is typed first, so that Escape has input to throw away and the count proves it
    // wasn't committed.
    QTest::keyClicks(widget->field, QStringLiteral("1850"));
    QTest::keyClick(widget->field, Qt::Key_Escape);
    QVERIFY(!widget->isOpen());
    QCOMPARE(commits, 0);
    QTRY_VERIFY(guard.isNull());

    // Escape in the window the transient widget hangs from closes it as well; other keys do not.
    auto *second = new ProbeWidget();
    second->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // These keys go to the field in the host and not into the popover: a transient widget also
    // listens to the window it hangs from, but reacts to Escape alone.
    QTest::keyClick(m_hostField, Qt::Key_A);
    QVERIFY(second->isOpen());
    QTest::keyClick(m_hostField, Qt::Key_Escape);
    QVERIFY(!second->isOpen());

    // A widget that closes only when asked still closes on Escape inside it.
    auto *third = new ProbeWidget();
    // With this behaviour the host's Escape no longer counts, only one pressed inside the popover.
    third->setPopOverClosingBehaviour(BaseFloatingWidget::ApplicationDefinedClosing);
    third->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QTest::keyClick(m_hostField, Qt::Key_Escape);
    QVERIFY(third->isOpen());
    QTest::keyClick(third->field, Qt::Key_Escape);
    QVERIFY(!third->isOpen());
}

void TestFloatingWidget::outsideClickClosesTransientWidgetsOnly()
{
    auto *transient = new ProbeWidget();
    auto *sticky = new ProbeWidget();
    // Opened beside the transient widget for comparison; what closes the one must leave the other
    // open.
    sticky->setPopOverClosingBehaviour(BaseFloatingWidget::ApplicationDefinedClosing);
    sticky->showAttachedToView(m_otherAnchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    transient->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);

    // Clicks inside a popover keep it open.
    QTest::mouseClick(transient->field, Qt::LeftButton);
    QVERIFY(transient->isOpen());
    // The content starts at least 8 units in from the window's corner, so this press hits the
    // popover outside its content and must still count as inside.
    QTest::mouseClick(transient->popoverWindow(), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(transient->isOpen());

    // The press outside closes the transient widget and still reaches what was clicked.
    auto *hostButton = new QPushButton(QStringLiteral("Elsewhere"), m_host);
    hostButton->setGeometry(250, 20, 100, 30);
    // A child added to a window that is already visible stays hidden until it is shown.
    hostButton->show();
    // Closing must not swallow the press: the button has to receive its click in full, once.
    QSignalSpy clicks(hostButton, &QPushButton::clicked);
    QTest::mouseClick(hostButton, Qt::LeftButton);
    QVERIFY(!transient->isOpen());
    QVERIFY(sticky->isOpen());
    QCOMPARE(clicks.size(), 1);

    // A click into another popover is outside a transient one, too.
    auto *again = new ProbeWidget();
    again->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QTest::mouseClick(sticky->field, Qt::LeftButton);
    QVERIFY(!again->isOpen());
    QVERIFY(sticky->isOpen());
    sticky->close();
}

void TestFloatingWidget::showingAnOpenWidgetAgainDoesNothing()
{
    auto *widget = new ProbeWidget();
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Taken before the second call to prove that neither place nor size changes.
    const QRect frame = widget->popoverWindow()->geometry();
    widget->showAttachedToView(m_otherAnchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QCOMPARE(widget->didOpenCount, 1);
    QCOMPARE(widget->attachedToView(), m_anchor);
    QCOMPARE(widget->popoverWindow()->geometry(), frame);
    QCOMPARE(BaseFloatingWidget::openWidgetCount(), 1);
    // The other view is not told that the widget hangs from it.
    QCOMPARE(m_otherAnchor->attached, 0);
    QCOMPARE(m_anchor->attached, 1);
    widget->close();
    QCOMPARE(m_anchor->attached, 0);
}

// The rows give the size passed when showing and the content size expected from it. Content of 200
// × 100 keeps its size unless both sides are positive: (300, -1) and (0, 500) name only one usable
// side and are ignored as a whole.
void TestFloatingWidget::showSizeResizesOnlyWithBothSides_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QSizeF>("content");
    QTest::newRow("(-1, -1)") << QSizeF(-1, -1) << QSizeF(200, 100);
    QTest::newRow("(0, 0)") << QSizeF(0, 0) << QSizeF(200, 100);
    QTest::newRow("(300, -1)") << QSizeF(300, -1) << QSizeF(200, 100);
    QTest::newRow("(0, 500)") << QSizeF(0, 500) << QSizeF(200, 100);
    QTest::newRow("(300, 500)") << QSizeF(300, 500) << QSizeF(300, 500);
}

void TestFloatingWidget::showSizeResizesOnlyWithBothSides()
{
    QFETCH(QSizeF, size);
    QFETCH(QSizeF, content);
    // Shown twice: the size given on the first show and the one given to a built widget both count.
    QObject owner;
    // Has a parent, so the same widget survives the first closing and can be shown a second time
    // with its content already built.
    auto *widget = new ProbeWidget(QSize(200, 100), &owner);
    for (int round = 0; round < 2; ++round) {
        widget->showAttachedToView(m_anchor, size, BaseFloatingWidget::MinYEdge);
        QCOMPARE(QSizeF(widget->contentView()->size()), content);
        // The container adds a margin of 8 on all four sides, so 16 in each direction: content of
        // 300 × 500 makes a popover of 316 × 516, the arrow not included.
        QCOMPARE(widget->popoverContentSize(), content + QSizeF(16, 16));
        QCOMPARE(QSizeF(widget->containerView()->size()), content + QSizeF(16, 16));
        widget->close();
    }
}

void TestFloatingWidget::containerAndBottomRow()
{
    auto *plain = new ProbeWidget(QSize(120, 80));
    plain->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // 120 + 16 and 80 + 16; without bottom buttons no room is kept for a row.
    QCOMPARE(plain->containerView()->size(), QSize(136, 96));
    QCOMPARE(plain->contentView()->geometry(), QRect(8, 8, 120, 80));
    plain->close();

    auto *rowed = new ProbeWidget(QSize(300, 80));
    QList<FixedButton *> buttons;
    for (int width : {60, 80, 70}) {
        buttons.append(new FixedButton(QSize(width, 20)));
        rowed->addBottomButton(buttons.last());
    }
    // Adding a button twice must not give it a second place in the row.
    rowed->addBottomButton(buttons.first()); // already there
    QCOMPARE(rowed->bottomButtons().size(), 3);
    // A button gets 8 units more than its fitted width and another 8 as spacing: (60 + 16) + (80 +
    // 16) + (70 + 16) = 258. The height is the button's 20 plus 8.
    QCOMPARE(rowed->sizeRequiredForBottomButtons(), QSizeF(258, 28));
    rowed->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    const QSize container = rowed->containerView()->size();
    // The content's 300 and 80 with their margins of 16, and the row's 28 below. The row of 258
    // fits into the width and so doesn't widen the container.
    QCOMPARE(container, QSize(316, 80 + 16 + 28));
    QCOMPARE(rowed->contentView()->geometry(), QRect(8, 8, 300, 80));
    QCOMPARE(buttons[0]->width(), 68);
    QCOMPARE(buttons[1]->width(), 88);
    QCOMPARE(buttons[2]->width(), 78);
    // With the first button at x = 37 and 68 wide, the gap of 8 puts the second at 113; that one
    // is 88 wide, so the third starts at 209.
    QCOMPARE(buttons[1]->x() - (buttons[0]->x() + buttons[0]->width()), 8);
    QCOMPARE(buttons[2]->x() - (buttons[1]->x() + buttons[1]->width()), 8);
    // Centred: the row's 258 units start at (316 - 16) / 2 + 8 - 129, the first frame 8 further.
    QCOMPARE(buttons[0]->x(), int(8 + 300 / 2.0 - 258 / 2.0) + 8);
    // Vertically centred in the 28 units along the bottom edge.
    QCOMPARE(buttons[0]->y(), container.height() - 28 + 14 - 10);
}

void TestFloatingWidget::interfaceFileContentAndActions()
{
    QObject target;
    int commits = 0;
    auto *widget = new NibProbeWidget(QStringLiteral("FloatingWidgetFixture"));
    widget->setCommitTargetAndAction(&target, [&](BaseFloatingWidget *) { ++commits; });
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Shows that the loader has filled the property; the click further down needs the button.
    QVERIFY(widget->okButton);
    QCOMPARE(widget->contentView()->objectName(), QStringLiteral("contentView"));
    // The file's own size.
    QCOMPARE(widget->contentView()->size(), QSize(240, 120));
    // Both hooks run once for a loaded file. The second show below must not load it again.
    QCOMPARE(widget->addBottomButtonsCount, 1);
    QCOMPARE(widget->nibDidLoadCount, 1);
    // Nothing in the test connects this button, so the fixture has to link it to committing.
    QTest::mouseClick(widget->okButton, Qt::LeftButton);
    QCOMPARE(commits, 1);
    QVERIFY(!widget->isOpen());

    // Shown again, the content is not built again.
    widget->setParent(&target);
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QCOMPARE(widget->nibDidLoadCount, 1);
    widget->close();
}

void TestFloatingWidget::missingInterfaceFileGivesEmptyContainer()
{
    auto *widget = new NibProbeWidget(QStringLiteral("NoSuchWidgetInterface"));
    // Two warnings are expected, one that merely mentions the name and one with this exact text.
    // Qt Test fails the test if an announced message doesn't come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*NoSuchWidgetInterface.*")));
    QTest::ignoreMessage(QtWarningMsg, "Widget NIB NoSuchWidgetInterface not found");
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QVERIFY(widget->isOpen());
    // Nothing but the two margins of 8 in each direction. The widget still opens, and neither hook
    // has run.
    QCOMPARE(widget->containerView()->size(), QSize(16, 16));
    QCOMPARE(widget->nibDidLoadCount, 0);
    QCOMPARE(widget->addBottomButtonsCount, 0);
    widget->close();
}

void TestFloatingWidget::popoverStandsAtThePreferredEdge_data()
{
    QTest::addColumn<QRect>("anchor");
    // Edges are given as numbers: 0 for left of the anchor, 1 above, 2 right and 3 below. The
    // arrow is measured along the used edge, from the frame's left for above and below, from its
    // top for left and right.
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("usedEdge");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("arrow");
    const QRect screen(0, 0, 1000, 800);
    Q_UNUSED(screen);
    // The arrow's length is added on the side that faces the anchor, so the frame touches the
    // anchor. Centred on the anchor's middle at x = 420, a body 200 wide starts at 320; beside it,
    // with the middle at y = 410, a body 100 high starts at 360.
    const int a = BaseFloatingWidget::arrowLength;
    // A body of 200 × 100 for an anchor of 40 × 20 at (400, 400).
    QTest::newRow("above") << QRect(400, 400, 40, 20) << 1 << 1 << QRect(320, 400 - a - 100, 200, 100 + a)
                           << 100;
    QTest::newRow("below") << QRect(400, 400, 40, 20) << 3 << 3 << QRect(320, 420, 200, 100 + a) << 100;
    QTest::newRow("left") << QRect(400, 400, 40, 20) << 0 << 0 << QRect(400 - a - 200, 360, 200 + a, 100)
                          << 50;
    QTest::newRow("right") << QRect(400, 400, 40, 20) << 2 << 2 << QRect(440, 360, 200 + a, 100) << 50;
    // No room above: below instead; no room at the left: the right.
    QTest::newRow("above flips") << QRect(400, 30, 40, 20) << 1 << 3 << QRect(320, 50, 200, 100 + a) << 100;
    // The 50 units left of the anchor can't hold a body of 200, so the frame starts at the
    // anchor's right edge instead, 50 + 40 = 90.
    QTest::newRow("left flips") << QRect(50, 400, 40, 20) << 0 << 2 << QRect(90, 360, 200 + a, 100) << 50;
    // Near the screen's right edge the popover slides left; the arrow still points at the anchor.
    QTest::newRow("slides") << QRect(950, 400, 40, 20) << 1 << 1
                            << QRect(1000 - 4 - 200, 400 - a - 100, 200, 100 + a) << 970 - 796;
}

void TestFloatingWidget::popoverStandsAtThePreferredEdge()
{
    QFETCH(QRect, anchor);
    QFETCH(int, edge);
    QFETCH(int, usedEdge);
    QFETCH(QRect, frame);
    QFETCH(int, arrow);
    // Starts at a value that no row expects, so a result that isn't filled in makes the test fail.
    int placedEdge = -1;
    int arrowPosition = -1;
    // Works on plain rectangles, so the real screen has no influence. In the row "slides" the
    // anchor's middle is x = 970 and a centred frame would reach to 1070. It is held 4 units from
    // the screen's edge at 1000 and so starts at 796, which puts the arrow at 970 - 796 = 174.
    const QRect placed = BaseFloatingWidget::popoverFrameForAnchor(
        anchor, QSize(200, 100), edge, QRect(0, 0, 1000, 800), &placedEdge, &arrowPosition);
    QCOMPARE(placedEdge, usedEdge);
    QCOMPARE(placed, frame);
    QCOMPARE(arrowPosition, arrow);
}

void TestFloatingWidget::popoverFollowsItsAnchor()
{
    auto *widget = new ProbeWidget(QSize(100, 60));
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QWidget *window = widget->popoverWindow();
    // The widget hangs from the button's frame inset by 8 on all sides, which turns 80 × 40 into
    // 64 × 24.
    const QRect anchor(m_anchor->mapToGlobal(QPoint(8, 8)), m_anchor->size() - QSize(16, 16));
    QCOMPARE(widget->shownEdge(), int(BaseFloatingWidget::MinYEdge));
    // Above the button, its arrow's tip on the button's inset top edge, centred on it.
    QCOMPARE(window->geometry().bottom() + 1, anchor.top());
    QCOMPARE(window->geometry().center().x(), anchor.center().x());
    // The window's tint and placement follow the window it hangs from.
    QCOMPARE(window->windowHandle()->transientParent(), m_host->windowHandle());

    // moveToPoint moves the anchor while shown.
    widget->moveToPoint(QPointF(200, 100));
    // A point becomes a square of 32 around it, in the view's own coordinates: 200 - 16 = 184 and
    // 100 - 16 = 84. It may lie outside the button, which is only 80 × 40.
    QCOMPARE(widget->anchorRect(), QRectF(184, 84, 32, 32));
    // QRect's bottom() is the last row inside the rectangle, so one more gives the edge where the
    // arrow's tip meets the anchor.
    QCOMPARE(window->geometry().bottom() + 1, m_anchor->mapToGlobal(QPoint(0, 84)).y());
    widget->close();
    widget->moveToPoint(QPointF(10, 10)); // closed: nothing
    // The old rectangle is kept after closing, so the call on a closed widget left no trace.
    QCOMPARE(widget->anchorRect(), QRectF(184, 84, 32, 32));

    auto *atPoint = new ProbeWidget(QSize(100, 60));
    atPoint->showAtPoint(QPointF(250, 200), m_host);
    // The same square of 32, this time in the host's coordinates: 250 - 16 and 200 - 16.
    QCOMPARE(atPoint->anchorRect(), QRectF(234, 184, 32, 32));
    QCOMPARE(atPoint->shownEdge(), int(BaseFloatingWidget::MinYEdge));
    atPoint->close();
}

void TestFloatingWidget::anchorGoneClosesThePopover()
{
    auto *widget = new ProbeWidget();
    QPointer<ProbeWidget> guard(widget);
    widget->showAttachedToView(m_otherAnchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    delete m_otherAnchor;
    m_otherAnchor = nullptr;
    // Closed within the anchor's deletion and not some events later, so the popover never points
    // at a view that is gone.
    QVERIFY(!widget->isOpen());
    QTRY_VERIFY(guard.isNull());

    QPointer<ProbeWidget> hidden(new ProbeWidget());
    hidden->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // Hiding the window is enough; the anchor itself still exists here.
    m_host->hide();
    QTRY_VERIFY(hidden.isNull()); // closed, then gone
    QCOMPARE(BaseFloatingWidget::openWidgetCount(), 0);
}

void TestFloatingWidget::retainedDelegateIsOwnedWhileRetained()
{
    // Delegates of earlier tests have raised the count.
    RecordingDelegate::destroyed = 0;
    QObject owner;
    auto *widget = new ProbeWidget(QSize(10, 10), &owner);
    widget->setRetainsDelegate(true);
    widget->setDelegate(new RecordingDelegate());
    // Setting the same value again must not release the delegate that is held.
    widget->setRetainsDelegate(true); // no change
    QCOMPARE(RecordingDelegate::destroyed, 0);
    // Giving up ownership deletes the held delegate and clears the pointer, so a caller has to set
    // a new one afterwards.
    widget->setRetainsDelegate(false);
    QCOMPARE(RecordingDelegate::destroyed, 1);
    QCOMPARE(widget->delegate(), nullptr);

    // Not retained: the widget leaves the delegate alone, also when replacing it.
    RecordingDelegate kept;
    // This delegate lives on the stack, so deleting it here would be fatal. It is taken out again
    // before the widget starts to retain.
    widget->setDelegate(&kept);
    widget->setDelegate(nullptr);
    QCOMPARE(RecordingDelegate::destroyed, 1);

    widget->setRetainsDelegate(true);
    widget->setDelegate(new RecordingDelegate());
    widget->setDelegate(new RecordingDelegate()); // replaces and ends the first
    QCOMPARE(RecordingDelegate::destroyed, 2);
    // The widget's end takes the retained delegate with it, the third after the released and the
    // replaced one.
    delete widget;
    QCOMPARE(RecordingDelegate::destroyed, 3);
}

void TestFloatingWidget::undefinedKeysAreSettings()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    QObject owner;
    auto *widget = new ProbeWidget(QSize(10, 10), &owner);
    const QString key = QStringLiteral("SegmentedInspectorView_SelectedContentViewIdentifier");
    // The class name in front of the key makes the setting common to the widgets of one class and
    // keeps other classes apart.
    QCOMPARE(widget->globalKeyForKey(key), QStringLiteral("ProbeWidget_") + key);
    QVERIFY(!widget->valueForKey(key).isValid());

    int announced = 0;
    widget->addObserver(key, &owner, [&announced] { ++announced; });
    // The value comes first and the key second. One change announces itself once to the observer
    // of that key.
    widget->setValueForKey(QStringLiteral("persons"), key);
    QCOMPARE(announced, 1);
    QCOMPARE(
        defaults->objectForKey(QStringLiteral("ProbeWidget_") + key).toString(), QStringLiteral("persons"));
    QCOMPARE(widget->valueForKey(key).toString(), QStringLiteral("persons"));

    // Another widget of the class reads it back from the settings.
    ProbeWidget other(QSize(10, 10));
    // This widget was never given the value and finds it through the shared settings entry.
    QCOMPARE(other.valueForKey(key).toString(), QStringLiteral("persons"));

    // An invalid QVariant removes the entry instead of storing an empty one, so the key reads as
    // unset again, just as it did at the start.
    widget->setValueForKey(QVariant(), key);
    QVERIFY(!defaults->hasKey(QStringLiteral("ProbeWidget_") + key));
    QVERIFY(!widget->valueForKey(key).isValid());
}

void TestFloatingWidget::workingInAnotherApplicationClosesTransientWidgets()
{
    auto *transient = new ProbeWidget();
    auto *sticky = new ProbeWidget();
    sticky->setPopOverClosingBehaviour(BaseFloatingWidget::ApplicationDefinedClosing);
    sticky->showAttachedToView(m_otherAnchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    transient->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    // What the window system reports when the user turns to another application.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!transient->isOpen());
    QVERIFY(sticky->isOpen());
    // Puts listeners back into the active state before the next test.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    sticky->close();
}

// No compositor: no transparent parts (they would show black), the window cut to the body and its
// arrow, so the strip beside the arrow leaves the anchor visible.
void TestFloatingWidget::withoutCompositorThePopoverIsOpaque()
{
    // Forced before the widget is shown, so the outcome doesn't depend on the desktop the test
    // runs on.
    WindowCompositing::setAnswerOverride(false);
    auto *widget = new ProbeWidget(QSize(200, 100));
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QWidget *window = widget->popoverWindow();
    QVERIFY(!window->testAttribute(Qt::WA_TranslucentBackground));
    // An empty mask would mean an uncut window, so it has to hold something before its points are
    // worth asking about.
    const QRegion mask = window->mask();
    QVERIFY(!mask.isEmpty());
    // Body corners are square and inside; the arrow's room beside the arrow is outside.
    QVERIFY(mask.contains(QPoint(0, 0)));
    // The popover stands above its anchor, so the arrow is at the bottom. Near the lower left
    // corner the strip beside the arrow must be cut away, while the middle of the same strip
    // belongs to the arrow.
    QVERIFY(!mask.contains(QPoint(1, window->height() - 2)));
    QVERIFY(mask.contains(QPoint(window->width() / 2, window->height() - 3)));
    const QImage picture = window->grab().toImage();
    const QColor corner = picture.pixelColor(1, 1);
    // Opaque and light: the body's background reaches into the corner, with no rounding that would
    // show through.
    QCOMPARE(corner.alpha(), 255);
    QVERIFY(qGray(corner.rgb()) > 200);
    widget->close();
}

void TestFloatingWidget::withCompositorThePopoverCastsAShadow()
{
    WindowCompositing::setAnswerOverride(true);
    auto *widget = new ProbeWidget(QSize(200, 100));
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QWidget *window = widget->popoverWindow();
    QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
    // The cut made without a compositor isn't needed here, as transparent pixels do that work.
    QVERIFY(window->mask().isEmpty());
    // The bubble keeps its place: the window grows by the shadow's room on every side.
    const QRect frame =
        BaseFloatingWidget::popoverFrameForAnchor(QRect(m_anchor->mapToGlobal(QPoint(8, 8)), QSize(64, 24)),
            QSize(216, 116), BaseFloatingWidget::MinYEdge, m_anchor->screen()->availableGeometry());
    // Content of 200 × 100 with its margins makes the body of 216 × 116. The window is 12 units
    // larger on all four sides than the frame worked out for that body.
    QCOMPARE(window->geometry(), frame.adjusted(-12, -12, 12, 12));
    const QImage picture = window->grab().toImage();
    // Under the body a soft dark shadow, fading out towards the window's edge.
    const int x = window->width() / 4;
    // The body in the window's own coordinates, moved in by the shadow's 12 units.
    const QRect body(12, 12, 216, 116);
    // Three rows below the body compared with the window's last row: the shadow has to be there
    // and to weaken on its way out.
    const QColor near = picture.pixelColor(x, body.bottom() + 3);
    const QColor far = picture.pixelColor(x, window->height() - 1);
    QVERIFY(near.alpha() > 0);
    QVERIFY(far.alpha() < near.alpha());
    QCOMPARE(picture.pixelColor(x, body.center().y()).alpha(), 255);
    widget->close();
}

void TestFloatingWidget::smallAnchorsKeepTheArrowOnTheirMiddle_data()
{
    // A side is inset by 8 at both ends only if it is longer than 16. So 80 × 40 gives 64 × 24, a
    // button of 14 × 14 is used whole, and of 16 × 30 only the height shrinks, to 14, because the
    // width would be left with nothing.
    QTest::addColumn<QSize>("anchorSize");
    QTest::addColumn<QRectF>("anchorRect");
    QTest::newRow("bar button") << QSize(80, 40) << QRectF(8, 8, 64, 24);
    QTest::newRow("help button") << QSize(14, 14) << QRectF(0, 0, 14, 14);
    QTest::newRow("exactly twice the inset") << QSize(16, 30) << QRectF(0, 8, 16, 14);
}

void TestFloatingWidget::smallAnchorsKeepTheArrowOnTheirMiddle()
{
    QFETCH(QSize, anchorSize);
    QFETCH(QRectF, anchorRect);
    // Resized before showing, as the rectangle is taken from the view's size when the widget is
    // attached.
    m_anchor->resize(anchorSize);
    auto *widget = new ProbeWidget(QSize(100, 60));
    widget->showAttachedToView(m_anchor, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
    QCOMPARE(widget->anchorRect(), anchorRect);
    widget->close();
}

KW_TEST_MAIN(TestFloatingWidget)
#include "tst_floatingwidget.moc"
