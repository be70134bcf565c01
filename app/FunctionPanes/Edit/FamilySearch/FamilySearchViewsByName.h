#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include "platform/ClassRegistry.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

// The FamilySearch popovers and sheets around one person, made by name, so that a view offers only
// what is built: its button stays disabled while canCreate answers false. The sheets are QObjects
// with an invokable openAsSheetModalForWindow(QWidget *) that opens them and lets them go when closed.
namespace FamilySearchViewNames {
// create<BaseFloatingWidget, FamilySearchCoordinator *, Person *>(coordinator, local person)
inline constexpr char PinToSpecificFamilySearchIDViewWidgetClassName[] =
    "FamilySearchPinToSpecificFamilySearchIDViewWidget";
// create<QObject, Person *, QString, FamilySearchCoordinator *, bool>(local person or none, identifier,
// coordinator, ordinances sheet allowed)
inline constexpr char PersonCompareViewSheetClassName[] = "FamilySearchPersonCompareViewSheet";
// create<BaseFloatingWidget, FamilySearchCoordinator *, Person *, QWidget *>(coordinator, person, window)
inline constexpr char QuickSearchViewWidgetClassName[] = "FamilySearchQuickSearchViewWidget";
// create<BaseFloatingWidget, QString, FamilySearchCoordinator *>(identifier, coordinator)
inline constexpr char PersonDetailsWidgetClassName[] = "FamilySearchPersonDetailsWidget";
// create<QObject, FamilySearchCoordinator *, QString, Person *>(coordinator, identifier, person)
inline constexpr char ShowRecordsSheetClassName[] = "FamilySearchShowRecordsSheet";
// create<QObject, Person *, QString, FamilySearchCoordinator *>(local person or none, identifier,
// coordinator)
inline constexpr char AutoDownloadPersonsSheetClassName[] = "FamilySearchAutoDownloadPersonsSheet";
// create<BaseFloatingWidget, FamilySearchCoordinator *, Person *, QList<FamilySearchMatchResult>, QWidget *>(
// coordinator, person, the possible duplicates the person's status controller found, window)
inline constexpr char PossiblePersonMatchesViewWidgetClassName[] =
    "FamilySearchPossiblePersonMatchesViewWidget";
// create<BaseFloatingWidget, FamilySearchCoordinator *, QString, QWidget *, QObject *>(coordinator,
// identifier, window, delegate or none)
inline constexpr char ChangeHistoryViewWidgetClassName[] = "FamilySearchChangeHistoryViewWidget";
// create<QWidget, QWidget *, QString, FamilySearchCoordinator *, QStringList, QStringList>(container,
// identifier, coordinator, change types, changed object identifiers): the change log inside a sheet
inline constexpr char ChangeHistoryViewClassName[] = "FamilySearchChangeHistoryView";
// create<QWidget, QWidget *, FamilySearchPersonCompareController *>(container, controller)
inline constexpr char PersonCompareViewClassName[] = "FamilySearchPersonCompareView";
// create<QObject, QString, FamilySearchCoordinator *>(identifier, coordinator)
inline constexpr char DiscussionsViewSheetClassName[] = "FamilySearchDiscussionsViewSheet";
// create<QObject, FamilySearchCoordinator *, int, QString, int, Person *>(coordinator, object type 0,
// identifier, tags to dim (0 none), person)
inline constexpr char ManageSourceReferencesViewSheetClassName[] =
    "FamilySearchManageSourceReferencesViewSheet";
// create<QObject, FamilySearchCoordinator *, QString, bool>(coordinator, identifier, compare allowed)
inline constexpr char ManageEntryOrdinancesSheetClassName[] = "FamilySearchManageEntryOrdinancesSheet";
// create<QObject, QList<PlaceFamilySearchEntry>, QString, std::function<void(const PlaceFamilySearchEntry
// *)>>( the service's places, the question, the answer: a place or none)
inline constexpr char SelectPlaceEntrySheetClassName[] = "FamilySearchSelectPlaceEntrySheet";
} // namespace FamilySearchViewNames

namespace FamilySearchViews {

// Opens a sheet made by name on window; false when the name is not built.
template<class... Args>
bool openSheetNamed(const char *name, QWidget *window, const Args &...args)
{
    QObject *sheet = ClassRegistry::create<QObject, Args...>(QLatin1String(name), args...);
    if (!sheet)
        return false;
    QMetaObject::invokeMethod(sheet, "openAsSheetModalForWindow", Q_ARG(QWidget *, window));
    return true;
}

// Shows a popover made by name below sender (closing the one on top first). A sender inside that
// popover goes with it: the new one then hangs from the same place over the window below.
template<class... Args>
BaseFloatingWidget *showWidgetNamed(const char *name, QWidget *sender, const Args &...args)
{
    QWidget *host = nullptr;
    QRectF place;
    if (BaseFloatingWidget *top = BaseFloatingWidget::currentTopmostWidget();
        top && sender && top->popoverWindow() && sender->window() == top->popoverWindow()) {
        QWindow *below = top->popoverWindow()->windowHandle()
            ? top->popoverWindow()->windowHandle()->transientParent()
            : nullptr;
        for (QWidget *candidate : QApplication::topLevelWidgets()) {
            if (below && candidate->windowHandle() == below)
                host = candidate;
        }
        if (host)
            place = QRectF(host->mapFromGlobal(sender->mapToGlobal(QPoint())), QSizeF(sender->size()));
    }
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFloatingWidget *widget =
        ClassRegistry::create<BaseFloatingWidget, Args...>(QLatin1String(name), args...);
    if (widget && host)
        widget->showWithRect(place, host, BaseFloatingWidget::MinYEdge);
    else if (widget && sender)
        widget->showAttachedToView(sender, QSizeF(), BaseFloatingWidget::MinYEdge);
    return widget;
}

} // namespace FamilySearchViews
