/*
 * Builds the scroll area that shows a picture and carries out the pane's commands on it. Zooming
 * goes to the image view, which works on a reduced copy; editing, saving and previewing fetch the
 * whole picture from the model instead. Commands that wait for an answer return at once and finish
 * in a callback, which looks the picture up again because it may have gone meanwhile. A picture
 * that is too large gets a label and no image view, and a null m_imageView is what turns off
 * zooming, editing, saving and previewing from then on.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureMediaSheetPane_PictureSubView.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/BaseEditMediaSheetPane.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureMediaSheetPane_PictureSubView_ImageView.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/Media/MediaPictureEditing.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "KinweaveCore/Media/MediaPictureReading.h"
#include "platform/ClassRegistry.h"
#include "platform/FileNames.h"
#include "platform/Localization.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QScrollArea>
#include <QUrl>

namespace {
QString text(const char *key)
{
    return L(EditMediaPaneKeys::TextTable, key);
}
} // namespace

EditPictureMediaSheetPane_PictureSubView::EditPictureMediaSheetPane_PictureSubView(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

EditPictureMediaSheetPane_PictureSubView::~EditPictureMediaSheetPane_PictureSubView() = default;

// Looked up from the pane's description at each call and not kept, so the result may be null at
// any time, also when the description names a medium that is no picture.
MediaPicture *EditPictureMediaSheetPane_PictureSubView::mediaPicture() const
{
    return dynamic_cast<MediaPicture *>(
        BaseEditMediaSheetPane::mediaObjectOfDescription(functionPaneDescription()));
}

// Answers true in both cases, with the image view or with the refusal label as content. After a
// refusal m_imageView stays null, yet deletePicture() still works, as it asks only for the
// picture.
bool EditPictureMediaSheetPane_PictureSubView::manuallyCreateContentView()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scrollView = scroll;
    setContentView(scroll);
    MediaPicture *picture = mediaPicture();
    // The size is asked for before the image view is made, since making that view already loads
    // the picture.
    const QSize declared = picture
        ? MediaPictureReading::shownSize(picture->pictureData(), picture->pictureFilePath())
        : QSize();
    if (MediaPictureReading::isTooLarge(declared)) {
        // Refused unread (it would take more memory than any real picture): say so instead of an
        // empty pane. The file stays as it is.
        auto *refusal = new QLabel(LF(EditMediaPaneKeys::TextTable,
            "_EditPictureMediaSheetPane_PictureTooLarge", declared.width(), declared.height()));
        refusal->setObjectName(QStringLiteral("pictureTooLargeLabel"));
        refusal->setWordWrap(true);
        refusal->setAlignment(Qt::AlignCenter);
        // Lets the label fill the viewport so that its text wraps and centres there. The image
        // view sets the opposite for itself, as it chooses its own size.
        scroll->setWidgetResizable(true);
        scroll->setWidget(refusal);
        return true;
    }
    // The constructor puts the view into the scroll area, which owns it from then on; m_imageView
    // only watches it.
    m_imageView = new EditPictureMediaSheetPane_PictureSubView_ImageView(picture, scroll);
    // Read once here: it decides whether regions can be dragged and deleted for as long as this
    // image view lives.
    m_imageView->setEditable(!(functionPane() && functionPane()->isInReadOnlyMode()));
    // A picture opens fitted.
    m_imageView->scaleToFit();
    return true;
}

QWidget *EditPictureMediaSheetPane_PictureSubView::window() const
{
    return contentView() ? contentView()->window() : nullptr;
}

// Doubles the zoom, for example from 0.5 to 1. The limits are kept by setScaling, which also ends
// the fitting to the window.
void EditPictureMediaSheetPane_PictureSubView::magnifyPlus()
{
    if (m_imageView)
        m_imageView->setScaling(double(m_imageView->scaling()) * 2);
}

void EditPictureMediaSheetPane_PictureSubView::magnifyMinus()
{
    if (m_imageView)
        m_imageView->setScaling(double(m_imageView->scaling()) / 2);
}

void EditPictureMediaSheetPane_PictureSubView::scaleToFit()
{
    if (m_imageView)
        m_imageView->scaleToFit();
}

// Null when there is nothing to edit or the database is read-only. A second call while the editor
// is open gives back the same sheet, so two editors never work on one picture from here.
EditPictureSheet *EditPictureMediaSheetPane_PictureSubView::editPicture()
{
    if (!m_imageView || !mediaPicture() || (functionPane() && functionPane()->isInReadOnlyMode()))
        return nullptr;
    if (m_editPictureSheet && m_editPictureSheet->isOpen())
        return m_editPictureSheet;
    auto *sheet = new EditPictureSheet(wholePicture());
    m_editPictureSheet = sheet;
    // The altered picture comes back through pictureSheetDidAlterPicture.
    sheet->setDelegate(this, this);
    sheet->openAsSheetModalForWindow(window());
    // The open sheet keeps itself and goes once closed.
    sheet->release();
    return sheet;
}

void EditPictureMediaSheetPane_PictureSubView::pictureSheetDidAlterPicture(
    EditPictureSheet *, const QImage &picture)
{
    MediaPicture *media = mediaPicture();
    if (!media)
        return;
    // When nothing was stored the zoom is left as it is.
    if (!MediaPictureEditing::storeEditedPicture(media, picture, text("_EditPictureUndoActionName")))
        return;
    // The picture view follows the new bytes by itself; a new size needs a new fit.
    scaleToFit();
}

// Only asks; the deletion itself runs in the callback, once the question is settled.
QMessageBox *EditPictureMediaSheetPane_PictureSubView::deletePicture()
{
    MediaPicture *picture = mediaPicture();
    if (!picture || (functionPane() && functionPane()->isInReadOnlyMode()))
        return nullptr;
    QPointer<EditPictureMediaSheetPane_PictureSubView> self(this);
    return askBeforeDeleting(window(), text("_EditPictureMediaSheetPane_DeletePictureAlertMessage"),
        QString::fromLatin1(ApplicationKeys::SuppressDeletePicturesAlertKey), [self] {
            // Read again: the picture may have gone while the question was open.
            if (self)
                self->deletePictureWithSafetyQuestionNow(self->mediaPicture());
        });
}

void EditPictureMediaSheetPane_PictureSubView::deletePictureWithSafetyQuestionNow(MediaPicture *picture)
{
    // Fetched before the deletion, because the picture is not to be touched after it. A null
    // picture, gone while the question was open, ends here.
    ManagedObjectContext *context = picture ? picture->managedObjectContext() : nullptr;
    if (!context)
        return;
    UndoManager *undo = context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    // The pane leaves the path when the context reports the deletion.
    context->deleteObject(picture);
    // Handled inside the undo group, so that whatever this registers belongs to the same step. The
    // deletion may take the pane away, and the lines below therefore use only local variables and
    // no members.
    context->processPendingChanges();
    if (undo) {
        undo->setActionName(text("_DeletePictureUndoActionName"));
        undo->endUndoGrouping();
    }
}

QImage EditPictureMediaSheetPane_PictureSubView::wholePicture() const
{
    // The pane shows the picture reduced; what is edited, saved or previewed is the picture itself.
    MediaPicture *picture = mediaPicture();
    // A null image when there is no picture; pngData's result is then checked by the callers
    // before they use it.
    return picture ? picture->picture() : QImage();
}

QFileDialog *EditPictureMediaSheetPane_PictureSubView::saveAsFile()
{
    MediaPicture *picture = mediaPicture();
    if (!picture || !m_imageView)
        return nullptr;
    auto *panel = new QFileDialog(window());
    panel->setObjectName(QStringLiteral("savePanel"));
    // The panel deletes itself on closing, so the returned pointer holds only while it is open.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setWindowModality(Qt::WindowModal);
    panel->setNameFilter(QStringLiteral("PNG (*.png)"));
    // A name typed without an ending gets one: "garden" is saved as "garden.png".
    panel->setDefaultSuffix(QStringLiteral("png"));
    panel->selectFile(FileNames::fromTitle(picture->titleOrUnnamedString(), QStringLiteral("png")));
    QPointer<EditPictureMediaSheetPane_PictureSubView> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (self)
            self->writePNGFile(path);
    });
    // Returns without waiting; the file is written later, when fileSelected arrives, and not at
    // all if the panel is cancelled.
    panel->open();
    return panel;
}

bool EditPictureMediaSheetPane_PictureSubView::writePNGFile(const QString &path)
{
    const QByteArray png = m_imageView ? MediaPictureEditing::pngData(wholePicture()) : QByteArray();
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If a step
    // fails, a file already at path keeps its old content.
    QSaveFile file(path);
    // The order matters: without data the file is not even opened, and commit() is reached only
    // when every byte was taken.
    const bool written =
        !png.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit();
    if (!written)
        askChoiceQuestion(window(), text("_EditPictureMediaSheetPane_SaveFailedMessage"),
            LF(EditMediaPaneKeys::TextTable, "_EditPictureMediaSheetPane_SaveFailedInformative", path),
            {L("CoreCommon", "_Common_OKButton")}, nullptr);
    return written;
}

// The viewer gets a temporary copy, so changes made there do not reach the picture in the
// database. True means that the desktop accepted the request.
bool EditPictureMediaSheetPane_PictureSubView::openInPreview()
{
    WindowDocumentController *documents = WindowDocumentController::shared();
    const QByteArray png = m_imageView ? MediaPictureEditing::pngData(wholePicture()) : QByteArray();
    if (!documents || png.isEmpty())
        return false;
    // The copy is removed when the program ends.
    const QString path = documents->createTemporaryFileForData(png, QStringLiteral("png"));
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void EditPictureMediaSheetPane_PictureSubView::teardown()
{
    // Goes before the base class's teardown; its destructor closes an unfinished drag's undo group
    // and removes its observers. Deleting is harmless if the scroll area has already destroyed it,
    // as the QPointer is then null.
    delete m_imageView;
    BaseFunctionPaneContainerSubViewController::teardown();
}

KW_REGISTER_SUBVIEW_CONTROLLER(EditPictureMediaSheetPane_PictureSubView)
