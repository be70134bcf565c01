#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"

class BaseObject;

// One report over a chosen set of persons and families (kept by their object IDs: an object deleted
// since drops out).
class BookBaseObjectsBasedReportGeneratorSection : public BookBaseReportGeneratorSection
{
public:
    KW_ENTITY(BookBaseObjectsBasedReportGeneratorSection)

    // The reports over a set of objects a section can be made of (registered ones only).
    static QStringList availableReportGeneratorClasses();
    QList<BaseObject *> orderedObjects() const;
    void replaceCurrentBaseObjectsWithBaseObjects(const QList<BaseObject *> &objects);

    QString type() const override
    {
        return QString::fromLatin1(BookItemType::BaseObjectsBasedReportGeneratorSection);
    }
    QString bookContentsListSubTitle() const override;
    QList<BookItemWarning> warnings() const override;

    static void registerDerivedKeys();

protected:
    void configureSubjects(BaseReportGenerator *generator) const override;
};
