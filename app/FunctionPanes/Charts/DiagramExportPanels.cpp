/*
 * Renders a chart to PNG or PDF bytes in memory and puts them in a file, at a path chosen in a
 * save panel or in the folder of shared files. The two panel functions set up a dialog, open it
 * and return; the dialog's callback later passes the chosen path to writePNG or writePDF. A
 * renderer that yields no bytes and a write that fails end in the same alert. Nothing is kept
 * between calls.
 */
#include "app/FunctionPanes/Charts/DiagramExportPanels.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/FileSavePanel.h"

#include "KinweaveCore/Charts/DiagramBitmapRenderer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPDFRenderer.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"

#include "platform/FileNames.h"
#include "platform/Localization.h"
#include "platform/ShareService.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace {
QString mainText(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QString commonText(const char *key)
{
    return L("CoreCommon", key);
}

} // namespace

QString DiagramExportPanels::fileNameWithExtension(const QString &name, const QString &extension)
{
    return FileNames::fromTitle(name, extension);
}

float DiagramExportPanels::scalingFactorForResolutionText(const QString &text)
{
    bool ok = false;
    const double resolution = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(resolution) || resolution <= 0)
        return 1;
    // Relative to 72: "144" gives 2, "36" gives 0.5.
    return float(resolution / standardResolution);
}

bool DiagramExportPanels::writePNG(
    QWidget *window, DiagramObjectsContainer *container, const QString &path, const QString &resolutionText)
{
    if (!container)
        return false;
    DiagramBitmapRenderer renderer(container);
    // Set before the size is asked for, so the limit is checked against the image at the entered
    // resolution.
    renderer.setScalingFactorForImage(scalingFactorForResolutionText(resolutionText));
    const QSize size = renderer.resultImageSize();
    // Checked before generateImage, so an oversized bitmap is never rendered. A side of 16384
    // passes, 16385 is refused.
    if (size.width() > maximumImageSide || size.height() > maximumImageSide) {
        askChoiceQuestion(window, mainText("_DiagramBitmapRenderer_ImageToLargeMessage"),
            mainText("_DiagramBitmapRenderer_ImageToLargeInformative"), {commonText("_Common_OKButton")},
            nullptr);
        return false;
    }
    const QImage image = renderer.generateImage();
    // Taken back from the factor in use, not from the text: unusable text gave factor 1, so the
    // file is marked as 72 dpi.
    const int dpi = int(renderer.scalingFactorForImage() * standardResolution);
    const QByteArray data =
        image.isNull() ? QByteArray() : BRDrawing_ImagesHelper::pngDataFromCGImageRef(image, dpi);
    // Empty data stops the test before the write, so a failed rendering leaves a file already at
    // that path as it was.
    if (data.isEmpty() || !FileSavePanel::writeFileAtomically(path, data)) {
        FileSavePanel::tellWriteFailed(window, path);
        return false;
    }
    return true;
}

bool DiagramExportPanels::writePDF(QWidget *window, DiagramObjectsContainer *container, const QString &path)
{
    if (!container)
        return false;
    const QByteArray data = DiagramPDFRenderer(container).generatePDFData();
    if (data.isEmpty() || !FileSavePanel::writeFileAtomically(path, data)) {
        FileSavePanel::tellWriteFailed(window, path);
        return false;
    }
    return true;
}

QString DiagramExportPanels::writeSharingPDF(
    QWidget *window, DiagramObjectsContainer *container, const QString &name)
{
    if (!container)
        return QString();
    const QByteArray data = DiagramPDFRenderer(container).generatePDFData();
    const QString title = name.isEmpty() ? commonText("_Common_UnnamedTitle") : name;
    const QString path =
        data.isEmpty() ? QString() : ShareService::writeSharedFile(data, title, QStringLiteral("pdf"));
    // An empty path stands for both failures, no PDF data and a failed write. There is no real
    // path to report then, so the alert's path is put together from the folder, the cleaned title
    // and the extension.
    if (path.isEmpty())
        FileSavePanel::tellWriteFailed(window,
            ShareService::sharedFilesFolder() + QLatin1Char('/') + ShareService::safeFileName(title)
                + QStringLiteral(".pdf"));
    return path;
}

void DiagramExportPanels::saveAsPNG(
    QWidget *window, DiagramObjectsContainer *container, const QString &proposedName)
{
    // The panel is still open after this function returns. If the chart is deleted meanwhile, the
    // guarded pointer turns null and the callback writes nothing.
    QPointer<DiagramObjectsContainer> chart = container;
    // Created without a parent, but the callback keeps its bare pointer. Both branches below make
    // it a child of the panel, so it lives as long as the panel does, and its text is read when
    // the path is chosen.
    auto *resolution = new QLineEdit(QString::number(standardResolution));
    resolution->setObjectName(QStringLiteral("resolutionField"));
    resolution->setFixedWidth(50);
    QFileDialog *panel =
        FileSavePanel::savePanel(window, fileNameWithExtension(proposedName, QStringLiteral("png")),
            QStringLiteral("png"), [window, chart, resolution](const QString &path, QFileDialog *) {
                if (chart)
                    writePNG(window, chart, path, resolution->text());
            });
    // The resolution beside the panel's own fields.
    if (auto *grid = qobject_cast<QGridLayout *>(panel->layout())) {
        auto *label = new QLabel(mainText("_DiagramBitmapRenderer_ResolutionInDPI"));
        // Read once before anything is added: adding the label makes rowCount grow, and a second
        // call would put the field one row lower.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(resolution, row, 1, Qt::AlignLeft);
    } else {
        resolution->setParent(panel);
    }
    // open() does not wait for the user; whatever must be in the panel has to be added before it.
    panel->open();
}

void DiagramExportPanels::saveAsPDF(
    QWidget *window, DiagramObjectsContainer *container, const QString &proposedName)
{
    QPointer<DiagramObjectsContainer> chart = container;
    QFileDialog *panel = FileSavePanel::savePanel(window, ReportPDFWriter::pdfFileName(proposedName),
        QStringLiteral("pdf"), [window, chart](const QString &path, QFileDialog *) {
            if (chart)
                writePDF(window, chart, path);
        });
    panel->open();
}
