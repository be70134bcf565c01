/*
 * Gives the base tile the title, date and picture of a stored book and passes the user's wishes on
 * to the library's delegate. A left click selects through the base class, a double click opens the
 * book, and releasing the right button shows a menu to open, duplicate or delete it. Texts,
 * picture and actions all reach the book through book(), which turns to null once the book is no
 * longer alive.
 */
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionBookItemView.h"

#include "app/FunctionPanes/Publish/Books/BooksStartView.h"

#include "KinweaveCore/Model/Entities/Books/Book.h"

#include "platform/Localization.h"

#include <QLocale>
#include <QMenu>
#include <QMouseEvent>

BooksStartViewSectionBookItemView::BooksStartViewSectionBookItemView(
    Book *book, const QRect &frame, QWidget *parent)
    : BooksStartViewSectionItemView(frame, parent)
    , m_book(book)
{
    setObjectName(QStringLiteral("bookTile"));
}

// The tile does not own the book. isAlive is asked through the plain pointer, so the object must
// stay in memory as long as the tile uses it, even after it stops being alive.
Book *BooksStartViewSectionBookItemView::book() const
{
    return m_book && m_book->isAlive() ? m_book : nullptr;
}

QString BooksStartViewSectionBookItemView::title() const
{
    Book *shown = book();
    return shown ? shown->title() : QString();
}

QString BooksStartViewSectionBookItemView::additionalInformation() const
{
    Book *shown = book();
    // An empty text makes the base class leave out the second line.
    if (!shown || !shown->date().isValid())
        return QString();
    return QLocale().toString(shown->date().toLocalTime(), QLocale::ShortFormat);
}

QImage BooksStartViewSectionBookItemView::thumbnail()
{
    // Asked of the book once per tile: drawing a book's pages is slow.
    if (cachedThumbnail().isNull()) {
        // Twice the image area keeps the picture sharp on dense screens: a tile of 200 by 240 has
        // an area of 196 by 191 and asks for 392 by 382. The picture is not renewed when the tile
        // is resized, so it should first be asked for after layout. A null picture is not kept and
        // is asked for again.
        if (Book *shown = book())
            setCachedThumbnail(shown->thumbnailFittingInSize((sizeForImage() * 2).toSize()));
    }
    return cachedThumbnail();
}

// The delegate receives null if the book is no longer alive; the same holds for duplicateBook and
// deleteBook. Without a library or delegate nothing happens.
void BooksStartViewSectionBookItemView::openBook()
{
    BooksStartView *library = booksStartView();
    if (library && library->delegate())
        library->delegate()->shouldOpenBook(book());
}

void BooksStartViewSectionBookItemView::duplicateBook()
{
    BooksStartView *library = booksStartView();
    if (library && library->delegate())
        library->delegate()->shouldDuplicateBook(book());
}

void BooksStartViewSectionBookItemView::deleteBook()
{
    BooksStartView *library = booksStartView();
    if (library && library->delegate())
        library->delegate()->shouldDeleteBook(book());
}

QMenu *BooksStartViewSectionBookItemView::contextMenu()
{
    auto *menu = new QMenu;
    QPointer<BooksStartViewSectionBookItemView> self(this);
    auto add = [&](const char *key, const char *name, void (BooksStartViewSectionBookItemView::*action)()) {
        QAction *item = menu->addAction(L("CoreBooks", key));
        item->setObjectName(QString::fromLatin1(name));
        // The menu can outlive the tile because its caller owns it. The tile as context ends the
        // connection with the tile, and the QPointer guards the call itself.
        QObject::connect(item, &QAction::triggered, this, [self, action] {
            if (self)
                (self.data()->*action)();
        });
    };
    add("_Books_OpenBook", "openBook", &BooksStartViewSectionBookItemView::openBook);
    add("_Books_DuplicateBook", "duplicateBook", &BooksStartViewSectionBookItemView::duplicateBook);
    menu->addSeparator();
    add("_Books_DeleteBook", "deleteBook", &BooksStartViewSectionBookItemView::deleteBook);
    return menu;
}

// Accepting keeps the press from passing on to the parent widgets.
void BooksStartViewSectionBookItemView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void BooksStartViewSectionBookItemView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        openBook();
    event->accept();
}

void BooksStartViewSectionBookItemView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The menu leaves the selection as it is.
        std::unique_ptr<QMenu> menu(contextMenu());
        // exec blocks until the menu is closed; the unique_ptr then frees the menu, which has no
        // parent.
        menu->exec(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    BooksStartViewSectionItemView::mouseReleaseEvent(event);
}
