#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class BookBaseItem;

class Book : public ManagedObject
{
public:
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "title"), value); }
    QString author() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "author")).toString(); }
    void setAuthor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "author"), value); }
    QDateTime date() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "date")).toDateTime(); }
    void setDate(const QDateTime &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "date"), value); }
    QString templateClassName() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "templateClassName")).toString(); }
    void setTemplateClassName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "templateClassName"), value); }
    int chapterNumeralType() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "chapterNumeralType")).toInt(); }
    void setChapterNumeralType(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "chapterNumeralType"), value); }
    int pageBackgroundRendererStyle() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundRendererStyle")).toInt(); }
    void setPageBackgroundRendererStyle(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundRendererStyle"), value); }
    int pageBackgroundPageNumberPosition() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundPageNumberPosition")).toInt(); }
    void setPageBackgroundPageNumberPosition(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundPageNumberPosition"), value); }
    int pageBackgroundPageNumberAlignment() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundPageNumberAlignment")).toInt(); }
    void setPageBackgroundPageNumberAlignment(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundPageNumberAlignment"), value); }
    bool chaptersOnSeparatePage() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "chaptersOnSeparatePage")).toBool(); }
    void setChaptersOnSeparatePage(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "chaptersOnSeparatePage"), value); }
    bool onlyColorizeChapterPages() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "onlyColorizeChapterPages")).toBool(); }
    void setOnlyColorizeChapterPages(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "onlyColorizeChapterPages"), value); }
    bool useTextualStyleAsDefault() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "useTextualStyleAsDefault")).toBool(); }
    void setUseTextualStyleAsDefault(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "useTextualStyleAsDefault"), value); }
    bool includeCitationsAsDefault() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "includeCitationsAsDefault")).toBool(); }
    void setIncludeCitationsAsDefault(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "includeCitationsAsDefault"), value); }
    bool languageShouldReformatDates() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "languageShouldReformatDates")).toBool(); }
    void setLanguageShouldReformatDates(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "languageShouldReformatDates"), value); }
    QString style() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "style")).toString(); }
    void setStyle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "style"), value); }
    QString localizationIdentifier() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "localizationIdentifier")).toString(); }
    void setLocalizationIdentifier(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "localizationIdentifier"), value); }
    double styleFontScaling() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "styleFontScaling")).toDouble(); }
    void setStyleFontScaling(double value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "styleFontScaling"), value); }
    QString pageBackgroundChapterTitleColor() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundChapterTitleColor")).toString(); }
    void setPageBackgroundChapterTitleColor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundChapterTitleColor"), value); }
    QString pageBackgroundChapterNumberColor() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundChapterNumberColor")).toString(); }
    void setPageBackgroundChapterNumberColor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundChapterNumberColor"), value); }
    QString pageBackgroundSectionTitleColor() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundSectionTitleColor")).toString(); }
    void setPageBackgroundSectionTitleColor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundSectionTitleColor"), value); }
    QString pageBackgroundSectionNumberColor() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundSectionNumberColor")).toString(); }
    void setPageBackgroundSectionNumberColor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundSectionNumberColor"), value); }
    QString pageBackgroundPageNumberColor() const { return attributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundPageNumberColor")).toString(); }
    void setPageBackgroundPageNumberColor(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Book", "pageBackgroundPageNumberColor"), value); }
    QList<BookBaseItem *> orderedChildren() const;

    static void registerDerivedKeys();
};
