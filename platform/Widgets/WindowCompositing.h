#pragma once

#include <optional>

// Whether windows can be drawn with transparent parts: a compositing window manager runs. Wayland
// always composites; on X11 a compositor owns the selection "_NET_WM_CM_S0" of the default screen;
// other platforms (offscreen, minimal) do not.
class WindowCompositing
{
public:
    WindowCompositing() = delete;

    static bool isCompositing();
    // Replaces the answer (none: ask the window system again); tests use it.
    static void setAnswerOverride(std::optional<bool> answer);
};
