/*
 * Declares a section about a single family, which is stored as a relationship and not as a member
 * pointer. The static helpers work without a section, and the virtual overrides forward to them
 * with this section's family.
 */
#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"

class Family;

class BookFamilySection : public BookBaseObjectSection
{
public:
    KW_ENTITY(BookFamilySection)
    Family *family() const;
    void setFamily(Family *value);

    static QString defaultTitleForFamily(const Family *family);
    // The reports about one family the book can hold.
    static QStringList availableFamilyReportGeneratorClasses();

    QString type() const override { return QString::fromLatin1(BookItemType::FamilySection); }
    BaseObject *sectionBaseObject() const override;
    QStringList availableReportGeneratorClasses() const override
    {
        return availableFamilyReportGeneratorClasses();
    }
    // Worked out on each call, so a renamed family shows up at once.
    QString defaultTitle() const override { return defaultTitleForFamily(family()); }
    QString bookContentsListSubTitle() const override;
    QImage bookContentsListIconForSize(const QSize &size) const override;

    static void registerDerivedKeys();

protected:
    QString missingSubjectWarningKey() const override;
};
