#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVariantAnimation>

class BookBaseItem;
class BookContentsListBaseItemView;
class BookContentsListOutlineModel;
class BookContentsListSubViewController;

// Who deletes when the user presses Backspace or Delete in the outline.
class BookContentsListOutlineViewKeyboardDelegateProtocol
{
public:
    virtual ~BookContentsListOutlineViewKeyboardDelegateProtocol() = default;
    virtual void performDeleteAction() = 0;
};

// Paints each row with the row view of its item and sizes it by the item's class, without a view.
class BookContentsListOutlineItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BookContentsListOutlineItemDelegate(
        BookContentsListSubViewController *controller, QObject *parent);
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<BookContentsListSubViewController> m_controller;
};

// The outline of a book: one column of rows painted by their row views, no grid (the row
// backgrounds draw the lines between chapters), 30 points indentation per level. It hands the mouse
// to the row views (their buttons, the hover, the right click) and Backspace and Delete to its
// keyboard delegate.
class BookContentsListOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit BookContentsListOutlineView(
        BookContentsListSubViewController *controller, QWidget *parent = nullptr);
    ~BookContentsListOutlineView() override;

    BookContentsListOutlineViewKeyboardDelegateProtocol *keyboardDelegate() const
    {
        return m_keyboardDelegate;
    }
    void setKeyboardDelegate(BookContentsListOutlineViewKeyboardDelegateProtocol *delegate)
    {
        m_keyboardDelegate = delegate;
    }
    BookContentsListOutlineModel *outlineModel() const;
    // The row's rectangle across the whole width (the branch area included).
    QRect rowRect(const QModelIndex &index) const;
    // The part of the row the row view draws into.
    QRect cellRect(const QModelIndex &index) const;
    BookBaseItem *itemAt(const QPoint &viewportPoint) const;
    // Whether the row is drawn in the dark style of a selected row.
    bool drawsRowsDark(const QModelIndex &index) const;
    // The row view under the mouse, if any.
    BookContentsListBaseItemView *hoveredView() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void drawRow(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Only the disclosure triangle: the row's background is drawn across the whole row.
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void hover(const QPoint &viewportPoint);
    BookContentsListBaseItemView *viewAt(const QPoint &viewportPoint, QPointF *local) const;

    QPointer<BookContentsListSubViewController> m_controller;
    BookContentsListOutlineViewKeyboardDelegateProtocol *m_keyboardDelegate = nullptr;
    QPointer<BookContentsListBaseItemView> m_hovered;
};
