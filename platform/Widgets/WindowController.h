#pragma once

#include <QObject>

#include <functional>

class QWidget;

// The controller of one window besides a document's main window, as windows made by class name are
// handed to their document: the document keeps the controller, names it as the window's controller
// in the responder chain and lets it go with the window.
class WindowController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WindowController() override;

    virtual QWidget *window() const = 0;

    // Asked when the document closes (its window, or the program quitting), before the document
    // asks about its own changes: a window holding work that would go with it asks the user about
    // that work, then answers whether the document may close. The answer may come later, once the
    // user has chosen; the base holds nothing and answers yes at once.
    virtual void reviewUnsavedChangesBeforeDocumentCloses(const std::function<void(bool mayClose)> &done)
    {
        done(true);
    }
    // The program ends with no time to ask (the session ends): the window keeps what it can of its
    // work in the document, which is saved next.
    virtual void keepUnsavedChangesWithoutAsking() { }
};
