#pragma once

#include <functional>

class QObject;

// Whether the interface animates: the setting "AnimateGUIElements" (YES unless set to NO).
class GUIAnimations
{
public:
    GUIAnimations() = delete;

    static constexpr char animateGUIElementsKey[] = "AnimateGUIElements";

    static bool animateGUIElements();
    // Calls changed after every change of the setting, until owner goes away.
    static void observe(QObject *owner, std::function<void()> changed);
};
