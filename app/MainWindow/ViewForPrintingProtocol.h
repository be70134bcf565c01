#pragma once

class QObject;

// What the document asks of the pane on screen, or of a window, before it prints: what to print and
// how to fit it to the pages, or whether the pane prints by itself. The answers here are those of
// something that prints nothing.
class ViewForPrintingProtocol
{
public:
    virtual ~ViewForPrintingProtocol() = default;

    virtual bool handlesPrintingWithoutDocument() const { return false; }
    // Prints by itself and answers yes when done.
    virtual bool printNowWithoutDocument() { return false; }
    // A view without a parent, made for the print, belongs to the one who asked.
    virtual QObject *objectForPrinting() { return nullptr; }
    // Pagination codes: 1 fits the pages.
    virtual unsigned horizontalPagination() const { return 1; }
    virtual unsigned verticalPagination() const { return 1; }
};
