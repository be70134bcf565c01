/*
 * Builds the dialog that asks where to save an export, and writes the result to the chosen path.
 * Both writers go through QSaveFile, which collects the data in a temporary file and replaces the
 * target only on commit(), so an early return leaves an existing file untouched. The two OrTell
 * methods wrap these writers and show one shared alert on failure.
 */
#include "app/Controls/FileSavePanel.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ChoiceQuestion.h"

#include "platform/FileNames.h"
#include "platform/Localization.h"

#include <QFile>
#include <QFileDialog>
#include <QSaveFile>

QFileDialog *FileSavePanel::savePanel(QWidget *window, const QString &proposedName, const QString &extension,
    const std::function<void(const QString &, QFileDialog *)> &accepted)
{
    auto *panel = new QFileDialog(window);
    panel->setObjectName(QStringLiteral("SavePanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // Accessory views (a resolution field) need the panel of our own.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension));
    panel->setDefaultSuffix(extension);
    // Every panel proposes a name a file can have, whatever the title it comes from holds.
    const QString name = FileNames::fromTitle(proposedName, extension);
    if (!name.isEmpty())
        panel->selectFile(name);
    // Without a window there is nothing to be a sheet of, so the panel blocks the whole
    // application.
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The panel is also the context object, so the connection, with its copy of accepted, ends
    // with the panel.
    QObject::connect(panel, &QFileDialog::accepted, panel, [panel, accepted] {
        const QStringList files = panel->selectedFiles();
        if (!files.isEmpty())
            accepted(files.first(), panel);
    });
    return panel;
}

bool FileSavePanel::writeFileAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

bool FileSavePanel::copyFileAtomically(const QString &path, const QString &source)
{
    QFile in(source);
    QSaveFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 read = 0;
    qint64 total = 0;
    while ((read = in.read(block.data(), block.size())) > 0) {
        if (out.write(block.constData(), read) != read)
            return false;
        total += read;
    }
    // read ends at 0 at the end of the source and at -1 on an error, which must not be committed
    // as a complete copy. An empty source counts as a failure too, since total stays 0.
    return read == 0 && total > 0 && out.commit();
}

bool FileSavePanel::copyOrTell(QWidget *window, const QString &path, const QString &source)
{
    if (copyFileAtomically(path, source))
        return true;
    tellWriteFailed(window, path);
    return false;
}

void FileSavePanel::tellWriteFailed(QWidget *window, const QString &path)
{
    askChoiceQuestion(window,
        ApplicationTexts::mainTableText(QStringLiteral("_DiagramExport_WriteFailedMessage")),
        LF("Localizable", "_DiagramExport_WriteFailedInformative", path),
        {L("CoreCommon", "_Common_OKButton")}, nullptr);
}

bool FileSavePanel::writeOrTell(QWidget *window, const QString &path, const QByteArray &data)
{
    // Empty data means there is nothing to save and is told as a failed write, without touching
    // the file.
    if (!data.isEmpty() && writeFileAtomically(path, data))
        return true;
    tellWriteFailed(window, path);
    return false;
}
