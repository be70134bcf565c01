/*
 * Fills a widget with sections of tiles, one for the stored books and one for the book templates,
 * and paints the header above them. A change of the context that touches a book leads to
 * updateContents, which drops the selection and the old sections, builds new ones, fits the view
 * to its scroll area and then places the sections. Tiles report clicks to
 * setSelectedSectionItemView, which keeps the one selected tile and tells the delegate.
 * heightForWidth and layoutSubviews add up the same spacings and must be changed together. The
 * delegate is a plain pointer that teardown clears.
 */
#include "app/FunctionPanes/Publish/Books/BooksStartView.h"

#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionBookItemView.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionBookTemplateItemView.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionView.h"

#include "KinweaveCore/Books/BookBaseTemplate.h"
#include "KinweaveCore/Books/BooksController.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"

#include "platform/Localization.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace {
const QColor headerColor(102, 102, 108);
constexpr qreal headerIconSize = 60;
constexpr qreal headerIconSpace = 10;

// The updated objects are the keys of a map while the deleted and inserted ones are sets, so they
// are searched separately. An invalidatedAll change counts as touching a book without any search.
bool touchesBook(const ObjectsChange &change)
{
    if (change.invalidatedAll)
        return true;
    for (auto it = change.updated.cbegin(); it != change.updated.cend(); ++it) {
        if (dynamic_cast<Book *>(it.key()))
            return true;
    }
    auto anyBook = [](const QSet<ManagedObject *> &objects) {
        return std::any_of(objects.cbegin(), objects.cend(),
            [](ManagedObject *object) { return dynamic_cast<Book *>(object) != nullptr; });
    };
    return anyBook(change.deleted) || anyBook(change.inserted);
}
} // namespace

BooksStartView::BooksStartView(BooksController *booksController, const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_booksController(booksController)
{
    setObjectName(QStringLiteral("booksStartView"));
    setGeometry(frame);
    // Strong focus lets the view take the keyboard by click or Tab; without it keyPressEvent would
    // not get the delete keys.
    setFocusPolicy(Qt::StrongFocus);
    // Without a controller or context nothing is connected, and the contents change only when
    // updateContents is called directly.
    if (ManagedObjectContext *context = m_booksController ? m_booksController->context() : nullptr)
        m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
            &BooksStartView::managedObjectContextDidChange);
}

BooksStartView::~BooksStartView()
{
    teardown();
}

// May run more than once, as the destructor calls it again: disconnecting a connection that is
// already gone does nothing. Once the delegate is cleared, later clicks and keys have nobody to
// report to.
void BooksStartView::teardown()
{
    disconnect(m_contextConnection);
    m_delegate = nullptr;
}

void BooksStartView::managedObjectContextDidChange(const ObjectsChange &change)
{
    if (touchesBook(change))
        updateContents();
}

// A section destroyed elsewhere leaves a null QPointer in the list, which is skipped here. Callers
// get their own list, so they can loop over it while m_sectionViews changes.
QList<BooksStartViewSectionView *> BooksStartView::sectionViews() const
{
    QList<BooksStartViewSectionView *> views;
    for (const QPointer<BooksStartViewSectionView> &view : m_sectionViews) {
        if (view)
            views << view;
    }
    return views;
}

void BooksStartView::addSectionView(BooksStartViewSectionView *section)
{
    if (!section)
        return;
    section->setBooksStartView(this);
    m_sectionViews << section;
    // Qt hides a widget when its parent is set, so show has to come after this call.
    section->setParent(this);
    section->show();
}

// Sections are detached and hidden at once but destroyed by deleteLater, because a rebuild can
// start inside an event handler of one of their own tiles, for example when a double click makes
// the delegate add a book.
void BooksStartView::removeAllSectionViews()
{
    for (BooksStartViewSectionView *section : sectionViews()) {
        section->setBooksStartView(nullptr);
        section->hide();
        section->deleteLater();
    }
    // The QPointers stay valid until the deferred deletion happens, so without this the old
    // sections would be laid out together with the new ones.
    m_sectionViews.clear();
}

void BooksStartView::updateContents()
{
    // Comes first, while the selected tile still exists, so that the delegate hears of the lost
    // selection. Destroying the tile would only null the QPointer silently. A rebuild therefore
    // never keeps the selection.
    setSelectedSectionItemView(nullptr);
    removeAllSectionViews();
    QList<Book *> books;
    if (m_booksController) {
        for (Book *book : m_booksController->books()) {
            if (book && book->isAlive())
                books << book;
        }
    }
    // Oldest book first; the stable sort leaves books of equal date in the controller's order.
    std::stable_sort(books.begin(), books.end(), [](Book *a, Book *b) { return a->date() < b->date(); });
    // A temporary frame only: the tiles get their real places from layoutItems in layoutSubviews.
    const QRect start(0, 0, 100, 100);
    if (!books.isEmpty()) {
        auto *section = new BooksStartViewSectionView(L("CoreBooks", "_BooksStartView_YourBooks"));
        section->setObjectName(QStringLiteral("yourBooksSection"));
        addSectionView(section);
        for (Book *book : books)
            section->addSectionItemView(new BooksStartViewSectionBookItemView(book, start));
    }
    // Added even when no book is stored, so the view always has at least this section after a
    // rebuild.
    auto *templates = new BooksStartViewSectionView(L("CoreBooks", "_BooksStartView_BookTemplates"));
    templates->setObjectName(QStringLiteral("bookTemplatesSection"));
    addSectionView(templates);
    for (const QString &className : BookBaseTemplate::availableBookTemplateClasses())
        templates->addSectionItemView(new BooksStartViewSectionBookTemplateItemView(className, start));
    // A scroll area puts its widget inside a viewport, so the scroll area is the grandparent. The
    // test of widget() below makes sure that this view really is the scrolled document before it
    // resizes itself.
    auto *scrollArea = qobject_cast<QScrollArea *>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    if (scrollArea && scrollArea->widget() == this)
        resizeBooksStartViewForVisibleRect(QRectF(QPointF(), scrollArea->viewport()->size()));
    // Needed although resizeEvent also lays out: a resize to the same size sends no event, and the
    // new sections would stay unplaced.
    layoutSubviews();
    update();
}

