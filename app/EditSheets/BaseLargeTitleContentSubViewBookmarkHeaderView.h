#pragma once

#include "app/EditSheets/BaseLargeTitleContentSubViewHeaderView.h"

#include <QImage>
#include <QList>

class EditSheetHoverTracking;
class ManagedObject;
class QAction;
class QMenu;

// The bookmark at the right of an editor's title: shows whether the edited object is bookmarked,
// private and (for a person) the start person, and opens a menu that changes these, as undoable
// edits of the database, and jumps to the other bookmarked objects of the same kind. Read-only
// sheets open no menu.
class BaseLargeTitleContentSubViewBookmarkHeaderView : public BaseLargeTitleContentSubViewHeaderView
{
    Q_OBJECT

public:
    explicit BaseLargeTitleContentSubViewBookmarkHeaderView(BaseLargeTitleContentSubView *subView);
    ~BaseLargeTitleContentSubViewBookmarkHeaderView() override;

    ManagedObject *objectToBookmark() const { return m_objectToBookmark; }
    bool mouseIsInside() const { return m_mouseIsInside; }
    QSize requiredSize() const override { return QSize(76, 100); }

    bool isBookmarked() const;
    bool isPrivate() const;
    // Only a person can be the start person.
    bool isStartPerson() const;
    // The name of the image the header shows for the object's state.
    QString imageNameForState() const;
    // The menu a click opens (the caller owns it; it has no parent); its items target this header.
    QMenu *newBookmarkMenu();
    // The other bookmarked objects of the edited object's kind, in fetch order.
    QList<ManagedObject *> bookmarkedObjectsOfSameEntity() const;

    void toggleBookmark();
    void togglePrivate();
    void setStartPerson();
    void selectObject(QAction *item);
    void teardown() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ManagedObject *m_objectToBookmark = nullptr;
    EditSheetHoverTracking *m_boundsTrackingArea = nullptr;
    bool m_mouseIsInside = false;
};
