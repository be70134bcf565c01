/*
 * Adds two colours to a book item, both kept as text attributes under string keys. Neither is
 * parsed or checked here, and an invalid QVariant reads as an empty string.
 */
#pragma once

#include "BookBaseItem.h"

class BookChapter : public BookBaseItem
{
public:
    QString chapterPageColor() const { return attributeValue(QStringLiteral("chapterPageColor")).toString(); }
    void setChapterPageColor(const QString &value) { setAttributeValue(QStringLiteral("chapterPageColor"), value); }
    QString chapterHighlightColor() const { return attributeValue(QStringLiteral("chapterHighlightColor")).toString(); }
    void setChapterHighlightColor(const QString &value) { setAttributeValue(QStringLiteral("chapterHighlightColor"), value); }

    static void registerDerivedKeys();
};
