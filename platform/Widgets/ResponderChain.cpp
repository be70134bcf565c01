/*
 * Finds the object that should carry out a menu command and asks it whether the command is
 * available. The lookups go through walkChain(), which visits responders from the focus widget
 * outwards to the application delegate until a visitor answers true; targetForAction() stops at
 * the first that implements the action, and sendAction() and validateAction() then work on that
 * one. TextWidgetResponder adapts Qt's text widgets, which are not responders themselves.
 * addAction() ties menu items to the chain by a property holding the action name, and installs the
 * event filter that leaves unused undo and redo keys to the menu.
 */
#include "platform/Widgets/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

Responder::~Responder() = default;

namespace {

// Answers a reference so that the setter can assign through it. The pointer is not owned, so a
// delegate must be unset before it is destroyed.
Responder *&delegateSlot()
{
    static Responder *delegate = nullptr;
    return delegate;
}

// The standard editing commands of Qt's own text widgets.
class TextWidgetResponder final : public Responder
{
    // QTextEdit and QPlainTextEdit offer these methods without a common base that declares them,
    // hence a template.
    template<class Editor>
    static bool validateTextEditor(const Editor *text, const QString &action)
    {
        const bool selected = text->textCursor().hasSelection();
        if (action == QLatin1String("cut:") || action == QLatin1String("delete:"))
            return !text->isReadOnly() && selected;
        if (action == QLatin1String("copy:"))
            return selected;
        if (action == QLatin1String("paste:"))
            return !text->isReadOnly();
        if (action == QLatin1String("undo:"))
            return text->document()->isUndoAvailable();
        if (action == QLatin1String("redo:"))
            return text->document()->isRedoAvailable();
        return true;
    }

public:
    explicit TextWidgetResponder(QWidget *widget)
        : m_widget(widget)
    {
    }

    static bool isTextWidget(QWidget *widget)
    {
        return qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget)
            || qobject_cast<QPlainTextEdit *>(widget);
    }

    // An editable combo box edits in its line edit, which holds the text, selection and undo.
    static QWidget *textWidgetOf(QWidget *widget)
    {
        if (auto *combo = qobject_cast<QComboBox *>(widget);
            combo && combo->isEditable() && combo->lineEdit())
            return combo->lineEdit();
        return isTextWidget(widget) ? widget : nullptr;
    }

    bool respondsToAction(const QString &action) const override
    {
        static const QStringList actions = {QStringLiteral("cut:"), QStringLiteral("copy:"),
            QStringLiteral("paste:"), QStringLiteral("delete:"), QStringLiteral("selectAll:")};
        // The QPointer is null once the widget is deleted; the responder then claims nothing.
        if (!m_widget)
            return false;
        // A field with nothing of its own to undo leaves undo and redo to the document.
        if (action == QLatin1String("undo:") || action == QLatin1String("redo:"))
            return validateAction(action);
        return actions.contains(action);
    }

    // Whether the widget could do it now: cut, delete and paste need a writable widget, cut,
    // delete and copy a selection. respondsToAction() uses the undo and redo answers too, so those
    // two decide who gets the command, not just whether it is enabled.
    bool validateAction(const QString &action) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(m_widget.data())) {
            if (action == QLatin1String("cut:") || action == QLatin1String("delete:"))
                return !line->isReadOnly() && line->hasSelectedText();
            if (action == QLatin1String("copy:"))
                return line->hasSelectedText();
            if (action == QLatin1String("paste:"))
                return !line->isReadOnly();
            if (action == QLatin1String("undo:"))
                return line->isUndoAvailable();
            if (action == QLatin1String("redo:"))
                return line->isRedoAvailable();
            return true;
        }
        if (auto *text = qobject_cast<QTextEdit *>(m_widget.data()))
            return validateTextEditor(text, action);
        if (auto *text = qobject_cast<QPlainTextEdit *>(m_widget.data()))
            return validateTextEditor(text, action);
        return false;
    }

    // Calls the slot named by the action without its colon, so "selectAll:" runs selectAll().
    // Delete is handled apart because the three classes share no slot for it. Availability is not
    // checked here; sendAction() validates first.
    void performAction(const QString &action, QObject *) override
    {
        QWidget *widget = m_widget;
        if (!widget)
            return;
        if (action == QLatin1String("delete:")) {
            if (auto *line = qobject_cast<QLineEdit *>(widget)) {
                // del() would take the character after the cursor if nothing were selected;
                // sendAction() has validateAction() confirm a selection before this is reached.
                line->del();
            } else if (auto *text = qobject_cast<QTextEdit *>(widget)) {
                text->textCursor().removeSelectedText();
            } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
                plain->textCursor().removeSelectedText();
            }
            return;
        }
        // cut, copy, paste, selectAll, undo and redo are slots of all three.
        QMetaObject::invokeMethod(widget, action.chopped(1).toLatin1().constData());
    }

