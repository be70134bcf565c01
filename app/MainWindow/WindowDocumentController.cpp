/*
 * Keeps one program-wide pointer to a document controller without owning it.
 */
#include "app/MainWindow/WindowDocumentController.h"

namespace {
WindowDocumentController *g_shared = nullptr;
}

WindowDocumentController::~WindowDocumentController()
{
    // Destroying a controller that was already replaced must leave its successor registered.
    if (g_shared == this)
        g_shared = nullptr;
}

WindowDocumentController *WindowDocumentController::shared()
{
    return g_shared;
}

void WindowDocumentController::setShared(WindowDocumentController *controller)
{
    g_shared = controller;
}
