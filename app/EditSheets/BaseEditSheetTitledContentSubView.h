#pragma once

#include "app/EditSheets/BaseEditSheetContentSubView.h"

class BaseEditSheetTitledContentSubView;

// The title line of a titled block: the title in a large light font and, when the block shows a
// count and counts are on ("EditSheetView_ShowCounts"), a rounded grey badge after it.
class BaseEditSheetTitledContentSubViewTitleView : public QWidget
{
    Q_OBJECT

public:
    explicit BaseEditSheetTitledContentSubViewTitleView(BaseEditSheetTitledContentSubView *subView);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString count() const { return m_count; }
    void setCount(const QString &count);
    QFont titleFont() const;
    QFont countFont() const;
    QSizeF requiredSize() const;
    bool showsBadge() const;
    void teardown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float scale() const;
    qreal badgeWidth() const;

    QPointer<BaseEditSheetTitledContentSubView> m_editSheetTitledContentView;
    QString m_title;
    QString m_count;
};

// A block with a title line above its content.
class BaseEditSheetTitledContentSubView : public BaseEditSheetContentSubView
{
    Q_OBJECT

public:
    using BaseEditSheetContentSubView::BaseEditSheetContentSubView;

    virtual QString title() const;
    // The count shown in the badge, or empty for none; call noteCountDisplayStringHasChanged when it
    // changes.
    virtual QString countDisplayString() const;
    void noteCountDisplayStringHasChanged();

    BaseEditSheetTitledContentSubViewTitleView *titleView() const { return m_titleView; }
    qint64 titleHeight() const { return m_titleHeight; }

    void buildContentViews() override;
    qint64 requiredHeightForWidth(qint64 width) override;
    void layoutButtons() override;
    QRect rectForContent() const override;
    float widthForBoundsWidth(qint64 width) const override;
    qint64 proposedXStartForButtons() override;
    void teardown() override;

protected:
    void subViewDidInitialize() override;

private:
    QPointer<BaseEditSheetTitledContentSubViewTitleView> m_titleView;
    qint64 m_titleHeight = 0;
    bool m_observersAdded = false;
};
