#pragma once

#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionItemView.h"

class Book;
class QMenu;

// The tile of a stored book: its title, its date and a picture of its first pages.
class BooksStartViewSectionBookItemView : public BooksStartViewSectionItemView
{
    Q_OBJECT
public:
    BooksStartViewSectionBookItemView(Book *book, const QRect &frame, QWidget *parent = nullptr);

    Book *book() const;
    void setBook(Book *book) { m_book = book; }
    QString title() const override;
    QString additionalInformation() const override;
    QImage thumbnail() override;

    void openBook();
    void duplicateBook();
    void deleteBook();
    // The tile's context menu (Open, Duplicate, Delete); the caller owns it.
    QMenu *contextMenu();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Book *m_book = nullptr;
};
