#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditURLMediaSheetPane_URLSubView.h"

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/BaseEditMediaSheetPane.h"

#include "KinweaveCore/Model/Entities/MediaURL.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

KW_REGISTER_SUBVIEW_CONTROLLER(EditURLMediaSheetPane_URLSubView)

namespace {
const QString urlKey = QStringLiteral("url");
const QString titleKey = QStringLiteral("title");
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

// Whether a title is only the address the engine shows for a page without one.
bool isAddressTitle(const QString &title, const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString full = url.toString();
    QString bare = url.toString(QUrl::RemoveScheme);
    while (bare.startsWith(QLatin1Char('/')))
        bare.remove(0, 1);
    return title == full || title == bare || title == url.toDisplayString() || title == url.host();
}
} // namespace

EditURLMediaSheetPane_URLSubView::EditURLMediaSheetPane_URLSubView(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(typingPauseMilliseconds);
    connect(&m_typingPause, &QTimer::timeout, this, &EditURLMediaSheetPane_URLSubView::loadLink);
}

EditURLMediaSheetPane_URLSubView::~EditURLMediaSheetPane_URLSubView()
{
    for (int observation : {m_observation, m_titleObservation})
        if (observation)
            KeyValueCoding::removeObserver(observation);
}

QWebEngineView *EditURLMediaSheetPane_URLSubView::webView() const
{
    return m_webView.data();
}

MediaURL *EditURLMediaSheetPane_URLSubView::mediaURL() const
{
    return dynamic_cast<MediaURL *>(
        BaseEditMediaSheetPane::mediaObjectOfDescription(functionPaneDescription()));
}

QString EditURLMediaSheetPane_URLSubView::nibName() const
{
    return QStringLiteral("EditURLMediaSheetPane_URLSubView");
}

QString EditURLMediaSheetPane_URLSubView::webViewUnavailableReason()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return L(EditMediaPaneKeys::TextTable, "_WebViewNoDisplayText");
    // The engine refuses to start its sandbox for the administrator, and ends the program instead.
    if (geteuid() == 0 && qgetenv("QTWEBENGINE_DISABLE_SANDBOX") != "1"
        && !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"))
        return L(EditMediaPaneKeys::TextTable, "_WebViewAdministratorText");
    return QString();
}

bool EditURLMediaSheetPane_URLSubView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("urlContentView"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const QString reason = webViewUnavailableReason(); !reason.isEmpty()) {
        auto *label = new QLabel(reason);
        label->setObjectName(QStringLiteral("webViewUnavailableLabel"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
        m_unavailableLabel = label;
    } else {
        auto *view = new QWebEngineView;
        view->setObjectName(QStringLiteral("webView"));
        auto *page = new LinkedPage(view);
        view->setPage(page);
        connect(page, &QWebEnginePage::titleChanged, this,
            &EditURLMediaSheetPane_URLSubView::pageDidReceiveTitle);
        layout->addWidget(view);
        m_webView = view;
    }
    setContentView(content);

    if (MediaURL *link = mediaURL()) {
        m_observation = link->addObserver(urlKey, this, [this] { linkDidChange(); });
        // An emptied title is stored as none: one the user cleared here is kept all the same.
        m_mayAdoptTitle = link->valueForKey(titleKey).isNull();
        m_titleObservation = link->addObserver(titleKey, this, [this] {
            if (!m_adoptingTitle)
                m_mayAdoptTitle = false;
        });
    }
    // The page as the link stands now, without waiting.
    loadLink();
    return true;
}

void EditURLMediaSheetPane_URLSubView::linkDidChange()
{
    MediaURL *link = mediaURL();
    // Nothing to fetch: blank at once.
    if (!link || !link->validWebsiteURL().isValid()) {
        m_typingPause.stop();
        loadLink();
        return;
    }
    m_typingPause.start();
}

void EditURLMediaSheetPane_URLSubView::loadLink()
{
    MediaURL *link = mediaURL();
    const QUrl url = link ? link->validWebsiteURL() : QUrl();
    if (m_hasLoaded && url == m_loadedURL)
        return;
    m_hasLoaded = true;
    m_loadedURL = url;
    if (!m_webView)
        return;
    m_webView->page()->load(url.isValid() ? url : blankPage);
}

void EditURLMediaSheetPane_URLSubView::pageDidReceiveTitle(const QString &title)
{
    MediaURL *link = mediaURL();
    if (!link || title.isEmpty() || !m_webView || !isWebScheme(m_webView->url()))
        return;
    if (isAddressTitle(title, m_webView->url()) || isAddressTitle(title, m_loadedURL))
        return;
    // A title that is there, even one the user emptied, is the user's.
    if (!m_mayAdoptTitle || !link->valueForKey(titleKey).isNull())
        return;
    m_adoptingTitle = true;
    link->setTitle(title);
    m_adoptingTitle = false;
    m_mayAdoptTitle = false;
}

void EditURLMediaSheetPane_URLSubView::openInSafari()
{
    MediaURL *link = mediaURL();
    if (!link)
        return;
    QUrl url = link->validWebsiteURL();
    if (!url.isValid())
        url = link->mailToURL();
    // Only web and mail addresses leave the program.
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void EditURLMediaSheetPane_URLSubView::teardown()
{
    m_typingPause.stop();
    for (int *observation : {&m_observation, &m_titleObservation}) {
        if (*observation)
            KeyValueCoding::removeObserver(*observation);
        *observation = 0;
    }
    if (m_webView) {
        m_webView->page()->disconnect(this);
        m_webView->stop();
    }
    m_webView = nullptr;
    BaseFunctionPaneContainerSubViewController::teardown();
}
