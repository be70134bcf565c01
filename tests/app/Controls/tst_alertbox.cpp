/*
 * Opens alert boxes at a button in a real window, sends them mouse and key events, and checks what
 * they report back. A test builds the anchor window first, fills in the alert, sets the commit
 * action where it needs one, and then shows the alert attached to the button. Geometry is measured
 * on the content view once the alert is shown. Results are read from the alert's last clicked
 * tags, which hold -1 as long as no button was clicked.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/AlertBoxWidget.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// A window with a button to hang the alert from, as the callers do.
struct Anchor
{
    // The button is a child of the window and is deleted with it. It sits in the middle across:
    // 250 plus half of 100 is 300, half of the window's 600.
    Anchor()
    {
        window.resize(600, 400);
        button = new QPushButton(QStringLiteral("Delete"), &window);
        button->setGeometry(250, 300, 100, 24);
        window.show();
    }
    QWidget window;
    QPushButton *button = nullptr;
};
} // namespace

class TestAlertBox : public QObject
{
    Q_OBJECT

private slots:
    // The alert is on the heap without a parent because the test also checks that it deletes
    // itself after closing.
    void clickingAButtonCommitsWithItsTag()
    {
        Anchor anchor;
        QVERIFY(QTest::qWaitForWindowExposed(&anchor.window));
        auto *alert = new AlertBoxWidget(300);
        alert->setAlertTextHeadline(QStringLiteral("Delete this person?"));
        alert->setAlertTextString(
            QStringLiteral("The person and all of their events are removed from the tree."));
        QPushButton *confirm = alert->addButtonWithTitle(QStringLiteral("Delete"), 10);
        QPushButton *cancel = alert->addButtonWithTitle(QStringLiteral("Cancel"), 0);
        QList<qint32> committed;
        // The tag is read inside the action, so this also checks that the alert stores the tag
        // before it commits.
        alert->setCommitTargetAndAction(&anchor.window, [&committed](BaseFloatingWidget *widget) {
            committed.append(static_cast<AlertBoxWidget *>(widget)->lastButtonClickedTag());
        });
        // The guard turns null when the alert is deleted, so the last check never touches the dead
        // object.
        QPointer<AlertBoxWidget> guard(alert);
        alert->showAttachedToView(anchor.button, QSizeF(-1, -1), 1);
        QVERIFY(alert->isOpen());

        // Confirm flush right, cancel to its left 5 points apart, both in the bottom row.
        const QWidget *content = alert->contentView();
        // QRect::right() is left plus width minus 1, so a button that ends flush in a 300 wide
        // content view has right() 299. The same holds for bottom(), hence the +1 in these checks.
        QCOMPARE(confirm->geometry().right() + 1, content->width());
        QCOMPARE(cancel->geometry().right() + 1 + 5, confirm->geometry().left());
        QCOMPARE(confirm->geometry().bottom() + 1, content->height());
        QCOMPARE(alert->headlineTextField()->geometry(), QRect(0, 0, 300, 28));
        // What remains after one button row of 24 and the 40 of the headline part is the room for
        // the message text.
        const int textHeight = content->height() - 24 - 40;
        QVERIFY(textHeight > 0);
        alert->popoverWindow()->grab().save(QStringLiteral(KW_BINARY_DIR "/AlertBox.png"));

        QTest::mouseClick(confirm, Qt::LeftButton);
        // The whole list is compared, so a second commit for the same click would fail too.
        QCOMPARE(committed, QList<qint32> {10});
        QTRY_VERIFY(!guard); // a shown alert without a parent goes away once closed
    }

    void closingWithoutAClickDoesNotCommit()
    {
        // The anchor is declared before the alert, so the alert is destroyed first, while its
        // window still exists.
        Anchor anchor;
        QVERIFY(QTest::qWaitForWindowExposed(&anchor.window));
        AlertBoxWidget alert(250);
        alert.setAlertTextHeadline(QStringLiteral("Remove?"));
        alert.addButtonWithTitle(QStringLiteral("Remove"), 3);
        bool committed = false;
        alert.setCommitTargetAndAction(
            &anchor.window, [&committed](BaseFloatingWidget *) { committed = true; });
        alert.showAttachedToView(anchor.button, QSizeF(-1, -1), 1);
        QTest::keyClick(alert.popoverWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!alert.isOpen());
        QVERIFY(!committed);
        // -1 stands apart from real tags, which may be 0, as Cancel has in the test above.
        QCOMPARE(alert.lastButtonClickedTag(), -1);
    }

    // Qt Test runs the test once for each row. A buttonRow of -1 means that no button is added.
    // Without a message text the headline part takes 40, each button row adds 24 and the table
    // adds 150, so a table makes 40 + 150 = 190.
    void theHeightCountsTextRowsAndTable_data()
    {
        QTest::addColumn<int>("buttonRow");
        QTest::addColumn<bool>("table");
        QTest::addColumn<int>("height");
        QTest::newRow("headline only") << -1 << false << 40;
        QTest::newRow("a button in row 2 makes three rows") << 2 << false << 3 * 24 + 40;
        QTest::newRow("headline and table") << -1 << true << 190;
    }
    void theHeightCountsTextRowsAndTable()
    {
        QFETCH(int, buttonRow);
        QFETCH(bool, table);
        QFETCH(int, height);
        Anchor anchor;
        AlertBoxWidget alert(200);
        alert.setAlertTextHeadline(QStringLiteral("Choose"));
        if (buttonRow >= 0)
            alert.addButtonWithTitle(QStringLiteral("OK"), 1, buttonRow);
        alert.setShowsOptionsWidget(table);
        alert.showAttachedToView(anchor.button, QSizeF(-1, -1), 1);
        QCOMPARE(alert.contentView()->height(), height);
        QCOMPARE(alert.headlineTextField()->geometry(), QRect(0, 0, 200, 28));
        // Rows count from 0 and the empty ones below the button's row count as well: row 2 gives
        // three left positions.
        if (buttonRow >= 0)
            QCOMPARE(alert.lastButtonLeftPositions().size(), buttonRow + 1);
        if (table)
            QCOMPARE(alert.optionsTableView()->geometry(), QRect(0, 40, 200, 150));
        alert.close();
    }

    void clickingAnOptionCommitsWithItsTagAndUserInfo()
    {
        Anchor anchor;
        QVERIFY(QTest::qWaitForWindowExposed(&anchor.window));
        AlertBoxWidget alert(300);
        alert.setAlertTextHeadline(QStringLiteral("Which person?"));
        alert.setShowsOptionsWidget(true);
        OptionsTableView *table = alert.optionsTableView();
        // Asking for the table a second time must keep the existing one, or options already added
        // would be lost.
        alert.setShowsOptionsWidget(true);
        QCOMPARE(alert.optionsTableView(), table);
        table->addOptionWithTitle(QStringLiteral("Keep mine"), QImage(), 4, QStringLiteral("mine"));
        table->addOptionWithTitle(QStringLiteral("Take theirs"), QImage(), 7, QStringLiteral("theirs"));
        int commits = 0;
        alert.setCommitTargetAndAction(&anchor.window, [&commits](BaseFloatingWidget *) { ++commits; });
        alert.showAttachedToView(anchor.button, QSizeF(-1, -1), 1);
        alert.popoverWindow()->grab().save(QStringLiteral(KW_BINARY_DIR "/AlertBoxOptions.png"));

        QListWidget *list = table->tableView();
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the list itself. Item 1 is the second option, with tag 7.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(commits, 1);
        QCOMPARE(alert.lastClickedTagInOptionTableView(), 7);
        QCOMPARE(alert.lastClickedUserInfoInOptionsTableView().toString(), QStringLiteral("theirs"));
        // A click on an option commits but leaves the button tag alone, so a caller can tell the
        // two apart.
        QCOMPARE(alert.lastButtonClickedTag(), -1);

        alert.setShowsOptionsWidget(false);
        QVERIFY(!alert.optionsTableView());
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included below it.
KW_TEST_MAIN(TestAlertBox)
#include "tst_alertbox.moc"
