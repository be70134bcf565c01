#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

class Book;
class BookChapter;

// The generator classes a template makes its books' items of. A class nobody registered (yet) is
// left out of the book the generator makes.
struct BookTemplateContents
{
    // The book's own pages before the first chapter (title page, contents, introduction).
    QStringList prefacePageClasses;
    // The reports of each person and each family section.
    QStringList personReportClasses;
    QStringList familyReportClasses;
    // The charts that open a person book's ancestor and descendant chapters and a family chapter.
    QString ancestorDiagramClass;
    QString descendantDiagramClass;
    QString familyDiagramClass;
    // The reports over many persons or families: the person and the marriage list of a period or
    // of the whole database, and the report of each person of a complete book.
    QString personListReportClass;
    QString marriageListReportClass;
    QString completeBookPersonReportClass;
    // The reports of the appendix (sources cited, places …).
    QStringList appendixReportClasses;
};

// A look for new books: its name and sample pages in the library, the style, page background and
// colours it gives a book, and the generator classes of the book's items.
//
// Templates are registered by name with KW_REGISTER_CLASS(Template, BookBaseTemplate); the library
// lists them in availableBookTemplateClasses order.
class BookBaseTemplate
{
public:
    virtual ~BookBaseTemplate();

    // The names of every template, in the library's order.
    static QStringList availableBookTemplateClasses();
    // A template of the class; none for a name that is not one.
    static std::unique_ptr<BookBaseTemplate> bookTemplateWithClassName(const QString &className);
    // What the library asks of a template class before any book exists (empty for an unknown name).
    static QString templateNameForClassName(const QString &className);
    static QStringList templateThumbnailNamesForClassName(const QString &className);

    virtual QString templateClassName() const = 0;
    // The template's name in the program's language ("CoreBooks").
    virtual QString templateName() const = 0;
    // Images of sample pages (names of BRDrawing_ImagesHelper), for skimming a template tile.
    virtual QStringList templateThumbnailNames() const = 0;
    // The key, in the output languages' tables, of the title a new book gets when none is given.
    virtual QString defaultBookTitleKey() const = 0;
    // The highlight colour of the chapter (of the template's base colour when there is no chapter).
    virtual QColor chapterHighlightPlatformColorForChapter(const BookChapter *chapter) const = 0;
    virtual BookTemplateContents contents() const = 0;

    // Gives a new book the template's settings: style, page background, colours.
    virtual void applyToBook(Book *book) const;
    // Gives a chapter, the index-th of its book, the template's colours.
    void applyToChapter(BookChapter *chapter, int index) const;

protected:
    // The chapter's place in its book (0 for none), so colours can cycle per chapter.
    static int indexOfChapter(const BookChapter *chapter);
    virtual QColor chapterPageColorForIndex(int index) const;
    virtual QColor chapterHighlightColorForIndex(int index) const = 0;
    virtual QString styleIdentifier() const = 0;
    virtual int pageBackgroundRendererStyle() const = 0;
};
