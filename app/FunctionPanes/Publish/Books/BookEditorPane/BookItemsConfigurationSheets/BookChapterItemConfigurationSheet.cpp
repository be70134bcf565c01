#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookChapterItemConfigurationSheet.h"

#include "app/Controls/ColorWell.h"

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QFormLayout>
#include <QLineEdit>

KW_REGISTER_CLASS(BookChapterItemConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

namespace {
// What the wells show for a chapter without colours of its own: a plain page, dark highlights.
const QColor plainPageColor(Qt::white);
const QColor plainHighlightColor(Qt::black);
} // namespace

BookChapterItemConfigurationSheet::BookChapterItemConfigurationSheet(
    BookBaseItem *chapter, BookController *controller)
    : BookItemConfigurationSheet(chapter, controller)
{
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
    QWidget *parent = form->parentWidget();
    m_chapterPageColorWell = new ColorWell(parent);
    m_chapterPageColorWell->setObjectName(QStringLiteral("chapterPageColorWell"));
    m_chapterPageColorWell->setColor(plainPageColor);
    form->addRow(
        L(BookTexts::Table, "_BookChapterItemConfigurationSheet_PageColorLabel"), m_chapterPageColorWell);
    m_highlightColorWell = new ColorWell(parent);
    m_highlightColorWell->setObjectName(QStringLiteral("highlightColorWell"));
    m_highlightColorWell->setColor(plainHighlightColor);
    form->addRow(
        L(BookTexts::Table, "_BookChapterItemConfigurationSheet_HighlightColorLabel"), m_highlightColorWell);
}

void BookChapterItemConfigurationSheet::fillControls()
{
    BookChapter *chapter = bookChapter();
    if (!chapter)
        return;
    if (const QColor page = chapter->chapterPagePlatformColor(); page.isValid())
        m_chapterPageColorWell->setColor(page);
    if (const QColor highlight = chapter->chapterHighlightPlatformColor(); highlight.isValid())
        m_highlightColorWell->setColor(highlight);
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
    chapter->setChapterPagePlatformColor(m_chapterPageColorWell->color());
    chapter->setChapterHighlightPlatformColor(m_highlightColorWell->color());
    announceBookContentsChange();
}
