#pragma once

#include "app/EditSheets/BaseEditSheetContentSubView.h"

#include <QList>
#include <QPointer>
#include <QRect>

class BaseLargeTitleContentSubViewHeaderView;
class ManagedObject;

// The block at the top of an editor: a large centred title, an optional subtitle below it, and
// header views at both sides; the bookmark header of the edited object on the right, its best
// picture on the left. A subclass answers the title, the subtitle, the object to bookmark and the
// object whose pictures to show; the headers are made once, for the objects answered while the
// block builds.
class BaseLargeTitleContentSubView : public BaseEditSheetContentSubView
{
    Q_OBJECT

public:
    using BaseEditSheetContentSubView::BaseEditSheetContentSubView;
    ~BaseLargeTitleContentSubView() override;

    // Nothing is drawn without a title; without a subtitle the title sits 12 points lower.
    virtual QString title() const { return QString(); }
    virtual QString subTitle() const { return QString(); }
    // With an object the block gets a bookmark header.
    virtual ManagedObject *objectToBookmark() const { return nullptr; }
    // A record with media: the block gets a picture header.
    virtual ManagedObject *objectForMedia() const { return nullptr; }

    void buildContentViews() override;
    virtual void buildHeaderViews();
    void addHeaderView(BaseLargeTitleContentSubViewHeaderView *view, bool atLeftSide);
    const QList<BaseLargeTitleContentSubViewHeaderView *> &leftSideHeaderViews() const { return m_left; }
    const QList<BaseLargeTitleContentSubViewHeaderView *> &rightSideHeaderViews() const { return m_right; }
    // The tallest visible header, or 0 without one.
    qint64 maximumHeightOfHeaderViews() const;
    void alignHeaderViews();
    QRect spaceBetweenLeftAndRightHeaderViews() const;
    QRect rectForTitle() const;
    QRect rectForSubTitle() const;
    // The font the title is drawn in: light 30, smaller for a title wider than its rectangle, but
    // never below 13.
    QFont fontForTitle() const;

    void layoutContentViews() override;
    qint64 requiredHeightForWidth(qint64 width) override;
    void teardown() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<BaseLargeTitleContentSubViewHeaderView *> m_left;
    QList<BaseLargeTitleContentSubViewHeaderView *> m_right;
    bool m_didTearDownTitle = false;
};
