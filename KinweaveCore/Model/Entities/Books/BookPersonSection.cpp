/*
 * Ties a section to one person through a to-one relationship and takes its titles, icon and
 * warning key from there. sectionBaseObject() passes the person to the base class as a plain
 * BaseObject.
 */
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"

#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(BookPersonSection)

Person *BookPersonSection::person() const
{
    // Nothing checks the type here, so the relationship must hold only a Person.
    return static_cast<Person *>(toOne(KW_RELATIONSHIP_INDEX("person")));
}

void BookPersonSection::setPerson(Person *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("person"), value);
}

QString BookPersonSection::defaultTitleForPerson(const Person *person)
{
    // A person whose full name is empty gets the localized default, just like no person at all.
    if (person && !person->fullName().isEmpty())
        return person->fullName();
    return L(BookTexts::Table, "_BookPersonSection_DefaultTitle");
}

QStringList BookPersonSection::availablePersonReportGeneratorClasses()
{
    return BookGeneratorClasses::personReportClasses();
}

BaseObject *BookPersonSection::sectionBaseObject() const
{
    return person();
}

QString BookPersonSection::bookContentsListSubTitle() const
{
    const Person *subject = person();
    // The subtitle appears only beside a name given to the section; otherwise defaultTitle()
    // already shows the person's name.
    return subject && !name().isEmpty() ? subject->fullNameWithBirthDateIfAvailable() : QString();
}

QImage BookPersonSection::bookContentsListIconForSize(const QSize &) const
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BookPersonSectionMaskIcon"));
}

QString BookPersonSection::missingSubjectWarningKey() const
{
    return QStringLiteral("_BookBaseItemWarning_No_Person");
}

void BookPersonSection::registerDerivedKeys() { }
