/*
 * Drives the web search pane and the wiki browser popover as a user would, with real mouse and key
 * events on a live web engine, against an HTTP server on this computer. A test first points the
 * engine or wiki setting at its address, then opens the interface, waits for asynchronous loads
 * and compares requests, page, person and undo state. The helpers before the test class turn page
 * elements into selections, clicks and menus. Panes are replaced when the database mode or the
 * history changes, so pointers to them must be fetched again after such a step. Settings go into
 * the shared user defaults, so they are written before the search or link that reads them.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/LoopbackHttpServer.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/WebSearch/BaseSearchEngine.h"
#include "app/FunctionPanes/Edit/WebSearch/WebBrowserWidget.h"
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane_SearchParameters.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane_WebView.h"
#include "app/FunctionPanes/Edit/WebSearch/WikiAPIInterface.h"
#include "app/Lists/SectionedListSubViewController.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QDesktopServices>
#include <QScreen>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <optional>

namespace {
namespace K = SearchInformationKeys;

// The tests reach into this page by its ids "date" and "town" and know it has loaded by its title,
// so these and the selected texts must change together with them. The date differs from the birth
// date that Anna starts with, so writing it to her is visible.
const QByteArray resultPage = "<html><head><title>Passengers</title></head><body><h1>Passengers</h1>"
                              "<p>Anna Smith, born <span id=\"date\">12 May 1851</span> in "
                              "<span id=\"town\">Cork</span>.</p></body></html>";

// Fills the database for the tests here. The birth date's year comes back in the posted form, and
// both names before the last one are joined there. Otto gets names and nothing else, so switching
// from Anna to him also has to empty the place and date fields.
void fillAnna(ManagedObjectContext *context)
{
    Person *anna = context->createNewPerson();
    anna->setFirstName(QStringLiteral("Anna"));
    anna->setNameMiddle(QStringLiteral("Maria"));
    anna->setLastName(QStringLiteral("Smith"));
    anna->setBirthDate(QStringLiteral("5 MAR 1850"));
    anna->setBirthPlace(QStringLiteral("New York"));
    anna->setDeathDate(QStringLiteral("1920"));
    anna->setDeathPlace(QStringLiteral("Boston"));
    Person *other = context->createNewPerson();
    other->setFirstName(QStringLiteral("Otto"));
    other->setLastName(QStringLiteral("Berg"));
}

// Answers the first person with that first name, or null when there is none. The two people of
// fillAnna have different first names, so the order of the objects does not matter.
Person *personNamed(ManagedObjectContext *context, const QString &firstName)
{
    for (ManagedObject *object : context->objectsOfEntity(QStringLiteral("Person")))
        if (auto *person = dynamic_cast<Person *>(object); person && person->firstName() == firstName)
            return person;
    return nullptr;
}

void pointEngineAt(const char *engine, const QString &site)
{
    UserDefaults::standardUserDefaults()->setObjectForKey(site, BaseSearchEngine::siteSettingKey(engine));
}

// Null at any stage gives null: no controller, no page view yet, or an engine view of another
// type. Waiting conditions can therefore call this repeatedly while a pane is still being built.
QWebEngineView *engineViewOf(WebSearchPane_WebView *web)
{
    return web && web->webView() ? qobject_cast<QWebEngineView *>(web->webView()->engineView()) : nullptr;
}

// Selects the text of the element with that id in the page, as a drag over it would.
bool selectElement(QWebEngineView *view, const QString &id, const QString &expected)
{
    // The script runs in the page's own process and the call returns at once. The selection
    // reaches the view later, hence the wait for the expected text; a caller that went on
    // immediately could open the menu with no selection.
    view->page()->runJavaScript(
        QStringLiteral("var r = document.createRange();"
                       "r.selectNodeContents(document.getElementById('%1'));"
                       "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r);")
            .arg(id));
    return EditorPaneTestDatabase::waitUntil([&] { return view->selectedText() == expected; });
}

// Where the middle of the element with that id is in the view; none when the page has no such element.
std::optional<QPoint> elementCenter(QWebEngineView *view, const QString &id)
{
    QPoint at;
    bool measured = false;
    // The rectangle is measured from the top left of the visible page, which matches view
    // coordinates at normal zoom without scrolling. An element at left 100 with width 50 gives x =
    // 125.
    view->page()->runJavaScript(
        QStringLiteral("var b = document.getElementById('%1').getBoundingClientRect();"
                       "[Math.round(b.left + b.width / 2), Math.round(b.top + b.height / 2)]")
            .arg(id),
        [&](const QVariant &result) {
            const QVariantList point = result.toList();
            at = QPoint(point.value(0).toInt(), point.value(1).toInt());
            measured = true;
        });
    // The callback needs the event loop, which runs inside this wait, and it writes to locals of
    // this function. For a missing element the script throws and the result is invalid: the list
    // is empty, both values fall back to 0, and the point (0, 0) counts as null, so no position is
    // answered.
    if (!EditorPaneTestDatabase::waitUntil([&] { return measured; }) || at.isNull())
        return std::nullopt;
    return at;
}

// Clicks the element with that id with that button, as the user does.
bool clickElement(QWebEngineView *view, const QString &id, Qt::MouseButton button)
{
    const std::optional<QPoint> at = elementCenter(view, id);
    if (!at)
        return false;
    // The web engine takes its input in a child widget that it sets as the view's focus proxy;
    // mouse events sent to the view itself would not reach the page. The view serves as target
    // while there is no proxy.
    QWidget *page = view->focusProxy() ? view->focusProxy() : view;
    QTest::mousePress(page, button, {}, *at);
    QTest::mouseRelease(page, button, {}, *at);
    return true;
}

// Right-clicks the element with that id and answers the menu that opened, or none.
QMenu *openContextMenu(QWebEngineView *view, const QString &id)
{
    if (!clickElement(view, id, Qt::RightButton))
        return nullptr;
    // The click travels to the page's process and back before a menu can open, so the menu is
    // looked up by object name until it is visible. When none opens, the answer is null after the
    // full three seconds, which the read-only check relies on.
    QMenu *menu = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            menu = view->findChild<QMenu *>(QStringLiteral("webPageContextMenu"));
            return menu && menu->isVisible();
        },
        3000);
    return shown ? menu : nullptr;
}

// Object names stay the same in every interface language, unlike the titles. They are kept in menu
// order, so comparing the lists also checks the order of the items; separators are left out.
QStringList itemNames(QMenu *menu)
{
    QStringList names;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            names.append(action->objectName());
    return names;
}

// Clicks the middle of the item's rectangle in the menu instead of triggering the action, so the
// menu handles the choice and closes as it does for a user. A missing item is reported as a
// failure under its name.
void chooseItem(QMenu *menu, const QString &name)
{
    QAction *item = menu->findChild<QAction *>(name);
    QVERIFY2(item, qPrintable(name));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The web engine draws outside the widgets' own painting: the screen shows what it drew.
void grabScreen(QWidget *window, const QString &name)
{
    // Does nothing unless KW_SCREENSHOT_DIR names a folder, so normal runs write no pictures. The
    // folder has to exist, since saving an image creates none.
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && window)
        window->screen()
            ->grabWindow(window->winId())
            .save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

struct OpenedSearch;
} // namespace

// The desktop's handler of addresses, for the test: it writes down what it is handed.
class HandedURLs : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // The desktop services call this by its name, given as the string "open", so it must remain a
    // slot with that name and a single QUrl parameter. The handler is unset again before the
    // receiving object goes out of scope.
    void open(const QUrl &url) { urls.append(url); }
};

namespace {
// The members stay null from the step where opening failed, so callers check them before use. They
// point into the pane shown at that time and are not owned; once the window rebuilds its pane they
// must no longer be used.
struct OpenedSearch
{
    WebSearchPane *pane = nullptr;
    WebSearchPane_SearchParameters *parameters = nullptr;
    WebSearchPane_WebView *web = nullptr;
};

// Opens the web search from the person editor's further views, for that person.
OpenedSearch openSearchFromEditor(EditorPaneTestDatabase &db, Person *person)
{
    OpenedSearch opened;
    if (!db.openFunction(QStringLiteral("EditPersonSheet")))
        return opened;
    // The editor picks a person of its own when it opens. Waiting for that and for the end of the
    // animation keeps the selection below from being overridden by the editor's start.
    EditorPaneTestDatabase::waitUntil([&] {
        auto *editor = db.pane<EditPersonSheetPane>();
        return editor && editor->currentPerson() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    auto *editor = db.pane<EditPersonSheetPane>();
    if (!editor)
        return opened;
    editor->selectObject(person);
    EditorPaneTestDatabase::waitUntil([&] { return editor->currentPerson() == person; });
    QAction *item = editor->furtherViewsMenu()->findChild<QAction *>(QStringLiteral("openWebSearch"));
    if (!item)
        return opened;
    // The menu is never shown here, so its opening signal is sent by hand. Whatever is prepared
    // when the menu opens is then done before the item is triggered, as it would be for a user.
    emit editor->furtherViewsMenu()->aboutToShow();
    item->trigger();
    EditorPaneTestDatabase::waitUntil([&] {
        auto *pane = db.pane<WebSearchPane>();
        return pane && pane->webViewController() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    opened.pane = db.pane<WebSearchPane>();
    opened.parameters = opened.pane ? opened.pane->searchParameters() : nullptr;
    opened.web = opened.pane ? opened.pane->webViewController() : nullptr;
    return opened;
}
} // namespace

class TestWebSearchPane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class, so a display without a web view
        // gives a skipped run and not a row of failures.
        if (!WebPageView::unavailableReason().isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("No web view on this display: ") + WebPageView::unavailableReason()));
        // The date parser must be ready before the tests call it to reformat a date for
        // comparison.
        DateParser::initDateParserIfNecessary();
    }

    void aFormSearchFromThePersonEditorWritesSelectedTextBack()
    {
        LoopbackHttpServer server;
        QVERIFY(server.start());
        server.setLimits(40, 120);
        server.route("POST", QStringLiteral("/passenger-result"),
            LoopbackHttpServer::text(200, resultPage, "text/html; charset=utf-8"));
        // The same address answers a plain request too. The form search uses the POST route;
        // showing the result again after a mode change or from the history uses this one, and the
        // separate counts tell the two apart.
        server.route("GET", QStringLiteral("/passenger-result"),
            LoopbackHttpServer::text(200, resultPage, "text/html; charset=utf-8"));
        pointEngineAt("PassengerRecordsSearchEngine", server.address().toString());
        EditorPaneTestDatabase db(QStringLiteral("WebSearchForm"), fillAnna);
        QVERIFY(db.window);
        Person *anna = personNamed(db.context(), QStringLiteral("Anna"));
        QVERIFY(anna);

        // The pane opens on the person, with the fields filled and the first engine chosen; nothing loads.
        const OpenedSearch search = openSearchFromEditor(db, anna);
        QVERIFY(search.pane && search.parameters && search.web);
        QCOMPARE(search.pane->selectedPerson(), anna);
        QCOMPARE(search.parameters->searchEnginesPopUpButton()->currentData().toInt(), 7);
        const SearchInformation filled = search.parameters->searchDictionary();
        QCOMPARE(filled.value(K::FirstName), QStringLiteral("Anna"));
        QCOMPARE(filled.value(K::MiddleName), QStringLiteral("Maria"));
        QCOMPARE(filled.value(K::BirthPlace), QStringLiteral("New York"));
        QCOMPARE(filled.value(K::DeathDate), QStringLiteral("1920"));
        QVERIFY(search.parameters->field(K::BirthPlace)->isEnabled());
        QVERIFY(server.requests().isEmpty());

        // The passenger records search by form: their place fields are disabled and keep their text.
        QComboBox *engines = search.parameters->searchEnginesPopUpButton();
        // The engine is found by the number stored with its item, not by its position, so
        // reordering the list does not break the test.
        engines->setCurrentIndex(engines->findData(8));
        QVERIFY(!search.parameters->field(K::BirthPlace)->isEnabled());
        QCOMPARE(search.parameters->field(K::BirthPlace)->text(), QStringLiteral("New York"));
        QVERIFY(search.parameters->field(K::LastName)->isEnabled());
        QTest::mouseClick(search.parameters->searchButton(), Qt::LeftButton);
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [&] { return server.requestCount("POST", QStringLiteral("/passenger-result")) == 1; }));
        const LoopbackHttpServer::Request posted =
            server.lastRequest("POST", QStringLiteral("/passenger-result"));
        // The first and middle names share one field, joined by a space that form encoding writes
        // as "+". The year of "5 MAR 1850" fills both ends of the range, and the disabled place
        // fields send nothing. The key "initital_name" is compared exactly as the engine sends it.
        QCOMPARE(posted.body,
            QByteArray("last_name=Smith&initital_name=Anna+Maria&birth_year_from=1850&birth_year_to=1850"));
        // The declared length has to match the bytes sent: 80 for this body.
        QCOMPARE(posted.headers.value("content-length"), QByteArray::number(posted.body.size()));
        QCOMPARE(posted.form().value(QStringLiteral("initital_name")), QStringLiteral("Anna Maria"));
        QWebEngineView *view = engineViewOf(search.web);
        QVERIFY(view);
        QVERIFY(
            EditorPaneTestDatabase::waitUntil([&] { return view->title() == QLatin1String("Passengers"); }));
        // The page shown is the answer to the form itself; a count above 0 would mean that the
        // address had been loaded a second time as a plain request.
        QCOMPARE(server.requestCount("GET", QStringLiteral("/passenger-result")), 0);
        QCOMPARE(search.web->addressTextField()->text(),
            server.address().toString() + QStringLiteral("/passenger-result"));
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] { return !view->page()->isLoading(); }));
        QTest::qWait(200);
        grabScreen(db.window, QStringLiteral("WebSearchPane_Result"));

        // A date on the page becomes the birth date, in the default format; the fields follow; Undo
        // takes it back as one step.
        QVERIFY(selectElement(view, QStringLiteral("date"), QStringLiteral("12 May 1851")));
        QMenu *menu = openContextMenu(view, QStringLiteral("date"));
        QVERIFY(menu);
        QCOMPARE(itemNames(menu),
            (QStringList {"setAsFirstName", "setAsMiddleName", "setAsLastName", "setAsBirthDate",
                "setAsDeathDate", "setAsBirthPlace", "setAsDeathPlace", "addAsNote"}));
        // The expected text comes from the parser, so the check follows the default date format
        // instead of fixing one spelling of it.
        const QString reformatted =
            DateParser::reformatDateStringToDefaultFormat(QStringLiteral("12 May 1851"));
        chooseItem(menu, QStringLiteral("setAsBirthDate"));
        QCOMPARE(anna->birthDate(), reformatted);
        QCOMPARE(search.parameters->field(K::BirthDate)->text(), reformatted);
        db.context()->undoManager()->undo();
        QCOMPARE(anna->birthDate(), QStringLiteral("5 MAR 1850"));
        // The name is still there after the undo, so the step took back the date and not the
        // filling of the person as well.
        QCOMPARE(anna->firstName(), QStringLiteral("Anna"));

        // A word that is no date offers names, places and the note.
        QVERIFY(selectElement(view, QStringLiteral("town"), QStringLiteral("Cork")));
        menu = openContextMenu(view, QStringLiteral("town"));
        QVERIFY(menu);
        QCOMPARE(itemNames(menu),
            (QStringList {"setAsFirstName", "setAsMiddleName", "setAsLastName", "setAsBirthPlace",
                "setAsDeathPlace", "addAsNote"}));
        chooseItem(menu, QStringLiteral("addAsNote"));
        QCOMPARE(anna->countOf(QStringLiteral("notes")), 1);
        db.context()->undoManager()->undo();
        QCOMPARE(anna->countOf(QStringLiteral("notes")), 0);

        // A read-only database offers nothing to write. The window rebuilds its pane for the mode, which
        // shows the last result address again, asked for plainly: the form is not sent again.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        // Looks the pane up anew at each call, because the one in use before the mode change is
        // replaced. The title matters as well as the loading state: a new view that has not begun
        // to load is not loading either, but it has no title of the result page yet.
        const auto shownPage = [&]() -> QWebEngineView * {
            WebSearchPane *pane = db.pane<WebSearchPane>();
            QWebEngineView *shown = pane ? engineViewOf(pane->webViewController()) : nullptr;
            return shown && shown->title() == QLatin1String("Passengers") && !shown->page()->isLoading()
                ? shown
                : nullptr;
        };
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] { return shownPage() != nullptr; }));
        view = shownPage();
        QVERIFY(db.pane<WebSearchPane>()->isInReadOnlyMode());
        QVERIFY(selectElement(view, QStringLiteral("date"), QStringLiteral("12 May 1851")));
        // The selection just made shows that the element is there and can be selected, so the
        // missing menu comes from the mode. This line takes the full wait of openContextMenu.
        QVERIFY(!openContextMenu(view, QStringLiteral("date")));
        db.document->coreDataPackageController()->setReadOnlyMode(false);
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [&] { return shownPage() && !db.pane<WebSearchPane>()->isInReadOnlyMode(); }));

        // Coming back through the history does the same.
        const int plainRequests = server.requestCount("GET", QStringLiteral("/passenger-result"));
        QVERIFY(db.chooseFunction(QStringLiteral("EditPersonSheet")));
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] {
            return db.pane<EditPersonSheetPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        QVERIFY(db.navigation()->canGoBackInHistory());
        db.navigation()->goBackInHistory();
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] {
            return server.requestCount("GET", QStringLiteral("/passenger-result")) == plainRequests + 1;
        }));
        QCOMPARE(server.requestCount("POST", QStringLiteral("/passenger-result")), 1);
        QVERIFY(db.pane<WebSearchPane>());
        QCOMPARE(db.pane<WebSearchPane>()->selectedPerson(), anna);
        // A link that asks for a new window opens in the pane.
        server.route("GET", QStringLiteral("/other"),
            LoopbackHttpServer::text(
                200, "<html><head><title>Other</title></head><body>o</body></html>", "text/html"));
        WebSearchPane_WebView *back = db.pane<WebSearchPane>()->webViewController();
        // The link must be added to a page that has finished loading; a page still being replaced
        // would lose it.
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [&] { return engineViewOf(back) && !engineViewOf(back)->page()->isLoading(); }));
        // A link with the target "_blank" normally asks for a window of its own. The number of
        // top-level windows before the click is compared with the one after the new page has
        // loaded.
        const int windows = int(QApplication::topLevelWidgets().size());
        engineViewOf(back)->page()->runJavaScript(QStringLiteral(
            "var a = document.createElement('a'); a.href = '/other'; a.target = '_blank'; a.id = 'away';"
            "a.textContent = 'More passengers'; document.body.appendChild(a);"));
        QVERIFY(clickElement(engineViewOf(back), QStringLiteral("away"), Qt::LeftButton));
        QVERIFY(EditorPaneTestDatabase::waitUntil(
            [&] { return engineViewOf(back)->title() == QLatin1String("Other"); }));
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
        // The engine chosen last is the one shown.
        QCOMPARE(
            db.pane<WebSearchPane>()->searchParameters()->searchEnginesPopUpButton()->currentData().toInt(),
            8);
    }

    // From the Edit functions the pane starts on the tree's start person (any person when none is set);
    // another person chosen in the list fills the fields and starts no search.
    void theEditFunctionStartsOnTheStartPerson()
    {
        LoopbackHttpServer server;
        QVERIFY(server.start());
        // The server has no routes but records what it is asked, so a search started by mistake
        // would leave a request in its list.
        pointEngineAt("CanadianArchivesSearchEngine", server.address().toString());
        EditorPaneTestDatabase db(QStringLiteral("WebSearchStart"), fillAnna);
        QVERIFY(db.openFunction(QStringLiteral("WebSearch")));
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] {
            return db.pane<WebSearchPane>() && db.pane<WebSearchPane>()->selectedPerson()
                && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        WebSearchPane *pane = db.pane<WebSearchPane>();
        // Without a start person the pane may show either of the two, so its own choice is taken
        // as the expected one.
        Person *first = db.context()->startPerson() ? db.context()->startPerson() : pane->selectedPerson();
        QCOMPARE(pane->selectedPerson(), first);
        QCOMPARE(pane->searchParameters()->field(K::LastName)->text(), first->lastName());
        Person *otto = personNamed(db.context(), QStringLiteral("Otto"));
        // Takes whichever person is not shown, so the selection below is a real change. If the
        // pane starts on Otto it is Anna, otherwise Otto.
        Person *other = first == otto ? personNamed(db.context(), QStringLiteral("Anna")) : otto;
        pane->sectionedPersonList()->setSelectedObjects({kvcVariant(other)});
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] { return pane->selectedPerson() == other; }));
        QCOMPARE(pane->searchParameters()->field(K::FirstName)->text(), other->firstName());
        QCOMPARE(pane->searchParameters()->field(K::BirthPlace)->text(), other->birthPlace());
        QCOMPARE(kvcObjectAs<Person>(pane->functionPaneDescription().localFunctionPaneAttribute(
                     QStringLiteral("personObject"))),
            other);
        // Gives a search that was started by mistake time to reach the server. Without the pause
        // the empty list could simply mean that nothing had arrived yet.
        QTest::qWait(300);
        QVERIFY(server.requests().isEmpty());
    }

    // A site that refuses the connection shows its error with the address; nothing reaches the person.
    // An address typed without scheme is a secure one, its fragment kept.
    void aRefusedConnectionWritesNothing()
    {
        // Listening once lets the system choose a free port; closing the listener leaves a port
        // where nothing answers, so the connection is refused at once and does not run into a
        // timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        const QString site = QStringLiteral("http://127.0.0.1:%1").arg(port);
        pointEngineAt("GeneralWebSearchEngine", site);
        EditorPaneTestDatabase db(QStringLiteral("WebSearchRefused"), fillAnna);
        Person *anna = personNamed(db.context(), QStringLiteral("Anna"));
        const OpenedSearch search = openSearchFromEditor(db, anna);
        QVERIFY(search.parameters && search.web);
        QComboBox *engines = search.parameters->searchEnginesPopUpButton();
        engines->setCurrentIndex(engines->findData(13));
        QTest::mouseClick(search.parameters->searchButton(), Qt::LeftButton);
        QWebEngineView *view = engineViewOf(search.web);
        QVERIFY(view);
        // The engine reports a failed load with this signal too, passing false, so the wait also
        // ends for a refused connection.
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        QVERIFY(finished.wait(20000));
        // The search words are the first, middle and last name in this order, joined by "+".
        // Comparing the start only leaves room for further parameters after them.
        QVERIFY(search.web->addressTextField()->text().startsWith(
            site + QStringLiteral("/search?q=Anna+Maria+Smith")));
        QCOMPARE(anna->birthDate(), QStringLiteral("5 MAR 1850"));
        // Nothing to undo means that no change was registered at all, which covers more than the
        // birth date compared above.
        QVERIFY(!db.context()->undoManager()->canUndo());
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] { return !view->page()->isLoading(); }));
        QVERIFY(
            EditorPaneTestDatabase::waitUntil([&] { return !search.web->progressIndicator()->isVisible(); }));
        QTest::qWait(300);
        grabScreen(db.window, QStringLiteral("WebSearchPane_Refused"));

        QLineEdit *address = search.web->addressTextField();
        address->setFocus();
        address->selectAll();
        // The text has a port but no scheme, a space in the path and a fragment. The number before
        // the slash must be read as a port, and the space must not turn the address into something
        // else.
        QTest::keyClicks(address, QStringLiteral("127.0.0.1:%1/page a#part").arg(port));
        QTest::keyClick(address, Qt::Key_Return);
        // The address is read from the pane's description directly after Return, without waiting
        // for the page, so it is recorded when it is entered. QUrl answers the path decoded, hence
        // the plain space in the comparison.
        const QUrl typed(db.pane<WebSearchPane>()
                             ->functionPaneDescription()
                             .localFunctionPaneAttribute(QStringLiteral("lastUsedURL"))
                             .toString());
        QCOMPARE(typed.scheme(), QStringLiteral("https"));
        QCOMPARE(typed.path(), QStringLiteral("/page a"));
        QCOMPARE(typed.fragment(), QStringLiteral("part"));
    }

    // Wiki links open the article in the user's language when the wiki names one, else the English one.
    void wikiLinksOpenTheArticleInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("answer"); // empty: the connection is refused
        QTest::addColumn<QString>("article"); // the path asked for on the server
        // The French link stands before the German one, so the lookup has to match the language
        // and cannot just take the first entry.
        const QByteArray german =
            "<?xml version=\"1.0\"?><api><query><pages><page title=\"Peace of Westphalia\">"
            "<langlinks><ll lang=\"fr\">Traités de Westphalie</ll>"
            "<ll lang=\"de\">Westfälischer Friede</ll></langlinks></page></pages></query></api>";
        // The space of the title becomes an underscore and the "ä" its two UTF-8 bytes, %C3%A4.
        QTest::newRow("german link") << "de" << german << "/de/wiki/Westf%C3%A4lischer_Friede";
        // The answer lists no English link, so the article asked for is opened under its own name.
        // The rows below reach the same address through an answer without links, one that is not
        // XML, and no answer at all.
        QTest::newRow("english user") << "en" << german << "/en/wiki/Peace_of_Westphalia";
        QTest::newRow("no link") << "de"
                                 << QByteArray(
                                        "<api><query><pages><page><langlinks/></page></pages></query></api>")
                                 << "/en/wiki/Peace_of_Westphalia";
        QTest::newRow("not xml") << "de" << QByteArray("<html><body>busy</body")
                                 << "/en/wiki/Peace_of_Westphalia";
        QTest::newRow("refused") << "de" << QByteArray() << "/en/wiki/Peace_of_Westphalia";
    }
    void wikiLinksOpenTheArticleInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, answer);
        QFETCH(QString, article);
        LoopbackHttpServer server;
        QVERIFY(server.start());
        server.setLimits(20, 60);
        server.setHandler(
            [&](const LoopbackHttpServer::Request &request) -> std::optional<LoopbackHttpServer::Response> {
                if (request.path == QLatin1String("/en/w/api.php"))
                    return LoopbackHttpServer::text(200, answer, "text/xml");
                if (request.path.contains(QLatin1String("/wiki/")))
                    return LoopbackHttpServer::text(200,
                        "<html><head><title>Article</title></head><body>Article</body></html>", "text/html");
                return std::nullopt;
            });
        quint16 port = server.port();
        QTcpServer closed;
        // An empty answer stands for a wiki that cannot be reached. The port of a closed listener
        // replaces the server's, so the lookup fails, and the English address must still be set.
        if (answer.isEmpty()) {
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
            closed.close();
        }
        UserDefaults::standardUserDefaults()->setObjectForKey(
            QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(QStringLiteral("%1")),
            QString::fromLatin1(WikiAPIInterface::hostPatternKey));
        QWidget anchor;
        anchor.resize(200, 100);
        anchor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anchor));
        auto *widget = new WebBrowserWidget;
        widget->setLanguageIdentifier(language);
        widget->showAttachedToView(&anchor, QSizeF(900, 500), 1);
        widget->loadLocalizedWikiLink(QStringLiteral("wiki/Peace_of_Westphalia"));
        // The lookup runs in the background: right after the call it is under way, and the address
        // becomes valid once the answer or the failure has come in.
        QVERIFY(widget->isLookingUpLanguage());
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] { return widget->url().isValid(); }));
        // With scheme and authority removed, the encoded path is what remains. Comparing it
        // encoded also checks the escaping, which the decoded form would hide.
        QCOMPARE(widget->url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), article.toLatin1());
        QCOMPARE(widget->url().port(), int(port));
        QVERIFY(!widget->isLookingUpLanguage());
        if (!answer.isEmpty()) {
            const LoopbackHttpServer::Request query =
                server.lastRequest("GET", QStringLiteral("/en/w/api.php"));
            QCOMPARE(
                query.query.queryItemValue(QStringLiteral("titles")), QStringLiteral("Peace_of_Westphalia"));
            QCOMPARE(query.query.queryItemValue(QStringLiteral("prop")), QStringLiteral("langlinks"));
            // The popover's page shows the article.
            QVERIFY(EditorPaneTestDatabase::waitUntil([&] {
                // The server counts by decoded path, so the expected one is decoded first:
                // "Westf%C3%A4lischer" is counted as "Westfälischer".
                return server.requestCount("GET", QUrl::fromPercentEncoding(article.toLatin1())) == 1;
            }));
            if (QTest::currentDataTag() == QByteArray("german link")) {
                auto *view = qobject_cast<QWebEngineView *>(widget->webView()->engineView());
                QVERIFY(EditorPaneTestDatabase::waitUntil(
                    [&] { return view->title() == QLatin1String("Article"); }));
                QVERIFY(EditorPaneTestDatabase::waitUntil([&] { return !view->page()->isLoading(); }));
                QVERIFY(!widget->progressIndicator()->isVisible());
                QTest::qWait(200);
                grabScreen(widget->contentView()->window(), QStringLiteral("WebBrowserWidget"));
                // Open in Browser hands on the page shown now, after the user followed a link.
                view->page()->runJavaScript(QStringLiteral("location.href = '/de/wiki/Other';"));
                QVERIFY(EditorPaneTestDatabase::waitUntil(
                    [&] { return view->url().path() == QLatin1String("/de/wiki/Other"); }));
                HandedURLs handed;
                // The handler is set for the click alone, so the address comes to this object and
                // no real browser starts. The list must then hold exactly the page reached by the
                // link, not the article the popover opened with.
                QDesktopServices::setUrlHandler(QStringLiteral("http"), &handed, "open");
                QTest::mouseClick(
                    widget->contentView()->findChild<QPushButton *>(QStringLiteral("openInBrowserButton")),
                    Qt::LeftButton);
                QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
                QCOMPARE(handed.urls, QList<QUrl> {view->url()});
            }
        }
        widget->close();
    }

    // Only a leading "wiki/" names an English article; a complete address loads as it is.
    void wikiLinksWithoutThePrefixLoadAsTheyAre()
    {
        UserDefaults::standardUserDefaults()->setObjectForKey(
            QStringLiteral("https://%1.wiki.test"), QString::fromLatin1(WikiAPIInterface::hostPatternKey));
        WebBrowserWidget widget;
        // Nothing loaded yet: nothing to open.
        HandedURLs handed;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &handed, "open");
        widget.openInBrowser();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QVERIFY(handed.urls.isEmpty());
        // The path contains "wiki/" twice. The first one marks the article and the second belongs
        // to its name, so it has to appear unchanged in the address.
        widget.loadWikiLink(QStringLiteral("wiki/Mount_Everest/wiki/notes"));
        QCOMPARE(
            widget.url().toString(), QStringLiteral("https://en.wiki.test/wiki/Mount_Everest/wiki/notes"));
        // A wiki asked plainly beyond this computer is not asked: the English article opens.
        UserDefaults::standardUserDefaults()->setObjectForKey(
            QStringLiteral("http://%1.wiki.test"), QString::fromLatin1(WikiAPIInterface::hostPatternKey));
        widget.loadLocalizedWikiLink(QStringLiteral("wiki/Mount_Everest"));
        // The address needs no server to be settled, so the test works without a network; the wait
        // lets a lookup state that was switched on end first.
        QVERIFY(EditorPaneTestDatabase::waitUntil([&] { return !widget.isLookingUpLanguage(); }));
        QCOMPARE(widget.url().toString(), QStringLiteral("http://en.wiki.test/wiki/Mount_Everest"));
        // A complete address has no leading "wiki/", so no language is looked up and the address
        // is set before the call returns, without a wait.
        widget.loadLocalizedWikiLink(QStringLiteral("https://other.test/wiki/Page"));
        QVERIFY(!widget.isLookingUpLanguage());
        QCOMPARE(widget.url().toString(), QStringLiteral("https://other.test/wiki/Page"));
    }
};

// The engine's sandbox is off for this test's own process only: the tests may run as the
// administrator and on a display without graphics acceleration.
int main(int argc, char *argv[])
{
    // The web engine reads these variables when it starts, so they must be set before the
    // application and any web view exist.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-dev-shm-usage");
    // Created before the application and therefore destroyed after it, so the test surroundings
    // hold for the application's whole life. The test object comes last and goes first.
    TestEnvironment environment;
    QApplication app(argc, argv);
    kwTestApplicationStarted();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWebSearchPane tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_websearchpane.moc"
