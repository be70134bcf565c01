#pragma once

#include <QSizeF>
#include <QString>
#include <QVariant>

class QPainter;
class ReportBaseElement;
class ReportController;

// What a report controller tells the one who shows it; every operation is optional (does nothing).
class ReportControllerDelegateProtocol
{
public:
    virtual ~ReportControllerDelegateProtocol() = default;
    // A click on an element that carries the attribute with that value.
    virtual void reportControllerDidClickOnElementWithAttribute(
        ReportController *, const QString &, const QVariant &)
    {
    }
    // An element of the report changed (an edit).
    virtual void reportControllerDidChangeElement(ReportController *, ReportBaseElement *) { }
    // Sent for every element drawn, the painter at the element's top left corner: room to draw more
    // over it (an editor's outline of the element under the mouse).
    virtual void reportControllerDrawAdditionalBordersForElement(
        ReportController *, ReportBaseElement *, const QSizeF &, QPainter *)
    {
    }
};
