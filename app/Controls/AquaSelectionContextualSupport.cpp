#include "app/Controls/AquaSelectionContextualSupport.h"

#include "app/Controls/AquaSelectionKeyboardDelegate.h"

#include <QKeyEvent>

namespace AquaSelectionContextualSupport {

QString charactersOfKey(const QKeyEvent *event)
{
    // Qt gives Backspace as U+0008 and Delete as U+007F; delegates expect the desktop convention
    // of the deletion keys: Backspace is "Delete" (U+007F), Delete is "Forward Delete".
    if (event->key() == Qt::Key_Backspace)
        return QString(QChar(0x7f));
    if (event->key() == Qt::Key_Delete)
        return QString(QChar(0xf728));
    return event->text();
}

bool offerKeyToDelegate(AquaSelectionKeyboardDelegate *delegate, QKeyEvent *event, bool forwardDeleteDeletes)
{
    if (!delegate)
        return false;
    const bool deletion =
        event->key() == Qt::Key_Backspace || (forwardDeleteDeletes && event->key() == Qt::Key_Delete);
    if (deletion && delegate->respondsToPerformDeleteAction()
        && delegate->aquaSelectionContextualTableViewPerformDeleteAction())
        return true;
    return delegate->keyPressed(charactersOfKey(event));
}

void performDeleteCommand(AquaSelectionKeyboardDelegate *delegate)
{
    if (delegate && delegate->respondsToPerformDeleteAction())
        delegate->aquaSelectionContextualTableViewPerformDeleteAction();
}

bool validateMenuItem(AquaSelectionKeyboardDelegate *delegate, const QString &actionName)
{
    if (actionName == QLatin1String(deleteActionName))
        return delegate && delegate->respondsToPerformDeleteAction();
    return true;
}

} // namespace AquaSelectionContextualSupport
