#pragma once

#include "KinweaveCore/Reports/ReportContainer.h"

#include <QColor>

#include <memory>

class Book;
class BookBaseItem;
class TableOfContentsReportGenerator;
class BookChapter;

// The report of one item of a book, for its preview, its hand editing and the book's PDF file: the
// chapter's and the section's headings, then the section's reports: each entry of a person- or
// family-based section through the section's generator about the entry's person or family, each
// report of a person or family section, a chart, a page of the book. An item edited by hand shows
// its edits instead of a new report.
//
// The elements are made when asked for, so they show the database as it is then.
class BookReportContainer : public ReportContainer
{
public:
    // How the container is used: its preview and editing.
    static constexpr int previewAndEditingMode = 2;
    // As one of the containers of the whole book: the chapter's heading stands above its first
    // section only, and a chapter after the first starts on a new page.
    static constexpr int wholeBookMode = 1;
    // The book's chapter numbering.
    enum ChapterNumerals : int {
        NoChapterNumerals = 0,
        ArabicChapterNumerals = 1,
        RomanChapterNumerals = 2,
        LetterChapterNumerals = 3
    };
    // The numeral of a chapter's number (from 1) in that numbering; empty for none.
    static QString chapterNumeral(int numeralType, int number);
    // The number of a content chapter among the book's content chapters; 0 for the preface and
    // appendix.
    static int chapterNumberOfChapter(const BookChapter *chapter);

    // The colour a chapter's pages are grounded in: its highlight colour, else its page colour, else
    // its book template's, else the standard one; none without a chapter.
    static QColor chapterGroundColorOfChapter(BookChapter *chapter, Book *book);

    // The container of the item of the book; none without an item or a book.
    static std::unique_ptr<BookReportContainer> bookReportContainerForBookItem(
        BookBaseItem *item, Book *book, int reportGeneratorMode);
    ~BookReportContainer() override;

    BookBaseItem *bookItem() const { return m_bookItem; }
    // The section the item belongs to (the item itself when it is one); none for a chapter.
    BookBaseItem *containingSection() const;
    Book *book() const { return m_book; }
    int reportGeneratorMode() const { return m_mode; }
    // In the whole book: whether this container opens its chapter (its heading, a new page after the
    // first chapter). By default the chapter's first section does.
    bool opensChapter() const;
    void setOpensChapter(bool opens) { m_opensChapter = opens ? 1 : 0; }

    // With the chapter and section headings.
    ReportElementList reportElements(Message *error) override;
    // The section alone (no headings) is what its hand editor edits.
    ReportElementList reportElements(Message *error, bool addBookChapterAndSectionElements);

    // A book's contents learn the pages of the book's parts from the PDF writer; every heading the
    // container makes names its part (ReportElementKeys::BookPartAttribute).
    bool showsPagesOfBookParts() const override;
    void setPagesOfBookParts(const QHash<QString, int> &pages) override;

private:
    // The contents generators of the item and of the items inside it.
    QList<TableOfContentsReportGenerator *> tableOfContentsGenerators() const;

    BookReportContainer(BookBaseItem *item, Book *book, int mode,
        std::shared_ptr<ReportPageBackgroundRenderer> renderer,
        std::shared_ptr<BaseReportGeneratorBaseStyle> style);

    // The item's own elements: its edits, else its reports; false and the reason when there are none.
    bool appendContentOfItem(BookBaseItem *item, ReportElementList &elements, Message *error) const;
    void appendHeading(BookBaseItem *item, bool chapter, ReportElementList &elements) const;
    // "2" for the second chapter, "2.3" for its third section, by the book's numbering.
    QString headingNumber(BookBaseItem *item, bool chapter) const;

    BookBaseItem *m_bookItem;
    Book *m_book;
    int m_mode;
    int m_opensChapter = -1; // -1: as the chapter's first section
};
