#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"

class BookGenericReportGeneratorSection;

// The name of a report over the whole database or of a book page without settings of its own.
class BookGenericReportGeneratorSectionConfigurationSheet final : public BookItemConfigurationSheet
{
    Q_OBJECT
public:
    BookGenericReportGeneratorSectionConfigurationSheet(BookBaseItem *section, BookController *controller);

    BookGenericReportGeneratorSection *genericReportGeneratorSection() const;
    QString titleForHeader() const override;

protected:
    void addControls(QFormLayout *, QVBoxLayout *) override { }
    QString nameTextFieldObjectName() const override { return QStringLiteral("genericSectionNameTextField"); }
};
