#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureControls.h"

#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Books/BookPageReportGenerator.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {
// The slider counts hundredths of the scale.
constexpr int sliderSteps = 100;
// The well shows a small copy; the page keeps the picture at print resolution.
constexpr int thumbnailEdge = 480;
constexpr QSize mediaPopoverSize(300, 500);

QString text(const char *key)
{
    return L(BookTexts::Table, key);
}
} // namespace

BookPagePictureControls::BookPagePictureControls(ManagedObjectContext *context, const QString &prefix,
    double minimumScale, double maximumScale, QWidget *parent)
    : QObject(parent)
    , m_context(context)
{
    m_widget = new QWidget(parent);
    m_widget->setObjectName(prefix + QStringLiteral("PictureControls"));
    auto *layout = new QGridLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    m_imageView = new DropTargetImageView(m_widget);
    m_imageView->setObjectName(prefix + QStringLiteral("ImageView"));
    m_imageView->setDropTargetImageViewDelegate(this);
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
    m_scaleSlider->setRange(
        int(std::lround(minimumScale * sliderSteps)), int(std::lround(maximumScale * sliderSteps)));
    m_scaleSlider->setValue(sliderSteps);
    auto *scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(text("_BookPagePictureControls_ScaleLabel"), m_widget));
    scaleRow->addWidget(m_scaleSlider, 1);
    m_scaleValueLabel = new QLabel(m_widget);
    m_scaleValueLabel->setObjectName(prefix + QStringLiteral("ScaleValueLabel"));
    m_scaleValueLabel->setMinimumWidth(
        m_scaleValueLabel->fontMetrics().horizontalAdvance(QStringLiteral("000 %")));
    m_scaleValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scaleRow->addWidget(m_scaleValueLabel);
    layout->addLayout(scaleRow, 4, 0, 1, 2);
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
    closeMediaSelectionWidget();
    delete m_openPanel;
}

void BookPagePictureControls::showPicture(const QByteArray &pngData)
{
    if (!pngData.isEmpty())
        showThumbnail(pngData);
    setPictureShown(!pngData.isEmpty());
}

void BookPagePictureControls::showPicture(const QImage &image)
{
    if (!image.isNull()) {
        const bool large = image.width() > thumbnailEdge || image.height() > thumbnailEdge;
        m_imageView->setImage(large
                ? image.scaled(thumbnailEdge, thumbnailEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : image);
    }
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
    if (scale > 0)
        setSliderScale(scale);
}

double BookPagePictureControls::scale() const
{
    return double(m_scaleSlider->value()) / sliderSteps;
}

bool BookPagePictureControls::hasPicture() const
{
    return m_hasPicture;
}

void BookPagePictureControls::setSliderScale(double scale)
{
    const QSignalBlocker quiet(m_scaleSlider);
    m_scaleSlider->setValue(int(std::lround(scale * sliderSteps)));
    showScaleValue();
}

void BookPagePictureControls::showScaleValue()
{
    m_scaleValueLabel->setText(QStringLiteral("%1 %").arg(m_scaleSlider->value()));
}

void BookPagePictureControls::showThumbnail(const QByteArray &pngData)
{
    QBuffer buffer;
    buffer.setData(pngData);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > thumbnailEdge || size.height() > thumbnailEdge))
        reader.setScaledSize(size.scaled(thumbnailEdge, thumbnailEdge, Qt::KeepAspectRatio));
    m_imageView->setImage(reader.read());
}

void BookPagePictureControls::selectImage()
{
    delete m_openPanel;
    QWidget *window = m_widget ? m_widget->window() : nullptr;
    auto *panel = new QFileDialog(window);
    panel->setObjectName(QStringLiteral("selectImagePanel"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setNameFilter(
        text("_BookPagePictureControls_PictureFilesFilter") + QStringLiteral(" (*.png *.jpg)"));
    panel->setWindowModality(Qt::WindowModal);
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString &path) {
        // The filter is the user's to change: only the two kinds are taken all the same.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("png") && suffix != QLatin1String("jpg"))
            return;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            saveNewImageData(file.readAll());
    });
    connect(panel, &QFileDialog::finished, panel, &QObject::deleteLater);
    m_openPanel = panel;
    panel->open();
}

void BookPagePictureControls::selectExistingImage(QWidget *sender)
{
    if (!m_context)
        return;
    if (!m_mediaSelectionWidget) {
        // Made once and kept for the next choice.
        m_mediaSelectionWidget = new MediaSelectionWidget(m_context, this);
        m_mediaSelectionWidget->setAllowsMultiselect(false);
        m_mediaSelectionWidget->setCommitTargetAndAction(
            this, &BookPagePictureControls::selectMediaDidCommit);
    }
    m_mediaSelectionWidget->showAttachedToView(sender ? sender : m_selectExistingImageButton.data(),
        QSizeF(mediaPopoverSize), BaseFloatingWidget::MinYEdge);
}

void BookPagePictureControls::selectMediaDidCommit(BaseFloatingWidget *widget)
{
    auto *selection = qobject_cast<MediaSelectionWidget *>(widget);
    const QVariantList media = selection ? selection->selectedMedia() : QVariantList();
    if (media.size() != 1)
        return;
    auto *medium = kvcObjectAs<BaseMedia>(media.first());
    if (medium && medium->isAlive())
        saveNewImage(medium->picture());
}

bool BookPagePictureControls::saveNewImage(const QImage &image)
{
    if (image.isNull())
        return false;
    takePictureData(BookPagePicture::pngDataAtPrintResolution(image));
    return true;
}

bool BookPagePictureControls::saveNewImageData(const QByteArray &imageData)
{
    const QByteArray png = BookPagePicture::pngDataAtPrintResolution(imageData);
    if (png.isEmpty())
        return false;
    takePictureData(png);
    return true;
}

void BookPagePictureControls::takePictureData(const QByteArray &pngData)
{
    m_hasPicture = true;
    showThumbnail(pngData);
    setSliderScale(1.0);
    m_removeButton->setEnabled(true);
    emit pictureChanged(pngData);
}

void BookPagePictureControls::removeImage()
{
    m_hasPicture = false;
    m_imageView->setImage(QImage());
    setSliderScale(1.0);
    m_removeButton->setEnabled(false);
    emit pictureRemoved();
}

void BookPagePictureControls::closeMediaSelectionWidget()
{
    if (m_mediaSelectionWidget)
        m_mediaSelectionWidget->teardown();
}

bool BookPagePictureControls::dropTargetImageViewWantsToSetImageFromFilePath(
    DropTargetImageView *, const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && saveNewImageData(file.readAll());
}

bool BookPagePictureControls::dropTargetImageViewWantsToSetImageFromData(
    DropTargetImageView *, const QByteArray &data)
{
    return saveNewImageData(data);
}
