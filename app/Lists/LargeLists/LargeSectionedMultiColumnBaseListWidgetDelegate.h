#pragma once

#include <QSizeF>
#include <QString>

class BaseFloatingWidget;
class KeyValueCoding;
class ManagedObject;
class ManagedObjectContext;
class QWidget;

// Told what the user chose or added in a large list popover; the popover closes right after.
// A double-click on a section row reports the section, so receivers accept only their entity's objects.
class LargeSectionedMultiColumnBaseListWidgetDelegate
{
public:
    virtual ~LargeSectionedMultiColumnBaseListWidgetDelegate() = default;
    virtual void largeSectionedMultiColumnBaseListWidgetDidSelectObject(
        BaseFloatingWidget *widget, KeyValueCoding *object) = 0;
};

// What an editor sets on a large list popover before showing it. The popovers are created by class
// name (context, object to select first, owner that stores the list's options and scope choice), so
// an editor needs only this header.
class LargeSectionedMultiColumnListWidgetSettings
{
public:
    virtual ~LargeSectionedMultiColumnListWidgetSettings() = default;
    virtual void setAllowsMultiselect(bool allows) = 0;
    virtual void setRunInReadOnlyMode(bool readOnly) = 0;
    virtual void setLargeSectionedMultiColumnBaseListWidgetDelegate(
        LargeSectionedMultiColumnBaseListWidgetDelegate *delegate) = 0;
};

namespace LargeListWidgetOpening {

// True when a popover of that class can be made.
bool canOpen(const QString &className);

// Closes the topmost popover, makes the named one, configures it and shows it attached to anchor
// (the minimum-y edge); a zero size keeps the popover's own size. Answers the shown widget, or null
// when the class is unknown. The widget owns itself while open.
BaseFloatingWidget *open(const QString &className, ManagedObjectContext *context,
    ManagedObject *objectToSelectFirst, KeyValueCoding *objectForHandlingPreferences, bool allowsMultiselect,
    bool readOnly, LargeSectionedMultiColumnBaseListWidgetDelegate *delegate, QWidget *anchor,
    const QSizeF &size = {});

// The size the person editor opens its popover with: the class's default width within the screen,
// the window's height (within the screen) less 100; an empty size for an unknown class.
QSizeF preferredSize(const QString &className, const QSizeF &screenSize, const QSizeF &windowSize);

} // namespace LargeListWidgetOpening
