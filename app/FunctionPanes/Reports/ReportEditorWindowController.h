#pragma once

#include "app/MainWindow/EditorWindowController.h"
#include "app/MainWindow/ViewForPrintingProtocol.h"

#include "KinweaveCore/Reports/ReportBaseElement.h"

#include "platform/Widgets/Responder.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class BaseReportGeneratorBaseStyle;
class ManagedObjectContext;
class QScrollArea;
class ReportEditorView;
class ControlledEditorWindow;
class ReportPageBackgroundRenderer;
class SavedReport;
class ToolbarItemCustomViewValidationToolbarItem;
class WindowDocument;

// The window in which the user edits a generated or saved report by hand (texts, colours, fonts,
// pictures, sections and table rows), prints it, saves it as PDF and, on closing, keeps it in its
// saved report. The report is shown on the pages of the document's page setup. The window keeps no
// undo: the Edit menu's Undo reaches neither the report nor the database from here.
class ReportEditorWindowController : public EditorWindowController,
                                     public ViewForPrintingProtocol,
                                     public Responder
{
    Q_OBJECT
    // Set by the report pane's Edit, by name.
    Q_PROPERTY(bool deletesSavedChartIfDiscarded READ deletesSavedChartIfDiscarded WRITE
            setDeletesSavedChartIfDiscarded)
public:
    ReportEditorWindowController(const QList<ReportBaseElement *> &reportElements,
        BaseReportGeneratorBaseStyle *style, ReportPageBackgroundRenderer *pageBackgroundRenderer,
        SavedReport *savedReport);
    ~ReportEditorWindowController() override;

    QWidget *window() const override;
    ReportEditorView *reportView() const { return m_reportView; }
    QScrollArea *scrollView() const { return m_scrollView; }
    SavedReport *savedReport() const { return m_savedReport; }
    // Discarding deletes the saved report (it was made for this edit).
    bool deletesSavedChartIfDiscarded() const { return m_deletesSavedReportIfDiscarded; }
    void setDeletesSavedChartIfDiscarded(bool deletes) { m_deletesSavedReportIfDiscarded = deletes; }
    QString windowTitle() const;

    // The set-up, run when the window first shows (its document's page setup is known then).
    void windowDidLoad();

    void print();
    void saveAsPDF();
    // The PDF file's bytes: the edited report on pages of the page setup's printable size; none
    // when it cannot be made or there is nothing to show.
    QByteArray pdfData() const;
    // The name the PDF file is offered under.
    QString proposedPDFFileName() const;

    // ViewForPrintingProtocol: a view of the edited report made for this print.
    QObject *objectForPrinting() override;
    // Responder: Undo and Redo stop here (there is nothing to undo), Close asks first.
    bool respondsToAction(const QString &action) const override;
    void performAction(const QString &action, QObject *sender) override;
    bool validateAction(const QString &action) const override;
    // CustomSaveSheetControllerDelegate.
    void saveChanges(CustomSaveSheetController *sheet) override;
    void saveChanges() override;
    void discardChanges() override;

    // No time to ask: the edited report is kept in its saved report.
    void keepUnsavedChangesWithoutAsking() override;

protected:
    // EditorWindowController: the report's question; a report still in its saved report is asked
    // about.
    bool askBeforeClosing() override;
    bool hasWorkToReview() const override { return savedReportIsAlive(); }

private:
    void buildToolbar();
    void printInfoChanged();
    WindowDocument *document() const;
    bool savedReportIsAlive() const;
    bool keepReportInSavedReport(const QString &title);
    void tellReportCouldNotBeKept();
    void close();

    ReportElementList m_originalReportElements;
    std::shared_ptr<BaseReportGeneratorBaseStyle> m_originalReportStyle;
    std::shared_ptr<ReportPageBackgroundRenderer> m_originalPageBackgroundRenderer;
    // Not a QObject: read only while its context lives and holds it.
    SavedReport *m_savedReport = nullptr;
    QPointer<ManagedObjectContext> m_context;
    bool m_deletesSavedReportIfDiscarded = false;
    QPointer<ControlledEditorWindow> m_window;
    QPointer<QScrollArea> m_scrollView;
    QPointer<ReportEditorView> m_reportView;
    bool m_didLoad = false;
};
