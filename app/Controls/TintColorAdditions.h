#pragma once

#include <QColor>

#include <functional>

class QObject;
class QWidget;

namespace ControlKeys {
// Notification posted, with the window as object, after a window's tint colour changed.
inline constexpr char windowTintColorDidChangeNotificationName[] = "windowTintColorDidChangeNotificationName";
} // namespace ControlKeys

// The tint colour of views and windows, and the broadcast after a window's tint changed.
//
// A window gives its tint through a readable property "tintColor" (a Q_PROPERTY or a dynamic
// property holding a QColor); a view colours its whole subtree by a property "customTintColor". An
// invalid colour, or no such property, gives nothing and the walk goes on.
//
// The lookup for a view: its own "customTintColor", then each superview's up to its top-level widget,
// then the window's tint. The lookup for a window: its own "tintColor", then each parent window in
// turn (the window of its parent widget, or the window its native window is transient for: dialogs,
// sheets, popovers). A view counts as being in a window once its top-level widget has a native window
// or answers a "tintColor" property of its own.
class TintColorAdditions
{
public:
    TintColorAdditions() = delete;

    static constexpr char tintColorPropertyName[] = "tintColor";
    static constexpr char customTintColorPropertyName[] = "customTintColor";

    // Views.
    static QColor tintColorIfAvailableOrNull(const QWidget *view);
    // The above, or the window's fallback; invalid for a view that is in no window.
    static QColor tintColorIfAvailableOrDefaultColor(const QWidget *view);

    // Windows (any widget stands for its window).
    static QColor windowTintColorIfAvailableOrNull(const QWidget *window);
    static QColor windowTintColorIfAvailableOrDefaultColor(const QWidget *window);
    // Opaque pure blue.
    static QColor fallbackDefaultTintColor();
    // The window that window is a child or transient of, or null.
    static QWidget *parentWindow(const QWidget *window);
    static bool isInWindow(const QWidget *view);

    // Posts the change notification for window, then marks every widget of it for redrawing.
    static void postTintColorDidChangeNotificationAndRedisplayContentViewAndSubViews(QWidget *window);
    // Marks view and every widget below it for redrawing.
    static void redisplayViewAndSubviewsForChangedTintColor(QWidget *view);

    // target hears the change notification of window (only of that window) until it unregisters or
    // goes away. Answers the observation id.
    static int registerForTintColorDidChangeNotification(
        QWidget *window, QObject *target, std::function<void()> callback);
    static void unregisterForTintColorDidChangeNotification(QWidget *window, QObject *target);
};
