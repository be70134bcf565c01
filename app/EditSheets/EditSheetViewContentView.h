#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class BaseEditSheetContentSubView;
class EditSheetView;
class ManagedObject;
class QMimeData;
class QScrollArea;
class QTimer;

// The document inside an edit sheet's scroll area: one block per class the host names, flowed into
// rows by the share of the width each asks for, on a "paper" inside a margin. It sizes itself to
// what the rows need (never less than the visible height), gives the first suitable control the
// focus shortly after it shows, and hands drops to the blocks that take their types.
//
// Made for one root object and thrown away with it; a change of the base font size rebuilds its
// blocks in place.
class EditSheetViewContentView : public QWidget
{
    Q_OBJECT

public:
    EditSheetViewContentView(
        EditSheetView *sheet, ManagedObject *rootObject, const QString &rootIdentifier = {});
    ~EditSheetViewContentView() override;

    EditSheetView *editSheetView() const;
    ManagedObject *rootObject() const { return m_rootObject; }
    // Set only while the root is no record but a name (see EditSheetView::rebuildWithRootIdentifier).
    const QString &rootIdentifier() const { return m_rootIdentifier; }
    const QList<BaseEditSheetContentSubView *> &contentSubViews() const { return m_contentSubViews; }

    void resetContentViews();
    // Null when no block class of that name is registered (logged once per name).
    BaseEditSheetContentSubView *addContentSubViewWithClass(const QString &className);
    void removeContentSubView(BaseEditSheetContentSubView *subView);
    void removeAllContentSubViews();
    // The first block of that class or a subclass.
    BaseEditSheetContentSubView *subViewWithClass(const char *className) const;

    float percentageWithForContentSubView(BaseEditSheetContentSubView *subView, qint64 width) const;
    qint64 requiredHeightAndFillHeightDictionary(QHash<QString, qint64> *heights);
    qint64 requiredHeight() { return requiredHeightAndFillHeightDictionary(nullptr); }
    void layoutContentSubViews();
    void adjustFrameToRequiredSizeAndLayout();
    void suspendAdjustFrameToRequiredSizeAndLayout();
    void reenableAdjustFrameToRequiredSizeAndLayout();

    QRect rectForContent() const;
    QColor backgroundColorForContent() const;
    float baseFontSize() const;
    static float unadjustedBaseFontSize();
    bool isInReadOnlyMode();
    qint64 sheetMargins() const { return m_sheetMargins; }
    qint64 innerSheetPadding() const { return m_innerSheetPadding; }
    qint64 contentSubViewMargins() const { return m_contentSubViewMargins; }

    void makeBestControlFirstResponder();
    bool isFocusRequestPending() const;
    bool isAnimating() const { return m_isAnimating; }
    void setIsAnimating(bool animating);
    void scrollViewToVisible(QWidget *view);

    // The scroll area it lives in; its size changes re-measure the content.
    void observeScrollView(QScrollArea *scrollView);
    void contentViewWillBeRemoved();
    void teardown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Both passes flow the blocks by one rule: each block in a row takes its share plus a whole gap.
    qint64 flowContentSubViews(bool place, QHash<QString, qint64> *heights);
    void computeMargins();
    void prepareGlobalDragDrop();
    void teardownGlobalDragDrop();
    QList<BaseEditSheetContentSubView *> findSubViewsForMimeData(const QMimeData *mimeData) const;
    void focusTimerFired();

    QPointer<EditSheetView> m_editSheetView;
    ManagedObject *m_rootObject = nullptr;
    QString m_rootIdentifier;
    QList<BaseEditSheetContentSubView *> m_contentSubViews;
    qint64 m_sheetMargins = 0;
    qint64 m_innerSheetPadding = 0;
    qint64 m_contentSubViewMargins = 0;
    qint64 m_calculatedTopMargin = 0;
    QHash<QString, qint64> m_lastAdjustFrameContentSubViewHeights;
    QTimer *m_makeFirstResponderTimer = nullptr;
    QPointer<QWidget> m_focusCandidate;
    int m_suspendAdjustFrameToRequiredSizeAndLayoutCounter = 0;
    bool m_isAnimating = false;
    bool m_didAskDelegateForReadOnlyMode = false;
    bool m_isInReadOnlyMode = false;
    bool m_didTearDown = false;
    QPointer<QScrollArea> m_scrollView;
};