private:
    QPointer<QWidget> m_widget;
};

} // namespace

void ResponderChain::setApplicationDelegate(Responder *delegate)
{
    delegateSlot() = delegate;
}

Responder *ResponderChain::applicationDelegate()
{
    return delegateSlot();
}

namespace {
// A cross cast: QObject and Responder are unrelated classes, so the object answers only if its
// class inherits both.
Responder *responderOf(QObject *object)
{
    return object ? dynamic_cast<Responder *>(object) : nullptr;
}

// Walks the chain, calling visit until it answers true; answers the responder it stopped at.
template<class Visit>
Responder *walkChain(QWidget *window, Visit visit)
{
    if (!window)
        window = QApplication::activeWindow();
    if (window)
        window = window->window();
    if (window) {
        QWidget *focus = window->focusWidget();
        // The window is left out here since it has its own turn below, after its descendants. With
        // no focus widget the loop does nothing.
        for (QWidget *widget = focus; widget && widget != window; widget = widget->parentWidget()) {
            if (QWidget *editor = TextWidgetResponder::textWidgetOf(widget)) {
                // A text widget's commands stay with it; one it lacks goes further up.
                static thread_local std::unique_ptr<TextWidgetResponder> text;
                // Kept beyond the return because the caller goes on to use the pointer. The next
                // text widget walked on this thread replaces it, so the pointer must not be
                // stored.
                text = std::make_unique<TextWidgetResponder>(editor);
                if (visit(text.get()))
                    return text.get();
            }
            if (Responder *responder = responderOf(widget); responder && visit(responder))
                return responder;
        }
        if (Responder *responder = responderOf(window); responder && visit(responder))
            return responder;
        if (Responder *responder = responderOf(
                window->property(ResponderChain::windowControllerPropertyName).value<QObject *>());
            responder && visit(responder))
            return responder;
        if (Responder *responder =
                responderOf(window->property(ResponderChain::documentPropertyName).value<QObject *>());
            responder && visit(responder))
            return responder;
    }
    // Tried even when there is no window at all.
    if (Responder *delegate = delegateSlot(); delegate && visit(delegate))
        return delegate;
    return nullptr;
}
} // namespace

QList<Responder *> ResponderChain::chainForWindow(QWidget *window)
{
    QList<Responder *> chain;
    // The visitor never answers true, so the walk runs to its end and its result is of no use.
    walkChain(window, [&chain](Responder *responder) {
        chain.append(responder);
        return false;
    });
    return chain;
}

Responder *ResponderChain::targetForAction(const QString &action, QWidget *window)
{
    return walkChain(window, [&action](Responder *responder) { return responder->respondsToAction(action); });
}

bool ResponderChain::sendAction(const QString &action, QObject *sender, QWidget *window)
{
    // The first implementer is final: if it finds the command unavailable, the command is refused,
    // not offered further up. Undo on a text field without undo of its own can still reach the
    // document, since that field does not respond to it.
    Responder *target = targetForAction(action, window);
    if (!target || !target->validateAction(action))
        return false;
    target->performAction(action, sender);
    return true;
}

