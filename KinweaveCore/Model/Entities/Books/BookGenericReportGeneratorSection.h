#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

// A section of one report over the whole database or of a book page (title page, contents,
// introduction, comment, media page), its kind kept as its type.
class BookGenericReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    KW_ENTITY(BookGenericReportGeneratorSection)
    QString storedType() const { return attributeValue(KW_ATTRIBUTE_INDEX("type")).toString(); }
    void setType(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("type"), value); }

    // The book pages and the reports over the whole database a book can hold, in the menus' order;
    // a class nobody registered is left out.
    static QStringList availableBookPageGeneratorClasses();
    static QStringList availableReportGeneratorClasses();
    // The type a section of the generator class has.
    static QString typeForReportGeneratorClass(const QString &className);

    QString type() const override;
    bool showOptions() const override;
    bool showConfiguration() const override { return true; }

    static void registerDerivedKeys();

protected:
    // A page of the book learns its book.
    void configureSubjects(BaseReportGenerator *generator) const override;
};
