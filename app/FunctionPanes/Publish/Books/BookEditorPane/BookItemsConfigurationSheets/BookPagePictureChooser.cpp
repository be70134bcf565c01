/*
 * Gets a picture for a sheet from three sources: a file dialog, a media popover, or a file or raw
 * data dropped on an image well. Each source turns its input into a QImage and passes it to the
 * handler given with the request or with the well. A null image never reaches a handler, so a
 * cancelled or unreadable choice leaves the caller's picture as it was. Wells must be attached
 * before their drops can be answered.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureChooser.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QFileDialog>
#include <QFileInfo>

BookPagePictureChooser::BookPagePictureChooser(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

BookPagePictureChooser::~BookPagePictureChooser()
{
    // The file panel is a child of the caller's window, not of this object, so it has to be closed
    // here or it would outlive the chooser.
    closeAll();
    if (m_mediaSelectionWidget) {
        m_mediaSelectionWidget->teardown();
        delete m_mediaSelectionWidget.data();
    }
}

QFileDialog *BookPagePictureChooser::openPanel() const
{
    return m_openPanel;
}

MediaSelectionWidget *BookPagePictureChooser::mediaSelectionWidget() const
{
    return m_mediaSelectionWidget;
}

// The suffix is compared in lower case, so "Cover.PNG" is loaded, while "cover.jpeg" or a name
// without a suffix gives a null image.
QImage BookPagePictureChooser::pictureOfFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("jpg"))
        return QImage();
    return BRDrawing_ImagesHelper::createImageRefFromFile(path);
}

// Exactly one living picture counts: an empty list, two entries or an object of another kind give
// a null image.
QImage BookPagePictureChooser::pictureOfMediaChoice(const QVariantList &media)
{
    if (media.size() != 1)
        return QImage();
    auto *picture = kvcObjectAs<MediaPicture>(media.first());
    return picture && picture->isAlive() ? picture->picture() : QImage();
}

void BookPagePictureChooser::chooseFile(QWidget *window, Handler handler)
{
    // A new request replaces a panel still open, whose handler is then never called.
    delete m_openPanel.data();
    auto *panel = new QFileDialog(window);
    panel->setObjectName(QStringLiteral("BookPagePictureOpenPanel"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setWindowTitle(L("CoreBooks", "_BookTitlePageSheet_ChoosePictureTitle"));
    panel->setNameFilter(L("CoreBooks", "_BookTitlePageSheet_PictureFiles"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    // The panel opens without blocking, so the handler is moved into the connection and lives as
    // long as it does. With this object as context, the connection also ends when the chooser is
    // destroyed.
    connect(
        panel, &QFileDialog::filesSelected, this, [handler = std::move(handler)](const QStringList &paths) {
            if (paths.isEmpty())
                return;
            const QImage image = pictureOfFile(paths.first());
            if (!image.isNull())
                handler(image);
        });
    m_openPanel = panel;
    panel->open();
}

void BookPagePictureChooser::chooseMedia(QWidget *attachedTo, Handler handler)
{
    if (!m_context || !attachedTo)
        return;
    if (!m_mediaSelectionWidget) {
        m_mediaSelectionWidget = new MediaSelectionWidget(m_context, this);
        m_mediaSelectionWidget->setAllowsMultiselect(false);
        // Set once, when the popover is first made, so the action reads m_mediaHandler at commit
        // time instead of capturing the handler of the first request.
        m_mediaSelectionWidget->setCommitTargetAndAction(this, [this](BaseFloatingWidget *) {
            if (!m_mediaSelectionWidget || !m_mediaHandler)
                return;
            const QImage image = pictureOfMediaChoice(m_mediaSelectionWidget->selectedMedia());
            if (!image.isNull())
                m_mediaHandler(image);
        });
    }
    // The one popover serves every picture of the sheet: the latest request is the one answered.
    m_mediaHandler = std::move(handler);
    m_mediaSelectionWidget->showAttachedToView(attachedTo, QSizeF(300, 500), BaseFloatingWidget::MinYEdge);
}

void BookPagePictureChooser::attachWell(DropTargetImageView *well, Handler handler)
{
    if (!well)
        return;
    well->setDropTargetImageViewDelegate(this);
    m_wells.append({well, std::move(handler)});
}

void BookPagePictureChooser::closeAll()
{
    if (m_mediaSelectionWidget)
        m_mediaSelectionWidget->close();
    if (m_openPanel)
        m_openPanel->close();
}

bool BookPagePictureChooser::dropTargetImageViewWantsToSetImageFromFilePath(
    DropTargetImageView *view, const QString &path)
{
    // The well took only picture files ("jpeg" too).
    return takeDroppedPicture(view, BRDrawing_ImagesHelper::createImageRefFromFile(path));
}

bool BookPagePictureChooser::dropTargetImageViewWantsToSetImageFromData(
    DropTargetImageView *view, const QByteArray &data)
{
    return takeDroppedPicture(view, BRDrawing_ImagesHelper::createImageRefFromData(data));
}

// Returns true only if a handler received the image. The first entry for the well wins, so
// attaching the same well again does not replace its handler.
bool BookPagePictureChooser::takeDroppedPicture(DropTargetImageView *view, const QImage &image)
{
    if (image.isNull())
        return false;
    for (const auto &[well, handler] : std::as_const(m_wells)) {
        if (well == view) {
            handler(image);
            return true;
        }
    }
    return false;
}
