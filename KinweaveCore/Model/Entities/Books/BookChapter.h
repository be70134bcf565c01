/*
 * Declares the chapter item of a book, whose kind and two colours live in the entity's attributes
 * rather than in C++ members. The string accessors read and write the stored form, and the
 * platform colour pairs convert on top of them. The overrides tell the contents list that a
 * chapter holds children, shows a counter and can be configured.
 */
#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

#include <QColor>

// A chapter: the preface, a content chapter or the appendix, holding sections.
class BookChapter : public BookBaseItem
{
public:
    KW_ENTITY(BookChapter)
    enum ChapterKind { ContentChapter = 0, PrefaceChapter = 1, AppendixChapter = 2 };

    // The stored text form, empty when the attribute has no value; code that paints wants
    // chapterPagePlatformColor().
    QString chapterPageColor() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("chapterPageColor")).toString();
    }
    void setChapterPageColor(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("chapterPageColor"), value);
    }
    QString chapterHighlightColor() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("chapterHighlightColor")).toString();
    }
    void setChapterHighlightColor(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("chapterHighlightColor"), value);
    }
    // An unset attribute reads as 0, which is ContentChapter. The enum's numbers are what gets
    // stored, so renumbering them would change the kind of existing chapters.
    int chapterKind() const { return attributeValue(KW_ATTRIBUTE_INDEX("chapterKind")).toInt(); }
    // Takes a plain int and does not check it against the enum.
    void setChapterKind(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("chapterKind"), value); }
    bool isPrefaceChapter() const { return chapterKind() == PrefaceChapter; }
    bool isAppendixChapter() const { return chapterKind() == AppendixChapter; }
    // The colours, invalid when none is set.
    QColor chapterPagePlatformColor() const;
    void setChapterPagePlatformColor(const QColor &color);
    QColor chapterHighlightPlatformColor() const;
    void setChapterHighlightPlatformColor(const QColor &color);

    QString type() const override { return QString::fromLatin1(BookItemType::Chapter); }
    bool isLeafNode() const override { return false; }
    bool isValidDropTargetForItems(const QList<BookBaseItem *> &items, int childIndex) const override;
    // The title with the chapter's number, when the book numbers its chapters.
    QString bookContentsListTitle() const override;
    QString defaultTitle() const override;
    QImage bookContentsListIconForSize(const QSize &size) const override;
    QList<BookItemWarning> warnings() const override;
    bool showCounter() const override { return true; }
    bool showConfiguration() const override { return true; }

    static void registerDerivedKeys();
};
