#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// The save panel of an export: one file type, a proposed name, shown as a sheet on a window (or on
// its own without one). The file is written whole or not at all, and a write that fails is told.
class FileSavePanel
{
public:
    FileSavePanel() = delete;

    // The panel, not shown yet (open() it; it deletes itself when it closes); accepted runs with the
    // chosen path on OK, nothing on Cancel.
    static QFileDialog *savePanel(QWidget *window, const QString &proposedName, const QString &extension,
        const std::function<void(const QString &path, QFileDialog *panel)> &accepted);
    // Writes the data atomically: the old file stays as it was when anything fails.
    static bool writeFileAtomically(const QString &path, const QByteArray &data);
    // The alert that the file at path could not be written.
    static void tellWriteFailed(QWidget *window, const QString &path);
    // Writes and, when that fails, says so; answers whether the file was written.
    static bool writeOrTell(QWidget *window, const QString &path, const QByteArray &data);
    // The same for a file written before (a large export made before the panel opened), copied in
    // blocks so that it is never held whole in memory.
    static bool copyFileAtomically(const QString &path, const QString &source);
    static bool copyOrTell(QWidget *window, const QString &path, const QString &source);
};
