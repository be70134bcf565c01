#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"
#include "app/FunctionPanes/Edit/WebSearch/WikiAPIInterface.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <memory>

class ManagedObjectContext;
class QLabel;
class QPushButton;

// A small browser in a popover: a web page with a loading wheel and a button that opens the page shown
// now in the user's browser. A wiki link ("wiki/" and an English title, or a complete address) opens
// the article in the user's language when the wiki's language links name one, the English article
// otherwise. One popover serves one link; openers make a new one for each.
class WebBrowserWidget : public BaseFloatingWidget, public WikiAPIInterfaceDelegate
{
    Q_OBJECT
public:
    WebBrowserWidget();
    // The context is not needed; the form exists for openers that pass one.
    explicit WebBrowserWidget(ManagedObjectContext *context);
    ~WebBrowserWidget() override;

    void loadURL(const QUrl &url);
    // Loads the English article of a "wiki/" link, or the address as it is.
    void loadWikiLink(const QString &wikiLink);
    // Asks the wiki for the article in the user's language first.
    void loadLocalizedWikiLink(const QString &wikiLink);
    void openInBrowser();

    QUrl url() const { return m_url; }
    QString wikiLink() const { return m_wikiLink; }
    WebPageView *webView() const { return m_webView; }
    ProgressSpinner *progressIndicator() const { return m_progressIndicator; }
    bool isLookingUpLanguage() const { return m_languageQuery != nullptr; }
    // The language looked for (the user's, wikiLocalizationIdentifier, unless set).
    void setLanguageIdentifier(const QString &identifier) { m_languageIdentifier = identifier; }

    void wikiAPIInterfaceDidFinish(
        WikiAPIInterface *interface, const std::optional<QByteArray> &xml) override;
    void wikiAPIInterfaceFailed(WikiAPIInterface *interface) override;

protected:
    void widgetDidOpen() override;

private:
    void buildContent();
    void releaseLookup();
    void showProgress(bool loading);

    QPointer<WebPageView> m_webView;
    QPointer<QLabel> m_unavailableLabel;
    QPointer<ProgressSpinner> m_progressIndicator;
    QPointer<QPushButton> m_openButton;
    QUrl m_url;
    QString m_wikiLink;
    QString m_languageIdentifier;
    std::unique_ptr<WikiAPIInterface> m_languageQuery;
};
