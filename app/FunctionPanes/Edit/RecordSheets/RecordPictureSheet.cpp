/*
 * Takes a still picture from the camera and stores it in the record. The sheet switches between a
 * live preview and the snapshot taken, with a different pair of buttons for each. takeSnapshot()
 * starts the countdown, timeElapsed() asks for the still, through a flash when animations are on,
 * and stillCaptured() shows the result. From there the user either saves, which creates the medium
 * and closes the sheet, or discards, which restarts the camera and goes back to the preview.
 */
#include "app/FunctionPanes/Edit/RecordSheets/RecordPictureSheet.h"

#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/RecordSheets/RecordPreviewView.h"

#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/Media/CaptureBackend.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

KW_REGISTER_RECORD_SHEET(RecordPictureSheet, &RecordPictureSheet::canRecordPictureWithSheet)

namespace {

// The length of one fade; a whole flash has two and lasts 600 ms, with the picture asked for after
// the first 300.
constexpr int flashMilliseconds = 300;

// The snapshot, scaled into its frame as it resizes.
class RecordPictureSheet_ImageView : public QLabel
{
public:
    explicit RecordPictureSheet_ImageView(QWidget *parent)
        : QLabel(parent)
    {
        setObjectName(QStringLiteral("imageView"));
        setAlignment(Qt::AlignCenter);
        // A label asks for at least the size of its pixmap, which would keep the sheet from being
        // made smaller once a snapshot is shown.
        setMinimumSize(1, 1);
        setStyleSheet(QStringLiteral("background: rgb(18, 18, 20); border-radius: 6px;"));
    }
    void setImage(const QImage &image)
    {
        m_image = image;
        rescale();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        rescale();
    }

private:
    // Scales from the full image each time, not from the pixmap shown, so repeated resizing loses
    // no quality. The 8 pixels taken off leave a margin of 4 on each side.
    void rescale()
    {
        setPixmap(m_image.isNull() ? QPixmap()
                                   : QPixmap::fromImage(m_image.scaled(
                                       size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    QImage m_image;
};
} // namespace

// A white window over the whole screen that lights up and fades out again, as a camera's flash;
// the picture is taken at its brightest.
class RecordPictureSheet_Flash : public QWidget
{
public:
    explicit RecordPictureSheet_Flash(QWidget *over)
        : QWidget(nullptr,
            Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("RecordPictureSheetFlash"));
        // The window has no parent to delete it, so closing it is what frees it.
        setAttribute(Qt::WA_DeleteOnClose);
        // Keeps the sheet's window active while the flash is up.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
        QScreen *screen = over && over->screen() ? over->screen() : nullptr;
        if (screen)
            setGeometry(screen->geometry());
    }

    // Lights up, calls atBrightest, then fades out and closes.
    void flash(std::function<void()> atBrightest)
    {
        // Made transparent before it is shown, or a full white screen could appear ahead of the
        // fade.
        setWindowOpacity(0);
        show();
        // The second fade starts from the end of the first, so the callback runs once, at full
        // opacity, before the window begins to fade out.
        fade(0, 1, [this, atBrightest = std::move(atBrightest)] {
            atBrightest();
            fade(1, 0, [this] { close(); });
        });
    }

private:
    void fade(double from, double to, std::function<void()> then)
    {
        // The animation is a child of the window and its connections use the window as context, so
        // a flash deleted midway never runs its next step.
        auto *animation = new QVariantAnimation(this);
        animation->setDuration(flashMilliseconds);
        animation->setStartValue(from);
        animation->setEndValue(to);
        connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setWindowOpacity(value.toDouble()); });
        connect(animation, &QVariantAnimation::finished, this, std::move(then));
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
};

RecordPictureSheet::RecordPictureSheet(QObject *parent)
    : BaseRecordSheet(parent)
{
    init();
}

// The flash is a window of its own and would otherwise outlive the sheet.
RecordPictureSheet::~RecordPictureSheet()
{
    if (m_flash)
        m_flash->close();
}

bool RecordPictureSheet::canRecordPictureWithSheet()
{
    return hasDefaultCamera();
}

QString RecordPictureSheet::titleForHeader() const
{
    return text("_RecordPictureSheet_Title");
}

QWidget *RecordPictureSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("RecordPictureSheetContent"));
    content->resize(560, 450);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(10);
    m_pictureStack = new QStackedWidget(content);
    m_recordPreviewView = new RecordPreviewView(m_pictureStack);
    auto *image = new RecordPictureSheet_ImageView(m_pictureStack);
    m_imageView = image;
    m_pictureStack->addWidget(m_recordPreviewView);
    m_pictureStack->addWidget(m_imageView);
    layout->addWidget(m_pictureStack, 1);
    // This sheet shows no running time, so the status view gets no label for it.
    RecordStatusView *status = makeStatusView(content, nullptr);
    status->setFixedHeight(56);
    layout->addWidget(status);

