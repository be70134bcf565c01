#pragma once

#include <QByteArray>
#include <QString>

class QObject;
class QWidget;
class WindowDocument;

// What the windows and panes ask of the program's document controller, which lives on the floor
// above the window framework and implements this.
class WindowDocumentController
{
public:
    virtual ~WindowDocumentController();

    // The program's document controller while there is one (tests may run without).
    static WindowDocumentController *shared();

    // A window became the key window or changed its category: its shortcuts follow.
    virtual void updateShortcutsForWindow(QWidget *window) = 0;
    // What the key window shows changed: the published activity follows.
    virtual void updateHandoffState() = 0;
    // A file of data for another program to open, removed when the program ends; an empty path when
    // it could not be written.
    virtual QString createTemporaryFileForData(const QByteArray &data, const QString &suffix) = 0;
    // The open document whose database is that package controller, or none.
    virtual WindowDocument *documentWithPackageController(const QObject *packageController) const
    {
        (void)packageController;
        return nullptr;
    }

protected:
    static void setShared(WindowDocumentController *controller);
};
