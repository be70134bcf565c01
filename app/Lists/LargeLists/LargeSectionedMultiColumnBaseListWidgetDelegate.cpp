/*
 * Opens large list popovers by class name, so a caller needs no concrete widget type. Opening and
 * sizing both ask the class registry first whether the name is known, then create the widget
 * through the same three-argument signature. Opening configures and shows the widget, while sizing
 * creates one only to query it and then destroys it.
 */
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidgetDelegate.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Lists/LargeLists/LargeSectionedMultiColumnBaseListWidget.h"

#include "platform/ClassRegistry.h"
#include <memory>

namespace LargeListWidgetOpening {

bool canOpen(const QString &className)
{
    return ClassRegistry::canCreate<BaseFloatingWidget, ManagedObjectContext *, ManagedObject *,
        KeyValueCoding *>(className);
}

BaseFloatingWidget *open(const QString &className, ManagedObjectContext *context,
    ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences, bool allowsMultiselect,
    bool readOnly, LargeSectionedMultiColumnBaseListWidgetDelegate *delegate, QWidget *anchor,
    const QSizeF &size)
{
    // Checked before anything is closed, so an unknown name leaves the current popover open.
    if (!canOpen(className))
        return nullptr;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, ManagedObjectContext *, ManagedObject *, KeyValueCoding *>(
            className, context, objectToSelectFirst, objectForHandlingPreferences);
    if (!widget)
        return nullptr;
    // The settings interface is not a base of BaseFloatingWidget, hence the dynamic cast; a widget
    // without it is still shown, just unconfigured.
    if (auto *settings = dynamic_cast<LargeSectionedMultiColumnListWidgetSettings *>(widget)) {
        settings->setAllowsMultiselect(allowsMultiselect);
        settings->setRunInReadOnlyMode(readOnly);
        settings->setLargeSectionedMultiColumnBaseListWidgetDelegate(delegate);
    }
    widget->showAttachedToView(anchor, size, 1);
    return widget;
}

QSizeF preferredSize(const QString &className, const QSizeF &screenSize, const QSizeF &windowSize)
{
    if (!canOpen(className))
        return QSizeF();
    // The default size comes from a virtual method, so an instance is needed; registered
    // constructors must accept three null pointers.
    const std::unique_ptr<BaseFloatingWidget> widget(
        ClassRegistry::create<BaseFloatingWidget, ManagedObjectContext *, ManagedObject *, KeyValueCoding *>(
            className, nullptr, nullptr, nullptr));
    const auto *large = qobject_cast<LargeSectionedMultiColumnBaseListWidget *>(widget.get());
    return large ? large->preferredSizeForScreenSize(screenSize, windowSize) : QSizeF();
}

} // namespace LargeListWidgetOpening
