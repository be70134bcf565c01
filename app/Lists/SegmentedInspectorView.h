#pragma once

#include "app/Lists/SegmentedInspectorSelectionView.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

class KeyValueCoding;
class SegmentedInspectorContentView;
class SegmentedInspectorSelectionView;
class SegmentedInspectorViewSelectionDelegateProtocol;

// A bar of segments over one of several tabs. The host sets the selection delegate (which decides
// selection, read-only state and deletion) and the preferences owner (which keeps the visible tab and
// the lists' choices), then installs the tabs; the visible tab is restored from the owner and
// stored there again when the inspector is torn down.
class SegmentedInspectorView : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedInspectorView(const QRect &frame = QRect(0, 0, 100, 100), QWidget *parent = nullptr);
    ~SegmentedInspectorView() override;
    void teardown();

    static constexpr int segmentedInspectorSelectionViewHeight = 28;

    SegmentedInspectorSelectionView *segmentedInspectorSelectionView() const { return m_selectionView; }
    QList<SegmentedInspectorContentView *> segmentedInspectorContentViews() const;
    // The tabs become children of the inspector; installing the same list again does nothing.
    void setSegmentedInspectorContentViews(const QList<SegmentedInspectorContentView *> &views);
    SegmentedInspectorContentView *selectedSegmentedInspectorContentView() const;
    void setSelectedSegmentedInspectorContentView(SegmentedInspectorContentView *view);
    // Restores the visible tab and applies the delegate's initial selection.
    void updateInspector();

    QVariantList selectedObjects() const;
    void setSelectedObjects(const QVariantList &objects);

    SegmentedInspectorViewSelectionDelegateProtocol *inspectorViewSelectionDelegate() const
    {
        return m_delegate;
    }
    void setInspectorViewSelectionDelegate(SegmentedInspectorViewSelectionDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }
    KeyValueCoding *objectForHandlingPreferences() const { return m_preferences; }
    void setObjectForHandlingPreferences(KeyValueCoding *owner) { m_preferences = owner; }

    // From the tabs, passed on to the delegate.
    void segmentedInspectorContentViewDidSelectObjects(
        SegmentedInspectorContentView *, const QVariantList &objects);
    void segmentedInspectorContentViewDidDoubleClickObject(
        SegmentedInspectorContentView *, KeyValueCoding *object);
    bool segmentedInspectorContentViewShouldAllowMultiSelection(SegmentedInspectorContentView *);
    bool segmentedInspectorContentViewShouldAllowEmptySelection(SegmentedInspectorContentView *);

    // y grows downward: the bar is the top strip.
    QRect rectForSegmentedInspectorSelectionView() const;
    QRect rectForSegmentedInspectorContentView() const;
    void layoutSegmentedInspectorViewSubViews();
    void restoreSelectedSegmentedInspectorContentView();
    void storeSelectedSegmentedInspectorContentView();

signals:
    void segmentedInspectorContentViewsChanged();
    void selectedSegmentedInspectorContentViewChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<SegmentedInspectorSelectionView> m_selectionView;
    QList<QPointer<SegmentedInspectorContentView>> m_contentViews;
    QPointer<SegmentedInspectorContentView> m_selected;
    SegmentedInspectorViewSelectionDelegateProtocol *m_delegate = nullptr;
    KeyValueCoding *m_preferences = nullptr;
    bool m_tornDown = false;
};
