/*
 * Adds the target person to the person chart's sheet by passing true to the base constructor. The
 * methods here are the base class's own, with the type fixed to the target; picking, showing and
 * writing happen there.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookRelationshipDiagramReportGeneratorSectionConfigurationSheet.h"

#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(BookRelationshipDiagramReportGeneratorSectionConfigurationSheet, BaseSheet, BookBaseItem *,
    BookController *)

namespace {
constexpr int targetType = BookDiagramReportGeneratorSection::TargetPersonBaseObjectType;
}

BookRelationshipDiagramReportGeneratorSectionConfigurationSheet::
    BookRelationshipDiagramReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller)
    : BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet(section, controller, true)
{
    // The base constructor used here only fills the list of subjects, so both are in place when
    // the rows are built.
    buildSheet();
}

QLineEdit *BookRelationshipDiagramReportGeneratorSectionConfigurationSheet::targetPersonNameTextField() const
{
    // Relies on the target entry made by the constructor; without it subjectOfType would give the
    // person's field.
    return subjectOfType(targetType).field;
}

QPushButton *BookRelationshipDiagramReportGeneratorSectionConfigurationSheet::changeTargetPersonButton() const
{
    return subjectOfType(targetType).button;
}

Person *BookRelationshipDiagramReportGeneratorSectionConfigurationSheet::changedTargetPerson() const
{
    return subjectOfType(targetType).changed;
}

void BookRelationshipDiagramReportGeneratorSectionConfigurationSheet::changeTargetPerson(QWidget *sender)
{
    changeSubject(targetType, sender);
}

void BookRelationshipDiagramReportGeneratorSectionConfigurationSheet::changeTargetPersonWidgetDidCommit(
    BaseFloatingWidget *widget)
{
    // Stores the pick in the target's entry and leaves the person's alone.
    subjectWidgetDidCommit(targetType, widget);
}
