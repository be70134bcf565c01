#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"

#include "app/Controls/RichTextFormatBar.h"

#include <QTextEdit>

class BookGenericReportGeneratorSection;
class BookTextPageReportGenerator;

// The base of the sheets of a book page of the user's own rich text (an introduction, a comment):
// the page's name and its text in a text view with the look controls above it. A page without
// text opens on its placeholder; Done keeps the text unless it still is the placeholder, so an
// untouched placeholder never becomes the page's text.
class BookTextPageSectionConfigurationSheet : public BookItemConfigurationSheet
{
    Q_OBJECT
public:
    BookGenericReportGeneratorSection *genericReportGeneratorSection() const;
    // The section's generator; none when it is no text page.
    BookTextPageReportGenerator *textPageReportGenerator() const;
    QTextEdit *textView() const { return m_textView; }
    RichTextFormatBar *formatBar() const { return m_formatBar; }

protected:
    BookTextPageSectionConfigurationSheet(BookBaseItem *section, BookController *controller);

    // The text view's object name.
    virtual QString textViewObjectName() const = 0;

    void addControls(QFormLayout *form, QVBoxLayout *below) override;
    QString nameTextFieldObjectName() const override { return QStringLiteral("genericSectionNameTextField"); }
    int sheetWidth() const override { return 560; }
    void fillControls() override;
    void writeItem() override;

private:
    QPointer<QTextEdit> m_textView;
    QPointer<RichTextFormatBar> m_formatBar;
};
