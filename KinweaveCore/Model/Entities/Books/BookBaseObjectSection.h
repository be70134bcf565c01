#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

class BaseObject;
class BookBaseObjectReportGenerator;

// A person or family section: the reports the book prints about one person or one family, each a
// child holding its report's class and options.
class BookBaseObjectSection : public BookBaseItem
{
public:
    KW_ENTITY(BookBaseObjectSection)

    // The section's person or family.
    virtual BaseObject *sectionBaseObject() const = 0;
    QList<BookBaseObjectReportGenerator *> orderedBaseObjectReportGenerators() const;
    // Every report class the section can hold (registered ones only), in a fixed order.
    virtual QStringList availableReportGeneratorClasses() const = 0;
    // The reports become one per class, in this order; a report kept keeps its options.
    void updateSectionToContainReportsForClasses(const QStringList &classNames);

    bool isLeafNode() const override { return false; }
    bool isValidDropTargetForItems(const QList<BookBaseItem *> &items, int childIndex) const override;
    QList<BookItemWarning> warnings() const override;
    bool showCounter() const override { return true; }
    bool showConfiguration() const override { return true; }

    static void registerDerivedKeys();

protected:
    virtual QString missingSubjectWarningKey() const = 0;
};
