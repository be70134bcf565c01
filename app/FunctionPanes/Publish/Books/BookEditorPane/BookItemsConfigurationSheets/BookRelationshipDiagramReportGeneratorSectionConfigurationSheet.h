#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet.h"

// The name, the person and the target person of a relationship chart; Done needs both persons.
class BookRelationshipDiagramReportGeneratorSectionConfigurationSheet final
    : public BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet
{
    Q_OBJECT
public:
    BookRelationshipDiagramReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller);

    QLineEdit *targetPersonNameTextField() const;
    QPushButton *changeTargetPersonButton() const;
    Person *changedTargetPerson() const;

    void changeTargetPerson(QWidget *sender);
    void changeTargetPersonWidgetDidCommit(BaseFloatingWidget *widget);
};
