/*
 * Turns mouse events on a report into editing. Hovering records an element, which the controller's
 * delegate callback shades while the pages are painted; clicking opens a popover of editors for
 * it. The editors change the elements and then call reloadForChangedElements, which counts the
 * edit, lays out the pages and only then emits elementsEdited.
 */
#include "app/FunctionPanes/Reports/ReportEditorView.h"

#include "app/FunctionPanes/Reports/ReportEditorElementWidget.h"

#include "KinweaveCore/Reports/ReportController.h"

#include <QPainter>
#include <QPainterPath>

ReportEditorView::ReportEditorView(const std::optional<QPageLayout> &printInfo, QWidget *parent)
    : ReportView(printInfo, parent)
{
    setObjectName(QStringLiteral("ReportEditorView"));
    setKeepsEveryCell(true);
    reportController()->setReportControllerDelegate(this);
}

// The popover closes while this view is still whole, since its editors call back into it; the
// delegate is cleared before the base class is destroyed.
ReportEditorView::~ReportEditorView()
{
    if (m_elementWidget)
        m_elementWidget->close();
    reportController()->setReportControllerDelegate(nullptr);
}

ReportEditorElementWidget *ReportEditorView::openElementWidget() const
{
    return m_elementWidget && m_elementWidget->isOpen() ? m_elementWidget.data() : nullptr;
}

void ReportEditorView::didClickOnReportElement(ReportBaseElement *element, const QList<QVariantMap> &)
{
    openEditorForReportElement(element ? element->originalElementForEditing() : nullptr);
}

void ReportEditorView::didMouseOverOnReportElement(ReportBaseElement *element, const QList<QVariantMap> &)
{
    // The pointing hand of links is not shown: a click edits here.
    if (element == m_mouseOverElement.get())
        return;
    // Holding a share keeps the pointer valid if a new layout drops the element; one not owned by
    // a shared_ptr yields null.
    m_mouseOverElement = element ? element->weak_from_this().lock() : nullptr;
    update();
}

void ReportEditorView::openEditorForReportElement(ReportBaseElement *element)
{
    if (BaseFloatingWidget::currentTopmostWidget()) {
        BaseFloatingWidget::closeCurrentTopmostWidget();
        return;
    }
    if (!element || !ReportEditorElementWidget::canOpenForElements({element}))
        return;
    auto *widget = new ReportEditorElementWidget({element}, this);
    m_elementWidget = widget;
    widget->showAtCursorPositionInView(this);
}

void ReportEditorView::reloadForChangedElements()
{
    ++m_editCount;
    adjustPageFormatAndRelayout();
    emit elementsEdited();
}

void ReportEditorView::reportControllerDrawAdditionalBordersForElement(
    ReportController *, ReportBaseElement *element, const QSizeF &size, QPainter *painter)
{
    if (!element || element != m_mouseOverElement.get() || isPrinting()
        || !ReportEditorElementWidget::canOpenForElements({element}))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Inset by half a pixel on each side: a width of 100 gives an outline from 0.5 to 99.5, inside
    // the element.
    outline.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 2, 2);
    painter->fillPath(outline, QColor::fromRgbF(0, 0, 0, 0.15f));
    painter->restore();
}
