/*
 * Lets Return run the double action; keypad Enter, a separate Qt key, is left unconsumed.
 */
#include "app/Controls/AquaSelectionDoubleAction.h"

#include <QKeyEvent>

bool AquaSelectionDoubleAction::runDoubleActionForKey(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return || !hasDoubleAction())
        return false;
    m_doubleAction();
    event->accept();
    return true;
}
