/*
 * Declares the introduction's form of the text page sheet, which adds to its base a header title,
 * the text view's object name and an accessor for that view.
 */
#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookTextPageSectionConfigurationSheet.h"

// The name and the text of a book's introduction.
class BookIntroductionReportGeneratorSectionConfigurationSheet final
    : public BookTextPageSectionConfigurationSheet
{
    Q_OBJECT
public:
    BookIntroductionReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller);

    QTextEdit *introductionTextView() const { return textView(); }
    QString titleForHeader() const override;

protected:
    QString textViewObjectName() const override { return QStringLiteral("introductionTextView"); }
};
