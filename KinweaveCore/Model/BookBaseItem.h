/*
 * Common base of a book's chapters and sections. It holds the name, three byte arrays and a page
 * flag as attributes under string keys, and places the item in a tree through relationships. An
 * item can refer to a book, to a parent item and to ordered children of its own, so items can
 * nest.
 */
#pragma once

#include "ManagedObject.h"

class Book;

class BookBaseItem : public ManagedObject
{
public:
    QString name() const { return attributeValue(QStringLiteral("name")).toString(); }
    void setName(const QString &value) { setAttributeValue(QStringLiteral("name"), value); }
    /* The bytes pass through as they are: this class neither decodes nor checks them, and an
       invalid QVariant reads as an empty array. */
    QByteArray generatorOptionsData() const { return attributeValue(QStringLiteral("generatorOptionsData")).toByteArray(); }
    void setGeneratorOptionsData(const QByteArray &value) { setAttributeValue(QStringLiteral("generatorOptionsData"), value); }
    QByteArray editedReportElementsData() const { return attributeValue(QStringLiteral("editedReportElementsData")).toByteArray(); }
    void setEditedReportElementsData(const QByteArray &value) { setAttributeValue(QStringLiteral("editedReportElementsData"), value); }
    QByteArray propertiesData() const { return attributeValue(QStringLiteral("propertiesData")).toByteArray(); }
    void setPropertiesData(const QByteArray &value) { setAttributeValue(QStringLiteral("propertiesData"), value); }
    bool alwaysWantsNewPageForItems() const { return attributeValue(QStringLiteral("alwaysWantsNewPageForItems")).toBool(); }
    void setAlwaysWantsNewPageForItems(bool value) { setAttributeValue(QStringLiteral("alwaysWantsNewPageForItems"), value); }
    Book *parentBook() const;
    /* Sets only this relationship; parentItem is a separate one that this call doesn't name. */
    void setParentBook(Book *value);
    BookBaseItem *parentItem() const;
    void setParentItem(BookBaseItem *value);
    QList<BookBaseItem *> orderedChildren() const;

    static void registerDerivedKeys();
};
