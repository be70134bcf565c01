/*
 * Shows a text in a view and saves it through a file dialog. The dialog runs without blocking:
 * exportText opens it and returns, and the chosen path later reaches a lambda that writes the
 * file. The writing is a static function that needs no widget, so a save can finish after the
 * widget is gone.
 */
#include "app/Controls/TextExportWidget.h"

#include "app/Controls/ControlsLogging.h"

#include "platform/Localization.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>

TextExportWidget::TextExportWidget(const QString &textToDisplay, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_textToDisplay(textToDisplay)
{
}

void TextExportWidget::nibDidLoad()
{
    // The text view and the button are guarded pointers, null when not connected or already
    // destroyed.
    if (m_textView)
        m_textView->setPlainText(m_textToDisplay);
    if (m_exportButton)
        m_exportButton->setText(L(textTable, "_TextExportWidget_ExportButton"));
}

void TextExportWidget::exportText(QObject *)
{
    QWidget *host = attachedToView() ? attachedToView()->window() : popoverWindow();
    // What the user sees is what is saved.
    const QString text = m_textView ? m_textView->toPlainText() : m_textToDisplay;
    auto *panel = new QFileDialog(host, L(textTable, "_TextExportWidget_SavePanelTitle"));
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(L(textTable, "_TextExportWidget_TextFilesFilter") + QStringLiteral(" (*.txt)"));
    panel->setDefaultSuffix(QStringLiteral("txt"));
    // Without a host window there is nothing to be modal to, so the dialog blocks the whole
    // application instead.
    panel->setWindowModality(host ? Qt::WindowModal : Qt::ApplicationModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setObjectName(QStringLiteral("TextExportWidgetSavePanel"));
    // The panel outlives the widget if need be: it holds the text and reports to its own window.
    connect(panel, &QFileDialog::fileSelected, panel,
        [text, host = QPointer<QWidget>(host)](const QString &path) {
            Message error;
            if (writeTextToPath(text, path, &error))
                return;
            auto *alert =
                new QMessageBox(QMessageBox::Warning, L(textTable, "_TextExportWidget_SaveFailedTitle"),
                    LF(textTable, "_TextExportWidget_SaveFailedMessage", path), QMessageBox::Ok, host);
            alert->setInformativeText(error.text());
            alert->setObjectName(QStringLiteral("TextExportWidgetSaveFailedAlert"));
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->setWindowModality(host ? Qt::WindowModal : Qt::ApplicationModal);
            alert->open();
        });
    panel->open();
}

bool TextExportWidget::writeTextToPath(const QString &text, const QString &path, Message *error)
{
    if (path.isEmpty())
        return failWith(error, Message::make(textTable, "_TextExportWidget_NoFileName"), lcControls());
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failWith(error,
            Message::make(textTable, "_TextExportWidget_CannotWrite", file.errorString()).withDetail(path),
            lcControls());
    const QByteArray data = text.toUtf8();
    // The count is in bytes, not characters: "é" is one character but two bytes in UTF-8. A short
    // write skips the commit.
    if (file.write(data) != data.size() || !file.commit()) {
        // The reason is read before cancelling, while it still describes the failed write or
        // commit.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failWith(error,
            Message::make(textTable, "_TextExportWidget_CannotWrite", reason).withDetail(path), lcControls());
    }
    return true;
}
