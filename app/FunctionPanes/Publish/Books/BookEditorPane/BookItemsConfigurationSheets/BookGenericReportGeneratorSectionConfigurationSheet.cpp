/*
 * Edits the name of a generic report section: the base class loads and writes it, while this code
 * gives the header title and the typed section.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookGenericReportGeneratorSectionConfigurationSheet.h"

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

KW_REGISTER_CLASS(
    BookGenericReportGeneratorSectionConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

BookGenericReportGeneratorSectionConfigurationSheet::BookGenericReportGeneratorSectionConfigurationSheet(
    BookBaseItem *section, BookController *controller)
    : BookItemConfigurationSheet(section, controller)
{
    // The base constructor leaves the building to this one, because virtual calls made from there
    // would miss this class's overrides.
    buildSheet();
}

BookGenericReportGeneratorSection *
BookGenericReportGeneratorSectionConfigurationSheet::genericReportGeneratorSection() const
{
    return bookItemAs<BookGenericReportGeneratorSection>();
}

QString BookGenericReportGeneratorSectionConfigurationSheet::titleForHeader() const
{
    return L(BookTexts::Table, "_BookGenericReportGeneratorSectionConfigurationSheet_HeaderTitle");
}
