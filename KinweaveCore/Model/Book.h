/*
 * Gives typed access to a book's settings and to its ordered items. The class has no data members
 * of its own: a setter passes its value to setAttributeValue() under a string key, and the
 * matching getter asks attributeValue() for the same key and converts the QVariant back. Key and
 * conversion must therefore agree within a pair, and the compiler checks neither. A conversion
 * that finds nothing usable doesn't fail but gives the type's empty value.
 */
#pragma once

#include "ManagedObject.h"

/* A forward declaration is enough for a list of pointers and keeps this header from pulling in
   BookBaseItem.h; code that uses the items has to include that itself. */
class BookBaseItem;

class Book : public ManagedObject
{
public:
    /* An invalid QVariant becomes an empty string, so isEmpty() can't tell a missing title from a
       blank one. */
    QString title() const { return attributeValue(QStringLiteral("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(QStringLiteral("title"), value); }
    QString author() const { return attributeValue(QStringLiteral("author")).toString(); }
    void setAuthor(const QString &value) { setAttributeValue(QStringLiteral("author"), value); }
    /* An invalid QVariant becomes an invalid QDateTime, so check isValid() before formatting or
       comparing the result. */
    QDateTime date() const { return attributeValue(QStringLiteral("date")).toDateTime(); }
    void setDate(const QDateTime &value) { setAttributeValue(QStringLiteral("date"), value); }
    QString templateClassName() const { return attributeValue(QStringLiteral("templateClassName")).toString(); }
    void setTemplateClassName(const QString &value) { setAttributeValue(QStringLiteral("templateClassName"), value); }
    /* Kept as a plain int, with no enum or range applied here. Setting 2 passes on a QVariant
       holding 2, which toInt() turns back into 2; an invalid QVariant reads as 0, the same as a
       stored 0. */
    int chapterNumeralType() const { return attributeValue(QStringLiteral("chapterNumeralType")).toInt(); }
    void setChapterNumeralType(int value) { setAttributeValue(QStringLiteral("chapterNumeralType"), value); }
    int pageBackgroundRendererStyle() const { return attributeValue(QStringLiteral("pageBackgroundRendererStyle")).toInt(); }
    void setPageBackgroundRendererStyle(int value) { setAttributeValue(QStringLiteral("pageBackgroundRendererStyle"), value); }
    int pageBackgroundPageNumberPosition() const { return attributeValue(QStringLiteral("pageBackgroundPageNumberPosition")).toInt(); }
    void setPageBackgroundPageNumberPosition(int value) { setAttributeValue(QStringLiteral("pageBackgroundPageNumberPosition"), value); }
    int pageBackgroundPageNumberAlignment() const { return attributeValue(QStringLiteral("pageBackgroundPageNumberAlignment")).toInt(); }
    void setPageBackgroundPageNumberAlignment(int value) { setAttributeValue(QStringLiteral("pageBackgroundPageNumberAlignment"), value); }
    /* An invalid QVariant reads as false, so "not set" and "switched off" look alike to callers of
       this and the other bool getters. */
    bool chaptersOnSeparatePage() const { return attributeValue(QStringLiteral("chaptersOnSeparatePage")).toBool(); }
    void setChaptersOnSeparatePage(bool value) { setAttributeValue(QStringLiteral("chaptersOnSeparatePage"), value); }
    bool onlyColorizeChapterPages() const { return attributeValue(QStringLiteral("onlyColorizeChapterPages")).toBool(); }
    void setOnlyColorizeChapterPages(bool value) { setAttributeValue(QStringLiteral("onlyColorizeChapterPages"), value); }
    bool useTextualStyleAsDefault() const { return attributeValue(QStringLiteral("useTextualStyleAsDefault")).toBool(); }
    void setUseTextualStyleAsDefault(bool value) { setAttributeValue(QStringLiteral("useTextualStyleAsDefault"), value); }
    bool includeCitationsAsDefault() const { return attributeValue(QStringLiteral("includeCitationsAsDefault")).toBool(); }
    void setIncludeCitationsAsDefault(bool value) { setAttributeValue(QStringLiteral("includeCitationsAsDefault"), value); }
    bool languageShouldReformatDates() const { return attributeValue(QStringLiteral("languageShouldReformatDates")).toBool(); }
    void setLanguageShouldReformatDates(bool value) { setAttributeValue(QStringLiteral("languageShouldReformatDates"), value); }
    QString style() const { return attributeValue(QStringLiteral("style")).toString(); }
    void setStyle(const QString &value) { setAttributeValue(QStringLiteral("style"), value); }
    QString localizationIdentifier() const { return attributeValue(QStringLiteral("localizationIdentifier")).toString(); }
    void setLocalizationIdentifier(const QString &value) { setAttributeValue(QStringLiteral("localizationIdentifier"), value); }
    /* Reads as 0.0, not 1.0, when the QVariant is invalid or can't be converted, so a caller that
       multiplies by it has to deal with 0 first. */
    double styleFontScaling() const { return attributeValue(QStringLiteral("styleFontScaling")).toDouble(); }
    void setStyleFontScaling(double value) { setAttributeValue(QStringLiteral("styleFontScaling"), value); }
    /* This colour and the four after it travel as text. Nothing here parses or checks the format,
       so reader and writer have to agree on it. */
    QString pageBackgroundChapterTitleColor() const { return attributeValue(QStringLiteral("pageBackgroundChapterTitleColor")).toString(); }
    void setPageBackgroundChapterTitleColor(const QString &value) { setAttributeValue(QStringLiteral("pageBackgroundChapterTitleColor"), value); }
    QString pageBackgroundChapterNumberColor() const { return attributeValue(QStringLiteral("pageBackgroundChapterNumberColor")).toString(); }
    void setPageBackgroundChapterNumberColor(const QString &value) { setAttributeValue(QStringLiteral("pageBackgroundChapterNumberColor"), value); }
    QString pageBackgroundSectionTitleColor() const { return attributeValue(QStringLiteral("pageBackgroundSectionTitleColor")).toString(); }
    void setPageBackgroundSectionTitleColor(const QString &value) { setAttributeValue(QStringLiteral("pageBackgroundSectionTitleColor"), value); }
    QString pageBackgroundSectionNumberColor() const { return attributeValue(QStringLiteral("pageBackgroundSectionNumberColor")).toString(); }
    void setPageBackgroundSectionNumberColor(const QString &value) { setAttributeValue(QStringLiteral("pageBackgroundSectionNumberColor"), value); }
    QString pageBackgroundPageNumberColor() const { return attributeValue(QStringLiteral("pageBackgroundPageNumberColor")).toString(); }
    void setPageBackgroundPageNumberColor(const QString &value) { setAttributeValue(QStringLiteral("pageBackgroundPageNumberColor"), value); }
    /* There is no setter on this side; BookBaseItem::setParentBook() sets a link from the item's
       side. */
    QList<BookBaseItem *> orderedChildren() const;

    /* Static, so the class named in the call decides which body runs; the one for Book registers
       nothing. */
    static void registerDerivedKeys();
};
