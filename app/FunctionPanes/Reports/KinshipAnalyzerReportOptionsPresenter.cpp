/*
 * Links the presenter of the kinship report's options with its path diagram, and unlinks them when
 * the presenter goes.
 */
#include "app/FunctionPanes/Reports/KinshipAnalyzerReportOptionsPresenter.h"

#include "app/FunctionPanes/Reports/KinshipAnalyzerReportPanePathOptionsView.h"

KW_REGISTER_OPTIONS_PRESENTER(KinshipAnalyzerReportOptionsPresenter)

KinshipAnalyzerReportOptionsPresenter::KinshipAnalyzerReportOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName)
    : OptionsPresenter(optionsController, nibName)
{
}

// The diagram was given a pointer to this presenter, so it is told first. The QPointer is null if
// the diagram went earlier.
KinshipAnalyzerReportOptionsPresenter::~KinshipAnalyzerReportOptionsPresenter()
{
    if (m_generationsOptionsView)
        m_generationsOptionsView->teardown();
}

// The view must be set before this runs, or no link is made.
void KinshipAnalyzerReportOptionsPresenter::awakeFromNib()
{
    if (m_generationsOptionsView)
        m_generationsOptionsView->setKinshipAnalyzerReportOptionsPresenter(this);
}
