/*
 * Declares the record of a book: its texts and date, the settings its reports start from, the look
 * of its page background, and the chapters under it. Simple properties read and write a stored
 * attribute directly. Language, date reformatting, style, scaling, textual default and citation
 * default reach the reports through BookBaseItem, which replaces its cached generator when one of
 * them has changed. Colours can be reached in two forms, as stored text and, through the
 * PlatformColor methods, as QColor.
 */
#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSize>

// Pointers are all this header needs of these classes, so declarations do without their headers.
class BookBaseItem;
class BookChapter;
class ManagedObjectContext;

class Book : public ManagedObject
{
public:
    KW_ENTITY(Book)
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("title"), value); }
    QString author() const { return attributeValue(KW_ATTRIBUTE_INDEX("author")).toString(); }
    void setAuthor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("author"), value); }
    // Set to the current UTC time in a copy made by createCopyInTargetContext, instead of the
    // original's date.
    QDateTime date() const { return attributeValue(KW_ATTRIBUTE_INDEX("date")).toDateTime(); }
    void setDate(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("date"), value); }
    QString templateClassName() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("templateClassName")).toString();
    }
    void setTemplateClassName(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("templateClassName"), value);
    }
    // A plain number: the value is passed on as given, without a check here that it names a known
    // type.
    int chapterNumeralType() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("chapterNumeralType")).toInt();
    }
    void setChapterNumeralType(int value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("chapterNumeralType"), value);
    }
    int pageBackgroundRendererStyle() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundRendererStyle")).toInt();
    }
    void setPageBackgroundRendererStyle(int value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundRendererStyle"), value);
    }
    int pageBackgroundPageNumberPosition() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundPageNumberPosition")).toInt();
    }
    void setPageBackgroundPageNumberPosition(int value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundPageNumberPosition"), value);
    }
    int pageBackgroundPageNumberAlignment() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundPageNumberAlignment")).toInt();
    }
    void setPageBackgroundPageNumberAlignment(int value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundPageNumberAlignment"), value);
    }
    bool chaptersOnSeparatePage() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("chaptersOnSeparatePage")).toBool();
    }
    void setChaptersOnSeparatePage(bool value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("chaptersOnSeparatePage"), value);
    }
    bool onlyColorizeChapterPages() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("onlyColorizeChapterPages")).toBool();
    }
    void setOnlyColorizeChapterPages(bool value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("onlyColorizeChapterPages"), value);
    }
    // Decides only for generators that support both a textual and a graphical style. One that is
    // textual only starts textual, and one without textual support starts non-textual, whatever is
    // set here; the item's own option can then replace the start value.
    bool useTextualStyleAsDefault() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("useTextualStyleAsDefault")).toBool();
    }
    void setUseTextualStyleAsDefault(bool value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("useTextualStyleAsDefault"), value);
    }
    // The start value for each item's generator; a citations option stored with the item replaces
    // it. With true here and false in the item, the item's generator ends up with false.
    bool includeCitationsAsDefault() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("includeCitationsAsDefault")).toBool();
    }
    void setIncludeCitationsAsDefault(bool value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("includeCitationsAsDefault"), value);
    }
    // Handed to the generator even when localizationIdentifier is empty, unlike the language
    // itself.
    bool languageShouldReformatDates() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("languageShouldReformatDates")).toBool();
    }
    void setLanguageShouldReformatDates(bool value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("languageShouldReformatDates"), value);
    }
    // An identifier. When it is empty or no style goes by it, generators keep the style they came
    // with, and styleFontScaling has no effect in them.
    QString style() const { return attributeValue(KW_ATTRIBUTE_INDEX("style")).toString(); }
    void setStyle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("style"), value); }
    // When empty, each generator keeps its own language setting.
    QString localizationIdentifier() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("localizationIdentifier")).toString();
    }
    void setLocalizationIdentifier(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("localizationIdentifier"), value);
    }
    // The factor set on the style that style() names; after a change the items build their
    // generators anew.
    double styleFontScaling() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("styleFontScaling")).toDouble();
    }
    void setStyleFontScaling(double value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("styleFontScaling"), value);
    }
    // The stored text of the colour. The setter does not convert, so the text must already be in
    // the form BookStoredColor gives; setPageBackgroundChapterTitlePlatformColor does that
    // conversion.
    QString pageBackgroundChapterTitleColor() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundChapterTitleColor")).toString();
    }
    void setPageBackgroundChapterTitleColor(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundChapterTitleColor"), value);
    }
    QString pageBackgroundChapterNumberColor() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundChapterNumberColor")).toString();
    }
    void setPageBackgroundChapterNumberColor(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundChapterNumberColor"), value);
    }
    QString pageBackgroundSectionTitleColor() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundSectionTitleColor")).toString();
    }
    void setPageBackgroundSectionTitleColor(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundSectionTitleColor"), value);
    }
    QString pageBackgroundSectionNumberColor() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundSectionNumberColor")).toString();
    }
    void setPageBackgroundSectionNumberColor(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundSectionNumberColor"), value);
    }
    QString pageBackgroundPageNumberColor() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundPageNumberColor")).toString();
    }
    void setPageBackgroundPageNumberColor(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("pageBackgroundPageNumberColor"), value);
    }
    // The top-level items in the order of the book; isValidDropTargetForItems counts its index in
    // this list. Items further down hang on their parent item.
    QList<BookBaseItem *> orderedChildren() const;

    // The chapters (the top-level items), and the preface and appendix when the book has them.
    QList<BookChapter *> bookChapters() const;
    // Null when the book has none, so callers must check. Found by asking each chapter, not by its
    // position.
    BookChapter *prefaceChapter() const;
    BookChapter *appendixChapter() const;
    // Content chapters may go at the top level, between the preface and the appendix.
    bool isValidDropTargetForItems(const QList<BookBaseItem *> &items, int childIndex) const;
    // The colours of the page background, invalid when none is set.
    QColor pageBackgroundChapterTitlePlatformColor() const;
    // Converts the colour and writes it to the matching text attribute, so both getters draw on
    // the same value after either setter.
    void setPageBackgroundChapterTitlePlatformColor(const QColor &color);
    QColor pageBackgroundChapterNumberPlatformColor() const;
    void setPageBackgroundChapterNumberPlatformColor(const QColor &color);
    QColor pageBackgroundSectionTitlePlatformColor() const;
    void setPageBackgroundSectionTitlePlatformColor(const QColor &color);
    QColor pageBackgroundSectionNumberPlatformColor() const;
    void setPageBackgroundSectionNumberPlatformColor(const QColor &color);
    QColor pageBackgroundPageNumberPlatformColor() const;
    void setPageBackgroundPageNumberPlatformColor(const QColor &color);

    // A picture of the book's first page, as large as fits the size and keeping the page's shape;
    // a blank page when the book has nothing to show yet.
    QImage thumbnailFittingInSize(const QSize &size) const;
    // A copy of the book and every item in it (names, options, hand edits, settings) in the target
    // context, dated now. The persons and families the items are about are shared within one
    // context; into another the mapping gives each its counterpart (subjects it lacks are left out).
    // None when the target is read-only.
    Book *createCopyInTargetContext(ManagedObjectContext *target,
        const QHash<ManagedObject *, ManagedObject *> &mappingDictionary = {}) const;

    // A book registers no derived keys; the body is empty.
    static void registerDerivedKeys();
};
