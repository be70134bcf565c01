#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

class BookChapter : public BookBaseItem
{
public:
    QString chapterPageColor() const { return attributeValue(KW_ATTRIBUTE_INDEX("BookChapter", "chapterPageColor")).toString(); }
    void setChapterPageColor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BookChapter", "chapterPageColor"), value); }
    QString chapterHighlightColor() const { return attributeValue(KW_ATTRIBUTE_INDEX("BookChapter", "chapterHighlightColor")).toString(); }
    void setChapterHighlightColor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BookChapter", "chapterHighlightColor"), value); }

    static void registerDerivedKeys();
};
