/*
 * Declares a section about a single person, which is stored as a relationship and not as a member
 * pointer. The static helpers can be used before a section exists, and the virtual overrides
 * forward to them with this section's person.
 */
#pragma once

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"

class Person;

class BookPersonSection : public BookBaseObjectSection
{
public:
    KW_ENTITY(BookPersonSection)
    Person *person() const;
    void setPerson(Person *value);

    static QString defaultTitleForPerson(const Person *person);
    // The reports about one person the book can hold.
    static QStringList availablePersonReportGeneratorClasses();

    QString type() const override { return QString::fromLatin1(BookItemType::PersonSection); }
    BaseObject *sectionBaseObject() const override;
    QStringList availableReportGeneratorClasses() const override
    {
        return availablePersonReportGeneratorClasses();
    }
    // Not stored, so it follows changes to the person's name.
    QString defaultTitle() const override { return defaultTitleForPerson(person()); }
    QString bookContentsListSubTitle() const override;
    QImage bookContentsListIconForSize(const QSize &size) const override;

    static void registerDerivedKeys();

protected:
    QString missingSubjectWarningKey() const override;
};
