#include "app/Controls/GUIAnimations.h"

#include "platform/UserDefaults.h"

bool GUIAnimations::animateGUIElements()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString key = QString::fromUtf8(animateGUIElementsKey);
    // Start-up writes YES; until it has, animations are on as well.
    return !defaults->hasKey(key) || defaults->boolForKey(key);
}
