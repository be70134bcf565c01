/*
 * Turns the user's actions on the picture controls into signals for the sheet. Pictures from the
 * well, the file panel and the media popover all end in saveNewImage, which shows a thumbnail,
 * resets the slider and emits the PNG data. Filling runs the other way, through showPicture and
 * showScale, and emits none of these signals. An empty picture resets the slider to 1.0, so a
 * scale has to be shown after the picture, not before it.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureControls.h"

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Books/BookPageReportGenerator.h"

#include "platform/Localization.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {
// The slider counts hundredths of the scale.
constexpr int sliderSteps = 100;
// The well shows a small copy; the page keeps the picture at print resolution.
constexpr int thumbnailEdge = 480;

QString text(const char *key)
{
    return L(BookTexts::Table, key);
}
} // namespace

BookPagePictureControls::BookPagePictureControls(ManagedObjectContext *context, const QString &prefix,
    double minimumScale, double maximumScale, QWidget *parent)
    : QObject(parent)
    , m_chooser(new BookPagePictureChooser(context, this))
{
    m_widget = new QWidget(parent);
    m_widget->setObjectName(prefix + QStringLiteral("PictureControls"));
    auto *layout = new QGridLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    m_imageView = new DropTargetImageView(m_widget);
    m_imageView->setObjectName(prefix + QStringLiteral("ImageView"));
    m_chooser->attachWell(m_imageView, [this](const QImage &image) { saveNewImage(image); });
    m_imageView->setMinimumSize(150, 120);
    layout->addWidget(m_imageView, 0, 0, 4, 1);
    m_selectImageButton = new QPushButton(text("_BookPagePictureControls_SelectImage"), m_widget);
    m_selectImageButton->setObjectName(prefix + QStringLiteral("SelectButton"));
    m_selectExistingImageButton =
        new QPushButton(text("_BookPagePictureControls_SelectExistingImage"), m_widget);
    m_selectExistingImageButton->setObjectName(prefix + QStringLiteral("SelectExistingButton"));
    m_removeButton = new QPushButton(L("CoreCommon", "_Common_RemoveButton"), m_widget);
    m_removeButton->setObjectName(prefix + QStringLiteral("RemoveButton"));
    m_removeButton->setEnabled(false);
    layout->addWidget(m_selectImageButton, 0, 1);
    layout->addWidget(m_selectExistingImageButton, 1, 1);
    layout->addWidget(m_removeButton, 2, 1);
    layout->setRowStretch(3, 1);
    m_scaleSlider = new QSlider(Qt::Horizontal, m_widget);
    m_scaleSlider->setObjectName(prefix + QStringLiteral("ScaleSlider"));
    // Rounded, not cut: 0.29 * 100 is 28.999… in floating point and would become 28.
    m_scaleSlider->setRange(
        int(std::lround(minimumScale * sliderSteps)), int(std::lround(maximumScale * sliderSteps)));
    // Set before valueChanged is connected, so building the controls emits no scaleChanged.
    m_scaleSlider->setValue(sliderSteps);
    auto *scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(text("_BookPagePictureControls_ScaleLabel"), m_widget));
    scaleRow->addWidget(m_scaleSlider, 1);
    m_scaleValueLabel = new QLabel(m_widget);
    m_scaleValueLabel->setObjectName(prefix + QStringLiteral("ScaleValueLabel"));
    // Room for three digits from the start, so the slider keeps its length when the text grows
    // from "90 %" to "100 %".
    m_scaleValueLabel->setMinimumWidth(
        m_scaleValueLabel->fontMetrics().horizontalAdvance(QStringLiteral("000 %")));
    m_scaleValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scaleRow->addWidget(m_scaleValueLabel);
    layout->addLayout(scaleRow, 4, 0, 1, 2);
    // The slider got its value before the connection below exists, so the label has to be filled
    // by hand once.
    showScaleValue();

    connect(m_selectImageButton, &QPushButton::clicked, this, &BookPagePictureControls::selectImage);
    connect(m_selectExistingImageButton, &QPushButton::clicked, this,
        [this] { selectExistingImage(m_selectExistingImageButton); });
    connect(m_removeButton, &QPushButton::clicked, this, &BookPagePictureControls::removeImage);
    // The user's moves only: filling and resetting set the slider without a word.
    connect(m_scaleSlider, &QSlider::valueChanged, this, [this](int value) {
        showScaleValue();
        emit scaleChanged(double(value) / sliderSteps);
    });
}

BookPagePictureControls::~BookPagePictureControls()
{
    // The chooser is a child and would otherwise go only in QObject's destructor, after this
    // class's members. Its handlers capture this, so popover and panel are closed while the object
    // is still whole.
    closeChoosers();
}

void BookPagePictureControls::showPicture(const QImage &image)
{
    // A real picture leaves the slider alone; an empty one clears the well and resets the slider
    // in setPictureShown.
    if (!image.isNull())
        showThumbnail(image);
    setPictureShown(!image.isNull());
}

void BookPagePictureControls::setPictureShown(bool shown)
{
    m_hasPicture = shown;
    if (!shown) {
        m_imageView->setImage(QImage());
        setSliderScale(1.0);
    }
    m_removeButton->setEnabled(shown);
}

void BookPagePictureControls::showScale(double scale)
{
    // A scale of 0 or below leaves the slider where it stands.
    if (scale > 0)
        setSliderScale(scale);
}

double BookPagePictureControls::scale() const
{
    // Read back from the slider, so it comes in steps of a hundredth and within the slider's
    // range: 1.237 shown is 1.24 here.
    return double(m_scaleSlider->value()) / sliderSteps;
}

void BookPagePictureControls::setSliderScale(double scale)
{
    // Blocking the signal keeps scaleChanged for the user's moves. It also silences the label's
    // update, which is why showScaleValue is called below.
    const QSignalBlocker quiet(m_scaleSlider);
    m_scaleSlider->setValue(int(std::lround(scale * sliderSteps)));
    showScaleValue();
}

void BookPagePictureControls::showScaleValue()
{
    // Hundredths of the scale are already percent: a scale of 1.25 is the value 125 and reads "125
    // %".
    m_scaleValueLabel->setText(QStringLiteral("%1 %").arg(m_scaleSlider->value()));
}

void BookPagePictureControls::showThumbnail(const QImage &image)
{
    // Only shrinks: 960 × 600 becomes 480 × 300, while 300 × 200 stays as it is, since scaled()
    // would enlarge it.
    const bool large = image.width() > thumbnailEdge || image.height() > thumbnailEdge;
    m_imageView->setImage(large
            ? image.scaled(thumbnailEdge, thumbnailEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image);
}

void BookPagePictureControls::selectImage()
{
    m_chooser->chooseFile(
        m_widget ? m_widget->window() : nullptr, [this](const QImage &image) { saveNewImage(image); });
}

void BookPagePictureControls::selectExistingImage(QWidget *sender)
{
    m_chooser->chooseMedia(sender ? sender : m_selectExistingImageButton.data(),
        [this](const QImage &image) { saveNewImage(image); });
}

bool BookPagePictureControls::saveNewImage(const QImage &image)
{
    if (image.isNull())
        return false;
    // Converted before any control changes, so a failed conversion leaves the old picture, the
    // scale and Remove as they were.
    const QByteArray png = BookPagePicture::pngDataAtPrintResolution(image);
    if (png.isEmpty())
        return false;
    showThumbnail(image);
    setPictureShown(true);
    setSliderScale(1.0);
    // Emitted last, so a slot that asks for scale() or hasPicture() gets the new state. The reset
    // to 1.0 sends no scaleChanged; the receiver has to take it from this signal.
    emit pictureChanged(png);
    return true;
}

void BookPagePictureControls::removeImage()
{
    // As with a new picture, the slider's reset is silent and pictureRemoved stands for both
    // changes.
    setPictureShown(false);
    emit pictureRemoved();
}

void BookPagePictureControls::closeChoosers()
{
    m_chooser->closeAll();
}