// Without sections the height is 100 + 20 + 2 * 20 = 160. Two sections of 300 give 160 + 600 + 20
// = 780, which agrees with layoutSubviews: they lie at 140 and 460, the second ends at 760, and
// the bottom inset of 20 follows.
qreal BooksStartView::heightForWidth(qreal width) const
{
    const QList<BooksStartViewSectionView *> sections = sectionViews();
    qreal height = titleHeight + verticalSectionSpacing + 2 * inset;
    for (BooksStartViewSectionView *section : sections)
        height += section->heightForWidth(width - 2 * inset);
    if (!sections.isEmpty())
        height += (sections.size() - 1) * verticalSectionSpacing;
    return height;
}

void BooksStartView::resizeBooksStartViewForVisibleRect(const QRectF &rect)
{
    // A visible width of 200 becomes 260, which leaves 220 for a section, enough for a tile of
    // 200. The height is rounded up so that a fraction does not cut the last row.
    const qreal width = std::max(rect.width(), minimumWidth);
    const qreal height = std::max(rect.height(), heightForWidth(width));
    resize(int(std::round(width)), int(std::ceil(height)));
}

void BooksStartView::layoutSubviews()
{
    qreal y = titleHeight + inset + verticalSectionSpacing;
    const qreal sectionWidth = width() - 2 * inset;
    for (BooksStartViewSectionView *section : sectionViews()) {
        const qreal height = section->heightForWidth(sectionWidth);
        // The frame is widened to whole pixels, while y goes on with the exact height so that
        // rounding errors do not add up.
        section->setGeometry(QRectF(inset, y, sectionWidth, height).toAlignedRect());
        // A hidden section gets its resize event only when shown; its tiles are placed now.
        section->layoutItems();
        y += height + verticalSectionSpacing;
    }
}

void BooksStartView::resizeEvent(QResizeEvent *)
{
    layoutSubviews();
}

void BooksStartView::setSelectedSectionItemView(BooksStartViewSectionItemView *view)
{
    // The cast also yields null for a null view, so passing a template tile and passing null both
    // clear the selection.
    if (!qobject_cast<BooksStartViewSectionBookItemView *>(view))
        view = nullptr;
    BooksStartViewSectionItemView *previous = m_selectedSectionItemView;
    m_selectedSectionItemView = view;
    if (previous)
        previous->update();
    if (view)
        view->update();
    // Called last, so the delegate already reads the new selection. It is called on every use,
    // even when the same tile is chosen again.
    if (m_delegate)
        m_delegate->selectionDidChangeForBooksStartView(this);
}

// The tinted icon is kept after the first successful call; while the result is null, each call
// tries again.
QImage BooksStartView::titleIcon()
{
    if (m_titleIcon.isNull())
        m_titleIcon = BRDrawing_ImagesHelper::createColorFilledImage(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BooksPaneIcon")), headerColor);
    return m_titleIcon;
}

void BooksStartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QString text = L("CoreBooks", "_BooksStartView_Header");
    const QFont font =
        BRDrawing_FontsHelper::plattformFontWithName(QStringLiteral("HelveticaNeue-Light"), 60);
    const QSizeF textSize = BRDrawing_StringDrawingHelper::sizeOfString(text, font);
    const qreal groupWidth = textSize.width() + headerIconSize + headerIconSpace;
    const qreal x = (width() - 2 * inset - groupWidth) / 2;
    const QRectF iconRect(x, (titleHeight - headerIconSize) / 2 + inset, headerIconSize, headerIconSize);
    const QRectF textRect(x + headerIconSize + headerIconSpace, (titleHeight - textSize.height()) / 2 + inset,
        textSize.width(), textSize.height());
    // The shadow: the same drawing in black at 0.4, one point right and one down.
    const QImage icon = titleIcon();
    const QColor shadow(0, 0, 0, 102);
    // Shadow parts are painted before the coloured ones, which then cover them except at the right
    // and lower edges.
    painter.drawImage(
        iconRect.translated(1, 1), BRDrawing_ImagesHelper::createColorFilledImage(icon, shadow));
    BRDrawing_StringDrawingHelper::drawString(&painter, text, textRect.translated(1, 1), font, shadow,
        BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingTail);
    painter.drawImage(iconRect, icon);
    BRDrawing_StringDrawingHelper::drawString(&painter, text, textRect, font, headerColor,
        BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingTail);
}

// A left click beside the tiles clears the selection. Tiles accept their own releases, so
// selecting a tile is not undone here.
void BooksStartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setSelectedSectionItemView(nullptr);
    event->accept();
}

void BooksStartView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        // The selection is not checked here, so the delegate must cope with a call when no book is
        // selected. The key counts as handled even without a delegate.
        if (m_delegate)
            m_delegate->shouldDeleteSelectedBook();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
