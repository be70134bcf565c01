#include "app/FunctionPanes/Reports/KinshipAnalyzerReportOptionsPresenter.h"

#include "app/FunctionPanes/Reports/KinshipAnalyzerReportPanePathOptionsView.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(KinshipAnalyzerReportOptionsPresenter, OptionsPresenter, BaseOptionsController *, QString)

KinshipAnalyzerReportOptionsPresenter::KinshipAnalyzerReportOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName)
    : OptionsPresenter(optionsController, nibName)
{
}

KinshipAnalyzerReportOptionsPresenter::~KinshipAnalyzerReportOptionsPresenter()
{
    if (m_generationsOptionsView)
        m_generationsOptionsView->teardown();
}

void KinshipAnalyzerReportOptionsPresenter::awakeFromNib()
{
    if (m_generationsOptionsView)
        m_generationsOptionsView->setKinshipAnalyzerReportOptionsPresenter(this);
}
