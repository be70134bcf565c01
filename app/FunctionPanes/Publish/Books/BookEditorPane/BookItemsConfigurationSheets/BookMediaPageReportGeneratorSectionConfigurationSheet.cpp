/*
 * Edits one media page of a book: its name, picture, picture scale and description. Picture and
 * scale go straight from the signals of the picture controls into the section's generator, each
 * write followed by optionsChanged, while the description waits in its text view until writeItem.
 * The handlers fetch the generator anew through mediaPageReportGenerator and do nothing when it
 * returns null. Since the page changes before Done, writesBeforeDone is true, which makes the base
 * class restore the options when the sheet ends another way.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookMediaPageReportGeneratorSectionConfigurationSheet.h"

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureControls.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Books/BookMediaPageReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QFormLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

KW_REGISTER_CLASS(
    BookMediaPageReportGeneratorSectionConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

BookMediaPageReportGeneratorSectionConfigurationSheet::BookMediaPageReportGeneratorSectionConfigurationSheet(
    BookBaseItem *section, BookController *controller)
    : BookItemConfigurationSheet(section, controller)
{
    // Called here because virtual calls made from the base constructor would not reach addControls
    // and the other overrides. The class is final, so no further subclass can miss its own hooks.
    buildSheet();
}

BookMediaPageReportGeneratorSectionConfigurationSheet::
    ~BookMediaPageReportGeneratorSectionConfigurationSheet()
{
    // Covers a sheet that is destroyed without sheetWillClose having run. The QPointer is null
    // when the controls are already gone.
    if (m_pictureControls)
        m_pictureControls->closeChoosers();
}

BookGenericReportGeneratorSection *
BookMediaPageReportGeneratorSectionConfigurationSheet::genericReportGeneratorSection() const
{
    return bookItemAs<BookGenericReportGeneratorSection>();
}

BookMediaPageReportGenerator *
BookMediaPageReportGeneratorSectionConfigurationSheet::mediaPageReportGenerator() const
{
    // Looked up on each call instead of being stored, so no pointer to a replaced generator is
    // kept.
    BookGenericReportGeneratorSection *section = genericReportGeneratorSection();
    // Null has three causes: the item is another kind of section, the section has no generator, or
    // the generator is of another kind. qobject_cast accepts a null pointer, so the second needs
    // no test of its own.
    return section ? qobject_cast<BookMediaPageReportGenerator *>(section->reportGenerator()) : nullptr;
}

QString BookMediaPageReportGeneratorSectionConfigurationSheet::titleForHeader() const
{
    return L(BookTexts::Table, "_BookMediaPageReportGeneratorSectionConfigurationSheet_HeaderTitle");
}

void BookMediaPageReportGeneratorSectionConfigurationSheet::addControls(QFormLayout *form, QVBoxLayout *below)
{
    QWidget *parent = form->parentWidget();
    BookGenericReportGeneratorSection *section = genericReportGeneratorSection();
    // The controller's context is preferred and the section's is used only without a controller.
    // With neither, the picture controls get a null context.
    BookController *controller = bookController();
    // The database's media, through the book's context.
    ManagedObjectContext *context = controller ? controller->managedObjectContext()
                                               : (section ? section->managedObjectContext() : nullptr);
    // The limits of the scale are the generator's own constants, so the control and the page share
    // one range.
    m_pictureControls = new BookPagePictureControls(context, QStringLiteral("image"),
        BookMediaPageReportGenerator::minimumScale, BookMediaPageReportGenerator::maximumScale, parent);
    form->addRow(
        L(BookTexts::Table, "_BookMediaPageConfigurationSheet_PictureLabel"), m_pictureControls->widget());
    connect(m_pictureControls, &BookPagePictureControls::pictureChanged, this,
        &BookMediaPageReportGeneratorSectionConfigurationSheet::imageChanged);
    connect(m_pictureControls, &BookPagePictureControls::pictureRemoved, this,
        &BookMediaPageReportGeneratorSectionConfigurationSheet::imageRemoved);
    connect(m_pictureControls, &BookPagePictureControls::scaleChanged, this,
        &BookMediaPageReportGeneratorSectionConfigurationSheet::imageScaleChanged);

    auto *label =
        new QLabel(L(BookTexts::Table, "_BookMediaPageConfigurationSheet_DescriptionLabel"), parent);
    m_descriptionTextView = new QTextEdit(parent);
    m_descriptionTextView->setObjectName(QStringLiteral("descriptionTextView"));
    // The page prints the description as plain text.
    m_descriptionTextView->setAcceptRichText(false);
    m_descriptionTextView->setFixedHeight(90);
    below->addSpacing(6);
    below->addWidget(label);
    below->addWidget(m_descriptionTextView);
}

void BookMediaPageReportGeneratorSectionConfigurationSheet::fillControls()
{
    BookMediaPageReportGenerator *generator = mediaPageReportGenerator();
    if (!generator)
        return;
    // The page's own image: read once, and already read when the preview has shown the page.
    m_pictureControls->showPicture(generator->image());
    m_pictureControls->showScale(generator->imageScale());
    if (const QString description = generator->mediaDescription(); !description.isEmpty())
        m_descriptionTextView->setPlainText(description);
}

void BookMediaPageReportGeneratorSectionConfigurationSheet::optionsChanged() const
{
    // Call this after the generator's setters, so that whoever the section informs reads the new
    // values.
    if (BookGenericReportGeneratorSection *section = genericReportGeneratorSection())
        section->reportGeneratorOptionsChanged();
}

void BookMediaPageReportGeneratorSectionConfigurationSheet::imageChanged(const QByteArray &pngData)
{
    BookMediaPageReportGenerator *generator = mediaPageReportGenerator();
    if (!generator)
        return;
    // Picture and scale are written together, the scale as the controls now show it, and one
    // notification covers both.
    generator->setImagePNGData(pngData);
    generator->setImageScale(m_pictureControls->scale());
    optionsChanged();
}

void BookMediaPageReportGeneratorSectionConfigurationSheet::imageRemoved()
{
    BookMediaPageReportGenerator *generator = mediaPageReportGenerator();
    if (!generator)
        return;
    // An empty array stands for a page without a picture.
    generator->setImagePNGData(QByteArray());
    // The scale the slider now shows, so the two agree when the sheet opens again.
    generator->setImageScale(m_pictureControls->scale());
    optionsChanged();
}

void BookMediaPageReportGeneratorSectionConfigurationSheet::imageScaleChanged(double scale)
{
    BookMediaPageReportGenerator *generator = mediaPageReportGenerator();
    if (!generator)
        return;
    generator->setImageScale(scale);
    optionsChanged();
}

// Trimming only decides whether there is a description; the stored text keeps its spaces. " Hello
// " is written unchanged, while three spaces and a line break are written as a null string.
void BookMediaPageReportGeneratorSectionConfigurationSheet::writeItem()
{
    BookMediaPageReportGenerator *generator = mediaPageReportGenerator();
    if (!generator)
        return;
    // An emptied description is no description: the user who clears it wants it gone.
    generator->setMediaDescription(m_descriptionTextView->toPlainText().trimmed().isEmpty()
            ? QString()
            : m_descriptionTextView->toPlainText());
    // Picture and scale are in the generator already, so this announces the description alone.
    optionsChanged();
}

void BookMediaPageReportGeneratorSectionConfigurationSheet::sheetWillClose()
{
    // The base class does its own closing work first; leaving the call out would skip it.
    BookItemConfigurationSheet::sheetWillClose();
    if (m_pictureControls)
        m_pictureControls->closeChoosers();
}