    auto *bar = new QWidget;
    bar->setFixedHeight(48);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(14, 8, 14, 8);
    m_cancelButton = makeButton(bar, L("CoreCommon", "_Common_CancelButton"), "cancelButton");
    m_discardButton = makeButton(bar, text("_RecordPictureSheet_DiscardButton"), "discardButton");
    m_takeSnapshotButton =
        makeButton(bar, text("_RecordPictureSheet_TakeSnapshotButton"), "takeSnapshotButton");
    m_saveButton = makeButton(bar, L("CoreCommon", "_Common_SaveButton"), "saveButton");
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_discardButton);
    buttons->addStretch(1);
    buttons->addWidget(m_takeSnapshotButton);
    buttons->addWidget(m_saveButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &RecordPictureSheet::cancel);
    connect(m_discardButton, &QPushButton::clicked, this, &RecordPictureSheet::discardSnapshot);
    connect(m_takeSnapshotButton, &QPushButton::clicked, this, &RecordPictureSheet::takeSnapshot);
    connect(m_saveButton, &QPushButton::clicked, this, &RecordPictureSheet::save);
    setBottomBarContentView(bar);
    // Comes last because it touches both pages of the stack and all four buttons.
    setHasSnapshot(false);
    return content;
}

bool RecordPictureSheet::prepareCapture(CaptureBackend *backend)
{
    if (!backend->hasDefaultVideoDevice() || !backend->prepare(CaptureBackend::Mode::Picture))
        return false;
    static_cast<RecordPreviewView *>(m_recordPreviewView.data())->setPreview(backend->previewWidget());
    // Connected before the session starts; the picture arrives through this signal and not as a
    // result of captureStill().
    connect(backend, &CaptureBackend::stillCaptured, this, &RecordPictureSheet::stillCaptured);
    backend->startSession();
    return true;
}

// Switches the whole sheet between its two states: preview with Take and Cancel, or snapshot with
// Save and Discard. The default button follows, so Return triggers the main action of the state
// shown.
void RecordPictureSheet::setHasSnapshot(bool hasSnapshot)
{
    m_hasSnapshot = hasSnapshot;
    m_pictureStack->setCurrentWidget(
        hasSnapshot ? static_cast<QWidget *>(m_imageView) : m_recordPreviewView.data());
    m_saveButton->setVisible(hasSnapshot);
    m_discardButton->setVisible(hasSnapshot);
    m_takeSnapshotButton->setVisible(!hasSnapshot);
    m_cancelButton->setVisible(!hasSnapshot);
    (hasSnapshot ? m_saveButton : m_takeSnapshotButton)->setDefault(true);
    // Lays the bar out at once, so the buttons just shown don't appear for a moment in their old
    // places.
    if (QWidget *bar = bottomBarContentView(); bar && bar->layout())
        bar->layout()->activate();
}

void RecordPictureSheet::takeSnapshot()
{
    if (!isOpen() || !m_takeSnapshotButton->isEnabled() || m_statusView->isTimerRunning())
        return;
    // Stays off until discardSnapshot() turns it on again, which keeps a second countdown from
    // starting while a picture is on its way.
    m_takeSnapshotButton->setEnabled(false);
    m_statusView->startTimerAndCallDelegateWhenReady();
}

void RecordPictureSheet::timeElapsed()
{
    m_statusView->stopTimer();
    CaptureBackend *backend = captureBackend();
    if (!backend || !isOpen())
        return;
    // Without animations, or with an earlier flash still up, the picture is taken straight away.
    if (!GUIAnimations::animateGUIElements() || m_flash) {
        backend->captureStill();
        return;
    }
    m_flash = new RecordPictureSheet_Flash(sheet());
    // The back end may be gone by the time the flash is at its brightest, as the sheet can close
    // in between.
    QPointer<CaptureBackend> guard(backend);
    m_flash->flash([guard] {
        if (guard)
            guard->captureStill();
    });
}

void RecordPictureSheet::stillCaptured(const QByteArray &jpegData)
{
    // The camera rests while the picture is looked at; without a picture the take button stays off
    // and only Cancel is left.
    if (CaptureBackend *backend = captureBackend())
        backend->stopSession();
    if (!isOpen() || jpegData.isEmpty())
        return;
    // Decoded for display and as a check that the data is a picture; the JPEG bytes themselves are
    // kept for saving, so they are not compressed a second time.
    const QImage image = QImage::fromData(jpegData, "JPEG");
    if (image.isNull())
        return;
    m_latestImageData = jpegData;
    static_cast<RecordPictureSheet_ImageView *>(m_imageView.data())->setImage(image);
    setHasSnapshot(true);
}

// Undoes what taking the picture did: the session stopped in stillCaptured() runs again and the
// take button is enabled. The old image data stays, but save() ignores it while there is no
// snapshot.
void RecordPictureSheet::discardSnapshot()
{
    if (CaptureBackend *backend = captureBackend())
        backend->startSession();
    m_takeSnapshotButton->setEnabled(true);
    setHasSnapshot(false);
}

void RecordPictureSheet::save()
{
    if (!m_hasSnapshot || m_latestImageData.isEmpty())
        return;
    // If the record has gone, the picture is dropped and the sheet just closes.
    if (containerIsAlive()) {
        MediaContainer *container = mediaContainer();
        if (MediaPicture *picture = container->createNewMediaPicture()) {
            // Data and title are set before the picture is moved to the end of the record's media.
            picture->setPictureJPEGData(m_latestImageData);
            picture->setTitle(text("_RecordPictureSheet_NewPictureTitle"));
            container->orderMediaToBack(picture);
        }
    }
    close(m_saveButton);
}

void RecordPictureSheet::cancel()
{
    close(m_cancelButton);
}

void RecordPictureSheet::sheetWillClose()
{
    // Closing during the countdown's flash takes the white window away with the sheet.
    if (m_flash)
        m_flash->close();
    BaseRecordSheet::sheetWillClose();
}
