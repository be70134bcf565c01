/*
 * Declares a sheet with a name field and no further controls, plus two static helpers that give
 * the header title and the field's object name without a sheet.
 */
#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"

class BookDiagramReportGeneratorSection;

// The name of a chart over the whole database (names, timeline).
class BookDiagramReportGeneratorSectionConfigurationSheet final : public BookItemConfigurationSheet
{
    Q_OBJECT
public:
    BookDiagramReportGeneratorSectionConfigurationSheet(BookBaseItem *section, BookController *controller);

    BookDiagramReportGeneratorSection *diagramReportGeneratorSection() const;
    QString titleForHeader() const override;
    // The header all chart sheets share.
    static QString diagramSheetHeaderTitle();
    // This sheet's own nameTextFieldObjectName() returns the same value, so the two cannot drift
    // apart.
    static QString diagramSectionNameTextFieldObjectName()
    {
        return QStringLiteral("diagramSectionNameTextField");
    }

protected:
    // Adds nothing, as the name row is made by the base class.
    void addControls(QFormLayout *, QVBoxLayout *) override { }
    QString nameTextFieldObjectName() const override { return diagramSectionNameTextFieldObjectName(); }
};
