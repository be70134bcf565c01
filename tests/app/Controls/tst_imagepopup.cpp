/*
 * Exercises the pop-up image buttons and two item-view cells by sending synthetic mouse and key
 * events to shown widgets and checking what opens, is drawn or is selected. An open menu holds up
 * the test that clicked, so a timer-driven watcher has to be running before the click; it notes
 * the menu's position and first title, then dismisses it with Return. The checks after the click
 * read the watcher's fields, a delegate's log or values captured by lambdas. Some tests also save
 * screenshots into the binary directory, which are not compared with anything.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/ImagePopUpButton.h"
#include "app/Controls/MyImageCell.h"
#include "app/Controls/TextAndButtonCell.h"

#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
// Draws a 12-pixel grey disc with a 2-pixel margin all round on a 16 by 16 image. The transparent
// fill has to come first, because a new QImage holds uninitialised pixels.
QImage gearImage()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(90, 90, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return image;
}

// Stands in for a delegate that picks a menu per row. It logs the user data of the asking button
// on each call, so a test can count the calls as well as see who asked. While answer is null it
// offers no menu.
class RowMenus : public ImagePopUpButtonDelegate
{
public:
    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override
    {
        asked.append(button->userData().toString());
        return answer;
    }
    QMenu *answer = nullptr;
    QStringList asked;
};

// Records where the next menu opened and closes it by choosing its first item.
class MenuWatcher : public QObject
{
public:
    // The timer starts here, so a watcher must be created before the event that opens the menu.
    // Connecting through a member function pointer works without Q_OBJECT in this class.
    MenuWatcher()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &MenuWatcher::poll);
        m_timer.start();
    }
    bool opened = false;
    QPoint position;
    QString title;
    // While the menu is open: the button's window (the button highlighted) and the menu.
    QWidget *windowToShoot = nullptr;

private:
    // Runs from the event loop that spins while the menu is open, which is how it can act before
    // the click in the test returns.
    void poll()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            // Polling ends on the 201st miss, after about two seconds at 10 ms each, and opened
            // then stays false.
            if (++m_attempts > 200)
                m_timer.stop();
            return;
        }
        // Stopping here limits each watcher to one menu; a later menu needs a new watcher.
        m_timer.stop();
        opened = true;
        position = menu->pos();
        title = menu->actions().isEmpty() ? QString() : menu->actions().first()->text();
        // The pictures have to be taken before Return is sent, since that closes the menu and ends
        // the button's highlight.
        if (windowToShoot) {
            windowToShoot->grab().save(QStringLiteral(KW_BINARY_DIR "/ImagePopUpButtonOpen.png"));
            menu->grab().save(QStringLiteral(KW_BINARY_DIR "/ImagePopUpButtonMenu.png"));
        }
        // Return triggers the active item, so the first one is made active; an empty menu has none
        // to choose.
        if (!menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    }
    QTimer m_timer;
    int m_attempts = 0;
};
} // namespace

class TestImagePopUp : public QObject
{
    Q_OBJECT

private slots:
    // The x position stays at 12 while y follows the height: 15 high gives the plain offset of 6,
    // and the 5 extra pixels of a 20 high button move it to 11.
    void theMenuOpensAtTheOffsetBelowTallButtons_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("20 high") << 20 << QPoint(12, 11);
        QTest::newRow("15 high") << 15 << QPoint(12, 6);
    }
    void theMenuOpensAtTheOffsetBelowTallButtons()
    {
        QFETCH(int, height);
        QFETCH(QPoint, position);
        QWidget window;
        window.setGeometry(100, 100, 200, 100);
        ImagePopUpButton button(QRect(40, 30, 20, height), gearImage(), &window);
        QCOMPARE(button.menuOffset(), QPointF(12, 6));
        QVERIFY(button.highlightsWhenDown());
        QCOMPARE(button.menuPositionInButton(), position);
        QMenu own;
        own.addAction(QStringLiteral("Own"));
        button.setMenu(&own);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MenuWatcher watcher;
        watcher.windowToShoot = &window;
        QAction *chosen = nullptr;
        connect(&own, &QMenu::triggered, &own, [&chosen](QAction *a) { chosen = a; });
        // The click lands at (5, 5), away from the expected menu position, so the position check
        // shows that the menu is placed by the button and not by the pointer.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(watcher.opened);
        QCOMPARE(watcher.position, button.mapToGlobal(position));
        QCOMPARE(chosen, own.actions().first());
        // The menu has closed by now, so the button must no longer report one as open.
        QVERIFY(!button.openMenu());
    }

    void theDelegatesMenuComesFirstAndNoneFallsBackToTheButtons()
    {
        QWidget window;
        ImagePopUpButton button(QRect(0, 0, 20, 20), gearImage(), &window);
        button.setUserData(QStringLiteral("row 3"));
        QMenu own;
        own.addAction(QStringLiteral("Own"));
        QMenu rows;
        rows.addAction(QStringLiteral("Row"));
        button.setMenu(&own);
        RowMenus delegate;
        button.setImagePopUpButtonDelegate(&delegate);
        window.show();
        // In the first round the delegate answers null and the button's own menu opens; in the
        // second it answers with a menu that wins. Each watcher lives in its own block, so its
        // timer is gone before the next click.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            MenuWatcher watcher;
            QTest::mouseClick(&button, Qt::LeftButton);
            QCOMPARE(watcher.title, QStringLiteral("Own"));
        }
        delegate.answer = &rows;
        {
            MenuWatcher watcher;
            QTest::mouseClick(&button, Qt::LeftButton);
            QCOMPARE(watcher.title, QStringLiteral("Row"));
        }
        // Two entries mean that the delegate was asked once per click, including the time it had
        // no menu to give.
        QCOMPARE(delegate.asked, (QStringList {QStringLiteral("row 3"), QStringLiteral("row 3")}));
        // Without any menu a press does nothing and the button sends no action of its own.
        button.setImagePopUpButtonDelegate(nullptr);
        button.setMenu(nullptr);
        int clicks = 0;
        connect(&button, &QAbstractButton::clicked, &button, [&clicks] { ++clicks; });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 0);
    }

    void spaceOpensTheMenuAndReturnDoesNot()
    {
        QWidget window;
        ImagePopUpButton button(QRect(0, 0, 20, 20), gearImage(), &window);
        QMenu own;
        own.addAction(QStringLiteral("Own"));
        button.setMenu(&own);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        button.setFocus();
        {
            // Had Return opened the menu, the watcher would have seen and closed it, setting
            // opened.
            MenuWatcher watcher;
            QTest::keyClick(&button, Qt::Key_Return);
            QCoreApplication::processEvents();
            QVERIFY(!watcher.opened);
        }
        MenuWatcher watcher;
        QTest::keyClick(&button, Qt::Key_Space);
        QVERIFY(watcher.opened);
    }

    void theOlderButtonAnnouncesItsMenuFirst()
    {
        QWidget window;
        MyImagePopUpButton button(QRect(0, 0, 20, 15), gearImage(), &window);
        QVERIFY(!button.highlightsWhenDown());
        // The menu starts empty and gets its only item from the observer, so the title "Added" can
        // be read only if the notification ran while the menu could still be filled.
        QMenu own;
        button.setMenu(&own);
        QObject owner;
        int announced = 0;
        NotificationCenter::defaultCenter()->addObserver(&owner,
            QString::fromLatin1(ControlKeys::MyImagePopUpButtonWillPopUpNotification), &button,
            [&announced, &own](const Notification &) {
                ++announced;
                // Observers may fill the menu now.
                own.addAction(QStringLiteral("Added"));
            });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MenuWatcher watcher;
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(announced, 1);
        QCOMPARE(watcher.title, QStringLiteral("Added"));
        QCOMPARE(watcher.position, button.mapToGlobal(QPoint(12, 6)));
    }

    void theImageCellFitsAndCentresItsImage()
    {
        // The 100 by 50 image is scaled by 0.4 to 40 by 20, leaving 20 spare pixels, 10 above and
        // 10 below. The 20 by 20 image is enlarged to 40 by 40; its half-pixel margin puts the top
        // at 5.5, which is expected as 6.
        QCOMPARE(
            MyImageCell::imageRectForFrame(QRectF(0, 0, 40, 40), QSizeF(100, 50)), QRectF(0, 10, 40, 20));
        QCOMPARE(
            MyImageCell::imageRectForFrame(QRectF(10, 5, 40, 41), QSizeF(20, 20)), QRectF(10, 6, 40, 40));

        // Drawn in a table: a wide red image fills the middle band of its square cell only.
        QImage wide(100, 50, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QStandardItemModel model(1, 1);
        auto *item = new QStandardItem;
        item->setData(wide, Qt::DecorationRole);
        model.setItem(0, 0, item);
        QTableView table;
        table.setModel(&model);
        table.setItemDelegateForColumn(0, new MyImageCell(&table));
        table.setColumnWidth(0, 40);
        table.setRowHeight(0, 40);
        // With the grid shown, visualRect would be a pixel smaller each way; without it the cell
        // is the full 40 by 40.
        table.setShowGrid(false);
        table.resize(120, 80);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The viewport is grabbed rather than the table because visualRect gives viewport
        // coordinates, without the headers. The red band covers rows 10 to 29 of the cell, so the
        // samples 4 pixels from its top and bottom edges fall outside it.
        const QImage shot = table.viewport()->grab().toImage();
        table.grab().save(QStringLiteral(KW_BINARY_DIR "/MyImageCell.png"));
        const QRect cell = table.visualRect(model.index(0, 0));
        QCOMPARE(shot.pixelColor(cell.center()), QColor(Qt::red));
        QVERIFY(shot.pixelColor(cell.center().x(), cell.top() + 4) != QColor(Qt::red));
        QVERIFY(shot.pixelColor(cell.center().x(), cell.bottom() - 4) != QColor(Qt::red));
    }

    void clickingTheCellButtonSendsItsActionWithoutSelecting()
    {
        QStandardItemModel model(3, 1);
        for (int row = 0; row < 3; ++row)
            model.setItem(row, 0, new QStandardItem(QStringLiteral("Source %1").arg(row + 1)));
        QTableView table;
        table.setModel(&model);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.setColumnWidth(0, 180);
        table.resize(220, 120);
        auto *cell = new TextAndButtonCell(&table);
        cell->setButtonIcon(gearImage());
        QList<int> pressedRows;
        cell->setButtonAction([&pressedRows](TextAndButtonCell *, const QModelIndex &index) {
            pressedRows.append(index.row());
        });
        table.setItemDelegateForColumn(0, cell);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The button takes the rightmost 16 pixels at full cell height: 180 - 16 = 164.
        QCOMPARE(TextAndButtonCell::buttonRectForCellFrame(QRect(0, 0, 180, 20)), QRect(164, 0, 16, 20));

        const QRect second = table.visualRect(model.index(1, 0));
        // A click on the button of the second row must report row 1 and leave the selection empty.
        QTest::mouseClick(
            table.viewport(), Qt::LeftButton, {}, TextAndButtonCell::buttonRectForCellFrame(second).center());
        QCOMPARE(pressedRows, QList<int> {1});
        QVERIFY(table.selectionModel()->selectedRows().isEmpty());
        table.grab().save(QStringLiteral(KW_BINARY_DIR "/TextAndButtonCell.png"));

        // At x = 20 the click is left of the button, so the row is selected as usual and no
        // further press is logged.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(20, second.center().y()));
        QCOMPARE(pressedRows, QList<int> {1});
        QCOMPARE(table.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table.selectionModel()->selectedRows().first().row(), 1);
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this source file
// and not in a header.
KW_TEST_MAIN(TestImagePopUp)
#include "tst_imagepopup.moc"
