#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

class BookChapter : public BookBaseItem
{
public:
    KW_ENTITY(BookChapter)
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

    static void registerDerivedKeys();
};
