#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QMenu;
class QPrinter;

// A web page in a view, as the panes and popovers that browse use it. The web engine behind it is a
// part of the program loaded the first time a page is shown (create), so that a window that shows no
// page never maps the engine; the pane drives it through this interface alone.
//
// The view opens no windows (a link that asks for one opens here, or goes to newWindowRequested when
// that is set), loads only web addresses, and keeps nothing on disk. Its context menu holds only what
// contextMenuProvider puts in: the engine's own items are never offered, and a menu left empty (or no
// provider) shows none.
class WebPageView : public QWidget
{
public:
    using QWidget::QWidget;
    ~WebPageView() override = default;

    // A new view, or none where the system cannot run one (unavailableReason says why) or the part is
    // missing.
    static WebPageView *create(QWidget *parent = nullptr);
    static QString unavailableReason();

    // A plain request, or a form post of body (with its Content-Length) when post is set.
    virtual void load(const QUrl &url, const QByteArray &body = {}, bool post = false) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual QString selectedText() const = 0;
    // Prints the page shown; done is told whether it printed.
    virtual void print(QPrinter *printer, std::function<void(bool)> done) = 0;
    // The engine's own view, for what only it can do (tests run scripts in the page through it).
    virtual QWidget *engineView() const = 0;
    // Forgets the pages gone back and forward over (the next page starts a fresh history).
    virtual void clearHistory() = 0;
    // The address of the history's current entry: the page committed, where url() already names a
    // page asked for and not yet shown.
    virtual QUrl shownURL() const = 0;
    // Shows an empty page.
    virtual void showBlank() = 0;
    // Answers the media type of the document shown ("text/html", "image/jpeg"), asked of the page.
    virtual void askContentType(std::function<void(const QString &type)> answer) = 0;

    // Told on the main thread.
    std::function<void()> loadStarted;
    std::function<void(bool ok)> loadFinished;
    std::function<void(const QUrl &url)> urlChanged;
    std::function<void(const QString &title)> titleChanged;
    // From 0 to 100 while a page loads.
    std::function<void(int percent)> loadProgress;
    // Asked before the main frame goes to url (a link, a form, a script): false and the view stays.
    std::function<bool(const QUrl &url)> navigationRequested;
    // Set: a link that asks for a new window is handed here and nothing opens in the view.
    std::function<void(const QUrl &url)> newWindowRequested;
    // Fills the page's context menu for the text selected there (empty when none).
    std::function<void(QMenu *menu, const QString &selectedText)> contextMenuProvider;
};
