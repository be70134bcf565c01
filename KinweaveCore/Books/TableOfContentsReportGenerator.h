#pragma once

#include "KinweaveCore/Books/BookPageReportGenerator.h"

#include <QHash>
#include <QList>
#include <QString>

class BookBaseItem;

// The contents of a book: its chapters and, below each, its sections, with the page each begins on.
// The pages are those of the pass of the PDF writer that makes the book (setPagesOfBookParts); the
// preview, made before any pass, shows the entries without pages.
class TableOfContentsReportGenerator : public BookPageReportGenerator
{
    Q_OBJECT
public:
    static constexpr char reportNameKey[] = "_Output_TableOfContentsReport_Name";
    static constexpr char reportMaskIconName[] = "TableOfContentsReportMaskIcon";

    explicit TableOfContentsReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    QString reportName() const override;

    struct Entry
    {
        BookBaseItem *item = nullptr;
        int level = 0; // 0 a chapter, 1 a section in it
        QString title;
        int page = 0; // 0 while unknown
    };
    // The entries in the book's order: every chapter and section with a title, except the book's
    // title pages and contents. With pages known, a part that is on no page (left out of the book) is
    // left out here too.
    QList<Entry> entries() const;

    // The first page of each part of the book, by the part's object ID string; none again for the
    // preview.
    void setPagesOfBookParts(const QHash<QString, int> &pages);
    const QHash<QString, int> &pagesOfBookParts() const { return m_pages; }
    bool hasPagesOfBookParts() const { return m_hasPages; }

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    QHash<QString, int> m_pages;
    bool m_hasPages = false;
};
