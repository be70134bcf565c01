#pragma once

#include <QObject>
#include <QVariant>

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
    // A view made for one print is marked (markAsMadeForPrinting) and belongs to the one who asked.
    virtual QObject *objectForPrinting() { return nullptr; }
    // Pagination codes: 1 fits the pages.
    virtual unsigned horizontalPagination() const { return 1; }
    virtual unsigned verticalPagination() const { return 1; }

    static constexpr char madeForPrintingPropertyName[] = "kwMadeForPrinting";
    static void markAsMadeForPrinting(QObject *object)
    {
        object->setProperty(madeForPrintingPropertyName, true);
    }
    static bool isMadeForPrinting(const QObject *object)
    {
        return object && object->property(madeForPrintingPropertyName).toBool();
    }
};
