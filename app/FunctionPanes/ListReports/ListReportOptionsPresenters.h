/*
 * Declares the option presenters of the list reports. Most come from two shared bases: one binds a
 * scope pop-up, the other adds an event type selector in front of it, and a macro makes a small
 * class per report that fixes the entity whose scopes are offered. The plausibility report has no
 * scope and binds a list of check boxes instead. The view setters must have run before nibDidLoad,
 * which binds just the views it finds.
 */
#pragma once

#include "app/Controls/CheckBoxSelectionView.h"
#include "app/Controls/EventSelectorView.h"
#include "app/Lists/Scopes/ScopeSelectionOptionsPresenterPopUpButton.h"
#include "app/MainWindow/OptionsPresenter.h"

#include <QPointer>

namespace ListReportOptionsKeys {
// The part before the dot is the bindings controller's selection, the part after it the key on the
// selected object.
inline constexpr char SelectedScopeUniqueIDKeyPath[] = "selection.selectedScopeUniqueID";
// Holds the class names of the checks that are on; they match the row identifiers, which are the
// analyzers' class names.
inline constexpr char EnabledAnalyzerClassNamesKeyPath[] = "selection.enabledAnalyzerClassNames";
// Bind and unbind both use this name; if they differed, the destructor would leave the binding in
// place.
inline constexpr char CheckedIdentifiersBinding[] = "checkedIdentifiers";
} // namespace ListReportOptionsKeys

// The options of a list of the whole tree that a saved scope can narrow: the scope pop-up lists
// the scopes of the report's entity and chooses the report's "selectedScopeUniqueID".
class ScopeListReportOptionsPresenter : public OptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(ScopeSelectionOptionsPresenterPopUpButton *scopeSelectionOptionsPresenterPopUpButton READ
            scopeSelectionOptionsPresenterPopUpButton WRITE setScopeSelectionOptionsPresenterPopUpButton)
public:
    // Unbinds the scope pop-up if it still exists.
    ~ScopeListReportOptionsPresenter() override;

    ScopeSelectionOptionsPresenterPopUpButton *scopeSelectionOptionsPresenterPopUpButton() const
    {
        return m_scopeButton;
    }
    void setScopeSelectionOptionsPresenterPopUpButton(ScopeSelectionOptionsPresenterPopUpButton *button)
    {
        m_scopeButton = button;
    }
    // The entity whose scopes the pop-up offers.
    QString scopeEntityName() const { return m_scopeEntityName; }

    void nibDidLoad() override;

protected:
    // Protected, so that a report's own class must name the entity. The name is read as Latin-1
    // and copied into a QString.
    ScopeListReportOptionsPresenter(
        BaseOptionsController *optionsController, const QString &nibName, const char *scopeEntityName);
    // Binds the pop-up to the stored scope. It stands apart from nibDidLoad so that a subclass can
    // bind other views first and still call it once.
    void wireScopePopUp();

private:
    QString m_scopeEntityName;
    // The presenter does not own the button; the pointer clears itself when the button is
    // destroyed.
    QPointer<ScopeSelectionOptionsPresenterPopUpButton> m_scopeButton;
};

// A list of events with the scope of its persons or places: the event types shown, then the scope.
class EventScopeListReportOptionsPresenter : public ScopeListReportOptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(EventSelectorView *eventSelectorView READ eventSelectorView WRITE setEventSelectorView)
public:
    // Unbinds the event selector; the base's destructor then runs and unbinds the scope.
    ~EventScopeListReportOptionsPresenter() override;

    EventSelectorView *eventSelectorView() const { return m_eventSelectorView; }
    void setEventSelectorView(EventSelectorView *view) { m_eventSelectorView = view; }

    // Replaces the base's version rather than extending it: event selector, scope pop-up, then
    // OptionsPresenter's step.
    void nibDidLoad() override;

protected:
    using ScopeListReportOptionsPresenter::ScopeListReportOptionsPresenter;

private:
    // Not owned, and null when the options have no such view or it has been destroyed.
    QPointer<EventSelectorView> m_eventSelectorView;
};

// Defines a presenter whose constructor takes the usual two arguments and passes the entity as the
// third. The closing semicolon is part of the macro, so its uses carry none.
#define KW_LIST_REPORT_OPTIONS_PRESENTER(Class, Base, entity)                                                \
    class Class : public Base                                                                                \
    {                                                                                                        \
        Q_OBJECT                                                                                             \
    public:                                                                                                  \
        Class(BaseOptionsController *optionsController, const QString &nibName)                              \
            : Base(optionsController, nibName, entity)                                                       \
        {                                                                                                    \
        }                                                                                                    \
    };

// The entity decides which scopes the pop-up lists: events and anniversaries are narrowed by
// persons, while the places report is narrowed by places.
KW_LIST_REPORT_OPTIONS_PRESENTER(EventsReportOptionsPresenter, EventScopeListReportOptionsPresenter, "Person")
KW_LIST_REPORT_OPTIONS_PRESENTER(
    AnniversaryReportOptionsPresenter, EventScopeListReportOptionsPresenter, "Person")
KW_LIST_REPORT_OPTIONS_PRESENTER(PlacesReportOptionsPresenter, EventScopeListReportOptionsPresenter, "Place")
KW_LIST_REPORT_OPTIONS_PRESENTER(PersonListReportOptionsPresenter, ScopeListReportOptionsPresenter, "Person")
KW_LIST_REPORT_OPTIONS_PRESENTER(
    DistinctivePersonsReportOptionsPresenter, ScopeListReportOptionsPresenter, "Person")
KW_LIST_REPORT_OPTIONS_PRESENTER(
    MarriageListReportOptionsPresenter, ScopeListReportOptionsPresenter, "Family")
KW_LIST_REPORT_OPTIONS_PRESENTER(ToDoReportOptionsPresenter, ScopeListReportOptionsPresenter, "ToDo")
KW_LIST_REPORT_OPTIONS_PRESENTER(SourceReportOptionsPresenter, ScopeListReportOptionsPresenter, "Source")

// The checks of the plausibility report: one row per kind of check, in the order the checks run.
class PlausibilityReportOptionsPresenter : public OptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(CheckBoxSelectionView *analyzerClassCheckBoxView READ analyzerClassCheckBoxView WRITE
            setAnalyzerClassCheckBoxView)
public:
    PlausibilityReportOptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);
    ~PlausibilityReportOptionsPresenter() override;

    CheckBoxSelectionView *analyzerClassCheckBoxView() const { return m_analyzerClassCheckBoxView; }
    void setAnalyzerClassCheckBoxView(CheckBoxSelectionView *view) { m_analyzerClassCheckBoxView = view; }

    // Fills the check box view before binding it, since the binding ticks rows that must already
    // be there.
    void nibDidLoad() override;

private:
    // Not owned; both nibDidLoad and the destructor test it before use.
    QPointer<CheckBoxSelectionView> m_analyzerClassCheckBoxView;
};
