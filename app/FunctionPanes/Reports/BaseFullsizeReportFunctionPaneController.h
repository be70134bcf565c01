#pragma once

#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Reports/BaseReportFunctionPaneController.h"
#include "app/FunctionPanes/Reports/ReportPaneTable.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"

#include <QPointer>
#include <QScrollArea>

class ReportViewContainerView;
class WindowDocument;
struct ObjectsChange;

// The base of the reports of the whole database: the report fills the pane and is made once the pane
// is in its window; no subject is chosen and Handoff carries nothing.
class BaseFullsizeReportFunctionPaneController : public BaseReportFunctionPaneController
{
    Q_OBJECT
public:
    explicit BaseFullsizeReportFunctionPaneController(const FunctionPaneDescription &description);
    ~BaseFullsizeReportFunctionPaneController() override;

    static QString displayNameOfRowWithDescription(const ReportPaneRow *row, const FunctionPaneDescription &);
    static bool supportsHandoff() { return true; }
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &, WindowDocument *) { return true; }

    ReportViewContainerView *reportViewContainerView() const { return m_reportViewContainerView; }
    ReportView *reportView() const override;

    // The reports listing a scope's objects are made again when a scope is inserted, changed or
    // deleted (once for a change holding several).
    void observeScopeChanges();
    void managedObjectContextDidChange(const ObjectsChange &change);

    bool manuallyCreateContentView() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    QVariantMap handoffUserInformation() const override { return {}; }
    void updateWithHandoffUserInformation(const QVariantMap &) override { }
    void teardown() override;

private:
    QPointer<ReportViewContainerView> m_reportViewContainerView;
    QMetaObject::Connection m_contextConnection;
};
