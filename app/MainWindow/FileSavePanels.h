#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// Saving a file of one type through a save panel shown as a sheet on a window, written atomically;
// a failed write is told in an alert, and what was there before stays.
class FileSavePanels
{
public:
    FileSavePanels() = delete;

    // A save panel for one type (extension without the dot), not yet open; accepted runs with the
    // chosen path and the panel.
    static QFileDialog *savePanel(QWidget *window, const QString &name, const QString &extension,
        const std::function<void(const QString &path, QFileDialog *panel)> &accepted);
    // Writes the data whole or not at all.
    static bool writeFile(const QString &path, const QByteArray &data);
    static void tellWriteFailed(QWidget *window, const QString &path);
    // Opens a panel offering to save data already made; OK writes it (or says why it could not).
    static QFileDialog *saveDataWithPanel(
        QWidget *window, const QString &name, const QString &extension, const QByteArray &data);
};
