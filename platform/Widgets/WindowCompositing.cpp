/*
 * Answers whether a compositor is running: an override set beforehand wins, then the Qt platform
 * name decides, and only on xcb is the X server asked. The answer is not cached, so a call without
 * an override sees the present state.
 */
#include "platform/Widgets/WindowCompositing.h"

#include <QGuiApplication>

#if __has_include(<xcb/xcb.h>) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define KW_HAVE_XCB 1
#endif

namespace {

std::optional<bool> &answerOverride()
{
    static std::optional<bool> answer;
    return answer;
}

#ifdef KW_HAVE_XCB
bool x11CompositorRuns()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // The selection of screen 0: the default screen of the connection Qt opened.
    static const char name[] = "_NET_WM_CM_S0";
    // The 1 asks for an existing atom only; a server where nobody has used the name answers
    // XCB_ATOM_NONE instead of creating it.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof(name) - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    // xcb replies belong to the caller and are released with free().
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    // No reply counts as no owner, and free() accepts the null.
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return owned;
}
#endif

} // namespace

bool WindowCompositing::isCompositing()
{
    if (answerOverride())
        return *answerOverride();
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
#ifdef KW_HAVE_XCB
    if (platform == QLatin1String("xcb"))
        return x11CompositorRuns();
#endif
    return false;
}

void WindowCompositing::setAnswerOverride(std::optional<bool> answer)
{
    answerOverride() = answer;
}
