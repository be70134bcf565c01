/*
 * Gives the bars of an edit sheet their common base: hover reports become mouseEntered and
 * mouseExited, content is built once on request, and teardown cuts the ties to the sheet. The
 * sheet is held by a guarded pointer and is not made the parent here.
 */
#include "app/EditSheets/BaseEditSheetBorderBarView.h"

#include "app/EditSheets/EditSheetHoverTracking.h"
#include "app/EditSheets/EditSheetUserDefaultsKeys.h"
#include "app/EditSheets/EditSheetView.h"

#include "platform/UserDefaults.h"

BaseEditSheetBorderBarView::BaseEditSheetBorderBarView(EditSheetView *sheet)
    : m_editSheetView(sheet)
{
    resize(100, 100);
    m_boundsTrackingArea = new EditSheetHoverTracking(this, [this](bool inside) {
        if (inside)
            mouseEntered();
        else
            mouseExited();
    });
}

BaseEditSheetBorderBarView::~BaseEditSheetBorderBarView()
{
    // In a destructor the call reaches this class's teardown only; an override in a subclass does
    // not run from here.
    teardown();
}

EditSheetView *BaseEditSheetBorderBarView::editSheetView() const
{
    return m_editSheetView;
}

void BaseEditSheetBorderBarView::setEditSheetView(EditSheetView *sheet)
{
    m_editSheetView = sheet;
}

void BaseEditSheetBorderBarView::buildContentViewsIfNeeded()
{
    if (m_didBuildContentViews)
        return;
    // Set before the call, so that a request made from within buildContentViews does not build
    // twice.
    m_didBuildContentViews = true;
    buildContentViews();
}

void BaseEditSheetBorderBarView::layoutSubviewsForWidth(qint64) { }

qint64 BaseEditSheetBorderBarView::requiredHeightForWidth(qint64)
{
    return 0;
}

void BaseEditSheetBorderBarView::teardown()
{
    delete m_boundsTrackingArea;
    // Cleared so that a second run, such as the one from the destructor, deletes nothing.
    m_boundsTrackingArea = nullptr;
    m_editSheetView = nullptr;
}

qint64 BaseEditSheetBorderBarView::borderBarViewsHeight()
{
    const QString key = QString::fromLatin1(ApplicationKeys::EditSheetBorderBarViewsHeightKey);
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    // Asking for the key first tells a stored 0 from a missing entry; only the missing entry gives
    // 40.
    return defaults->hasKey(key) ? defaults->integerForKey(key) : 40;
}
