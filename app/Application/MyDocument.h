#pragma once

#include <QObject>
#include <QString>

class CoreDataPackageController;
class ManagedObjectContext;
class Message;

// One open database package. The document owns the package controller of its package for as long
// as it is open.
//
// This first form opens, saves and closes the package; its window and commands arrive with the
// document window (makeWindowControllers and showWindows build and show nothing yet).
class MyDocument : public QObject
{
    Q_OBJECT
public:
    explicit MyDocument(QObject *parent = nullptr);
    ~MyDocument() override;

    // Opens the package at path; answers false with a reason when it cannot be opened.
    virtual bool readFromURL(const QString &path, Message *error = nullptr);
    QString fileURL() const { return m_path; }
    CoreDataPackageController *coreDataPackageController() const { return m_packageController; }
    ManagedObjectContext *managedObjectContext() const;

    virtual void makeWindowControllers() { }
    virtual void showWindows() { }

    // Saves the changes of a writable database, if there are any. Answers false when a save failed.
    virtual bool autosaveDocument(Message *error = nullptr);

    // Gives the package back and leaves the document controller's list; the document is deleted in
    // a later pass of the event loop.
    virtual void close();

private:
    void releasePackage();

    QString m_path;
    CoreDataPackageController *m_packageController = nullptr;
    bool m_closed = false;
};
