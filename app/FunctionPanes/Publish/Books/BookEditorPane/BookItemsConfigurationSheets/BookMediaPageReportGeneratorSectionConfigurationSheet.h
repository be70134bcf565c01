#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureControls.h"

#include <QTextEdit>

class BookGenericReportGeneratorSection;
class BookMediaPageReportGenerator;

// The name, picture, scale and description of a media page. The picture controls write the page at
// once, so the preview follows while the sheet is open; the name and the description are written on
// Done. An emptied description leaves the page without one. Cancel puts the page back as it was.
class BookMediaPageReportGeneratorSectionConfigurationSheet final : public BookItemConfigurationSheet
{
    Q_OBJECT
public:
    BookMediaPageReportGeneratorSectionConfigurationSheet(BookBaseItem *section, BookController *controller);
    ~BookMediaPageReportGeneratorSectionConfigurationSheet() override;

    BookGenericReportGeneratorSection *genericReportGeneratorSection() const;
    // The section's generator; none when it is no media page.
    BookMediaPageReportGenerator *mediaPageReportGenerator() const;
    BookPagePictureControls *pictureControls() const { return m_pictureControls; }
    QTextEdit *descriptionTextView() const { return m_descriptionTextView; }

    QString titleForHeader() const override;
    void sheetWillClose() override;

protected:
    void addControls(QFormLayout *form, QVBoxLayout *below) override;
    QString nameTextFieldObjectName() const override { return QStringLiteral("sectionTitleTextField"); }
    int sheetWidth() const override { return 540; }
    void fillControls() override;
    void writeItem() override;
    bool writesBeforeDone() const override { return true; }

private:
    void imageChanged(const QByteArray &pngData);
    void imageRemoved();
    void imageScaleChanged(double scale);
    void optionsChanged() const;

    QPointer<BookPagePictureControls> m_pictureControls;
    QPointer<QTextEdit> m_descriptionTextView;
};
