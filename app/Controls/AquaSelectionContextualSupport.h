#pragma once

#include <QString>

class AquaSelectionContextualMenuDelegate;
class AquaSelectionKeyboardDelegate;
class QContextMenuEvent;
class QKeyEvent;
class QMenu;

// The delegates of the contextual tables and outlines (neither is owned; owners clear them before
// they go away) and the key handling they share.
class AquaSelectionContextualSupport
{
public:
    AquaSelectionKeyboardDelegate *keyboardDelegate() const { return m_keyboardDelegate; }
    void setKeyboardDelegate(AquaSelectionKeyboardDelegate *delegate) { m_keyboardDelegate = delegate; }
    AquaSelectionContextualMenuDelegate *contextualMenuDelegate() const { return m_contextualMenuDelegate; }
    void setContextualMenuDelegate(AquaSelectionContextualMenuDelegate *delegate)
    {
        m_contextualMenuDelegate = delegate;
    }

    // The Delete command of the Edit menu: asks the keyboard delegate to delete (its answer is not
    // used). Its menu item is enabled only while the delegate deletes; every other item always.
    void performDeleteCommand();
    bool validateMenuItem(const QString &actionName) const;
    static constexpr char deleteActionName[] = "delete:";

    // The characters of a key as delegates see them: Backspace is Delete (U+007F), Delete is
    // Forward Delete (U+F728).
    static QString charactersOfKey(const QKeyEvent *event);

protected:
    // Offers the key to the keyboard delegate: the deletion keys first to the delete operation
    // (Delete only where forwardDeleteDeletes), then any key not consumed to keyPressed. True when
    // consumed.
    bool offerKeyToDelegate(QKeyEvent *event, bool forwardDeleteDeletes);
    // Shows menu at the click, if there is one.
    static void popUpMenu(QMenu *menu, QContextMenuEvent *event);
    void clearDelegates();

private:
    AquaSelectionKeyboardDelegate *m_keyboardDelegate = nullptr;
    AquaSelectionContextualMenuDelegate *m_contextualMenuDelegate = nullptr;
};
