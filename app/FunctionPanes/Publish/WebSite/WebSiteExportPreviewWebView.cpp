// The web view of the web-site preview, built into the web engine's library ("kinweave_web") that
// the program loads the first time a preview is shown. It shows the pages of one folder and nothing
// else: every navigation is put to the pane (an invokable "acceptsPreviewNavigation(QUrl)" of the
// deciding object), a page's own requests leave the folder never, windows are not opened, scripts
// do not run, and there is no context menu and no dragging.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {
// Whether the file of url lies in folder (the folder's own path included), links resolved.
bool isInsideFolder(const QUrl &url, const QString &folder)
{
    if (!url.isLocalFile() || folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !root.isEmpty() && !path.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}

// What a preview page may fetch: files of its folder, and what the engine makes of them.
class FolderOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    FolderOnlyInterceptor(QWebEngineView *view)
        : QWebEngineUrlRequestInterceptor(view)
        , m_view(view)
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
            return;
        const QString folder = m_view ? m_view->property("previewFolder").toString() : QString();
        if (!isInsideFolder(url, folder))
            info.block(true);
    }

private:
    QPointer<QWebEngineView> m_view;
};

QWebEngineProfile *previewProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(qApp);
        // Every load reads the files as they are now: the site is written again at each change.
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QWebEngineSettings *settings = profile->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    }
    return profile;
}

class PreviewPage : public QWebEnginePage
{
public:
    PreviewPage(QObject *decider, QWebEngineView *view)
        : QWebEnginePage(previewProfile(), view)
        , m_decider(decider)
    {
        setUrlRequestInterceptor(new FolderOnlyInterceptor(view));
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return false;
        bool accepted = false;
        if (m_decider)
            QMetaObject::invokeMethod(m_decider, "acceptsPreviewNavigation", Qt::DirectConnection,
                Q_RETURN_ARG(bool, accepted), Q_ARG(QUrl, url));
        return accepted;
    }
    QWebEnginePage *createWindow(WebWindowType) override
    {
        if (m_decider)
            QMetaObject::invokeMethod(m_decider, "previewRequestedNewWindow", Qt::QueuedConnection);
        return nullptr;
    }

private:
    QPointer<QObject> m_decider;
};
} // namespace

// A web view (QWebEngineView) for the preview, owned by the caller. Set its property
// "previewFolder" to the folder it may show; after every load it sets "canGoBack" and
// "canGoForward" before its loadFinished signal reaches the caller's connections.
extern "C" Q_DECL_EXPORT QWidget *kwMakeWebSitePreviewView(QObject *decider)
{
    auto *view = new QWebEngineView;
    view->setPage(new PreviewPage(decider, view));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setAcceptDrops(false);
    const auto note = [view] {
        view->setProperty("canGoBack", view->history()->canGoBack());
        view->setProperty("canGoForward", view->history()->canGoForward());
    };
    QObject::connect(view, &QWebEngineView::loadFinished, view, note);
    QObject::connect(view, &QWebEngineView::urlChanged, view, note);
    return view;
}
