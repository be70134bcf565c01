#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

class Book;

class BookBaseItem : public ManagedObject
{
public:
    KW_ENTITY(BookBaseItem)
    QString name() const { return attributeValue(KW_ATTRIBUTE_INDEX("name")).toString(); }
    void setName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("name"), value); }
    QByteArray generatorOptionsData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("generatorOptionsData")).toByteArray();
    }
    void setGeneratorOptionsData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("generatorOptionsData"), value);
    }
    QByteArray editedReportElementsData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("editedReportElementsData")).toByteArray();
    }
    void setEditedReportElementsData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("editedReportElementsData"), value);
    }
    QByteArray propertiesData() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("propertiesData")).toByteArray();
    }
    void setPropertiesData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("propertiesData"), value);
    }
    bool alwaysWantsNewPageForItems() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("alwaysWantsNewPageForItems")).toBool();
    }
    void setAlwaysWantsNewPageForItems(bool value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("alwaysWantsNewPageForItems"), value);
    }
    Book *parentBook() const;
    void setParentBook(Book *value);
    BookBaseItem *parentItem() const;
    void setParentItem(BookBaseItem *value);
    QList<BookBaseItem *> orderedChildren() const;

    static void registerDerivedKeys();
};
