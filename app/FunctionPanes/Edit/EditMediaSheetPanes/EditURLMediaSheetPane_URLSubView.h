#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

class MediaURL;
class QLabel;

// The page of a web-link medium, following its link: a changed link loads once typing has paused,
// a link that is no web address blanks the view at once. The first page title becomes the medium's
// title while it has none and the user has not changed it here. Only web pages load: the view runs in a
// profile of its own that keeps nothing, with plugins off, no access to local files and nothing of the
// program reachable from the page. Where the system cannot run a web view (no display, or run by the
// administrator with the engine's sandbox on) a note takes its place.
class EditURLMediaSheetPane_URLSubView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    // How long typing must pause before the link is fetched.
    static constexpr int typingPauseMilliseconds = 500;

    explicit EditURLMediaSheetPane_URLSubView(FunctionPaneContainerView *functionPaneContainerView);
    ~EditURLMediaSheetPane_URLSubView() override;

    MediaURL *mediaURL() const;
    // The web view (a QWebEngineView, made by the web part of the program when the pane first
    // shows); none where the system cannot run one (see unavailableReason).
    QWidget *webView() const;
    // Why no web view is shown, or empty.
    static QString webViewUnavailableReason();
    // The address last handed to the view (invalid while blank).
    QUrl loadedURL() const { return m_loadedURL; }

    void openInSafari();
    // A page title arrived for the main frame.
    Q_SLOT void pageDidReceiveTitle(const QString &title);

    bool manuallyCreateContentView() override;
    void teardown() override;
    QString nibName() const override;
    bool showHeaderTab() const override { return false; }

private:
    void linkDidChange();
    void loadLink();

    QPointer<QWidget> m_webView;
    QPointer<QLabel> m_unavailableLabel;
    QTimer m_typingPause;
    QUrl m_loadedURL;
    bool m_hasLoaded = false;
    int m_observation = 0;
    int m_titleObservation = 0;
    bool m_mayAdoptTitle = false;
    bool m_adoptingTitle = false;
};
