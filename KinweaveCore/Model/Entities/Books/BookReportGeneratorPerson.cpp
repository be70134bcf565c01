/*
 * Supplies the title and the configured report of a book item that covers one person. The title
 * comes from the base object, while the report class and its options come from the parent section.
 */
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorPerson.h"

#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(BookReportGeneratorPerson)

Person *BookReportGeneratorPerson::person() const
{
    // A missing base object or one of another class gives null, and defaultTitle then falls back
    // to the generic text.
    return dynamic_cast<Person *>(baseObject());
}

QString BookReportGeneratorPerson::defaultTitle() const
{
    const Person *subject = person();
    return subject ? subject->fullName() : L(BookTexts::Table, "_BookPersonSection_DefaultTitle");
}

QString BookReportGeneratorPerson::bookContentsListSubTitle() const
{
    return QString();
}

BaseReportGenerator *BookReportGeneratorPerson::configuredReportGenerator() const
{
    const BookBaseItem *section = parentItem();
    if (!section)
        return nullptr;
    // Class name, options and option data are read from the section anew on each call.
    return cachedGenerator(
        section->reportGeneratorClassName(), section->generatorOptions(), section->generatorOptionsData());
}

void BookReportGeneratorPerson::registerDerivedKeys() { }
