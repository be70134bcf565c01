/*
 * Drives sheets, the modal progress window, the save sheet and the single-instance hand-off as
 * live objects, with real clicks and keys where a user would act. Sheets come from a small
 * subclass that fixes the content size and logs its lifecycle hooks, so layout and hook order can
 * be compared exactly. The window-bound tests share one ownership pattern: open, give up the
 * test's own hold, close, then wait until a guarded pointer goes null. Two tests replace what
 * would be slow or external: progress throttling runs on a fake clock, and the second program
 * start is a thread.
 */
#include "tests/support/TestSupport.h"

#include "app/Application/SingleInstance.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/CustomSaveSheetController.h"
#include "app/MainWindow/ProgressWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
// A sheet whose content is always 320 by 200, so every expected window height follows from the
// header and bar alone. The hooks append to calls in the order they arrive, which lets a test
// compare the whole sequence.
class SizedSheet : public BaseSheet
{
public:
    SizedSheet(const QString &title, int style, int barHeight)
        : m_title(title)
        , m_style(style)
        , m_barHeight(barHeight)
    {
        // Runs in this constructor's body because virtual calls made while the base is being
        // constructed would not reach the overrides below, and the members those overrides read
        // are set by now.
        init();
    }
    QString titleForHeader() const override { return m_title; }
    int headerStyle() const override { return m_style; }
    QSize minSheetSize() const override { return QSize(100, 100); }
    void sheetWillClose() override { calls.append(QStringLiteral("willClose")); }
    void sheetWillAppear() override { calls.append(QStringLiteral("willAppear")); }
    void sheetDidAppear() override { calls.append(QStringLiteral("didAppear")); }
    QStringList calls;

protected:
    QWidget *manuallyCreateContentView() override
    {
        auto *content = new QLabel(QStringLiteral("Content"));
        content->setObjectName(QStringLiteral("content"));
        content->resize(320, 200);
        // A height of 0 means no bottom bar is handed over at all, which is why the layout test
        // looks at footerView() only for rows with a positive bar.
        if (m_barHeight > 0) {
            auto *bar = new QWidget;
            bar->resize(320, m_barHeight);
            setBottomBarContentView(bar);
        }
        return content;
    }

private:
    QString m_title;
    int m_style;
    int m_barHeight;
};

// Overrides just the cancel callback and counts it; whatever else the delegate interface offers
// keeps its base behaviour.
class CancelOnlyDelegate : public CustomSaveSheetControllerDelegate
{
public:
    void cancelChanges() override { ++cancels; }
    int cancels = 0;
};

// Renders the widget itself rather than the screen, and returns the path for the debug output. No
// test compares the image. KW_BINARY_DIR has to be a string literal, since it is joined to the
// slash at compile time.
QString shot(QWidget *window, const QString &name)
{
    const QString path = QStringLiteral(KW_BINARY_DIR "/") + name + QStringLiteral(".png");
    window->grab().save(path);
    return path;
}
} // namespace

