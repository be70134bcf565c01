#pragma once

#include "app/Controls/Bar.h"
#include "app/Controls/ButtonBarPopUpButtonDelegateProtocol.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>

#include <memory>

class ButtonBarDelegate;
class ButtonBarPopUpButton;
class ButtonBarSpacer;
class QAction;
class QMenu;

// The bar at the bottom of every function pane (and at the top of a few): items in a left, a centre
// and a right group, laid out whenever the bar changes size; when they do not fit, whole groups,
// the right one first, move into the menu of a "more" button at the bar's right end.
//
// Layout (W the bar's width, L, C, R the group widths, gap the space between neighbours): when
// L + C + R ≤ W − 12 the left group starts at 6, the right group ends 6 before the right edge and the
// centre group is centred between them. Otherwise the more button stands 6 before the right edge and
// the right group is collapsed into its menu; if the left and centre groups still do not fit beside
// it, the centre group follows, and then the left group.
//
// Items belong to their QObject parent: an item added without one becomes the bar's own. Items that
// do not fit are hidden, not deleted. A refill (beginPopulating … endPopulating) releases the bar's
// own items that were not added again, so a bar refilled with new buttons does not collect the old
// ones; items of another parent are only hidden. The bar shows the items it places.
class ButtonBar : public Bar, public ButtonBarPopUpButtonDelegateProtocol
{
    Q_OBJECT
public:
    enum Position : int {
        PositionCenter = 0,
        PositionLeft = 1,
        PositionRight = 2,
        PositionCustom = 3,
    };

    explicit ButtonBar(QWidget *parent = nullptr);
    ~ButtonBar() override;

    // With adjustHeight the view takes the bar's height. Centre, left and custom items are appended;
    // a right item goes in front of the right group. No layout; other positions are ignored.
    void addView(QWidget *view, bool andAdjustHeight, int atPosition);
    ButtonBarSpacer *addSpacerWithWidth(qint64 width, int atPosition);
    void beginPopulating();
    void endPopulating();
    bool hasItems() const;
    int populatingDepth() const { return int(m_beginEndBlockCount); }

    qint64 spaceBetweenViews() const { return m_spaceBetweenViews; }
    void setSpaceBetweenViews(qint64 space);
    qint64 widthOfCurrentLeftViews() const { return widthOfViews(m_leftViews); }
    qint64 widthOfCurrentRightViews() const { return widthOfViews(m_rightViews); }
    qint64 widthOfCurrentCenterViews() const { return widthOfViews(m_centerViews); }

    void setDelegate(ButtonBarDelegate *delegate) { m_delegate = delegate; }
    ButtonBarDelegate *delegate() const { return m_delegate; }

    QList<QWidget *> leftViews() const { return alive(m_leftViews); }
    QList<QWidget *> centerViews() const { return alive(m_centerViews); }
    QList<QWidget *> rightViews() const { return alive(m_rightViews); }
    QList<QWidget *> customLayoutedViews() const { return alive(m_customLayoutedViews); }
    // What the more button's menu offers after the last layout, in order; null marks a separator.
    QList<QWidget *> collapsedViews() const;
    ButtonBarPopUpButton *morePopupButtonForCollapsedViews() const;

    // Lays the items out for the current size (done after every resize and by endPopulating).
    void alignViews();

    // The overflow menu, built anew on each request; the bar keeps it until the next one.
    QMenu *menuForButtonBarPopUpButton(ButtonBarPopUpButton *button) override;
    // Runs the collapsed button of a menu item with the more button as sender.
    void menuItemSimulateButtonClick(QAction *menuItem);

    // Drawing of the bar buttons: images from a mask (a new image 4 units larger each way with the
    // mask centred; null for no mask), the border and the content.
    static QImage buttonImageWithMaskImage(const QImage &mask);
    static QImage invertedButtonImageWithMaskImage(const QImage &mask);
    static QImage glowButtonImageWithMaskImage(const QImage &mask);
    static void drawButtonBorderInRect(QPainter *painter, const QRectF &rect, bool isDown, bool andEnabled,
        bool andHighlighted, bool andWindowIsKey, int withStyle);
    static void drawButtonInRect(QPainter *painter, const QRectF &rect, const QImage &withImage,
        const QImage &andInvertedImage, const QString &andLabel, const QFont &andLabelFont,
        bool andIsHighlighted, float andAlpha, const QImage &andGlowImage, float andGlowStrength,
        int andBorderStyle, float andImageInset, const QPointF &andImageOffset, QWidget *inView);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct CollapsedEntry
    {
        QPointer<QWidget> view;
        bool separator = false;
    };

    qint64 widthOfViews(const QList<QPointer<QWidget>> &views) const;
    void alignViewsWithStartXPosition(const QList<QPointer<QWidget>> &views, qint64 startX);
    void removeViewsFromBar(const QList<QPointer<QWidget>> &views);
    void appendCollapsed(const QList<QPointer<QWidget>> &views);
    void appendSeparatorIfNotEmpty();
    void createOrUpdateMorePopupButton();
    void removeMorePopupButtonIfNeccessary();
    void takeItem(QWidget *view);
    QList<QWidget *> allGroupItems() const;
    void releaseItemsNotAddedAgain();
    static QList<QWidget *> alive(const QList<QPointer<QWidget>> &views);

    ButtonBarDelegate *m_delegate = nullptr;
    QList<QPointer<QWidget>> m_leftViews;
    QList<QPointer<QWidget>> m_rightViews;
    QList<QPointer<QWidget>> m_centerViews;
    QList<QPointer<QWidget>> m_customLayoutedViews;
    QList<CollapsedEntry> m_collapsedViews;
    QPointer<ButtonBarPopUpButton> m_morePopupButton;
    qint64 m_spaceBetweenViews = 16;
    qint64 m_beginEndBlockCount = 0;
    std::unique_ptr<QMenu> m_overflowMenu;
    // Items the bar took without a parent, and those in the groups when the refill began.
    QList<QPointer<QWidget>> m_ownedItems;
    QList<QPointer<QWidget>> m_itemsBeforePopulating;
};
