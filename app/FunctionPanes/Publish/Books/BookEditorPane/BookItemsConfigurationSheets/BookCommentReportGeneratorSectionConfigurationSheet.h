/*
 * Declares a thin variation of the text page sheet: it gives the inherited text view its own
 * object name and accessor, and sets the header title, with no state added.
 */
#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookTextPageSectionConfigurationSheet.h"

// The name and the text of a book's comment.
class BookCommentReportGeneratorSectionConfigurationSheet final : public BookTextPageSectionConfigurationSheet
{
    Q_OBJECT
public:
    BookCommentReportGeneratorSectionConfigurationSheet(BookBaseItem *section, BookController *controller);

    QTextEdit *commentTextView() const { return textView(); }
    QString titleForHeader() const override;

protected:
    QString textViewObjectName() const override { return QStringLiteral("commentTextView"); }
};