class TestSheets : public QObject
{
    Q_OBJECT

private slots:
    // Heights add up from the parts: "title" is 38 for the header plus 200 of content, 238; "title
    // and bottom bar" is 38 + 200 + 44 = 282. Style 2 drops the header strip although a title is
    // set, so its height stays 200 while the window title is still expected.
    void theSheetWindowIsBuiltAroundItsContent_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("header");
        QTest::newRow("no title") << QString() << 0 << 0 << 200 << false;
        QTest::newRow("title") << QStringLiteral("Labels") << 0 << 0 << 238 << true;
        QTest::newRow("title without strip") << QStringLiteral("Labels") << 2 << 0 << 200 << false;
        QTest::newRow("title and bottom bar") << QStringLiteral("Labels") << 1 << 44 << 282 << true;
    }

    void theSheetWindowIsBuiltAroundItsContent()
    {
        QFETCH(QString, title);
        QFETCH(int, style);
        QFETCH(int, bar);
        QFETCH(int, height);
        QFETCH(bool, header);
        SizedSheet sheet(title, style, bar);
        QVERIFY(sheet.sheet());
        QCOMPARE(sheet.sheet()->size(), QSize(320, height));
        QCOMPARE(sheet.sheet()->windowTitle(), title);
        QCOMPARE(bool(sheet.headerView()), header);
        QCOMPARE(sheet.contentView()->geometry(), QRect(0, header ? 38 : 0, 320, 200));
        // The footer sits flush with the bottom edge: with a height of 282 and a bar of 44 it
        // starts at 238, exactly where the content ends (38 + 200).
        if (bar > 0)
            QCOMPARE(sheet.footerView()->geometry(), QRect(0, height - bar, 320, bar));
    }

    void aModalDialogAnswersTheResultItsSubclassSet()
    {
        SizedSheet sheet(QStringLiteral("Choose"), 0, 0);
        // Has to be queued before openAsModal(), which does not return until the dialog is closed.
        // The timer fires inside that call's event loop, so the lambda acts on the open dialog,
        // and its close() lets the outer call return the 1 set just before.
        QTimer::singleShot(0, &sheet, [&sheet] {
            QVERIFY(sheet.isOpen());
            QCOMPARE(sheet.openAsModal(), qint64(0)); // already open
            sheet.setModalSessionResult(1);
            sheet.close();
        });
        QCOMPARE(sheet.openAsModal(), qint64(1));
        QVERIFY(!sheet.isOpen());
        QCOMPARE(sheet.calls,
            QStringList(
                {QStringLiteral("willAppear"), QStringLiteral("didAppear"), QStringLiteral("willClose")}));
    }

    void aSheetOnAWindowHoldsItselfUntilItCloses()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        QPointer<SizedSheet> sheet = new SizedSheet(QStringLiteral("Edit Labels"), 0, 40);
        int answer = -1;
        sheet->openAsSheetModalForWindow(&window, [&answer](int response) { answer = response; });
        // Gives up the test's own hold. From here the open sheet is kept alive only by itself.
        sheet->release();
        // Deferred deletions are not carried out by merely running on, so they are flushed here; a
        // sheet that release() had already scheduled for deletion would be gone before the next
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(sheet); // still open
        QVERIFY(sheet->sheet()->isVisible());
        QCOMPARE(sheet->sheet()->parentWidget(), &window);
        QVERIFY(sheet->openedAsSheet());
        qDebug() << "sheet" << shot(sheet->sheet(), QStringLiteral("BaseSheet"));
        sheet->setModalSessionResult(5);
        sheet->close();
        // Compared without waiting, so the response handler must have run inside close(). The
        // deletion may come later and is therefore polled for.
        QCOMPARE(answer, 5);
        QTRY_VERIFY(!sheet);
    }

    void escapeEndsTheSheetLikeItsButtons()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        QPointer<SizedSheet> sheet = new SizedSheet(QStringLiteral("Edit Labels"), 0, 40);
        int answers = 0;
        sheet->openAsSheetModalForWindow(&window, [&answers](int) { ++answers; });
        sheet->release();
        QVERIFY(QTest::qWaitForWindowExposed(sheet->sheet()));
        // The key goes to the sheet's window, not to a button. One key press must give exactly one
        // answer, so a close path that reported twice would fail here.
        QTest::keyClick(sheet->sheet(), Qt::Key_Escape);
        QCOMPARE(answers, 1);
        QVERIFY(sheet->calls.contains(QStringLiteral("willClose")));
        QTRY_VERIFY(!sheet);
    }

    // The throttle: a pass of the event loop at most every 0.2 seconds.
    void progressRefreshesAreThrottled_data()
    {
        // Times are milliseconds after the first call. A refresh needs strictly more than 200
        // since the last refresh, not since the last call. In "steady reports" 0 refreshes, 150
        // waits, 300 refreshes, 450 is only 150 later and waits, 600 refreshes and 750 waits,
        // making 3.
        QTest::addColumn<QList<int>>("callTimes");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("first call refreshes") << QList<int> {0} << 1;
        QTest::newRow("ten calls within 0.1 s")
            << QList<int> {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100} << 1;
        QTest::newRow("exactly 0.2 s later waits") << QList<int> {0, 200} << 1;
        QTest::newRow("after 0.2 s refreshes again") << QList<int> {0, 50, 201} << 2;
        QTest::newRow("steady reports") << QList<int> {0, 150, 300, 450, 600, 750} << 3;
    }

    void progressRefreshesAreThrottled()
    {
        QFETCH(QList<int>, callTimes);
        QFETCH(int, refreshes);
        ProgressWindow progress(nullptr);
        qint64 now = 1000;
        // The window reads time through this lambda, so changing now moves its clock and the test
        // never has to sleep.
        progress.setClockForTesting([&now] { return now; });
        progress.open();
        // Taken after open() so that refreshes made while opening are not counted against the row.
        const int opened = progress.refreshCount();
        for (int time : std::as_const(callTimes)) {
            now = 1000 + time;
            // The remainder keeps the value between 0 and 99, for example 750 gives 50. A negative
            // value would switch the indicator to indeterminate instead.
            progress.setProgress(time % 100);
        }
        QCOMPARE(progress.refreshCount() - opened, refreshes);
        progress.close();
    }

    void progressCanBeIndeterminateAndCancelled()
    {
        QWidget window;
        window.resize(700, 500);
        window.show();
        auto progress = ProgressWindow::make(&window);
        progress->setHeadlineTextString(QStringLiteral("Importing the GEDCOM file…"));
        progress->setInformativeTextString(QStringLiteral("Smith family"));
        progress->setProgressTextUnderIndicator(QStringLiteral("1200 of 4000 persons"));
        progress->open();
        QVERIFY(progress->progressWindow()->isVisible());
        progress->setProgress(-1);
        QVERIFY(progress->isIndeterminate());
        progress->setProgress(40);
        QVERIFY(!progress->isIndeterminate());
        QCOMPARE(progress->progress(), 40.0);

        // The button shows only with both a target and an action.
        QObject target;
        int cancels = 0;
        progress->setCancelTarget(&target);
        QVERIFY(progress->cancelButton()->isHidden());
        progress->setCancelAction([&cancels] { ++cancels; });
        QVERIFY(!progress->cancelButton()->isHidden());
        QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        QCOMPARE(cancels, 1);
        qDebug() << "progress" << shot(progress->progressWindow(), QStringLiteral("ProgressWindow"));
        // A progress window whose window went away keeps answering.
        QPointer<ProgressWindow> held = progress.get();
        // Dropping the handle from make() must not destroy a window that is still open; close()
        // ends that self-hold, and the object then goes away in its own time.
        progress.reset();
        QVERIFY(held); // open: it holds itself
        held->close();
        QTRY_VERIFY(!held);
    }

    void theSaveSheetAsksForANonEmptyName()
    {
        QWidget window;
        window.resize(700, 500);
        window.show();
        auto *sheet = new CustomSaveSheetController(QString());
        CancelOnlyDelegate delegate;
        sheet->setDelegate(&delegate);
        sheet->setMessageText(QStringLiteral("Save the new family tree"));
        sheet->setInformativeText(QStringLiteral("Enter a name for the family tree."));
        sheet->openSheetForWindow(&window);
        sheet->release();
        // The empty name passed to the constructor leaves the field empty, so saving starts
        // disabled. One typed character is enough to enable it.
        QVERIFY(sheet->saveNameField()->text().isEmpty());
        QVERIFY(!sheet->saveButton()->isEnabled());
        QTest::keyClicks(sheet->saveNameField(), QStringLiteral("S"));
        QVERIFY(sheet->saveButton()->isEnabled());
        QTest::keyClicks(sheet->saveNameField(), QStringLiteral("mith"));
        qDebug() << "save sheet" << shot(sheet->saveSheet(), QStringLiteral("CustomSaveSheet"));
        // Taken before the click, because cancelling ends the sheet and the raw pointer must not
        // be used afterwards.
        QPointer<CustomSaveSheetController> held = sheet;
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QCOMPARE(delegate.cancels, 1);
        QTRY_VERIFY(!held);
    }

    void aSecondStartHandsItsFilesToTheFirst()
    {
        // The process id keeps test runs going on at the same time from answering each other's
        // listener.
        const QString name = QStringLiteral("kinweave-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(name);
        QStringList received;
        bool called = false;
        QVERIFY(first.listen([&](const QStringList &files) {
            received = files;
            called = true;
        }));
        // The second start runs elsewhere; here its blocking send runs on a helper thread.
        bool delivered = false;
        std::thread second([&] {
            SingleInstance client(name);
            delivered = client.sendToRunningInstance(
                {QStringLiteral("/home/a/Smith.kwvpkg"), QStringLiteral("relative.ged")});
        });
        // Polling runs this thread's event loop, which the listener needs to take the message
        // while the client blocks. Joining comes after that, and delivered is read only once the
        // join has made the other thread's write visible.
        QTRY_VERIFY(called);
        second.join();
        QVERIFY(delivered);
        // Only absolute paths are taken.
        QCOMPARE(received, QStringList({QStringLiteral("/home/a/Smith.kwvpkg")}));
        // A second listener on the same name does not start.
        SingleInstance other(name);
        QVERIFY(!other.listen({}));
    }
};

KW_TEST_MAIN(TestSheets)
#include "tst_sheets.moc"
