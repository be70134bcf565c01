/*
 * Finds the registered book looks by class name and puts a look's style and colours on a book and
 * its chapters. The static lookups build a short-lived template, ask it one question and drop it
 * again, so the library can show a look before any book exists. applyToBook writes the settings of
 * the whole book and applyToChapter those of one chapter, both with values from the virtual
 * methods of the concrete template.
 */
#include "KinweaveCore/Books/BookBaseTemplate.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

#include "platform/ClassRegistry.h"

BookBaseTemplate::~BookBaseTemplate() = default;

QStringList BookBaseTemplate::availableBookTemplateClasses()
{
    // The library's order: the plainest first.
    static const QStringList order = {QStringLiteral("ClassicBookTemplate"),
        QStringLiteral("ModernBookTemplate"), QStringLiteral("ColorfulBookTemplate")};
    return BookGeneratorClasses::inPreferredOrder(order, ClassRegistry::registeredNames<BookBaseTemplate>());
}

std::unique_ptr<BookBaseTemplate> BookBaseTemplate::bookTemplateWithClassName(const QString &className)
{
    // A name that is empty or cannot be created yields null before create is reached, and the two
    // lookups below turn that null into an empty result.
    if (className.isEmpty() || !ClassRegistry::canCreate<BookBaseTemplate>(className))
        return nullptr;
    return std::unique_ptr<BookBaseTemplate>(ClassRegistry::create<BookBaseTemplate>(className));
}

QString BookBaseTemplate::templateNameForClassName(const QString &className)
{
    const auto bookTemplate = bookTemplateWithClassName(className);
    return bookTemplate ? bookTemplate->templateName() : QString();
}

QStringList BookBaseTemplate::templateThumbnailNamesForClassName(const QString &className)
{
    const auto bookTemplate = bookTemplateWithClassName(className);
    return bookTemplate ? bookTemplate->templateThumbnailNames() : QStringList();
}

int BookBaseTemplate::indexOfChapter(const BookChapter *chapter)
{
    if (!chapter || !chapter->parentBook())
        return 0;
    // Counts the content chapters before this one. In a book of preface, A, B and appendix, A gets
    // 0, B gets 1 and the appendix 2; the preface also gets 0.
    int index = 0;
    for (const BookChapter *other : chapter->parentBook()->bookChapters()) {
        if (other == chapter)
            return index;
        // The preface and the appendix take no colour of the cycle.
        if (other->chapterKind() == BookChapter::ContentChapter)
            ++index;
    }
    return 0;
}

QColor BookBaseTemplate::chapterPageColorForIndex(int) const
{
    return QColor();
}

void BookBaseTemplate::applyToBook(Book *book) const
{
    if (!book)
        return;
    book->setTemplateClassName(templateClassName());
    book->setStyle(styleIdentifier());
    book->setPageBackgroundRendererStyle(pageBackgroundRendererStyle());
    // With no chapter the template answers with its base colour, which titles and numbers share.
    const QColor highlight = chapterHighlightPlatformColorForChapter(nullptr);
    book->setPageBackgroundChapterTitlePlatformColor(highlight);
    book->setPageBackgroundChapterNumberPlatformColor(highlight);
    book->setPageBackgroundSectionTitlePlatformColor(highlight);
    book->setPageBackgroundSectionNumberPlatformColor(highlight);
    book->setPageBackgroundPageNumberPlatformColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f));
}

void BookBaseTemplate::applyToChapter(BookChapter *chapter, int index) const
{
    if (!chapter)
        return;
    chapter->setChapterHighlightPlatformColor(chapterHighlightColorForIndex(index));
    const QColor page = chapterPageColorForIndex(index);
    // The base class returns an invalid colour, which leaves the chapter's page colour as it was.
    if (page.isValid())
        chapter->setChapterPagePlatformColor(page);
}
