/*
 * Declares the child entry that stands for one family inside a report section. It has a configured
 * generator but none of its own, because class and options belong to the section; editing and
 * options are switched off here for the same reason.
 */
#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"

class Family;

// A family a family-based report section covers.
class BookReportGeneratorFamily : public BookBaseObjectReportGenerator
{
public:
    KW_ENTITY(BookReportGeneratorFamily)
    Family *family() const;

    QString type() const override { return QString::fromLatin1(BookItemType::ReportGeneratorFamily); }
    BaseObject *reportedBaseObject() const override { return baseObject(); }
    QString defaultTitle() const override;
    // Stays empty; the family-based section warns when no families are left.
    QList<BookItemWarning> warnings() const override { return {}; }
    // The section's report and options, about this family.
    BaseReportGenerator *configuredReportGenerator() const override;
    BaseReportGenerator *ownReportGenerator() const override { return nullptr; }
    bool showOptions() const override { return false; }
    bool isEditable() const override { return false; }

    static void registerDerivedKeys();
};
