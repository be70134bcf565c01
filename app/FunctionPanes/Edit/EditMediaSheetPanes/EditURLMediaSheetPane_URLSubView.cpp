/*
 * Shows the page of a link record in a web view and lets the page supply the record's title if it
 * has none. A change of the address reaches linkDidChange, which waits for a pause in typing
 * before loadLink sets the view's address; an address that is not valid blanks the page at once.
 * Titles come back through pageDidReceiveTitle, which writes one only while m_mayAdoptTitle holds.
 * Where no web view can be made, a label gives the reason and the rest works without a page.
 * Teardown ends the timer, the observations and the page before the base class takes over.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditURLMediaSheetPane_URLSubView.h"

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/BaseEditMediaSheetPane.h"
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"

#include "KinweaveCore/Model/Entities/MediaURL.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/OnDemandLibrary.h"

#include <QDesktopServices>
#include <QLabel>
#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(EditURLMediaSheetPane_URLSubView)

namespace {
const QString urlKey = QStringLiteral("url");
const QString titleKey = QStringLiteral("title");
const QUrl blankPage(QStringLiteral("about:blank"));

// Lets pageDidReceiveTitle pass over the blank page, whose scheme is about.
bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Whether a title is only the address the engine shows for a page without one.
bool isAddressTitle(const QString &title, const QUrl &url)
{
    // An invalid address, as m_loadedURL is when the link has none, has no text to compare with.
    if (!url.isValid())
        return false;
    // Without its scheme an address still begins with two slashes, so //host/page is stripped to
    // host/page. The full, the stripped, the display form and the host alone all count as no real
    // title.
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
    // Each start sets the interval back to its beginning, so loadLink runs once after the last
    // change and not for each half-typed address.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(typingPauseMilliseconds);
    connect(&m_typingPause, &QTimer::timeout, this, &EditURLMediaSheetPane_URLSubView::loadLink);
}

EditURLMediaSheetPane_URLSubView::~EditURLMediaSheetPane_URLSubView()
{
    // Zero means no observation. Teardown sets both to zero, so this only removes what is left
    // when teardown has not run; the callbacks capture this object and must not outlive it.
    for (int observation : {m_observation, m_titleObservation})
        if (observation)
            KeyValueCoding::removeObserver(observation);
}

QWidget *EditURLMediaSheetPane_URLSubView::webView() const
{
    return m_webView.data();
}

MediaURL *EditURLMediaSheetPane_URLSubView::mediaURL() const
{
    // Null when the pane's object is not a link, which is why the callers test the result.
    return dynamic_cast<MediaURL *>(
        BaseEditMediaSheetPane::mediaObjectOfDescription(functionPaneDescription()));
}

QString EditURLMediaSheetPane_URLSubView::nibName() const
{
    return QStringLiteral("EditURLMediaSheetPane_URLSubView");
}

QString EditURLMediaSheetPane_URLSubView::webViewUnavailableReason()
{
    return WebPageView::unavailableReason();
}

bool EditURLMediaSheetPane_URLSubView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("urlContentView"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // The engine's library is loaded here, the first time a linked page is shown.
    const auto makeWebView = [] {
        using Make = QWidget *(*)();
        // The function is looked up by name, so this code needs no link to the engine's library
        // and knows the result only as a QWidget. A failed lookup gives null.
        const auto make =
            reinterpret_cast<Make>(OnDemandLibrary::resolve("kinweave_web", "kwMakeLinkedWebView"));
        return make ? make() : nullptr;
    };
    QWidget *view = nullptr;
    // The web view is only tried when no reason speaks against it. If making it fails, a reason is
    // filled in, so both cases end in the same label.
    QString reason = webViewUnavailableReason();
    if (reason.isEmpty() && !(view = makeWebView()))
        reason = L(EditMediaPaneKeys::TextTable, "_WebViewMissingText");
    if (!reason.isEmpty()) {
        auto *label = new QLabel(reason);
        label->setObjectName(QStringLiteral("webViewUnavailableLabel"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
        m_unavailableLabel = label;
    } else {
        view->setObjectName(QStringLiteral("webView"));
        // Connected by signature text because the view's real type is not known here. For the same
        // reason its address is set as a property and its stop is invoked by name.
        connect(view, SIGNAL(titleChanged(QString)), this, SLOT(pageDidReceiveTitle(QString)));
        layout->addWidget(view);
        m_webView = view;
    }
    setContentView(content);

    if (MediaURL *link = mediaURL()) {
        m_observation = link->addObserver(urlKey, this, [this] { linkDidChange(); });
        // An emptied title is stored as none: one the user cleared here is kept all the same.
        m_mayAdoptTitle = link->valueForKey(titleKey).isNull();
        // A change of the title from elsewhere ends the page's right to supply one. The flag keeps
        // the title written by pageDidReceiveTitle from being taken for such a change.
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
        // A load still waiting from an earlier valid address is no longer needed, as loadLink runs
        // right here.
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
    // An unchanged address is not loaded again, so typing a letter and removing it within the
    // pause leaves the page alone. m_hasLoaded is needed for the first call: without an address,
    // url equals the empty m_loadedURL, and the view would never be given the blank page.
    if (m_hasLoaded && url == m_loadedURL)
        return;
    m_hasLoaded = true;
    m_loadedURL = url;
    if (!m_webView)
        return;
    m_webView->setProperty("url", url.isValid() ? url : blankPage);
}

void EditURLMediaSheetPane_URLSubView::pageDidReceiveTitle(const QString &title)
{
    MediaURL *link = mediaURL();
    // The page on show can differ from the one asked for, for instance after a redirect, so the
    // title is compared with both addresses below.
    const QUrl shown = m_webView ? m_webView->property("url").toUrl() : QUrl();
    if (!link || title.isEmpty() || !isWebScheme(shown))
        return;
    if (isAddressTitle(title, shown) || isAddressTitle(title, m_loadedURL))
        return;
    // A title that is there, even one the user emptied, is the user's.
    if (!m_mayAdoptTitle || !link->valueForKey(titleKey).isNull())
        return;
    // Raised around setTitle so that the title observer can tell this change from the user's.
    // Afterwards the permission is withdrawn, so titles of pages visited later do not replace the
    // first.
    m_adoptingTitle = true;
    link->setTitle(title);
    m_adoptingTitle = false;
    m_mayAdoptTitle = false;
}

// Opens the address with whatever program the desktop assigns to it. A website address comes
// first; the mail form is tried only when there is no valid one.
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
        // Set to zero once removed, so that neither a second teardown nor the destructor removes
        // the same observation again.
        if (*observation)
            KeyValueCoding::removeObserver(*observation);
        *observation = 0;
    }
    if (m_webView) {
        // Disconnected before stopping, so that a title sent while the page stops can no longer
        // reach the link.
        m_webView->disconnect(this);
        QMetaObject::invokeMethod(m_webView, "stop");
    }
    // From here on loadLink and pageDidReceiveTitle find no view and leave the page alone.
    m_webView = nullptr;
    BaseFunctionPaneContainerSubViewController::teardown();
}
