/*
 * Binds the option views of the list reports to the options controller's values, and takes those
 * bindings down again. Each nibDidLoad binds its own views first and then hands on to
 * OptionsPresenter::nibDidLoad; the destructors unbind. A view that was not set, or is already
 * gone, is skipped in both directions.
 */
#include "app/FunctionPanes/ListReports/ListReportOptionsPresenters.h"

#include "app/FunctionPanes/Reports/ReportOptionsPresenters.h"

#include "KinweaveCore/Plausibility/PlausibilityAnalyzer.h"

#include "platform/ObjectController.h"
#include "platform/Widgets/Binding.h"

namespace K = ListReportOptionsKeys;

KW_REGISTER_OPTIONS_PRESENTER(EventsReportOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(AnniversaryReportOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(PlacesReportOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(PersonListReportOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(DistinctivePersonsReportOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(MarriageListReportOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(ToDoReportOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(SourceReportOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(PlausibilityReportOptionsPresenter)

ScopeListReportOptionsPresenter::ScopeListReportOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName, const char *scopeEntityName)
    : OptionsPresenter(optionsController, nibName)
    , m_scopeEntityName(QString::fromLatin1(scopeEntityName))
{
}

ScopeListReportOptionsPresenter::~ScopeListReportOptionsPresenter()
{
    // The QPointer reads null once the button has been destroyed, so a button that went first is
    // not touched.
    if (m_scopeButton)
        m_scopeButton->unbindSelectedScope();
}

void ScopeListReportOptionsPresenter::wireScopePopUp()
{
    // Without an options controller the button is still bound, but with a null object context.
    if (m_scopeButton)
        m_scopeButton->bindSelectedScope(m_scopeEntityName,
            optionsController() ? optionsController()->managedObjectContext() : nullptr,
            UIBindingsController(), QString::fromLatin1(K::SelectedScopeUniqueIDKeyPath));
}

void ScopeListReportOptionsPresenter::nibDidLoad()
{
    wireScopePopUp();
    OptionsPresenter::nibDidLoad();
}

EventScopeListReportOptionsPresenter::~EventScopeListReportOptionsPresenter()
{
    // The events' binding goes before the scope's (the base's destructor).
    ReportOptionsWiring::unbindEventSelector(m_eventSelectorView);
}

void EventScopeListReportOptionsPresenter::nibDidLoad()
{
    // The event types are bound before the scope, and the destructors undo the two in the opposite
    // order.
    ReportOptionsWiring::bindEventSelector(m_eventSelectorView, this);
    wireScopePopUp();
    // Goes straight to OptionsPresenter, past the direct base: its nibDidLoad would call
    // wireScopePopUp a second time.
    OptionsPresenter::nibDidLoad();
}

PlausibilityReportOptionsPresenter::PlausibilityReportOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName)
    : OptionsPresenter(optionsController, nibName)
{
}

PlausibilityReportOptionsPresenter::~PlausibilityReportOptionsPresenter()
{
    if (m_analyzerClassCheckBoxView)
        Binding::unbind(m_analyzerClassCheckBoxView, QString::fromLatin1(K::CheckedIdentifiersBinding));
}

void PlausibilityReportOptionsPresenter::nibDidLoad()
{
    if (m_analyzerClassCheckBoxView) {
        // Every check starts on; the stored choice, when there is one, then replaces that.
        for (const BaseSubPlausibilityAnalyzer *analyzer : PlausibilityAnalyzer::allAnalyzerClasses())
            m_analyzerClassCheckBoxView->addRow(
                analyzer->className(), analyzer->displayName(), QIcon(), true);
        // The rows are complete before the binding starts, so the stored choice finds a row for
        // each check it names.
        m_analyzerClassCheckBoxView->finishedAdding();
        Binding::bind(m_analyzerClassCheckBoxView, QString::fromLatin1(K::CheckedIdentifiersBinding),
            UIBindingsController(), QString::fromLatin1(K::EnabledAnalyzerClassNamesKeyPath));
    }
    OptionsPresenter::nibDidLoad();
}
