#pragma once

#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionItemView.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionView.h"

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class Book;
class BooksController;
class BooksStartView;
struct ObjectsChange;

// What the library asks of its owner.
class BooksStartViewDelegateProtocol
{
public:
    virtual ~BooksStartViewDelegateProtocol() = default;
    virtual void selectionDidChangeForBooksStartView(BooksStartView *view) = 0;
    virtual void didSelectTemplateWithClassName(const QString &className) = 0;
    virtual void shouldDeleteSelectedBook() = 0;
    virtual void shouldOpenBook(Book *book) = 0;
    virtual void shouldDuplicateBook(Book *book) = 0;
    virtual void shouldDeleteBook(Book *book) = 0;
};

// The library of a database's books: a header, the section of the stored books (only when there is
// one) and the section of the book templates, each a grid of tiles, drawn into one view that is the
// document of a scroll area. The view rebuilds itself whenever a change of its context touches a book
// and leaves other changes alone.
class BooksStartView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal titleHeight = 100;
    static constexpr qreal inset = 20;
    static constexpr qreal verticalSectionSpacing = 20;
    // The width below which a tile would be cut: the view then keeps this width and its scroll area
    // scrolls sideways.
    static constexpr qreal minimumWidth = 260;

    BooksStartView(BooksController *booksController, const QRect &frame, QWidget *parent = nullptr);
    ~BooksStartView() override;

    BooksController *booksController() const { return m_booksController; }
    BooksStartViewDelegateProtocol *delegate() const { return m_delegate; }
    void setDelegate(BooksStartViewDelegateProtocol *delegate) { m_delegate = delegate; }

    // Rebuilds every section and tile from the stored books and the templates.
    void updateContents();
    void layoutSubviews();
    qreal heightForWidth(qreal width) const;
    // Keeps the origin; the width of the rectangle and at least the height the contents need.
    void resizeBooksStartViewForVisibleRect(const QRectF &rect);
    void addSectionView(BooksStartViewSectionView *section);
    void removeAllSectionViews();
    QList<BooksStartViewSectionView *> sectionViews() const;

    // Only a book tile is selected; anything else selects nothing.
    void setSelectedSectionItemView(BooksStartViewSectionItemView *view);
    BooksStartViewSectionItemView *selectedSectionItemView() const { return m_selectedSectionItemView; }
    QImage titleIcon();
    void teardown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void managedObjectContextDidChange(const ObjectsChange &change);

    BooksController *m_booksController = nullptr;
    BooksStartViewDelegateProtocol *m_delegate = nullptr;
    QList<QPointer<BooksStartViewSectionView>> m_sectionViews;
    QPointer<BooksStartViewSectionItemView> m_selectedSectionItemView;
    QImage m_titleIcon;
    QMetaObject::Connection m_contextConnection;
};
