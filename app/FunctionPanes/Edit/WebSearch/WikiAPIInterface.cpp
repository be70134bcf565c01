/*
 * Fetches one query over the network and reports the outcome to a delegate, and also builds
 * Wikipedia addresses and reads the language links from an answer. start() sends the request and
 * gathers the bytes in m_data; finished() then reports either a failure or an answer, and stop()
 * drops a request without any report. The address functions use none of this request state:
 * languageLinksQueryURL() makes the query, and localizedLinkForLanguageIdentifier() turns the XML
 * answer into an article address.
 */
#include "app/FunctionPanes/Edit/WebSearch/WikiAPIInterface.h"

#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane.h"

#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

KW_REGISTER_CLASS(WikiAPIInterface, QObject)

WikiAPIInterface::WikiAPIInterface()
    : m_network(new QNetworkAccessManager(this))
{
}

WikiAPIInterface::WikiAPIInterface(const QUrl &queryURL, WikiAPIInterfaceDelegate *delegate)
    : WikiAPIInterface()
{
    m_url = queryURL;
    m_delegate = delegate;
}

WikiAPIInterface::~WikiAPIInterface()
{
    // Cleared before stop(), so nothing can be reported to the delegate during destruction.
    m_delegate = nullptr;
    stop();
}

void WikiAPIInterface::start()
{
    // Must come before the clearing, or a reply still running could add its bytes to the new
    // answer.
    stop();
    m_data.clear();
    // The query goes out encrypted, or plainly only to this computer.
    if (!ServiceAddress::isPermitted(m_url)) {
        // The failure is queued, so the delegate hears of it only after start() has returned. The
        // guarded pointer covers an object deleted before the event is delivered.
        QPointer<WikiAPIInterface> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->m_delegate)
                    self->m_delegate->wikiAPIInterfaceFailed(self);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(m_url);
    // Redirects are followed, but not from an encrypted address to a plain one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // In milliseconds: a transfer that stalls for 30 seconds is aborted and arrives in finished()
    // as an error.
    request.setTransferTimeout(30000);
    m_reply = m_network->get(request);
    // abort() makes the reply emit finished(), so an oversized answer takes the usual way to the
    // failure report. That can happen before abort() returns, so nothing should follow it here.
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!m_reply)
            return;
        m_data += m_reply->readAll();
        // An answer beyond any language list is no answer.
        if (m_data.size() > maximumAnswerBytes)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &WikiAPIInterface::finished);
}

