#pragma once

#include "app/FunctionPanes/Reports/KinshipAnalyzerReportPanePathOptionsView.h"
#include "app/MainWindow/OptionsPresenter.h"

#include <QPointer>

// The options of the kinship report: its interface file holds the path diagram, whose controls
// bind to this presenter's options.
class KinshipAnalyzerReportOptionsPresenter : public OptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(KinshipAnalyzerReportPanePathOptionsView *generationsOptionsView READ generationsOptionsView
            WRITE setGenerationsOptionsView)
public:
    KinshipAnalyzerReportOptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);
    ~KinshipAnalyzerReportOptionsPresenter() override;

    KinshipAnalyzerReportPanePathOptionsView *generationsOptionsView() const
    {
        return m_generationsOptionsView;
    }
    void setGenerationsOptionsView(KinshipAnalyzerReportPanePathOptionsView *view)
    {
        m_generationsOptionsView = view;
    }

    // The interface file's link from the diagram back to its presenter.
    Q_INVOKABLE void awakeFromNib();

private:
    QPointer<KinshipAnalyzerReportPanePathOptionsView> m_generationsOptionsView;
};
