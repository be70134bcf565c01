#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class Book;

class BookBaseItem : public ManagedObject
{
public:
    QString name() const { return attributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "name")).toString(); }
    void setName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "name"), value); }
    QByteArray generatorOptionsData() const { return attributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "generatorOptionsData")).toByteArray(); }
    void setGeneratorOptionsData(const QByteArray &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "generatorOptionsData"), value); }
    QByteArray editedReportElementsData() const { return attributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "editedReportElementsData")).toByteArray(); }
    void setEditedReportElementsData(const QByteArray &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "editedReportElementsData"), value); }
    QByteArray propertiesData() const { return attributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "propertiesData")).toByteArray(); }
    void setPropertiesData(const QByteArray &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "propertiesData"), value); }
    bool alwaysWantsNewPageForItems() const { return attributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "alwaysWantsNewPageForItems")).toBool(); }
    void setAlwaysWantsNewPageForItems(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("BookBaseItem", "alwaysWantsNewPageForItems"), value); }
    Book *parentBook() const;
    void setParentBook(Book *value);
    BookBaseItem *parentItem() const;
    void setParentItem(BookBaseItem *value);
    QList<BookBaseItem *> orderedChildren() const;

    static void registerDerivedKeys();
};
