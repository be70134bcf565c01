#pragma once

#include "app/Lists/SectionedListSearchView.h"
#include "app/Lists/SegmentedInspectorView.h"

#include <QPointer>
#include <QVariantList>
#include <QWidget>

class SectionedListSearchView;
class SegmentedInspectorView;

// One tab of a segmented inspector: bars stacked at its top (search field, scope bar) and whatever a
// subclass builds below them. A tab builds its views only when it is first shown (addSubviews).
class SegmentedInspectorContentView : public QWidget
{
    Q_OBJECT
public:
    SegmentedInspectorContentView(
        const QRect &frame, SegmentedInspectorView *inspector, QWidget *parent = nullptr);
    ~SegmentedInspectorContentView() override;

    static constexpr QSize topViewsBorder() { return {8, 4}; }
    static constexpr QSize topViewsSpacing() { return {7, 7}; }

    SegmentedInspectorView *segmentedInspectorView() const { return m_inspector; }
    const QList<QPointer<QWidget>> &topViews() const { return m_topViews; }
    void addTopView(QWidget *view);
    // Stacks the top views from the top edge and answers the height they take.
    double layoutTopViews();
    void layoutSegmentedInspectorContentViewSubViews();
    bool subViewsAdded() const { return m_subViewsAdded; }
    SectionedListSearchView *searchView() const { return m_searchView; }
    void setSearchView(SectionedListSearchView *view);

    // Overridable; a subclass that replaces addSubviews or teardown calls the base first.
    virtual void addSubviews();
    virtual void layoutSubViewsInRect(const QRect &rect);
    virtual void teardown();
    virtual void selectObjects(const QVariantList &objects);
    virtual QVariantList selectedObjects() const;
    virtual QString title() const;
    virtual QString identifier() const;
    virtual void didAddToSegmentedInspectorView(SegmentedInspectorView *inspector);
    virtual void willAppear();
    virtual void didAppear() { }
    virtual void willDisappear() { }
    virtual void didDisappear() { }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<SegmentedInspectorView> m_inspector;
    QList<QPointer<QWidget>> m_topViews;
    QPointer<SectionedListSearchView> m_searchView;
    bool m_subViewsAdded = false;
    bool m_tornDown = false;
};
