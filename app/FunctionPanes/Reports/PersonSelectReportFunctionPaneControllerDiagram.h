#pragma once

#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QPointer>
#include <QScrollArea>

class ReportView;
class ReportViewContainerView;

// The report part of the reports of a chosen person or family: the report in its scroll container,
// filling the part, with no background and no header tab of its own.
class PersonSelectReportFunctionPaneControllerDiagram : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit PersonSelectReportFunctionPaneControllerDiagram(
        FunctionPaneContainerView *functionPaneContainerView);
    ~PersonSelectReportFunctionPaneControllerDiagram() override;

    ReportViewContainerView *reportViewContainerView() const { return m_reportViewContainerView; }
    ReportView *reportView() const;

    bool manuallyCreateContentView() override;
    static bool canBeClosed() { return false; }
    int backgroundMode() const override { return 0; }
    bool showHeaderTab() const override { return false; }

private:
    QPointer<ReportViewContainerView> m_reportViewContainerView;
};
