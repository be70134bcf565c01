// The web view of a web-link medium, built as a library of its own ("kinweave_web") that the
// program loads the first time it shows a linked page, so that no other window maps the web engine.
// It holds the engine's side only; the pane drives it through the view's properties and signals, the
// browsing panes through WebPageView.
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <utility>

namespace {
const QUrl blankPage(QStringLiteral("about:blank"));

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// What a page may fetch: web addresses, and what the engine makes from them (inline data, blobs).
class WebOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")
            && scheme != QLatin1String("data") && scheme != QLatin1String("blob"))
            info.block(true);
    }
};

// The one profile of linked pages: off the record (nothing written to disk), no plugins, no local
// files, no windows opened by scripts.
QWebEngineProfile *linkProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(qApp);
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->setUrlRequestInterceptor(new WebOnlyInterceptor(profile));
        QWebEngineSettings *settings = profile->settings();
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
        settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        settings->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
        settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    }
    return profile;
}

// A page that goes only to web addresses (and blank), opens no windows and reaches nothing of the
// program: it has no web channel.
class LinkedPage : public QWebEnginePage
{
public:
    LinkedPage(QObject *parent)
        : QWebEnginePage(linkProfile(), parent)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        return isWebScheme(url) || url == blankPage;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};
// Takes the first address a page opened for a new window asks for and hands it to its owner; the
// window itself never opens.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(WebPageView *owner)
        : QWebEnginePage(linkProfile(), owner)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && !m_caught) {
            m_caught = true;
            if (m_owner->newWindowRequested && isWebScheme(url))
                m_owner->newWindowRequested(url);
            deleteLater();
        }
        return false;
    }

private:
    WebPageView *m_owner;
    bool m_caught = false;
};

// The page of a browsing pane: like a linked page, but a link that asks for a new window opens here
// (or goes to the owner), and the owner may keep the main frame where it is.
class BrowsingPage : public LinkedPage
{
public:
    BrowsingPage(WebPageView *owner, QObject *parent)
        : LinkedPage(parent)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!LinkedPage::acceptNavigationRequest(url, type, isMainFrame))
            return false;
        return !isMainFrame || url == blankPage || !m_owner->navigationRequested
            || m_owner->navigationRequested(url);
    }
    QWebEnginePage *createWindow(WebWindowType) override
    {
        if (m_owner->newWindowRequested)
            return new NewWindowCatcher(m_owner);
        return this;
    }

private:
    WebPageView *m_owner;
};

// The engine's view with the context menu its owner fills (the engine calls contextMenuEvent when the
// page asks for a menu).
class BrowsingEngineView : public QWebEngineView
{
public:
    explicit BrowsingEngineView(WebPageView *owner)
        : QWebEngineView(owner)
        , m_owner(owner)
    {
    }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        event->accept();
        if (!m_owner->contextMenuProvider)
            return;
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("webPageContextMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        m_owner->contextMenuProvider(menu, page()->selectedText());
        if (menu->actions().isEmpty()) {
            delete menu;
            return;
        }
        menu->popup(event->globalPos());
    }

private:
    WebPageView *m_owner;
};

class EngineWebPageView : public WebPageView
{
public:
    explicit EngineWebPageView(QWidget *parent)
        : WebPageView(parent)
        , m_view(new BrowsingEngineView(this))
    {
        m_view->setObjectName(QStringLiteral("webEngineView"));
        m_view->setPage(new BrowsingPage(this, m_view));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        QObject::connect(m_view, &QWebEngineView::loadStarted, this, [this] {
            if (loadStarted)
                loadStarted();
        });
        QObject::connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (loadFinished)
                loadFinished(ok);
        });
        QObject::connect(m_view, &QWebEngineView::urlChanged, this, [this](const QUrl &url) {
            if (urlChanged)
                urlChanged(url);
        });
        QObject::connect(m_view, &QWebEngineView::titleChanged, this, [this](const QString &title) {
            if (titleChanged)
                titleChanged(title);
        });
        QObject::connect(m_view, &QWebEngineView::loadProgress, this, [this](int percent) {
            if (loadProgress)
                loadProgress(percent);
        });
        QObject::connect(m_view, &QWebEngineView::printFinished, this, [this](bool ok) {
            if (std::function<void(bool)> done = std::exchange(m_printDone, {}))
                done(ok);
        });
    }

    void load(const QUrl &url, const QByteArray &body, bool post) override
    {
        if (!isWebScheme(url)) {
            m_view->setUrl(blankPage);
            return;
        }
        QWebEngineHttpRequest request(url);
        if (post) {
            request.setMethod(QWebEngineHttpRequest::Post);
            // The engine writes the body's Content-Length itself (and refuses one set by hand).
            request.setHeader("Content-Type", "application/x-www-form-urlencoded");
            request.setPostData(body);
        }
        m_view->load(request);
    }
    QUrl url() const override { return m_view->url(); }
    QString title() const override { return m_view->title(); }
    bool canGoBack() const override { return m_view->history()->canGoBack(); }
    bool canGoForward() const override { return m_view->history()->canGoForward(); }
    // Straight to the neighbouring entry: the engine's own step skips pages a script opened, though
    // canGoBack counts them, and would then go nowhere.
    void back() override
    {
        if (m_view->history()->canGoBack())
            m_view->history()->goToItem(m_view->history()->backItem());
    }
    void forward() override
    {
        if (m_view->history()->canGoForward())
            m_view->history()->goToItem(m_view->history()->forwardItem());
    }
    void stop() override { m_view->stop(); }
    QString selectedText() const override { return m_view->selectedText(); }
    void print(QPrinter *printer, std::function<void(bool)> done) override
    {
        m_printDone = std::move(done);
        m_view->print(printer);
    }
    QWidget *engineView() const override { return m_view; }
    void clearHistory() override { m_view->history()->clear(); }
    QUrl shownURL() const override { return m_view->history()->currentItem().url(); }
    void showBlank() override { m_view->setUrl(blankPage); }
    void askContentType(std::function<void(const QString &)> answer) override
    {
        QPointer<QWebEngineView> view = m_view;
        m_view->page()->runJavaScript(
            QStringLiteral("document.contentType"), [view, answer](const QVariant &type) {
                if (view && answer)
                    answer(type.toString());
            });
    }

private:
    QWebEngineView *m_view;
    std::function<void(bool)> m_printDone;
};
} // namespace

// A browsing view (WebPageView); the caller owns it.
extern "C" Q_DECL_EXPORT WebPageView *kwMakeWebPageView(QWidget *parent)
{
    return new EngineWebPageView(parent);
}

// A web view (QWebEngineView) showing a linked page; the caller owns it.
extern "C" Q_DECL_EXPORT QWidget *kwMakeLinkedWebView()
{
    auto *view = new QWebEngineView;
    view->setPage(new LinkedPage(view));
    return view;
}
