/*
 * Edits a chapter's title and its two colours in the frame that BookItemConfigurationSheet
 * provides. addControls() creates the colour wells, fillControls() loads them from the chapter
 * when the sheet appears, and the base class's done() calls writeName() and then writeItem(). The
 * wells must therefore exist before filling or writing.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookChapterItemConfigurationSheet.h"

#include "app/Controls/ColorWell.h"

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Books/BookReportContainer.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QFormLayout>
#include <QLineEdit>

KW_REGISTER_CLASS(BookChapterItemConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

namespace {
// What the page well shows for a chapter without a page colour: a plain page.
const QColor plainPageColor(Qt::white);
} // namespace

BookChapterItemConfigurationSheet::BookChapterItemConfigurationSheet(
    BookBaseItem *chapter, BookController *controller)
    : BookItemConfigurationSheet(chapter, controller)
{
    // Runs here and not in the base constructor, where virtual calls would not yet reach
    // addControls() and the other overrides below.
    buildSheet();
}

BookChapter *BookChapterItemConfigurationSheet::bookChapter() const
{
    return bookItemAs<BookChapter>();
}

QString BookChapterItemConfigurationSheet::titleForHeader() const
{
    return L(BookTexts::Table, "_BookChapterItemConfigurationSheet_HeaderTitle");
}

void BookChapterItemConfigurationSheet::addControls(QFormLayout *form, QVBoxLayout *)
{
    // The base class has already put the form into its layout, so this gives the content view.
    QWidget *parent = form->parentWidget();
    m_chapterPageColorWell = new ColorWell(parent);
    m_chapterPageColorWell->setObjectName(QStringLiteral("chapterPageColorWell"));
    m_chapterPageColorWell->setColor(plainPageColor);
    form->addRow(
        L(BookTexts::Table, "_BookChapterItemConfigurationSheet_PageColorLabel"), m_chapterPageColorWell);
    m_highlightColorWell = new ColorWell(parent);
    m_highlightColorWell->setObjectName(QStringLiteral("highlightColorWell"));
    form->addRow(
        L(BookTexts::Table, "_BookChapterItemConfigurationSheet_HighlightColorLabel"), m_highlightColorWell);
}

void BookChapterItemConfigurationSheet::fillControls()
{
    BookChapter *chapter = bookChapter();
    if (!chapter)
        return;
    // An invalid colour means none was set; the well then keeps the plain white from
    // addControls().
    if (const QColor page = chapter->chapterPagePlatformColor(); page.isValid())
        m_chapterPageColorWell->setColor(page);
    // Without colours of its own the chapter shows the one it is drawn in, so an untouched Done keeps
    // its look.
    const QColor highlight = chapter->chapterHighlightPlatformColor();
    m_highlightColorWell->setColor(highlight.isValid()
            ? highlight
            : BookReportContainer::chapterGroundColorOfChapter(chapter, chapter->containingBook()));
}

void BookChapterItemConfigurationSheet::writeName()
{
    // A chapter takes its title as it stands, unchanged or empty.
    if (BookChapter *chapter = bookChapter())
        chapter->setName(nameTextField()->text());
}

void BookChapterItemConfigurationSheet::writeItem()
{
    BookChapter *chapter = bookChapter();
    if (!chapter)
        return;
    // Both colours are stored even if untouched, so a chapter without a page colour gets the white
    // that its well showed. The change is announced last, once both are in place.
    chapter->setChapterPagePlatformColor(m_chapterPageColorWell->color());
    chapter->setChapterHighlightPlatformColor(m_highlightColorWell->color());
    announceBookContentsChange();
}
