/*
 * Finds the tint colour for a widget by walking up its parents and then up the chain of windows,
 * and tells observers when a window's tint changes. Colours are read from Qt properties on each
 * lookup, and nothing is cached here. Whoever changes a window's tint must therefore call the
 * posting function, which notifies observers and schedules the redraw. Posting, registering and
 * unregistering all reduce the widget they are given to its top-level window, so any widget of a
 * window can stand for it.
 */
#include "app/Controls/TintColorAdditions.h"

#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {
QColor colorProperty(const QObject *object, const char *name)
{
    const QVariant value = object->property(name);
    if (!value.isValid() || !value.canConvert<QColor>())
        return QColor();
    const QColor color = value.value<QColor>();
    return color.isValid() ? color : QColor();
}

bool hasProperty(const QObject *object, const char *name)
{
    // A declared property counts even while its value is invalid; the second test finds dynamic
    // properties, which the meta object does not list.
    return object->metaObject()->indexOfProperty(name) >= 0 || object->property(name).isValid();
}
} // namespace

QColor TintColorAdditions::tintColorIfAvailableOrNull(const QWidget *view)
{
    if (!view)
        return QColor();
    // The top-level widget is still asked, but the walk stops there, so a dialog does not inherit
    // the custom tint of the window that owns it.
    for (const QWidget *current = view; current;
         current = current->isWindow() ? nullptr : current->parentWidget()) {
        const QColor custom = colorProperty(current, customTintColorPropertyName);
        if (custom.isValid())
            return custom;
    }
    if (!isInWindow(view))
        return QColor();
    return windowTintColorIfAvailableOrNull(view->window());
}

QColor TintColorAdditions::tintColorIfAvailableOrDefaultColor(const QWidget *view)
{
    const QColor color = tintColorIfAvailableOrNull(view);
    if (color.isValid())
        return color;
    // The blue fallback is for views in a window; elsewhere the invalid colour tells the caller
    // that there is no tint yet.
    return isInWindow(view) ? fallbackDefaultTintColor() : QColor();
}

QColor TintColorAdditions::windowTintColorIfAvailableOrNull(const QWidget *window)
{
    // Parent chains are short; the limit only guards against a cycle of transient parents.
    int steps = 0;
    // The walk starts at the top-level widget and asks at most 64 windows.
    for (const QWidget *current = window ? window->window() : nullptr; current && steps < 64;
         current = parentWindow(current), ++steps) {
        const QColor color = colorProperty(current, tintColorPropertyName);
        if (color.isValid())
            return color;
    }
    return QColor();
}

QColor TintColorAdditions::windowTintColorIfAvailableOrDefaultColor(const QWidget *window)
{
    const QColor color = windowTintColorIfAvailableOrNull(window);
    return color.isValid() ? color : fallbackDefaultTintColor();
}

QColor TintColorAdditions::fallbackDefaultTintColor()
{
    return QColor::fromRgbF(0, 0, 1, 1);
}

QWidget *TintColorAdditions::parentWindow(const QWidget *window)
{
    if (!window)
        return nullptr;
    const QWidget *top = window->window();
    // A dialog created with a parent widget is linked through that widget, which takes precedence
    // over the native transient link.
    if (QWidget *parent = top->parentWidget())
        return parent->window();
    const QWindow *handle = top->windowHandle();
    const QWindow *transientParent = handle ? handle->transientParent() : nullptr;
    if (!transientParent)
        return nullptr;
    // The transient parent is a QWindow, so the widget that owns it has to be searched for among
    // the top-level widgets.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *candidate : windows) {
        if (candidate != top && candidate->windowHandle() == transientParent)
            return candidate;
    }
    return nullptr;
}

bool TintColorAdditions::isInWindow(const QWidget *view)
{
    if (!view)
        return false;
    const QWidget *top = view->window();
    return top->windowHandle() != nullptr || hasProperty(top, tintColorPropertyName);
}

void TintColorAdditions::postTintColorDidChangeNotificationAndRedisplayContentViewAndSubViews(QWidget *window)
{
    if (!window)
        return;
    QWidget *top = window->window();
    NotificationCenter::defaultCenter()->post(
        QString::fromUtf8(ControlKeys::windowTintColorDidChangeNotificationName), top);
    // Toolbars and their item widgets are children of the window, so this reaches them as well.
    redisplayViewAndSubviewsForChangedTintColor(top);
}

void TintColorAdditions::redisplayViewAndSubviewsForChangedTintColor(QWidget *view)
{
    if (!view)
        return;
    view->update();
    const QObjectList children = view->children();
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Other windows (dialogs, popovers) redraw on their own tint.
        if (widget && !widget->isWindow())
            redisplayViewAndSubviewsForChangedTintColor(widget);
    }
}

int TintColorAdditions::registerForTintColorDidChangeNotification(
    QWidget *window, QObject *target, std::function<void()> callback)
{
    // Nothing is registered without a window, a target and a callback, and the answer is then 0.
    if (!window || !target || !callback)
        return 0;
    // The observed object is the top-level window, the same one the change is posted with; a child
    // widget here would never match.
    return NotificationCenter::defaultCenter()->addObserver(target,
        QString::fromUtf8(ControlKeys::windowTintColorDidChangeNotificationName), window->window(),
        [callback = std::move(callback)](const Notification &) { callback(); });
}

void TintColorAdditions::unregisterForTintColorDidChangeNotification(QWidget *window, QObject *target)
{
    if (!window || !target)
        return;
    NotificationCenter::defaultCenter()->removeObserver(target,
        QString::fromUtf8(ControlKeys::windowTintColorDidChangeNotificationName),
        notificationObject(window->window()));
}
