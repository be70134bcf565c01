/*
 * Builds save panels for a single file type and writes the chosen file. saveDataWithPanel joins
 * the pieces: the panel hands its path to writeFile, and a false result leads to the alert of
 * tellWriteFailed. The panels work asynchronously, so the result arrives in a callback after the
 * opening call has returned.
 */
#include "app/MainWindow/FileSavePanels.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ChoiceQuestion.h"

#include "platform/Localization.h"

#include <QFileDialog>
#include <QSaveFile>

QFileDialog *FileSavePanels::savePanel(QWidget *window, const QString &name, const QString &extension,
    const std::function<void(const QString &, QFileDialog *)> &accepted)
{
    auto *panel = new QFileDialog(window);
    panel->setObjectName(QStringLiteral("SavePanel"));
    // The panel deletes itself on closing, so a caller must not use the returned pointer beyond
    // that.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // Accessory views (the PNG resolution) need the panel of our own.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    // For the extension "png" the filter reads "PNG (*.png)", and the default suffix turns a typed
    // "tree" into "tree.png".
    panel->setNameFilter(QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension));
    panel->setDefaultSuffix(extension);
    if (!name.isEmpty())
        panel->selectFile(name);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(panel, &QFileDialog::accepted, panel, [panel, accepted] {
        const QStringList files = panel->selectedFiles();
        if (!files.isEmpty() && accepted)
            accepted(files.first(), panel);
    });
    return panel;
}

bool FileSavePanels::writeFile(const QString &path, const QByteArray &data)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit. Returning early
    // on a short or failed write skips the commit, so an existing file keeps its contents.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

void FileSavePanels::tellWriteFailed(QWidget *window, const QString &path)
{
    askChoiceQuestion(window, ApplicationTexts::mainTableText(QStringLiteral("_DiagramExport_WriteFailedMessage")),
        LF("Localizable", "_DiagramExport_WriteFailedInformative", path), {L("CoreCommon", "_Common_OKButton")},
        nullptr);
}

QFileDialog *FileSavePanels::saveDataWithPanel(
    QWidget *window, const QString &name, const QString &extension, const QByteArray &data)
{
    // The data is captured by value because the caller's copy may be gone by the time the user
    // accepts.
    QFileDialog *panel = savePanel(window, name, extension, [window, data](const QString &path, QFileDialog *) {
        if (!writeFile(path, data))
            tellWriteFailed(window, path);
    });
    panel->open();
    return panel;
}
