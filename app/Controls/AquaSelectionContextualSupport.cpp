/*
 * Carries what contextual tables and outlines share: two borrowed delegates, the way a key is
 * offered to them, and the showing of a menu. The views call offerKeyToDelegate() first and pass
 * the key to their base class when it returns false.
 */
#include "app/Controls/AquaSelectionContextualSupport.h"

#include "app/Controls/AquaSelectionKeyboardDelegate.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

QString AquaSelectionContextualSupport::charactersOfKey(const QKeyEvent *event)
{
    // The deletion keys as the desktop convention names them: Backspace deletes backward.
    if (event->key() == Qt::Key_Backspace)
        return QString(QChar(0x7f));
    if (event->key() == Qt::Key_Delete)
        return QString(QChar(0xf728));
    // Keys that type nothing, such as the arrows, give an empty string here.
    return event->text();
}

bool AquaSelectionContextualSupport::offerKeyToDelegate(QKeyEvent *event, bool forwardDeleteDeletes)
{
    AquaSelectionKeyboardDelegate *delegate = m_keyboardDelegate;
    if (!delegate)
        return false;
    const bool deletion =
        event->key() == Qt::Key_Backspace || (forwardDeleteDeletes && event->key() == Qt::Key_Delete);
    // A delete action that is missing or returns false does not end the matter: Backspace then
    // reaches keyPressed() as U+007F.
    if (deletion && delegate->respondsToPerformDeleteAction()
        && delegate->aquaSelectionContextualTableViewPerformDeleteAction())
        return true;
    return delegate->keyPressed(charactersOfKey(event));
}

void AquaSelectionContextualSupport::performDeleteCommand()
{
    if (m_keyboardDelegate && m_keyboardDelegate->respondsToPerformDeleteAction())
        m_keyboardDelegate->aquaSelectionContextualTableViewPerformDeleteAction();
}

bool AquaSelectionContextualSupport::validateMenuItem(const QString &actionName) const
{
    if (actionName == QLatin1String(deleteActionName))
        return m_keyboardDelegate && m_keyboardDelegate->respondsToPerformDeleteAction();
    return true;
}

void AquaSelectionContextualSupport::popUpMenu(QMenu *menu, QContextMenuEvent *event)
{
    // popup() returns at once, so the menu has to outlive this call.
    if (menu)
        menu->popup(event->globalPos());
    // Accepted even without a menu, so that the event does not travel on to the parent widget.
    event->accept();
}

void AquaSelectionContextualSupport::clearDelegates()
{
    m_keyboardDelegate = nullptr;
    m_contextualMenuDelegate = nullptr;
}
