/*
 * Edits a book's title page: its texts and their colours, a picture, a watermark and the page
 * background. The controls are built and wired first, then loaded from the book and the section's
 * generator when the sheet appears. From then on a colour, picture, slider or menu change goes
 * straight to the generator and is announced through optionsChanged(), while title and author wait
 * in their fields for done(). The section's options are copied once at opening, and cancel() puts
 * that copy back.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookTitlePageReportGeneratorSectionConfigurationSheet.h"

#include "app/Controls/ColorWell.h"
#include "app/Controls/DropTargetImageView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureChooser.h"
#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Books/BookTitlePageReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Reports/ReportPageBackgroundRenderer.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

KW_REGISTER_CLASS(
    BookTitlePageReportGeneratorSectionConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

namespace {
using Sheet = BookTitlePageReportGeneratorSectionConfigurationSheet;

QString text(const char *key)
{
    return L("CoreBooks", key);
}

// Sliders hold whole numbers, so a value is scaled by sliderSteps and rounded to the nearest step.
// Cutting off instead would lose steps: if sliderSteps were 100, 0.29 times 100 comes out just
// under 29 in floating point and would become 28.
int sliderValue(double value)
{
    return int(std::lround(value * Sheet::sliderSteps));
}

// The reverse of sliderValue(), exact to one step: with 100 steps, 0.256 is shown at 26 and reads
// back as 0.26. A missing slider reads as 0.
double valueOfSlider(const QSlider *slider)
{
    return slider ? double(slider->value()) / Sheet::sliderSteps : 0;
}

// Shows a value without announcing it.
void showSliderValue(QSlider *slider, double value)
{
    if (!slider)
        return;
    // The sliders' valueChanged is wired to methods that write to the generator. Unblocked, merely
    // showing a stored value would write its rounded form back and announce a change. The block
    // ends with this function.
    const QSignalBlocker blocker(slider);
    // QSlider limits the value to its range, so a stored value outside it is shown at the nearest
    // end.
    slider->setValue(sliderValue(value));
}

// Minimum and maximum are given as real values, such as 0 and 1 for an opacity, and converted to
// steps here.
QSlider *newSlider(QWidget *parent, const char *name, double minimum, double maximum)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(sliderValue(minimum), sliderValue(maximum));
    return slider;
}

QComboBox *newMenu(QWidget *parent, const char *name, const QList<QPair<int, QString>> &items)
{
    auto *menu = new QComboBox(parent);
    menu->setObjectName(QLatin1String(name));
    // Each pair is tag first, title second. The tag becomes the item's data, which selectTag()
    // searches and the change methods read, so the order of the items carries no meaning.
    for (const auto &[tag, title] : items)
        menu->addItem(title, tag);
    return menu;
}

QPushButton *newButton(QWidget *parent, const char *name, const char *titleKey)
{
    auto *button = new QPushButton(text(titleKey), parent);
    button->setObjectName(QLatin1String(name));
    // In a QDialog push buttons are auto-default, and Return in a text field could then press one
    // of them.
    button->setAutoDefault(false);
    return button;
}

DropTargetImageView *newWell(QWidget *parent, const char *name)
{
    auto *well = new DropTargetImageView(parent);
    well->setObjectName(QLatin1String(name));
    // The fixed size keeps a large picture from stretching the sheet.
    well->setFixedSize(150, 110);
    well->setToolTip(text("_BookTitlePageSheet_DropHint"));
    return well;
}

// Selects the item holding the tag; the first when none does.
void selectTag(QComboBox *menu, int tag)
{
    if (!menu)
        return;
    // findData() gives -1 for an unknown tag. With tags 10, 20 and 30, tag 20 selects index 1 and
    // tag 40 falls back to index 0. The menus are wired to activated, which a selection by code
    // does not emit, so no signal block is needed.
    const int index = menu->findData(tag);
    menu->setCurrentIndex(index >= 0 ? index : 0);
}
} // namespace

// An item of another kind makes the cast give null, and the sheet then has no generator to edit.
Sheet::BookTitlePageReportGeneratorSectionConfigurationSheet(
    BookBaseItem *item, BookController *bookController)
    : m_section(dynamic_cast<BookGenericReportGeneratorSection *>(item))
    , m_bookController(bookController)
{
    Book *book = bookController ? bookController->book() : nullptr;
    // The chooser has to exist before manuallyCreateContentView() runs, which attaches the two
    // wells to it, so init() comes last. Without a book it gets no object context.
    m_chooser = new BookPagePictureChooser(book ? book->managedObjectContext() : nullptr, this);
    init();
}

Sheet::~BookTitlePageReportGeneratorSectionConfigurationSheet() = default;

// Looked up again at each use, because the section may die while the sheet is open. Null means a
// missing or dead section or a generator of another type; the methods that write through it then
// leave the page alone.
BookTitlePageReportGenerator *Sheet::generator() const
{
    if (!m_section || !m_section->isAlive())
        return nullptr;
    return qobject_cast<BookTitlePageReportGenerator *>(m_section->reportGenerator());
}

QString Sheet::titleForHeader() const
{
    return text("_BookTitlePageReportGeneratorSectionConfigurationSheet_HeaderTitle");
}

// Builds the controls without the page's values, which sheetWillAppear() fills in. The view is
// returned without a parent.
QWidget *Sheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->setSpacing(10);

    // Title and author.
    auto *texts = new QGroupBox(text("_BookTitlePageSheet_TextsBox"), view);
    auto *textsGrid = new QGridLayout(texts);
    m_bookTitleTextField = new QLineEdit(texts);
    m_bookTitleTextField->setObjectName(QStringLiteral("bookTitleTextField"));
    m_bookTitleTextField->setPlaceholderText(text("_BookTitlePageSheet_TitlePlaceholder"));
    m_bookAuthorTextField = new QLineEdit(texts);
    m_bookAuthorTextField->setObjectName(QStringLiteral("bookAuthorTextField"));
    m_bookAuthorTextField->setPlaceholderText(text("_BookTitlePageSheet_AuthorPlaceholder"));
    m_titleTextColorWell = new ColorWell(texts);
    m_titleTextColorWell->setObjectName(QStringLiteral("titleTextColorWell"));
    m_authorTextColorWell = new ColorWell(texts);
    m_authorTextColorWell->setObjectName(QStringLiteral("authorTextColorWell"));
    textsGrid->addWidget(new QLabel(text("_BookTitlePageSheet_Title"), texts), 0, 0);
    textsGrid->addWidget(m_bookTitleTextField, 0, 1);
    textsGrid->addWidget(new QLabel(text("_BookTitlePageSheet_TextColor"), texts), 0, 2);
    textsGrid->addWidget(m_titleTextColorWell, 0, 3);
    textsGrid->addWidget(new QLabel(text("_BookTitlePageSheet_Author"), texts), 1, 0);
    textsGrid->addWidget(m_bookAuthorTextField, 1, 1);
    textsGrid->addWidget(new QLabel(text("_BookTitlePageSheet_TextColor"), texts), 1, 2);
    textsGrid->addWidget(m_authorTextColorWell, 1, 3);
    // The text fields' column takes all the spare width, so labels and colour wells keep their
    // own.
    textsGrid->setColumnStretch(1, 1);
    layout->addWidget(texts);

    // A picture group: the well beside its buttons, then its sliders and menus in a form.
    const auto pictureGroup = [view](const char *titleKey, DropTargetImageView *well,
                                  const QList<QPushButton *> &buttons, QGridLayout *&form) {
        // The group's empty form is handed back through the reference parameter, because the
        // sliders and menus that go into it are created later with the group as their parent.
        auto *group = new QGroupBox(text(titleKey), view);
        auto *groupLayout = new QVBoxLayout(group);
        auto *top = new QHBoxLayout;
        top->addWidget(well);
        auto *buttonColumn = new QVBoxLayout;
        for (QPushButton *button : buttons)
            buttonColumn->addWidget(button);
        buttonColumn->addStretch();
        top->addLayout(buttonColumn);
        // The well and buttons were made as children of the view; adding their row to the group's
        // layout makes the group their parent.
        groupLayout->addLayout(top);
        form = new QGridLayout;
        form->setColumnStretch(1, 1);
        groupLayout->addLayout(form);
        groupLayout->addStretch();
        return group;
    };
    const auto addRow = [](QGridLayout *form, QWidget *parent, const char *labelKey, QWidget *control) {
        // A new QGridLayout already counts one row, so the first control lands in row 1 and the
        // second in row 2, while row 0 stays empty. Each call takes the next free row, which makes
        // the order of the calls the order on screen.
        const int row = form->rowCount();
        form->addWidget(new QLabel(text(labelKey), parent), row, 0);
        form->addWidget(control, row, 1);
    };

    auto *pictures = new QHBoxLayout;
    m_titlePageImageImageView = newWell(view, "titlePageImageImageView");
    m_selectImageButton = newButton(view, "selectImageButton", "_BookTitlePageSheet_ChooseFile");
    m_selectExistingImageButton =
        newButton(view, "selectExistingImageButton", "_BookTitlePageSheet_ChooseMedia");
    m_removeButton = newButton(view, "removeButton", "_BookTitlePageSheet_Remove");
    QGridLayout *pictureForm = nullptr;
    QGroupBox *picture = pictureGroup("_BookTitlePageSheet_PictureBox", m_titlePageImageImageView,
        {m_selectImageButton, m_selectExistingImageButton, m_removeButton}, pictureForm);
    // The slider's ends are the generator's own scale limits, so dragging cannot produce a scale
    // outside them.
    m_imageScaleSlider = newSlider(picture, "imageScaleSlider", BookTitlePageReportGenerator::minimumScale,
        BookTitlePageReportGenerator::maximumScale);
    m_imagePositionPopupButton =
        newMenu(picture, "imagePositionPopupButton", BookTitlePageReportGenerator::availableImagePositions());
    addRow(pictureForm, picture, "_BookTitlePageSheet_Scale", m_imageScaleSlider);
    addRow(pictureForm, picture, "_BookTitlePageSheet_Position", m_imagePositionPopupButton);
    pictures->addWidget(picture);

    m_watermarkImageView = newWell(view, "watermarkImageView");
    m_selectWatermarkButton = newButton(view, "selectWatermarkButton", "_BookTitlePageSheet_ChooseFile");
    m_selectExistingWatermarkButton =
        newButton(view, "selectExistingWatermarkButton", "_BookTitlePageSheet_ChooseMedia");
    m_removeWatermarkButton = newButton(view, "removeWatermarkButton", "_BookTitlePageSheet_Remove");
    QGridLayout *watermarkForm = nullptr;
    QGroupBox *watermark = pictureGroup("_BookTitlePageSheet_WatermarkBox", m_watermarkImageView,
        {m_selectWatermarkButton, m_selectExistingWatermarkButton, m_removeWatermarkButton}, watermarkForm);
    m_watermarkScaleSlider = newSlider(watermark, "watermarkScaleSlider",
        BookTitlePageReportGenerator::minimumScale, BookTitlePageReportGenerator::maximumScale);
    m_watermarkOpacitySlider = newSlider(watermark, "watermarkOpacitySlider", 0, 1);
    m_watermarkPositionPopupButton = newMenu(watermark, "watermarkPositionPopupButton",
        ReportPageBackgroundRenderer::availableWatermarkPositions());
    addRow(watermarkForm, watermark, "_BookTitlePageSheet_Scale", m_watermarkScaleSlider);
    addRow(watermarkForm, watermark, "_BookTitlePageSheet_Opacity", m_watermarkOpacitySlider);
    addRow(watermarkForm, watermark, "_BookTitlePageSheet_Position", m_watermarkPositionPopupButton);
    pictures->addWidget(watermark);
    layout->addLayout(pictures);

    // The page's background.
    auto *background = new QGroupBox(text("_BookTitlePageSheet_BackgroundBox"), view);
    auto *backgroundGrid = new QGridLayout(background);
    m_pageBackgroundBorderPopupButton = newMenu(
        background, "pageBackgroundBorderPopupButton", ReportPageBackgroundRenderer::availablePageBorders());
    // Both ornament menus start empty; fillOrnamentMenu() fills them when the sheet appears.
    m_pageBackgroundTopOrnamentPopupButton = newMenu(background, "pageBackgroundTopOrnamentPopupButton", {});
    m_pageBackgroundTopOrnamentOpacitySlider =
        newSlider(background, "pageBackgroundTopOrnamentOpacitySlider", 0, 1);
    m_pageBackgroundBottomOrnamentPopupButton =
        newMenu(background, "pageBackgroundBottomOrnamentPopupButton", {});
    m_pageBackgroundBottomOrnamentOpacitySlider =
        newSlider(background, "pageBackgroundBottomOrnamentOpacitySlider", 0, 1);
    backgroundGrid->addWidget(new QLabel(text("_BookTitlePageSheet_Border"), background), 0, 0);
    backgroundGrid->addWidget(m_pageBackgroundBorderPopupButton, 0, 1);
    backgroundGrid->addWidget(new QLabel(text("_BookTitlePageSheet_TopOrnament"), background), 1, 0);
    backgroundGrid->addWidget(m_pageBackgroundTopOrnamentPopupButton, 1, 1);
    backgroundGrid->addWidget(new QLabel(text("_BookTitlePageSheet_Opacity"), background), 1, 2);
    backgroundGrid->addWidget(m_pageBackgroundTopOrnamentOpacitySlider, 1, 3);
    backgroundGrid->addWidget(new QLabel(text("_BookTitlePageSheet_BottomOrnament"), background), 2, 0);
    backgroundGrid->addWidget(m_pageBackgroundBottomOrnamentPopupButton, 2, 1);
    backgroundGrid->addWidget(new QLabel(text("_BookTitlePageSheet_Opacity"), background), 2, 2);
    backgroundGrid->addWidget(m_pageBackgroundBottomOrnamentOpacitySlider, 2, 3);
    backgroundGrid->setColumnStretch(1, 1);
    backgroundGrid->setColumnStretch(3, 1);
    layout->addWidget(background);

    // The wiring: every control but the texts writes at once.
    connect(m_titleTextColorWell, &ColorWell::colorChanged, this, [this] { titleTextColorChanged(); });
    connect(m_authorTextColorWell, &ColorWell::colorChanged, this, [this] { authorTextColorChanged(); });
    connect(m_selectImageButton, &QPushButton::clicked, this, [this] { selectImage(); });
    connect(m_selectExistingImageButton, &QPushButton::clicked, this, [this] { selectExistingImage(); });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { removeImage(); });
    // A slider's valueChanged also fires when code moves it, which is why code goes through
    // showSliderValue(). The menus use activated, which answers to the user alone.
    connect(m_imageScaleSlider, &QSlider::valueChanged, this, [this] { imageScaleChanged(); });
    connect(m_imagePositionPopupButton, &QComboBox::activated, this, [this] { imagePositionChanged(); });
    connect(m_selectWatermarkButton, &QPushButton::clicked, this, [this] { selectWatermark(); });
    connect(
        m_selectExistingWatermarkButton, &QPushButton::clicked, this, [this] { selectExistingWatermark(); });
    connect(m_removeWatermarkButton, &QPushButton::clicked, this, [this] { removeWatermark(); });
    connect(m_watermarkScaleSlider, &QSlider::valueChanged, this, [this] { watermarkScaleChanged(); });
    connect(m_watermarkOpacitySlider, &QSlider::valueChanged, this, [this] { watermarkOpacityChanged(); });
    connect(
        m_watermarkPositionPopupButton, &QComboBox::activated, this, [this] { watermarkPositionChanged(); });
    connect(m_pageBackgroundBorderPopupButton, &QComboBox::activated, this, [this] { borderChanged(); });
    connect(m_pageBackgroundTopOrnamentPopupButton, &QComboBox::activated, this,
        [this] { topOrnamentChanged(); });
    connect(m_pageBackgroundTopOrnamentOpacitySlider, &QSlider::valueChanged, this,
        [this] { topOrnamentOpacityChanged(); });
    connect(m_pageBackgroundBottomOrnamentPopupButton, &QComboBox::activated, this,
        [this] { bottomOrnamentChanged(); });
    connect(m_pageBackgroundBottomOrnamentOpacitySlider, &QSlider::valueChanged, this,
        [this] { bottomOrnamentOpacityChanged(); });
    // Pictures that come through a well take the same path as those from the buttons, so scale,
    // remove button and announcement are handled in one place.
    m_chooser->attachWell(m_titlePageImageImageView, [this](const QImage &image) { saveNewImage(image); });
    m_chooser->attachWell(m_watermarkImageView, [this](const QImage &image) { saveNewWatermark(image); });

    QPushButton *doneButton = nullptr;
    // The bar is as wide as the content view, 720, and the two numbers have to change together.
    // The Done button comes back through the pointer argument.
    QWidget *bar = SheetControls::cancelAndConfirmBar(this, L("CoreCommon", "_Common_Done"),
        QStringLiteral("doneButton"), 720, &doneButton, [this] { cancel(); });
    m_doneButton = doneButton;
    m_doneButton->setEnabled(true);
    connect(m_doneButton, &QPushButton::clicked, this, [this] { done(); });
    setBottomBarContentView(bar);
    view->resize(720, layout->sizeHint().height());
    return view;
}

// Takes the copy for cancel() first and fills the controls afterwards, so that nothing written
// through them can get into the copy.
void Sheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    BookTitlePageReportGenerator *generator = this->generator();
    Book *book = m_bookController ? m_bookController->book() : nullptr;
    // Taken once: if the sheet appears again, the first copy stays and cancel() still goes back to
    // the first opening.
    if (!m_snapshotTaken && m_section && m_section->isAlive()) {
        m_optionsAtOpening = m_section->generatorOptionsData();
        m_snapshotTaken = true;
    }
    if (book) {
        // An empty title or author leaves its field untouched, so that a field still empty shows
        // its placeholder.
        if (!book->title().isEmpty())
            m_bookTitleTextField->setText(book->title());
        if (!book->author().isEmpty())
            m_bookAuthorTextField->setText(book->author());
    }
    // The book's texts are filled by now; without a generator the other controls keep the state
    // they were built with.
    if (!generator)
        return;
    const QString style = book ? book->style() : QString();
    // An invalid colour means that the page has none of its own, and the well shows the default
    // for the book's style.
    m_titleTextColorWell->setColor(generator->titleTextColor().isValid()
            ? generator->titleTextColor()
            : BookTitlePageReportGenerator::defaultTitleTextColorOfStyle(style));
    m_authorTextColorWell->setColor(generator->authorTextColor().isValid()
            ? generator->authorTextColor()
            : BookTitlePageReportGenerator::defaultAuthorTextColorOfStyle(style));

    const QImage picture = generator->titlePageImage();
    m_titlePageImageImageView->setImage(picture);
    m_removeButton->setEnabled(!picture.isNull());
    // Without a picture the slider first goes to 1.0, then a stored scale above 0 takes over. With
    // no picture, a stored 0 shows 1.0 and a stored 0.5 shows 0.5.
    if (picture.isNull())
        showSliderValue(m_imageScaleSlider, 1.0);
    if (generator->imageScale() > 0)
        showSliderValue(m_imageScaleSlider, generator->imageScale());
    selectTag(m_imagePositionPopupButton, generator->imagePosition());

    const QImage watermark = generator->watermarkImage();
    m_watermarkImageView->setImage(watermark);
    m_removeWatermarkButton->setEnabled(!watermark.isNull());
    if (watermark.isNull())
        showSliderValue(m_watermarkScaleSlider, 1.0);
    // The same two steps as for the picture's scale. The opacity below has no such test, since 0
    // is a valid opacity within its slider's range.
    if (generator->watermarkScale() > 0)
        showSliderValue(m_watermarkScaleSlider, generator->watermarkScale());
    showSliderValue(m_watermarkOpacitySlider, generator->watermarkOpacity());
    selectTag(m_watermarkPositionPopupButton, generator->watermarkPosition());

    selectTag(m_pageBackgroundBorderPopupButton, generator->pageBorder());
    showSliderValue(m_pageBackgroundTopOrnamentOpacitySlider, generator->topOrnamentOpacity());
    showSliderValue(m_pageBackgroundBottomOrnamentOpacitySlider, generator->bottomOrnamentOpacity());
    // The menu also decides whether its opacity slider can be used, so the slider is passed along.
    fillOrnamentMenu(m_pageBackgroundTopOrnamentPopupButton, generator->topOrnamentIdentifier(),
        m_pageBackgroundTopOrnamentOpacitySlider);
    fillOrnamentMenu(m_pageBackgroundBottomOrnamentPopupButton, generator->bottomOrnamentIdentifier(),
        m_pageBackgroundBottomOrnamentOpacitySlider);
}

void Sheet::sheetWillClose()
{
    // done() and cancel() close the choosers too; this call covers a close that goes through
    // neither, and so closeAll() may run more than once.
    m_chooser->closeAll();
    BaseSheet::sheetWillClose();
}

// Rebuilds the menu from scratch, so a second appearance adds no duplicates. Item 0 is "none" with
// an empty identifier, and the ornaments follow from index 1.
void Sheet::fillOrnamentMenu(QComboBox *menu, const QString &identifier, QSlider *opacity)
{
    menu->clear();
    menu->addItem(L("CoreCommon", "_Common_None"), QString());
    for (const QVariantMap &ornament : ReportPageBackgroundRenderer::allAvailableOrnaments()) {
        menu->addItem(ornament.value(QLatin1String(ReportPageBackgroundKeys::OrnamentNameKey)).toString(),
            ornament.value(QLatin1String(ReportPageBackgroundKeys::OrnamentIdentifierKey)).toString());
    }
    const int index = identifier.isEmpty() ? -1 : menu->findData(identifier);
    // With two ornaments, the identifier of the second gives index 2 and an enabled slider. An
    // empty or unknown identifier gives -1, which shows "none" and disables the slider; the
    // generator's own identifier is not changed by that.
    menu->setCurrentIndex(index > 0 ? index : 0);
    opacity->setEnabled(menu->currentIndex() > 0);
}

// Called after the generator's setters, so that the section hears of a change once the new values
// are in place.
void Sheet::optionsChanged()
{
    if (m_section && m_section->isAlive())
        m_section->reportGeneratorOptionsChanged();
}

void Sheet::titleTextColorChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setTitleTextColor(m_titleTextColorWell->color());
        optionsChanged();
    }
}

void Sheet::authorTextColorChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setAuthorTextColor(m_authorTextColorWell->color());
        optionsChanged();
    }
}

void Sheet::selectImage()
{
    // The picture arrives through the callback, perhaps after the section has died; saveNewImage()
    // therefore looks up the generator itself.
    m_chooser->chooseFile(sheet(), [this](const QImage &image) { saveNewImage(image); });
}

void Sheet::selectExistingImage()
{
    m_chooser->chooseMedia(m_selectExistingImageButton, [this](const QImage &image) { saveNewImage(image); });
}

void Sheet::selectWatermark()
{
    m_chooser->chooseFile(sheet(), [this](const QImage &image) { saveNewWatermark(image); });
}

void Sheet::selectExistingWatermark()
{
    // The button is passed along with the callback, whereas choosing a file passes the sheet.
    m_chooser->chooseMedia(
        m_selectExistingWatermarkButton, [this](const QImage &image) { saveNewWatermark(image); });
}

// Shared by file, media and well. A null picture, as from a failed load, changes nothing and
// leaves the present one in place.
void Sheet::saveNewImage(const QImage &image)
{
    BookTitlePageReportGenerator *generator = this->generator();
    if (image.isNull() || !generator)
        return;
    generator->setTitlePageImagePNGData(BookPagePicture::pngDataAtPrintResolution(image));
    // The well shows what the generator gives back for the stored data, not the picture passed in.
    m_titlePageImageImageView->setImage(generator->titlePageImage());
    showSliderValue(m_imageScaleSlider, 1.0);
    // showSliderValue() is silent, so the scale has to be written here. Reading it back from the
    // slider stores exactly what is shown, after rounding and range limits.
    generator->setImageScale(valueOfSlider(m_imageScaleSlider));
    m_removeButton->setEnabled(true);
    optionsChanged();
}

// Works like saveNewImage(), but a new watermark starts from its own scale and opacity, and both
// are written by hand because the sliders were moved silently.
void Sheet::saveNewWatermark(const QImage &image)
{
    BookTitlePageReportGenerator *generator = this->generator();
    if (image.isNull() || !generator)
        return;
    generator->setWatermarkPNGData(BookPagePicture::pngDataAtPrintResolution(image));
    m_watermarkImageView->setImage(generator->watermarkImage());
    showSliderValue(m_watermarkScaleSlider, BookTitlePageReportGenerator::newWatermarkScale);
    showSliderValue(m_watermarkOpacitySlider, BookTitlePageReportGenerator::newWatermarkOpacity);
    generator->setWatermarkScale(valueOfSlider(m_watermarkScaleSlider));
    generator->setWatermarkOpacity(valueOfSlider(m_watermarkOpacitySlider));
    m_removeWatermarkButton->setEnabled(true);
    // Announced once, after data, scale and opacity are all set, so the section is not told of a
    // half-changed watermark.
    optionsChanged();
}

// A QSlider reports each step of a drag by default, so one drag can write and announce many times.
void Sheet::imageScaleChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setImageScale(valueOfSlider(m_imageScaleSlider));
        optionsChanged();
    }
}

void Sheet::imagePositionChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        // The tag is stored, not the index: an item with tag 20 in second place stores 20, not 1.
        generator->setImagePosition(m_imagePositionPopupButton->currentData().toInt());
        optionsChanged();
    }
}

// Clears the controls first, which works without a generator too. The position menu and the stored
// position are left alone, so the next picture takes the same place.
void Sheet::removeImage()
{
    m_titlePageImageImageView->setImage(QImage());
    showSliderValue(m_imageScaleSlider, 1.0);
    m_removeButton->setEnabled(false);
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setImageScale(1.0);
        // Empty data is what takes the picture off the page; there is no separate call for it.
        generator->setTitlePageImagePNGData(QByteArray());
        optionsChanged();
    }
}

void Sheet::watermarkScaleChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setWatermarkScale(valueOfSlider(m_watermarkScaleSlider));
        optionsChanged();
    }
}

void Sheet::watermarkOpacityChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setWatermarkOpacity(valueOfSlider(m_watermarkOpacitySlider));
        optionsChanged();
    }
}

void Sheet::watermarkPositionChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setWatermarkPosition(m_watermarkPositionPopupButton->currentData().toInt());
        optionsChanged();
    }
}

// The scale returns to 1.0, but the opacity goes to the value a new watermark gets. As with the
// picture, the position stays.
void Sheet::removeWatermark()
{
    m_watermarkImageView->setImage(QImage());
    showSliderValue(m_watermarkScaleSlider, 1.0);
    showSliderValue(m_watermarkOpacitySlider, BookTitlePageReportGenerator::newWatermarkOpacity);
    m_removeWatermarkButton->setEnabled(false);
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setWatermarkScale(1.0);
        // The opacity the slider now shows is the page's too.
        generator->setWatermarkOpacity(BookTitlePageReportGenerator::newWatermarkOpacity);
        generator->setWatermarkPNGData(QByteArray());
        optionsChanged();
    }
}

void Sheet::borderChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setPageBorder(m_pageBackgroundBorderPopupButton->currentData().toInt());
        optionsChanged();
    }
}

// Serves both ornaments, with top choosing the setter. Index 0 or no selection becomes an empty
// identifier, meaning no ornament, and disables the slider. The opacity stays stored, so an
// ornament picked later starts with it.
void Sheet::ornamentChanged(QComboBox *menu, QSlider *opacity, bool top)
{
    const QString identifier = menu->currentIndex() > 0 ? menu->currentData().toString() : QString();
    opacity->setEnabled(!identifier.isEmpty());
    BookTitlePageReportGenerator *generator = this->generator();
    if (!generator)
        return;
    if (top)
        generator->setTopOrnamentIdentifier(identifier);
    else
        generator->setBottomOrnamentIdentifier(identifier);
    optionsChanged();
}

void Sheet::topOrnamentChanged()
{
    ornamentChanged(m_pageBackgroundTopOrnamentPopupButton, m_pageBackgroundTopOrnamentOpacitySlider, true);
}

void Sheet::bottomOrnamentChanged()
{
    ornamentChanged(
        m_pageBackgroundBottomOrnamentPopupButton, m_pageBackgroundBottomOrnamentOpacitySlider, false);
}

void Sheet::topOrnamentOpacityChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setTopOrnamentOpacity(valueOfSlider(m_pageBackgroundTopOrnamentOpacitySlider));
        optionsChanged();
    }
}

void Sheet::bottomOrnamentOpacityChanged()
{
    if (BookTitlePageReportGenerator *generator = this->generator()) {
        generator->setBottomOrnamentOpacity(valueOfSlider(m_pageBackgroundBottomOrnamentOpacitySlider));
        optionsChanged();
    }
}

// Writes the two texts, the only values still waiting in their fields; the other controls have
// already written theirs. A missing or dead book skips the texts, and the sheet still closes.
void Sheet::done()
{
    Book *book = m_bookController ? m_bookController->book() : nullptr;
    bool bookChanged = false;
    if (book && book->isAlive()) {
        // As they stand, empty texts too.
        const QString title = m_bookTitleTextField->text();
        const QString author = m_bookAuthorTextField->text();
        // Compared before the setters run, since afterwards both sides would be equal. A title
        // changed from "Our Family" to an empty text counts as a change.
        bookChanged = title != book->title() || author != book->author();
        book->setTitle(title);
        book->setAuthor(author);
    }
    // Sent even if nothing was edited, unlike the refresh below, which needs a changed title or
    // author.
    optionsChanged();
    m_chooser->closeAll();
    // The title page and the outline show the book's title: they are made again.
    BookControllerViewDelegateProtocol *delegate =
        m_bookController ? m_bookController->bookControllerViewDelegate() : nullptr;
    if (bookChanged && delegate) {
        delegate->bookContentsWillChange();
        delegate->bookContentsDidChange();
    }
    close(m_doneButton);
}

// Title and author need no undoing, because done() alone writes them to the book. The options are
// put back when they differ from the copy, so a sheet opened and cancelled without edits writes
// nothing.
void Sheet::cancel()
{
    // Cancel means Cancel: what the controls wrote while the sheet was open is taken back.
    if (m_snapshotTaken && m_section && m_section->isAlive()
        && m_section->generatorOptionsData() != m_optionsAtOpening)
        m_section->setGeneratorOptionsData(m_optionsAtOpening);
    m_chooser->closeAll();
    // No button is passed here, whereas done() passes its own.
    close(nullptr);
}
