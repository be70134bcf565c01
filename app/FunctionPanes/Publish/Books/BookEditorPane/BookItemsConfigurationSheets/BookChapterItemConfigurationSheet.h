#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"

#include "app/Controls/ColorWell.h"

class BookChapter;

// A chapter's title and its two colours (of its chapter page and of its highlights). Done always
// writes all three, then has the outline and the preview refreshed.
class BookChapterItemConfigurationSheet final : public BookItemConfigurationSheet
{
    Q_OBJECT
public:
    BookChapterItemConfigurationSheet(BookBaseItem *chapter, BookController *controller);

    BookChapter *bookChapter() const;
    ColorWell *chapterPageColorWell() const { return m_chapterPageColorWell; }
    ColorWell *highlightColorWell() const { return m_highlightColorWell; }

    QString titleForHeader() const override;

protected:
    void addControls(QFormLayout *form, QVBoxLayout *below) override;
    QString nameTextFieldObjectName() const override { return QStringLiteral("chapterTitleTextField"); }
    void fillControls() override;
    void writeName() override;
    void writeItem() override;

private:
    QPointer<ColorWell> m_chapterPageColorWell;
    QPointer<ColorWell> m_highlightColorWell;
};
