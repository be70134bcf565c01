#pragma once

#include "app/FunctionPanes/Reports/ReportView.h"

#include "KinweaveCore/Reports/ReportControllerDelegateProtocol.h"

#include <QPointer>

#include <memory>

class ReportEditorElementWidget;

// A report view in which the report is edited by hand: the element under the mouse is outlined when
// it (or an element around it) can be edited, and a click on it opens a popover of editors for it
// and the elements around it. The editors change the view's own elements and re-lay the pages; links
// to database objects do not navigate here.
class ReportEditorView : public ReportView, public ReportControllerDelegateProtocol
{
    Q_OBJECT
public:
    explicit ReportEditorView(const std::optional<QPageLayout> &printInfo, QWidget *parent = nullptr);
    ~ReportEditorView() override;

    ReportBaseElement *currentMouseOverElement() const { return m_mouseOverElement.get(); }
    // The popover of editors while it is open.
    ReportEditorElementWidget *openElementWidget() const;

    void didClickOnReportElement(ReportBaseElement *element, const QList<QVariantMap> &attributes) override;
    void didMouseOverOnReportElement(
        ReportBaseElement *element, const QList<QVariantMap> &attributes) override;
    // A click while any popover is open only closes it.
    void openEditorForReportElement(ReportBaseElement *element);
    // An editor changed the elements: the pages are laid out again.
    void reloadForChangedElements();
    // How many edits the editors made since the view was shown.
    int editCount() const { return m_editCount; }

    // ReportControllerDelegateProtocol.
    void reportControllerDrawAdditionalBordersForElement(ReportController *controller,
        ReportBaseElement *element, const QSizeF &size, QPainter *painter) override;

signals:
    void elementsEdited();

private:
    std::shared_ptr<ReportBaseElement> m_mouseOverElement;
    QPointer<ReportEditorElementWidget> m_elementWidget;
    int m_editCount = 0;
};
