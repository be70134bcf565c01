#pragma once

#include <QPointer>
#include <QWidget>

class EditSheetHoverTracking;
class EditSheetView;

// A bar above or below the blocks of an edit sheet that stays put while they scroll. On every
// layout pass the sheet sends layoutSubviewsForWidth and then asks requiredHeightForWidth; a height
// below 1 hides the bar's strip. The sheet gives the bar at most a third of its height (more
// scrolls inside the strip) and tears the bar down when its content changes or the root object
// does.
//
// Subclasses build their views in buildContentViews, which the sheet runs once when it takes the bar
// (the sheet is known by then).
class BaseEditSheetBorderBarView : public QWidget
{
    Q_OBJECT

public:
    explicit BaseEditSheetBorderBarView(EditSheetView *sheet = nullptr);
    ~BaseEditSheetBorderBarView() override;

    EditSheetView *editSheetView() const;
    void setEditSheetView(EditSheetView *sheet);

    // Runs buildContentViews the first time only.
    void buildContentViewsIfNeeded();
    virtual void buildContentViews() { }
    virtual void layoutSubviewsForWidth(qint64 width);
    // 0 here: no bar.
    virtual qint64 requiredHeightForWidth(qint64 width);
    // Driven by the pointer entering and leaving the bar.
    virtual void mouseEntered() { }
    virtual void mouseExited() { }
    // Safe to run twice.
    virtual void teardown();

    // The height of the relatives' tiles in the bars ("editSheetBorderBarViewsHeight", 40).
    static qint64 borderBarViewsHeight();

private:
    QPointer<EditSheetView> m_editSheetView;
    EditSheetHoverTracking *m_boundsTrackingArea = nullptr;
    bool m_didBuildContentViews = false;
};
