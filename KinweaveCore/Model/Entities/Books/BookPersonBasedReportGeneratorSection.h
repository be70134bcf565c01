#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class Person;

// A report about each of several persons, the persons its children.
class BookPersonBasedReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    KW_ENTITY(BookPersonBasedReportGeneratorSection)

    // The reports about one person a section can be made of (registered ones only).
    static QStringList availableReportGeneratorClasses();
    QList<Person *> orderedPersons() const;

    QString type() const override
    {
        return QString::fromLatin1(BookItemType::PersonBasedReportGeneratorSection);
    }
    bool isLeafNode() const override { return false; }
    bool isValidDropTargetForItems(const QList<BookBaseItem *> &items, int childIndex) const override;
    QList<BookItemWarning> warnings() const override;
    bool showCounter() const override { return true; }

    static void registerDerivedKeys();

protected:
    void configureSubjects(BaseReportGenerator *generator) const override;
};
