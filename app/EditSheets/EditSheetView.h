#pragma once

#include "app/EditSheets/BaseEditSheetBorderBarView.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include "KinweaveCore/Support/RunLoopObserver.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRectF>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>

class BaseEditSheetBorderBarView;
class EditSheetBorderBarViewBackgroundView;
class EditSheetViewContentView;
class EditSheetViewContentViewSeparator;
class EditSheetViewDelegate;
class EditSheetViewSnapshotView;
class KeyValueCoding;
class ManagedObject;
class QProgressBar;
class QScrollArea;
class QTimer;

// The editor of one root object: its blocks in a scrolling content view, optional bars above and
// below, a placeholder while there is no object, and a spinner until the first content is built.
//
// A change of root object rebuilds everything. Requests are coalesced to one rebuild per pass of the
// event loop, for the object of the last request; new content can fly in from a rectangle the host
// names while the old content slides out to the right (a third of a second, eased).
class EditSheetView : public QWidget
{
    Q_OBJECT

public:
    explicit EditSheetView(QWidget *parent = nullptr);
    ~EditSheetView() override;

    EditSheetViewDelegate *editSheetViewDelegate() const { return m_delegate; }
    void setEditSheetViewDelegate(EditSheetViewDelegate *delegate) { m_delegate = delegate; }

    void rebuildWithRootObject(ManagedObject *rootObject);
    // A root that is no record, only a name (a person known only on FamilySearch, by its ID): the
    // delegate's blocks for a null root object are shown; an empty identifier shows the placeholder.
    void rebuildWithRootIdentifier(const QString &rootIdentifier);
    // rect in the sheet's coordinates.
    void rebuildWithRootObjectAndAnimateContentViewFromRect(ManagedObject *rootObject, const QRectF &rect);

    ManagedObject *currentRootObject() const;
    QString currentRootIdentifier() const;
    ManagedObject *previousRootObject() const { return m_previousRootObject; }
    EditSheetViewContentView *currentContentView() const { return m_currentContentView; }
    QScrollArea *currentScrollView() const { return m_currentScrollView; }
    BaseEditSheetBorderBarView *topBorderView() const { return m_topBorderView; }
    BaseEditSheetBorderBarView *bottomBorderView() const { return m_bottomBorderView; }
    // Present only while the matching bar needs more than its allowance and scrolls.
    QScrollArea *topBorderViewScrollView() const { return m_topBorderViewScrollView; }
    QScrollArea *bottomBorderViewScrollView() const { return m_bottomBorderViewScrollView; }
    EditSheetBorderBarViewBackgroundView *topBorderViewBackgroundView() const { return m_topBackground; }
    EditSheetBorderBarViewBackgroundView *bottomBorderViewBackgroundView() const
    {
        return m_bottomBackground;
    }
    EditSheetViewContentViewSeparator *topScrollViewSeparatorView() const { return m_topSeparator; }
    EditSheetViewContentViewSeparator *bottomScrollViewSeparatorView() const { return m_bottomSeparator; }
    QWidget *currentPlaceholderView() const { return m_currentPlaceholderView; }
    QWidget *firstRebuildProgressIndicator() const;
    bool isRebuildPending() const { return RunLoopObserver::isPending(m_rebuildObserverRef); }
    bool isAnimationRunning() const;
    float scrollViewRectAnimationProgress() const { return m_progress; }

    // Tears the bars down and asks the delegate for new ones (no layout).
    void resetBorderViews();
    // Animates the layout to the bars' new heights (after resetBorderViews).
    void animateForChangedBorderBarViews();

    bool isInReadOnlyMode() const;
    KeyValueCoding *objectForPreferences() const;
    void makeBestControlFirstResponder();
    // Hosts call it before they delete the shown object, so no control keeps editing it.
    void currentRootObjectHasBecomeInvalid();

    QVariant userInfo() const { return m_userInfo; }
    void setUserInfo(const QVariant &userInfo) { m_userInfo = userInfo; }
    bool animatesRebuilding() const { return m_animatesRebuilding; }
    void setAnimatesRebuilding(bool animates) { m_animatesRebuilding = animates; }

    // Cancels a pending rebuild and lets go of content and bars; running it again does nothing.
    void teardown();

    // The eased value of an animation's linear progress.
    static float easedProgress(float progress);
    // The room a bar gets: what it needs, but no more than a third of the sheet.
    static qint64 borderBarAllowance(qint64 requiredHeight, qint64 sheetHeight);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void delayedRebuildWithRootObject(ManagedObject *rootObject, const QString &rootIdentifier = {});
    void orderContentViewScrollViewInAndOut(QScrollArea *in, QScrollArea *out);
    void animateScrollView(QScrollArea *scrollView, const QRectF &fromRect, const QRectF &finalRect);
    void orderOutScrollView(QScrollArea *scrollView, const QRectF &fromRect, const QRectF &finalRect);
    void finishPendingOrderOut(bool takePicture);
    void startAnimationTimerIfNeeded();
    void scrollViewAnimationTimerFired();
    void layoutSubviewsAndIsLastFrameOfAnimation(bool isLastFrame);
    void layoutBorderBar(bool top, qint64 allowance, qint64 required, const QRect &scrollFrame);
    void scrollViewFrameChanged();
    void reorderSubviews();
    void checkIfPlaceholderNecessary();
    void delayedCheckIfPlaceholderNecessary();
    void removePlaceholder();
    void removeSpinner();
    void tearDownBorderViews();
    void tintColorDidChange();
    void followWindowTint();
    QScrollArea *makeScrollView();

    EditSheetViewDelegate *m_delegate = nullptr;
    QPointer<QScrollArea> m_currentScrollView;
    QPointer<EditSheetViewContentView> m_currentContentView;
    EditSheetViewContentViewSeparator *m_topSeparator = nullptr;
    EditSheetViewContentViewSeparator *m_bottomSeparator = nullptr;
    ManagedObject *m_previousRootObject = nullptr;
    QPointer<EditSheetViewSnapshotView> m_flyInSnapshot;
    QRectF m_flyInStartRect;
    QRectF m_flyInTargetRect;
    QPointer<EditSheetViewSnapshotView> m_orderOutSnapshot;
    QPointer<QScrollArea> m_pendingOrderOutScrollView;
    QPointer<EditSheetViewContentView> m_pendingOrderOutContentView;
    QRectF m_orderOutStartRect;
    QRectF m_orderOutTargetRect;
    QRectF m_targetScrollViewRect;
    QRectF m_startScrollViewRect;
    QRectF m_scrollRectPlaceholderAnimationStartRect;
    float m_progress = 1.0f;
    QPointer<QWidget> m_currentPlaceholderView;
    QPointer<QProgressBar> m_firstRebuildProgressIndicator;
    bool m_isFirstRebuild = true;
    bool m_makeFirstResponderAfterRebuild = false;
    RunLoopObserver::Handle m_rebuildObserverRef = 0;
    QTimer *m_scrollViewAnimationTimer = nullptr;
    QElapsedTimer m_lastFireDate;
    QPointer<BaseEditSheetBorderBarView> m_topBorderView;
    QPointer<BaseEditSheetBorderBarView> m_bottomBorderView;
    QPointer<QScrollArea> m_topBorderViewScrollView;
    QPointer<QScrollArea> m_bottomBorderViewScrollView;
    EditSheetBorderBarViewBackgroundView *m_topBackground = nullptr;
    EditSheetBorderBarViewBackgroundView *m_bottomBackground = nullptr;
    QVariant m_userInfo;
    bool m_animatesRebuilding = true;
    bool m_didTearDown = false;
    QPointer<QWidget> m_tintWindow;
};
