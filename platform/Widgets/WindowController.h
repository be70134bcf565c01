#pragma once

#include <QObject>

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
};
