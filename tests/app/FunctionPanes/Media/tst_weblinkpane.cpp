/*
 * Runs the editor of a place's web link against a small HTTP server on the loopback interface and
 * checks when pages are fetched, when a page's title goes into the link and which addresses reach
 * the desktop. Each test opens a database with one place, opens the place sheet, creates a link on
 * that place and shows its editor. Changes then go in through the model or the form's fields, and
 * the outcome is read from the web view, the link and the server's list of requests. The
 * environment for the web engine has to be set before the application object is made, which is why
 * main is written out here.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/Media/MediaPaneTestSupport.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPaneContentViews.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPanes.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditURLMediaSheetPane_URLSubView.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/MainWindow/ObjectEditDescriptions.h"

#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Place.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Web pages on the loopback interface, each titled as its path says ("/t" is titled "T"); every
// request is written down.
class PageServer : public QObject
{
    Q_OBJECT
public:
    PageServer()
    {
        // One newConnection signal can stand for several waiting sockets, so the loop takes them
        // until the queue answers null.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                // The sockets are children of the server; without this they would pile up until
                // the server itself goes.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one. That is why address() asks the server
        // for its port instead of using a constant.
        m_server.listen(QHostAddress::LocalHost);
    }
    QString address(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // The paths in the order they were asked for, without the icon requests. Tests clear it to
    // look at one stretch of their run alone.
    QStringList requests;

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray head = socket->readAll();
        // "GET /t HTTP/1.1" splits into "GET", "/t" and the rest, so the word at index 1 is the
        // path.
        const QList<QByteArray> words = head.split(' ');
        if (words.size() < 2)
            return;
        const QString path = QString::fromLatin1(words.at(1));
        // A browser asks for the icon of its own accord. Written down, it would upset the tests
        // that compare the whole list of requests.
        if (path == QLatin1String("/favicon.ico")) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        requests.append(path);
        QByteArray title = path.mid(1).toUpper().toUtf8();
        QByteArray body = "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>"
            + "<a id=\"local\" href=\"file:///etc/passwd\">local</a></body></html>";
        if (path == QLatin1String("/untitled"))
            body = "<html><body>no title</body></html>";
        // The length is counted in bytes of the finished body. Closing after each answer means the
        // next page arrives on a new socket, so answer() never has to tell two requests on one
        // connection apart.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: "
                      "close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // The socket closes after the written bytes have gone out, and its disconnected signal
        // then deletes it.
        socket->disconnectFromHost();
    }
    QTcpServer m_server;
};

} // namespace

class TestWebLinkPane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip in initTestCase leaves out the whole class, so no test below has to ask again
        // whether a web view can be made.
        if (!EditURLMediaSheetPane_URLSubView::webViewUnavailableReason().isEmpty())
            QSKIP(qPrintable(QStringLiteral("No web view on this display: ")
                + EditURLMediaSheetPane_URLSubView::webViewUnavailableReason()));
    }

    void aLinkFollowsItsAddressAndAdoptsTheFirstTitle()
    {
        // Declared before the database so that it is destroyed after it: the window with its web
        // view is gone before the server stops answering.
        PageServer server;
        EditorPaneTestDatabase db(QStringLiteral("WebLink"), [](ManagedObjectContext *context) {
            context->createNewPlace()->setPlace(QStringLiteral("Kalmar"));
        });
        QVERIFY(db.window);
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        auto *place = dynamic_cast<Place *>(db.context()->objectsOfEntity(QStringLiteral("Place")).value(0));
        MediaURL *link = place->createNewMediaURL();
        // The title has to be null here, not merely empty: null is the state in which a link takes
        // a page's title, while an emptied one is kept, as the next test shows.
        QVERIFY(link && link->valueForKey(QStringLiteral("title")).isNull());
        link->setUrl(server.address(QStringLiteral("/t")));
        ObjectEditDescriptions::showEditorOfObject(db.controller(), link);
        QTRY_VERIFY(db.pane<EditURLMediaSheetPane>());
        EditURLMediaSheetPane *pane = db.pane<EditURLMediaSheetPane>();
        EditURLMediaSheetPane_URLSubView *viewer = pane->urlSubView();
        QVERIFY(viewer && viewer->webView());
        auto *view = qobject_cast<QWebEngineView *>(viewer->webView());
        QVERIFY(view);

        // The untitled link takes the title of its page.
        QTRY_COMPARE_WITH_TIMEOUT(link->title(), QStringLiteral("T"), 20000);
        QCOMPARE(server.requests, QStringList {"/t"});

        // A link clicked inside the page to a local file goes nowhere.
        QSignalSpy urls(view, &QWebEngineView::urlChanged);
        // The second statement gives the test something to wait for. A click that goes nowhere
        // leaves no trace, but once "/after" has been fetched the click has certainly been dealt
        // with.
        view->page()->runJavaScript(QStringLiteral("document.getElementById('local').click();"
                                                   "location.href = '%1';")
                                        .arg(server.address(QStringLiteral("/after"))));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 20000);
        QCOMPARE(server.requests.last(), QStringLiteral("/after"));
        QTRY_COMPARE(view->url().path(), QStringLiteral("/after"));
        // Each address the view passed through since the spy was made is looked at, so even a
        // short stop at the local file would be found.
        for (const QList<QVariant> &change : std::as_const(urls))
            QCOMPARE(change.first().toUrl().scheme(), QStringLiteral("http"));
        QCOMPARE(link->title(), QStringLiteral("T"));

        // Typed letter by letter into the link field: one fetch, after the pause, of the whole address;
        // the title adopted first stays.
        auto *form = db.sheetBlock<EditURLMediaSheetPane_InformationContentView>(pane->editSheetView());
        QVERIFY(form);
        auto *field = form->findChild<QLineEdit *>(QStringLiteral("urlField"));
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Clearing blanks the view at once, without waiting for the pause.
        QCOMPARE(link->url(), QString());
        QVERIFY(!viewer->loadedURL().isValid());
        QTRY_COMPARE(view->url(), QUrl(QStringLiteral("about:blank")));
        // Emptied so that the comparison after typing sees the requests caused by the typing
        // alone.
        server.requests.clear();
        QTest::keyClicks(field, server.address(QStringLiteral("/typed")));
        QCOMPARE(link->url(), server.address(QStringLiteral("/typed")));
        // The model already holds the whole address while nothing has been fetched: the pause
        // holds back the page, not the model.
        QVERIFY(server.requests.isEmpty());
        // The whole list is compared. Had the pause not held, paths typed halfway, such as "/ty",
        // would stand in it as well.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests, QStringList {"/typed"}, 20000);
        QTRY_COMPARE(view->url().path(), QStringLiteral("/typed"));
        QTRY_COMPARE(view->title(), QStringLiteral("TYPED"));
        QCOMPARE(link->title(), QStringLiteral("T"));

        // Addresses that are no web pages never load: the view is blank at once and stays so.
        for (const QString &unsafe : {QStringLiteral("file:///etc/passwd"),
                 QStringLiteral("javascript:alert(1)"), QStringLiteral("data:text/html,<title>X</title>")}) {
            link->setUrl(unsafe);
            QVERIFY2(!viewer->loadedURL().isValid(), qPrintable(unsafe));
            QTRY_COMPARE(view->url(), QUrl(QStringLiteral("about:blank")));
        }
        // A web address after the refused ones shows that the viewer still loads. The two entries
        // compared below also show that nothing was fetched in between.
        link->setUrl(server.address(QStringLiteral("/last")));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.last(), QStringLiteral("/last"), 20000);
        QCOMPARE(server.requests, (QStringList {"/typed", "/last"}));
        QCOMPARE(link->title(), QStringLiteral("T"));
    }

    // A title the user empties stays empty when the next page arrives; a page without a title of its
    // own gives none.
    void anEmptiedTitleIsKept()
    {
        PageServer server;
        EditorPaneTestDatabase db(QStringLiteral("WebLinkTitles"), [](ManagedObjectContext *context) {
            context->createNewPlace()->setPlace(QStringLiteral("Ystad"));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        auto *place = dynamic_cast<Place *>(db.context()->objectsOfEntity(QStringLiteral("Place")).value(0));
        MediaURL *bare = place->createNewMediaURL();
        bare->setUrl(server.address(QStringLiteral("/untitled")));
        ObjectEditDescriptions::showEditorOfObject(db.controller(), bare);
        QTRY_VERIFY(db.pane<EditURLMediaSheetPane>());
        EditURLMediaSheetPane *pane = db.pane<EditURLMediaSheetPane>();
        auto *view = qobject_cast<QWebEngineView *>(pane->urlSubView()->webView());
        QVERIFY(view);
        // This page brings no title to wait for, so the end of its load is the signal that the
        // link's title can be checked.
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        QVERIFY(finished.wait(20000));
        QCOMPARE(server.requests, QStringList {"/untitled"});
        QVERIFY(bare->valueForKey(QStringLiteral("title")).isNull());

        bare->setUrl(server.address(QStringLiteral("/t")));
        QTRY_COMPARE_WITH_TIMEOUT(bare->title(), QStringLiteral("T"), 20000);
        // The user empties the title in the form; the next page leaves it so.
        auto *form = db.sheetBlock<EditURLMediaSheetPane_InformationContentView>(pane->editSheetView());
        QVERIFY(form);
        auto *field = form->findChild<QLineEdit *>(QStringLiteral("titleField"));
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(bare->title(), QString());
        bare->setUrl(server.address(QStringLiteral("/other")));
        // Waits on the view's title, since the link's title is expected not to move and so cannot
        // show that the page has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("OTHER"), 20000);
        QCOMPARE(bare->title(), QString());
    }

    // The open button hands the desktop web and mail addresses only.
    void theOpenButtonPassesOnlyWebAndMailAddresses()
    {
        EditorPaneTestDatabase db(QStringLiteral("WebLinkOpen"), [](ManagedObjectContext *context) {
            context->createNewPlace()->setPlace(QStringLiteral("Lund"));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        auto *place = dynamic_cast<Place *>(db.context()->objectsOfEntity(QStringLiteral("Place")).value(0));
        MediaURL *link = place->createNewMediaURL();
        // Gives the editor something to show that needs neither the server nor a network.
        link->setUrl(QStringLiteral("about:blank"));
        ObjectEditDescriptions::showEditorOfObject(db.controller(), link);
        QTRY_VERIFY(db.pane<EditURLMediaSheetPane>());
        // A click aimed at a button that is still moving could miss it.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        auto *button = db.window->findChild<ButtonBarButton *>(QStringLiteral("safariButton"));
        QVERIFY(button && button->isVisible());

        OpenedURLs opened;
        // The schemes that must not be passed on get a handler too. If one were passed on, it
        // would land in opened and fail the comparison instead of starting a program on the
        // desktop.
        const QStringList schemes = {"http", "https", "mailto", "file", "javascript", "data", "ftp", "about"};
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &opened, "open");
        // First what the link holds, then what the desktop should receive; an empty second text
        // means nothing is handed over. A bare host gains https and a bare mail address gains
        // mailto.
        const QList<std::pair<QString, QString>> cases = {
            {"http://example.org/a", "http://example.org/a"},
            {"example.org", "https://example.org"},
            {"someone@example.org", "mailto:someone@example.org"},
            {"file:///etc/passwd", ""},
            {"javascript:alert(1)", ""},
            {"ftp://example.org/f", ""},
            {"", ""},
        };
        for (const auto &[typed, handed] : cases) {
            opened.urls.clear();
            link->setUrl(typed);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(opened.urls, handed.isEmpty() ? QList<QUrl>() : QList<QUrl> {QUrl(handed)});
        }
        // The handlers hold for the whole process, so they are taken off again while opened still
        // exists.
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
};

// The engine's sandbox is off for this test's own process only: the tests may run as the
// administrator and on a display without graphics acceleration.
int main(int argc, char *argv[])
{
    // Both variables are read when the engine starts, so they have to be in place before the
    // application and the first web view.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-dev-shm-usage");
    TestEnvironment environment;
    QApplication app(argc, argv);
    kwTestApplicationStarted();
    // Fixes the resolution at 96 dpi so that font sizes do not depend on the display the tests run
    // on.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWebLinkPane tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_weblinkpane.moc"
