#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class WikiAPIInterface;

// Told how a language-link query ended.
class WikiAPIInterfaceDelegate
{
public:
    virtual ~WikiAPIInterfaceDelegate() = default;
    // The answer when it is well-formed XML, none otherwise.
    virtual void wikiAPIInterfaceDidFinish(
        WikiAPIInterface *interface, const std::optional<QByteArray> &xml) = 0;
    virtual void wikiAPIInterfaceFailed(WikiAPIInterface *interface) = 0;
};

// One query of the wiki's interface (a plain GET), and the reading of its language-link answers.
// The wiki has one edition per language; an edition's site is the setting "WikiAPIInterface_HostPattern"
// with "%1" for the language ("https://%1.wikipedia.org" unless changed), English being "en". Answers
// are read with QXmlStreamReader, which resolves no external entities, and only up to a bounded size.
class WikiAPIInterface : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 maximumAnswerBytes = 4 * 1024 * 1024;
    static constexpr char hostPatternKey[] = "WikiAPIInterface_HostPattern";

    WikiAPIInterface();
    WikiAPIInterface(const QUrl &queryURL, WikiAPIInterfaceDelegate *delegate);
    ~WikiAPIInterface() override;

    void setQueryURL(const QUrl &url) { m_url = url; }
    QUrl queryURL() const { return m_url; }
    void setDelegate(WikiAPIInterfaceDelegate *delegate) { m_delegate = delegate; }
    void start();
    void stop();

    // The language of the user's edition ("en" unless the texts say otherwise).
    static QString wikiLocalizationIdentifier();
    // The site of the edition in that language; invalid for an identifier that is no language tag.
    static QUrl editionSite(const QString &languageIdentifier);
    // The article of that title in the edition: "/wiki/" and the title, escaped as UTF-8.
    static QUrl articleURL(const QString &languageIdentifier, const QString &title);
    // The English edition's query of the language links of a title.
    static QUrl languageLinksQueryURL(const QString &title);
    // The article in that language named by the answer, the English article of the title as asked when
    // the answer has no link for the language but tells the title, or none.
    static QUrl localizedLinkForLanguageIdentifier(const QString &identifier, const QByteArray &xml);

private:
    void finished();

    QUrl m_url;
    WikiAPIInterfaceDelegate *m_delegate = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_data;
};
