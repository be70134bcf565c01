/*
 * Lets the user pick a picture file and puts the picture into the edited backdrops. selectImage
 * opens the chooser and returns; the chosen path arrives later in takeImageFromFile, which reads
 * the file, sets the image on the proxy's objects as one undo group and refreshes the preview. The
 * preview is also redrawn when the controller reports a change of the selection's frame.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorBackdropObjectView.h"

#include "app/FunctionPanes/Charts/DiagramEditViewInspectorProxy.h"

#include "KinweaveCore/Charts/DiagramBackdropObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/ObjectController.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

KW_REGISTER_CLASS(DiagramEditViewInspectorBackdropObjectView, BaseDiagramEditViewInspectorView)

DiagramEditViewInspectorBackdropObjectView::DiagramEditViewInspectorBackdropObjectView(QWidget *parent)
    : BaseDiagramEditViewInspectorView(parent)
{
}

void DiagramEditViewInspectorBackdropObjectView::nibDidLoad()
{
    fillPopUp(outlet<QComboBox>("borderModePopUpButton"),
        {DiagramBackdropObject::BorderNone, DiagramBackdropObject::BorderLine,
            DiagramBackdropObject::BorderDoubleLine},
        [](int mode) {
            // The mode is the index into this array, so the three border constants must run from 0
            // to 2 in this order. A further mode needs a title here too, or the lookup runs past
            // the end.
            static const char *const keys[] = {"_DiagramEditViewInspector_BorderNone",
                "_DiagramEditViewInspector_BorderLine", "_DiagramEditViewInspector_BorderDoubleLine"};
            return L(TextTable, keys[mode]);
        });
    // Stays null when the outlet is not found; updatePreview then does nothing.
    m_imageView = outlet<QLabel>("backdropImageView");
    if (auto *button = outlet<QPushButton>("selectImageButton"))
        connect(
            button, &QPushButton::clicked, this, &DiagramEditViewInspectorBackdropObjectView::selectImage);
    proxyObjectController()->addObserver(
        QStringLiteral("selection.frame"), this, [this] { updatePreview(); });
    BaseDiagramEditViewInspectorView::nibDidLoad();
}

void DiagramEditViewInspectorBackdropObjectView::selectImage()
{
    // One chooser at a time. The panel deletes itself on closing, which clears the QPointer and
    // lets the next call open a new one.
    if (m_openPanel)
        return;
    auto *panel = new QFileDialog(window());
    m_openPanel = panel;
    panel->setObjectName(QStringLiteral("backdropOpenPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // Our own dialog, so that it opens as a sheet of the editor on every desktop.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setLabelText(QFileDialog::LookIn,
        L("BaseReportAndDiagramPanes", "_BaseDiagramFunctionPaneController_SelectBackdropFile"));
    panel->setWindowTitle(
        L("BaseReportAndDiagramPanes", "_BaseDiagramFunctionPaneController_SelectBackdropFile"));
    panel->setNameFilter(
        QStringLiteral("%1 (*.jpg *.png *.jpeg *.tiff)")
            .arg(L("BaseReportAndDiagramPanes", "_BaseDiagramFunctionPaneController_SelectBackdropFile")));
    panel->setWindowModality(Qt::WindowModal);
    // The panel belongs to the window and can outlive this view; with this view as the
    // connection's receiver, a later choice is then simply not delivered.
    connect(
        panel, &QFileDialog::fileSelected, this, [this](const QString &path) { takeImageFromFile(path); });
    panel->open();
}

bool DiagramEditViewInspectorBackdropObjectView::takeImageFromFile(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so that a photo taken with a turned camera comes
    // out upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        auto *alert =
            new QMessageBox(QMessageBox::Warning, L(TextTable, "_DiagramEditViewInspector_ImageUnreadable"),
                L(TextTable, "_DiagramEditViewInspector_ImageUnreadableInformative")
                    .arg(QFileInfo(path).fileName()),
                QMessageBox::Ok, window());
        alert->setObjectName(QStringLiteral("backdropImageUnreadableAlert"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
        return false;
    }
    DiagramEditViewInspectorProxy *proxy = this->proxy();
    if (!proxy)
        return false;
    // The undo manager is taken from the chart of the proxy's representative object. If that
    // object is no backdrop or has no chart, the images are still set, but without a group.
    auto *first = qobject_cast<DiagramBackdropObject *>(proxy->object());
    DiagramObjectsContainer *chart = first ? first->objectsContainer() : nullptr;
    UndoManager *undo = chart ? chart->undoManager() : nullptr;
    // Grouping makes the change of several backdrops a single undo step. Begin and end test the
    // same pointer, so they stay paired.
    if (undo)
        undo->beginUndoGrouping();
    for (QObject *object : proxy->objects()) {
        if (auto *backdrop = qobject_cast<DiagramBackdropObject *>(object))
            backdrop->setBackdropImageRef(image);
    }
    if (undo)
        undo->endUndoGrouping();
    // The observer from nibDidLoad watches the frame, which a new picture need not change, so the
    // preview is refreshed directly.
    updatePreview();
    return true;
}

void DiagramEditViewInspectorBackdropObjectView::updatePreview()
{
    if (!m_imageView)
        return;
    // With several backdrops edited, only the picture of the proxy's representative object is
    // shown.
    DiagramEditViewInspectorProxy *proxy = this->proxy();
    auto *backdrop = proxy ? qobject_cast<DiagramBackdropObject *>(proxy->object()) : nullptr;
    const QImage image = backdrop ? backdrop->backdropImage() : QImage();
    if (image.isNull()) {
        m_imageView->setPixmap(QPixmap());
        m_imageView->setText(L(TextTable, "_DiagramEditViewInspector_NoImage"));
        return;
    }
    // The room is at least 160 by 80 and at most 236 by 86, so a label not yet laid out still gets
    // a usable preview. A label of 300 by 200 gives 236 by 86, into which a picture of 800 by 400
    // is scaled as 172 by 86.
    const QSize room =
        m_imageView->contentsRect().size().expandedTo(QSize(160, 80)).boundedTo(QSize(236, 86));
    m_imageView->setPixmap(
        QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
