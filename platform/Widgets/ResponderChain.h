#pragma once

#include "platform/Widgets/Responder.h"

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QObject;
class QWidget;

// Where menu commands go: the focus widget of the window, its parents, the window, the window's
// controller, the window's document and the application delegate, in this order; the first that
// implements a command handles it, and menus enable their items by asking the same one as they open.
//
// A window names its controller and document with the properties "windowController" and "document"
// (QObject pointers that are Responders). Text fields and text editors answer the standard editing
// commands themselves.
class ResponderChain
{
public:
    ResponderChain() = delete;

    static constexpr char windowControllerPropertyName[] = "windowController";
    static constexpr char documentPropertyName[] = "document";
    // The action name a menu item sends, as a property of the QAction.
    static constexpr char actionPropertyName[] = "responderAction";

    static void setApplicationDelegate(Responder *delegate);
    static Responder *applicationDelegate();

    // The chain of window (none: the active window) as it is now, first responder first.
    static QList<Responder *> chainForWindow(QWidget *window);
    // The first responder that implements action, or none.
    static Responder *targetForAction(const QString &action, QWidget *window = nullptr);
    // Answers whether someone handled it.
    static bool sendAction(const QString &action, QObject *sender, QWidget *window = nullptr);
    // False when nobody implements it.
    static bool validateAction(const QString &action, QWidget *window = nullptr);

    // A menu item sending action through the chain of the window it is shown in.
    static QAction *addAction(QMenu *menu, const QString &title, const QString &action,
        const QKeySequence &shortcut = QKeySequence());
    // Enables every item of menu that sends an action as the chain answers; run when it opens.
    static void validateMenu(QMenu *menu, QWidget *window = nullptr);
    // Validates the menu each time it is about to show.
    static void validateWhenShown(QMenu *menu);
};
