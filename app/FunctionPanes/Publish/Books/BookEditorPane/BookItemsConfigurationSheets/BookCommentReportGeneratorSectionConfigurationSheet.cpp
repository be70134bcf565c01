/*
 * Supplies the header title and the build step for the comment page's sheet; the text view it
 * edits comes from BookTextPageSectionConfigurationSheet.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookCommentReportGeneratorSectionConfigurationSheet.h"

#include "KinweaveCore/Books/BookItemTypes.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

KW_REGISTER_CLASS(
    BookCommentReportGeneratorSectionConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

BookCommentReportGeneratorSectionConfigurationSheet::BookCommentReportGeneratorSectionConfigurationSheet(
    BookBaseItem *section, BookController *controller)
    : BookTextPageSectionConfigurationSheet(section, controller)
{
    // Called in this constructor, so that virtual calls made while building can reach this class's
    // textViewObjectName().
    buildSheet();
}

QString BookCommentReportGeneratorSectionConfigurationSheet::titleForHeader() const
{
    return L(BookTexts::Table, "_BookCommentReportGeneratorSectionConfigurationSheet_HeaderTitle");
}
