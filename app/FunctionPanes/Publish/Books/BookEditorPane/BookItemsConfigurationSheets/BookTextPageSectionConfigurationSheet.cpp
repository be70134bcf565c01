/*
 * Edits the rich text of a book page. Opening copies the generator's text, or else its
 * placeholder, into a text view; writing turns the view's document back into report text and hands
 * it to the generator. The section is then told that its options changed.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookTextPageSectionConfigurationSheet.h"

#include "app/Controls/RichTextFormatBar.h"

#include "KinweaveCore/Books/BookTextPageReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Reports/ReportRichText.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

// Does not build the sheet: addControls() calls the pure virtual textViewObjectName(), so building
// has to wait for a concrete subclass's constructor.
BookTextPageSectionConfigurationSheet::BookTextPageSectionConfigurationSheet(
    BookBaseItem *section, BookController *controller)
    : BookItemConfigurationSheet(section, controller)
{
}

BookGenericReportGeneratorSection *
BookTextPageSectionConfigurationSheet::genericReportGeneratorSection() const
{
    return bookItemAs<BookGenericReportGeneratorSection>();
}

BookTextPageReportGenerator *BookTextPageSectionConfigurationSheet::textPageReportGenerator() const
{
    BookGenericReportGeneratorSection *section = genericReportGeneratorSection();
    return section ? qobject_cast<BookTextPageReportGenerator *>(section->reportGenerator()) : nullptr;
}

void BookTextPageSectionConfigurationSheet::addControls(QFormLayout *, QVBoxLayout *below)
{
    QWidget *parent = below->parentWidget();
    m_textView = new QTextEdit(parent);
    m_textView->setObjectName(textViewObjectName());
    m_textView->setAcceptRichText(true);
    m_textView->setMinimumHeight(220);
    // What is typed looks as it will on the page: the report's standard text.
    m_textView->document()->setDefaultFont(ReportTextRun().font());
    // The bar works on the text view, which therefore has to be created first.
    m_formatBar = new RichTextFormatBar(m_textView, parent);
    m_formatBar->setObjectName(QStringLiteral("formatBar"));
    below->addSpacing(6);
    below->addWidget(m_formatBar);
    below->addWidget(m_textView, 1);
}

void BookTextPageSectionConfigurationSheet::fillControls()
{
    BookTextPageReportGenerator *generator = textPageReportGenerator();
    if (!generator)
        return;
    // Stored text wins over the placeholder; if both are empty the view is left as it is.
    if (!generator->text().isEmpty()) {
        generator->text().writeToTextDocument(m_textView->document());
        m_textView->moveCursor(QTextCursor::End);
    } else if (const QString placeholder = generator->placeholder(); !placeholder.isEmpty()) {
        m_textView->setPlainText(placeholder);
        // Selected, so the first word typed takes its place.
        m_textView->selectAll();
    }
    m_textView->setFocus();
}

void BookTextPageSectionConfigurationSheet::writeItem()
{
    BookTextPageReportGenerator *generator = textPageReportGenerator();
    if (!generator)
        return;
    // The characters alone are compared. With the placeholder "Text", an emptied view differs from
    // it, so an empty text is stored and the next opening shows the placeholder again.
    if (m_textView->toPlainText() != generator->placeholder()) {
        ReportRichText text = ReportRichText::fromTextDocument(*m_textView->document());
        text.fixAttributes();
        generator->setText(text);
    }
    // Runs even when the text was not stored. The section cannot be null here, because the
    // generator was reached through it.
    genericReportGeneratorSection()->reportGeneratorOptionsChanged();
}
