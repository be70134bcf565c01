// The web view of a web-link medium, built as a library of its own ("kinweave_web") that the
// program loads the first time it shows a linked page, so that no other window maps the web engine.
// It holds the engine's side only; the pane drives it through the view's properties and signals.
#include <QApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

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
} // namespace

// A web view (QWebEngineView) showing a linked page; the caller owns it.
extern "C" Q_DECL_EXPORT QWidget *kwMakeLinkedWebView()
{
    auto *view = new QWebEngineView;
    view->setPage(new LinkedPage(view));
    return view;
}
