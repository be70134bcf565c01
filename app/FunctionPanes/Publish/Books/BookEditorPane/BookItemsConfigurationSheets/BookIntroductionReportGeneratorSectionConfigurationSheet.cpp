/*
 * Gives the introduction page's sheet its title and starts its building; the text view itself
 * comes from the text page base class.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookIntroductionReportGeneratorSectionConfigurationSheet.h"

#include "KinweaveCore/Books/BookItemTypes.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

KW_REGISTER_CLASS(
    BookIntroductionReportGeneratorSectionConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

BookIntroductionReportGeneratorSectionConfigurationSheet::
    BookIntroductionReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller)
    : BookTextPageSectionConfigurationSheet(section, controller)
{
    // Has to wait for this constructor, since textViewObjectName() is overridden in this class and
    // would not be reached earlier.
    buildSheet();
}

QString BookIntroductionReportGeneratorSectionConfigurationSheet::titleForHeader() const
{
    return L(BookTexts::Table, "_BookIntroductionReportGeneratorSectionConfigurationSheet_HeaderTitle");
}
