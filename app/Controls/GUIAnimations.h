#pragma once

// Whether the interface animates: the setting "AnimateGUIElements" (YES unless set to NO).
class GUIAnimations
{
public:
    GUIAnimations() = delete;

    static constexpr char animateGUIElementsKey[] = "AnimateGUIElements";

    static bool animateGUIElements();
};
