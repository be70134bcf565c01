/*
 * Builds a popover from a web page view, or a label giving the reason when no view can be made,
 * above a row with a spinner and a button. A localized wiki link first starts a language lookup;
 * the lookup's answer comes back through the delegate methods, which end in loadURL with the
 * localized address or in loadWikiLink with the English one. m_wikiLink carries the link across
 * that wait, and m_url holds the last address asked for, with or without a view to show it.
 */
#include "app/FunctionPanes/Edit/WebSearch/WebBrowserWidget.h"

#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane.h"

#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(WebBrowserWidget, BaseFloatingWidget)

namespace {
const QString wikiPrefix = QStringLiteral("wiki/");

// QUrl keeps the scheme in lower case, so an address typed with "HTTPS" passes too.
bool isWebScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
}
} // namespace

// The language is set here but read only when the lookup answers, so setLanguageIdentifier still
// counts until then.
WebBrowserWidget::WebBrowserWidget()
    : m_languageIdentifier(WikiAPIInterface::wikiLocalizationIdentifier())
{
    buildContent();
}

WebBrowserWidget::WebBrowserWidget(ManagedObjectContext *)
    : WebBrowserWidget()
{
}

// The view's callbacks are cleared by hand because their QPointer guard goes null only in the Qt
// base destructor, which runs later. Until then it would let a call through to a half-destroyed
// widget.
WebBrowserWidget::~WebBrowserWidget()
{
    releaseLookup();
    if (m_webView) {
        m_webView->loadStarted = nullptr;
        m_webView->loadFinished = nullptr;
    }
}

void WebBrowserWidget::buildContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("webBrowserContentView"));
    content->resize(900, 500);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // The engine's part is loaded here, when the first popover is made.
    m_webView = WebPageView::create(content);
    if (m_webView) {
        m_webView->setObjectName(QStringLiteral("webView"));
        layout->addWidget(m_webView, 1);
        QPointer<WebBrowserWidget> self(this);
        m_webView->loadStarted = [self] {
            if (self)
                self->showProgress(true);
        };
        // The success flag is dropped: a failed load stops the spinner as well.
        m_webView->loadFinished = [self](bool) {
            if (self)
                self->showProgress(false);
        };
        // The page has no context menu.
        m_webView->contextMenuProvider = [](QMenu *, const QString &) {
        };
    } else {
        // The label takes the page's place and stretch, so the row with the button stays at the
        // bottom either way.
        m_unavailableLabel = new QLabel(WebPageView::unavailableReason(), content);
        m_unavailableLabel->setObjectName(QStringLiteral("webViewUnavailableLabel"));
        m_unavailableLabel->setAlignment(Qt::AlignCenter);
        m_unavailableLabel->setWordWrap(true);
        layout->addWidget(m_unavailableLabel, 1);
    }
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 4, 8, 6);
    m_progressIndicator = new ProgressSpinner(content);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setFixedSize(16, 16);
    m_progressIndicator->hide();
    row->addWidget(m_progressIndicator);
    row->addStretch(1);
    m_openButton = new QPushButton(L(WebSearchKeys::TextTable, "_WebBrowserWidget_OpenInBrowser"), content);
    m_openButton->setObjectName(QStringLiteral("openInBrowserButton"));
    connect(m_openButton, &QPushButton::clicked, this, &WebBrowserWidget::openInBrowser);
    row->addWidget(m_openButton);
    layout->addLayout(row);
    setContentView(content);
}

// The address is kept even when there is no view, so openInBrowser still has something to open
// where the engine cannot run.
void WebBrowserWidget::loadURL(const QUrl &url)
{
    m_url = url;
    if (m_webView)
        m_webView->load(url);
}

// "wiki/Oslo" becomes the title "Oslo" on the English wiki. Both lookup callbacks also come here
// with m_wikiLink when there is no localized article.
void WebBrowserWidget::loadWikiLink(const QString &wikiLink)
{
    showProgress(true);
    m_wikiLink = wikiLink;
    // Only a leading "wiki/" names an English article; anything else is an address of its own.
    if (wikiLink.startsWith(wikiPrefix))
        loadURL(WikiAPIInterface::articleURL(QStringLiteral("en"), wikiLink.mid(wikiPrefix.size())));
    else
        loadURL(QUrl(wikiLink, QUrl::TolerantMode));
}

void WebBrowserWidget::loadLocalizedWikiLink(const QString &wikiLink)
{
    if (!wikiLink.startsWith(wikiPrefix)) {
        // A complete address has no title to look up.
        loadWikiLink(wikiLink);
        return;
    }
    showProgress(true);
    m_wikiLink = wikiLink;
    // An earlier lookup must be silenced first: the delegate methods ignore which lookup calls
    // them, so its late answer would be taken for the new link's.
    releaseLookup();
    m_languageQuery = std::make_unique<WikiAPIInterface>(
        WikiAPIInterface::languageLinksQueryURL(wikiLink.mid(wikiPrefix.size())), this);
    // Started only once m_languageQuery holds it, because the delegate methods find and release
    // the lookup through that member.
    m_languageQuery->start();
}

// No reply and a reply without a usable address for the language both leave an invalid QUrl, and
// so both lead to the English article.
void WebBrowserWidget::wikiAPIInterfaceDidFinish(WikiAPIInterface *, const std::optional<QByteArray> &xml)
{
    const QUrl localized =
        xml ? WikiAPIInterface::localizedLinkForLanguageIdentifier(m_languageIdentifier, *xml) : QUrl();
    // Released after this call returns: the lookup is still on the stack.
    if (WikiAPIInterface *lookup = m_languageQuery.release())
        lookup->deleteLater();
    if (localized.isValid())
        loadURL(localized);
    else
        loadWikiLink(m_wikiLink);
}

// The release empties m_languageQuery before the fallback loads, so isLookingUpLanguage is already
// false by then.
void WebBrowserWidget::wikiAPIInterfaceFailed(WikiAPIInterface *)
{
    if (WikiAPIInterface *lookup = m_languageQuery.release())
        lookup->deleteLater();
    loadWikiLink(m_wikiLink);
}

void WebBrowserWidget::showProgress(bool loading)
{
    if (!m_progressIndicator)
        return;
    // The wheel is seen only while it turns.
    m_progressIndicator->setVisible(loading);
    if (loading)
        m_progressIndicator->startAnimation();
    else
        m_progressIndicator->stopAnimation();
}

// The delegate is cleared before stop, so stopping cannot call back into this widget. The lookup
// is destroyed at once, so this must not be called from the lookup's own callbacks; those use
// deleteLater.
void WebBrowserWidget::releaseLookup()
{
    if (m_languageQuery) {
        m_languageQuery->setDelegate(nullptr);
        m_languageQuery->stop();
        m_languageQuery.reset();
    }
}

// While a first language lookup is still running, m_url is empty and the button does nothing.
void WebBrowserWidget::openInBrowser()
{
    if (!m_url.isValid())
        return;
    // The page shown now, which may be another after the user followed links.
    const QUrl shown = m_webView && m_webView->url().isValid() ? m_webView->url() : m_url;
    // Other schemes are passed over silently, so that a page cannot make the desktop open a local
    // file or start another program.
    if (isWebScheme(shown))
        QDesktopServices::openUrl(shown);
}

void WebBrowserWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    if (BrelinStats *stats = BrelinStats::sharedStats())
        stats->incrementCounterForStatsKey(QStringLiteral("WebBrowserWidget"));
}
