#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class Family;

// A report about each of several families, the families its children.
class BookFamilyBasedReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    KW_ENTITY(BookFamilyBasedReportGeneratorSection)

    // The reports about one family a section can be made of (registered ones only).
    static QStringList availableReportGeneratorClasses();
    QList<Family *> orderedFamilies() const;

    QString type() const override
    {
        return QString::fromLatin1(BookItemType::FamilyBasedReportGeneratorSection);
    }
    bool isLeafNode() const override { return false; }
    bool isValidDropTargetForItems(const QList<BookBaseItem *> &items, int childIndex) const override;
    QList<BookItemWarning> warnings() const override;
    bool showCounter() const override { return true; }

    static void registerDerivedKeys();

protected:
    void configureSubjects(BaseReportGenerator *generator) const override;
};