bool ResponderChain::validateAction(const QString &action, QWidget *window)
{
    Responder *target = targetForAction(action, window);
    return target && target->validateAction(action);
}

namespace {
QWidget *windowOfMenu(QMenu *menu)
{
    // A menu bar's menus belong to the window of the bar; a loose menu to the active window.
    for (QObject *object = menu; object; object = object->parent()) {
        // Sub-menus can have menus as parents, so menus are stepped over until the first other
        // widget.
        if (auto *widget = qobject_cast<QWidget *>(object);
            widget && !qobject_cast<QMenu *>(widget) && widget->window())
            return widget->window();
    }
    return QApplication::activeWindow();
}
} // namespace

// Text widgets claim Undo and Redo for themselves even with nothing of their own to undo, which
// would keep the keys from the document's undo: then they let the keys go to the menu.
class ResponderChain_TextUndoKeys : public QObject
{
public:
    static void install()
    {
        // One filter serves the whole application and is its child; the QPointer clears with it,
        // so a later QApplication gets a new one.
        static QPointer<ResponderChain_TextUndoKeys> filter;
        if (!filter && qApp) {
            filter = new ResponderChain_TextUndoKeys(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends ShortcutOverride to the focus widget before trying shortcuts; a widget that
        // accepts it gets the key press itself.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        if (!undo && !key->matches(QKeySequence::Redo))
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *editor = widget ? TextWidgetResponder::textWidgetOf(widget) : nullptr;
        if (!editor)
            return false;
        const TextWidgetResponder text(editor);
        if (text.respondsToAction(undo ? QStringLiteral("undo:") : QStringLiteral("redo:")))
            return false;
        // Ignored and kept from the widget, which would accept it; the key then goes on as a
        // shortcut.
        event->ignore();
        return true;
    }

private:
    using QObject::QObject;
};

QAction *ResponderChain::addAction(
    QMenu *menu, const QString &title, const QString &action, const QKeySequence &shortcut)
{
    ResponderChain_TextUndoKeys::install();
    auto *item = menu->addAction(title);
    item->setObjectName(action);
    // validateMenu() and validateWhenShown() recognize chain items by this property.
    item->setProperty(actionPropertyName, action);
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        item->setShortcutContext(Qt::WindowShortcut);
    }
    QPointer<QMenu> guarded = menu;
    QObject::connect(item, &QAction::triggered, item, [item, action, guarded] {
        // The item may have moved to another menu since (a pull-down that takes the items of a menu
        // built for it): the chain is that of the window where it is shown now.
        QMenu *shownIn = nullptr;
        // An action can sit in several widgets, tool bars included; the first menu among them
        // counts.
        for (QObject *object : item->associatedObjects()) {
            if ((shownIn = qobject_cast<QMenu *>(object)))
                break;
        }
        if (!shownIn)
            shownIn = guarded;
        // With both menus gone the window is null and sendAction() falls back on the active one.
        QWidget *window = shownIn ? windowOfMenu(shownIn) : nullptr;
        ResponderChain::sendAction(action, item, window);
    });
    return item;
}

void ResponderChain::validateMenu(QMenu *menu, QWidget *window)
{
    if (!window)
        window = windowOfMenu(menu);
    // Items without an action name, such as separators, keep their state.
    for (QAction *item : menu->actions()) {
        const QString action = item->property(actionPropertyName).toString();
        if (!action.isEmpty())
            item->setEnabled(validateAction(action, window));
    }
}

void ResponderChain::validateWhenShown(QMenu *menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { validateMenu(menu); });
    // Shortcuts ask the chain when they are pressed, so the items are enabled again once the menu is gone.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
        for (QAction *item : menu->actions()) {
            if (!item->property(actionPropertyName).toString().isEmpty())
                item->setEnabled(true);
        }
    });
}