void WikiAPIInterface::stop()
{
    if (QNetworkReply *reply = m_reply.data()) {
        // Forgetting and disconnecting the reply comes before abort(), whose finished signal would
        // otherwise call finished() and report a failure. deleteLater() is needed because this can
        // run inside one of the reply's own signals.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void WikiAPIInterface::finished()
{
    QNetworkReply *reply = m_reply.data();
    if (!reply)
        return;
    m_data += reply->readAll();
    // The size is checked again because the bytes just read may have crossed the limit. Error and
    // data are taken before stop() gives up the reply.
    const bool failed = reply->error() != QNetworkReply::NoError || m_data.size() > maximumAnswerBytes;
    stop();
    WikiAPIInterfaceDelegate *delegate = m_delegate;
    if (!delegate)
        return;
    if (failed) {
        delegate->wikiAPIInterfaceFailed(this);
        return;
    }
    // This pass only tests the XML and keeps nothing. An empty or malformed answer still counts as
    // finished but is passed on as nullopt, so the delegate has three outcomes to handle.
    QXmlStreamReader check(m_data);
    while (!check.atEnd())
        check.readNext();
    const bool wellFormed = !check.hasError() && !m_data.trimmed().isEmpty();
    delegate->wikiAPIInterfaceDidFinish(this, wellFormed ? std::optional<QByteArray>(m_data) : std::nullopt);
}

QString WikiAPIInterface::wikiLocalizationIdentifier()
{
    return L(WebSearchKeys::TextTable, "_WikiAPIInterface_LocalizationIdentifier");
}

QUrl WikiAPIInterface::editionSite(const QString &languageIdentifier)
{
    // The tag becomes part of the host name, so only two or three letters with optional hyphenated
    // parts pass: "en" and "pt-BR" do, "en_US" gives an empty URL.
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$"));
    if (!tag.match(languageIdentifier).hasMatch())
        return QUrl();
    QString pattern = UserDefaults::standardUserDefaults()->stringForKey(QString::fromLatin1(hostPatternKey));
    if (!pattern.contains(QLatin1String("%1")))
        pattern = QStringLiteral("https://%1.wikipedia.org");
    // Callers append a path that begins with a slash, so trailing ones are cut to avoid doubling.
    while (pattern.endsWith(QLatin1Char('/')))
        pattern.chop(1);
    return QUrl(pattern.arg(languageIdentifier.toLower()), QUrl::StrictMode);
}

QUrl WikiAPIInterface::articleURL(const QString &languageIdentifier, const QString &title)
{
    const QUrl site = editionSite(languageIdentifier);
    if (!site.isValid() || title.isEmpty())
        return QUrl();
    // The title is encoded before joining, with only the slash kept, so "Who?" becomes "Who%3F"
    // and does not start a query.
    return QUrl::fromEncoded(
        site.toEncoded() + "/wiki/" + QUrl::toPercentEncoding(title, "/"), QUrl::StrictMode);
}

QUrl WikiAPIInterface::languageLinksQueryURL(const QString &title)
{
    // The English edition is always the one asked, so the title has to be one it knows.
    const QUrl site = editionSite(QStringLiteral("en"));
    return QUrl::fromEncoded(site.toEncoded() + "/w/api.php?action=query&format=xml&prop=langlinks&titles="
            + QUrl::toPercentEncoding(title, "/") + "&lllimit=100",
        QUrl::StrictMode);
}

namespace {
// The answer as a small tree: the few elements it holds are looked at by position.
struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    // Each element owns its children, so plain pointers into the tree hold only while the root
    // lives.
    std::vector<std::unique_ptr<Element>> children;

    const Element *firstChild(const QString &childName) const
    {
        for (const auto &child : children)
            if (child->name == childName)
                return child.get();
        return nullptr;
    }
};

std::unique_ptr<Element> parsed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    std::unique_ptr<Element> root;
    // The elements not yet closed, innermost last; text and new children go to the last one. The
    // plain pointers stay valid when ownership moves, because the element itself stays in place.
    std::vector<Element *> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            auto element = std::make_unique<Element>();
            element->name = reader.name().toString();
            element->attributes = reader.attributes();
            Element *raw = element.get();
            if (open.empty()) {
                if (root)
                    return nullptr;
                root = std::move(element);
            } else {
                open.back()->children.push_back(std::move(element));
            }
            open.push_back(raw);
        } else if (reader.isEndElement()) {
            if (!open.empty())
                open.pop_back();
        } else if (reader.isCharacters() && !open.empty()) {
            // Appended, since the reader may deliver one text in several pieces.
            open.back()->text += reader.text();
        }
    }
    // An error anywhere discards the whole tree, so callers never see a partial one.
    return reader.hasError() ? nullptr : std::move(root);
}
} // namespace

QUrl WikiAPIInterface::localizedLinkForLanguageIdentifier(const QString &identifier, const QByteArray &xml)
{
    const std::unique_ptr<Element> root = parsed(xml);
    const Element *query = root ? root->firstChild(QStringLiteral("query")) : nullptr;
    if (!query)
        return QUrl();
    const Element *normalized = nullptr;
    const Element *pages = nullptr;
    // The loop ends at "pages", so a "normalized" element counts only when it comes before.
    for (const auto &child : query->children) {
        if (child->name == QLatin1String("normalized"))
            normalized = child.get();
        else if (child->name == QLatin1String("pages")) {
            pages = child.get();
            break;
        }
    }
    QString localized;
    if (pages) {
        const Element *page = pages->firstChild(QStringLiteral("page"));
        const Element *links = page ? page->firstChild(QStringLiteral("langlinks")) : nullptr;
        // Without language links the result is empty at once, and the fallback below is not tried.
        if (!links)
            return QUrl();
        for (const auto &link : links->children)
            if (link->name == QLatin1String("ll")
                && link->attributes.value(QLatin1String("lang")) == identifier)
                localized = link->text;
    }
    QString fallback;
    if (normalized)
        for (const auto &entry : normalized->children)
            if (entry->name == QLatin1String("n"))
                fallback = entry->attributes.value(QLatin1String("from")).toString();
    // Spaces become underscores, as in Wikipedia's article addresses: "Isle of Man" turns into
    // "Isle_of_Man".
    if (!localized.isEmpty())
        return articleURL(identifier, localized.replace(QLatin1Char(' '), QLatin1Char('_')));
    // With links present but none for the wanted language, the title as it was before normalizing
    // leads to the English article.
    if (!fallback.isEmpty())
        return articleURL(QStringLiteral("en"), fallback);
    return QUrl();
}
