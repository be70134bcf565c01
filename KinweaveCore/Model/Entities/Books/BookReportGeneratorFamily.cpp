/*
 * Makes an entry for one family that borrows its report from the section above it.
 */
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorFamily.h"

#include "KinweaveCore/Model/Entities/Family.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(BookReportGeneratorFamily)

Family *BookReportGeneratorFamily::family() const
{
    // Gives null when the base object is missing or is not a Family.
    return dynamic_cast<Family *>(baseObject());
}

QString BookReportGeneratorFamily::defaultTitle() const
{
    const Family *subject = family();
    return subject ? subject->familyName() : L(BookTexts::Table, "_BookFamilySection_DefaultTitle");
}

BaseReportGenerator *BookReportGeneratorFamily::configuredReportGenerator() const
{
    // Class and options are read from the parent, so an entry without one has no generator.
    const BookBaseItem *section = parentItem();
    if (!section)
        return nullptr;
    return cachedGenerator(
        section->reportGeneratorClassName(), section->generatorOptions(), section->generatorOptionsData());
}

void BookReportGeneratorFamily::registerDerivedKeys() { }
