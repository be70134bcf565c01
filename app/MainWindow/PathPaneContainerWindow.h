#pragma once

#include "app/Controls/ButtonBarDelegate.h"
#include "app/MainWindow/ViewForPrintingProtocol.h"

#include "platform/Widgets/Responder.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>

class AvailableFunctionsBarView;
class ButtonBar;
class PathPaneContainerController;

namespace MainWindowKeys {
// Posted with the new focus widget as object when a control of a path window takes the keyboard.
inline constexpr char pathPaneContainerWindowControlDidBecomeFirstResponder[] =
    "pathPaneContainerWindowControlDidBecomeFirstResponder";
// Action names of the window's commands, as menus validate them.
inline constexpr char CloseCurrentPaneAction[] = "closeCurrentPane:";
inline constexpr char GoBackInHistoryAction[] = "goBackInHistory:";
inline constexpr char GoForwardInHistoryAction[] = "goForwardInHistory:";
inline constexpr char SelectFunctionOrCategoryFromMenuItemAction[] = "selectFunctionOrCategoryFromMenuItem:";
inline constexpr char PerformCloseAction[] = "performClose:";
inline constexpr char PerformMiniaturizeAction[] = "performMiniaturize:";
} // namespace MainWindowKeys

// The window of every pane path: the main window of a document and a pane's own window. It ties its
// path controller to its function bar, routes back, forward and close-pane to the path, drops all
// input while panes slide, hands a press on a pane's splitter and the drag that follows to the pane's
// container view, answers printing questions from the pane on screen and carries the window's tint.
class PathPaneContainerWindow : public QMainWindow,
                                public ViewForPrintingProtocol,
                                public ButtonBarDelegate,
                                public Responder
{
    Q_OBJECT
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor)
public:
    explicit PathPaneContainerWindow(QWidget *parent = nullptr);
    ~PathPaneContainerWindow() override;

    virtual void awakeFromNib();

    PathPaneContainerController *pathPaneContainerController() const;
    virtual void setPathPaneContainerController(PathPaneContainerController *controller);
    AvailableFunctionsBarView *availableFunctionsBarView() const;
    void setAvailableFunctionsBarView(AvailableFunctionsBarView *bar);
    ButtonBar *bottomButtonBar() const;
    void setBottomButtonBar(ButtonBar *bar);

    void goBackInHistory();
    void goForwardInHistory();
    bool canGoBackInHistory() const;
    bool canGoForwardInHistory() const;
    void closeCurrentPane();
    // Whether the command of that action name is available now.
    virtual bool validateMenuItem(const QString &action) const;
    bool hasAttachedSheet() const;
    // The window's menu commands: history, close pane, close and minimise.
    bool respondsToAction(const QString &action) const override;
    void performAction(const QString &action, QObject *sender) override;
    bool validateAction(const QString &action) const override { return validateMenuItem(action); }

    // Gives the keyboard to responder; answers whether it took it.
    bool makeFirstResponder(QWidget *responder);

    bool handlesPrintingWithoutDocument() const override { return false; }
    bool printNowWithoutDocument() override { return false; }
    QObject *objectForPrinting() override;
    unsigned horizontalPagination() const override;
    unsigned verticalPagination() const override;

    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);

    QWidget *viewToRedirectMouseEvents() const;
    // The window's share of event delivery, for an event on its way to receiver: answers whether the
    // event was taken (dropped or sent to a captured splitter drag).
    bool routeEvent(QWidget *receiver, QEvent *event);

    // The window's part of closing, once, also when its owner closes it without a close event.
    void performWindowWillClose();

signals:
    // The window closes (or goes without closing): its panes are to be taken out now, while it
    // still stands.
    void willClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    virtual void windowWillClose();

private:
    void focusDidChange(QWidget *now);

    QPointer<PathPaneContainerController> m_pathPaneContainerController;
    QPointer<AvailableFunctionsBarView> m_availableFunctionsBarView;
    QPointer<ButtonBar> m_bottomButtonBar;
    QPointer<QWidget> m_viewToRedirectMouseEvents;
    QColor m_tintColor;
    bool m_didClose = false;
    QMetaObject::Connection m_focusConnection;
};
