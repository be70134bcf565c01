/*
 * Edits the name of a diagram section: the base class fills and writes it, and this code adds the
 * header title and typed access to the section.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookDiagramReportGeneratorSectionConfigurationSheet.h"

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

KW_REGISTER_CLASS(
    BookDiagramReportGeneratorSectionConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

BookDiagramReportGeneratorSectionConfigurationSheet::BookDiagramReportGeneratorSectionConfigurationSheet(
    BookBaseItem *section, BookController *controller)
    : BookItemConfigurationSheet(section, controller)
{
    // Built here because the base constructor could not reach this class's
    // nameTextFieldObjectName() or addControls().
    buildSheet();
}

BookDiagramReportGeneratorSection *
BookDiagramReportGeneratorSectionConfigurationSheet::diagramReportGeneratorSection() const
{
    return bookItemAs<BookDiagramReportGeneratorSection>();
}

// Static, so another chart sheet can show the same header without an instance of this one.
QString BookDiagramReportGeneratorSectionConfigurationSheet::diagramSheetHeaderTitle()
{
    return L(BookTexts::Table, "_BookDiagramReportGeneratorSectionConfigurationSheet_HeaderTitle");
}

QString BookDiagramReportGeneratorSectionConfigurationSheet::titleForHeader() const
{
    return diagramSheetHeaderTitle();
}
