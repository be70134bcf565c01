/*
 * Describes a book item that takes its report settings from the section above it, so it offers no
 * options, no editing and no warnings itself.
 */
#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"

class Person;

// A person a person-based report section covers.
class BookReportGeneratorPerson : public BookBaseObjectReportGenerator
{
public:
    KW_ENTITY(BookReportGeneratorPerson)
    Person *person() const;

    QString type() const override { return QString::fromLatin1(BookItemType::ReportGeneratorPerson); }
    // Handed out uncast, so it can be set even where person() is null.
    BaseObject *reportedBaseObject() const override { return baseObject(); }
    QString defaultTitle() const override;
    QString bookContentsListSubTitle() const override;
    QList<BookItemWarning> warnings() const override { return {}; }
    // The section's report and options, about this person.
    BaseReportGenerator *configuredReportGenerator() const override;
    // Null because the report is built from the parent section's settings, in
    // configuredReportGenerator.
    BaseReportGenerator *ownReportGenerator() const override { return nullptr; }
    bool showOptions() const override { return false; }
    bool isEditable() const override { return false; }

    static void registerDerivedKeys();
};
