#pragma once

#include "app/Controls/EventSelectorView.h"
#include "app/Controls/NumericSlider.h"
#include "app/Lists/Scopes/ScopeSelectionOptionsPresenterPopUpButton.h"
#include "app/MainWindow/OptionsPresenter.h"

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPointer>

#include <optional>

namespace ChartOptionsKeys {
// The interface file of the header section, and the key paths the presenters bind in code.
inline constexpr char HeaderConfigurationNibName[] = "BaseDiagramFunctionPaneControllerHeaderConfiguration";
inline constexpr char EnabledEventIdentifiersKeyPath[] = "selection.enabledEventIdentifiers";
inline constexpr char SelectedScopeUniqueIDKeyPath[] = "selection.selectedScopeUniqueID";
// The texts of the options views.
inline constexpr char TextTable[] = "BaseReportAndDiagramPanes";
// How much shorter the fractal options are without their align pop-up.
inline constexpr int FractalTypeRowHeight = 50;
} // namespace ChartOptionsKeys

// The options popover of a chart: the kind's interface file, bound to the chart generator's options
// through the options controller, and below it (unless a book asks otherwise) the header section
// with the title and date switches. The presenters know nothing of panes, so a book's chart items
// make the same ones.
class DiagramOptionsPresenter : public OptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(QWidget *headerConfigurationView READ headerConfigurationView WRITE setHeaderConfigurationView)
public:
    DiagramOptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);
    ~DiagramOptionsPresenter() override;

    // Set before the view is loaded: a book's chart item shows no header section.
    bool showHeaderConfigurationView() const { return m_showHeaderConfigurationView; }
    void setShowHeaderConfigurationView(bool show) { m_showHeaderConfigurationView = show; }
    virtual bool canShowHeader() const { return true; }

    QWidget *headerConfigurationView() const { return m_headerConfigurationView; }
    void setHeaderConfigurationView(QWidget *view) { m_headerConfigurationView = view; }

    void nibDidLoad() override;
    void addHeaderConfigurationViewIfNecessary();

private:
    QPointer<QWidget> m_headerConfigurationView;
    QPointer<QWidget> m_headerConfigurationRoot;
    bool m_showHeaderConfigurationView = true;
};

// With the events and facts a chart shows.
class DiagramOptionsPresenterWithEventSelection : public DiagramOptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(EventSelectorView *eventSelectorView READ eventSelectorView WRITE setEventSelectorView)
public:
    using DiagramOptionsPresenter::DiagramOptionsPresenter;
    ~DiagramOptionsPresenterWithEventSelection() override;

    EventSelectorView *eventSelectorView() const { return m_eventSelectorView; }
    void setEventSelectorView(EventSelectorView *view) { m_eventSelectorView = view; }

    void nibDidLoad() override;

private:
    QPointer<EventSelectorView> m_eventSelectorView;
};

// The charts counted in generations: their sliders take whole numbers only.
class AncestorDiagramOptionsPresenter : public DiagramOptionsPresenterWithEventSelection
{
    Q_OBJECT
    Q_PROPERTY(NumericSlider *generationsSlider READ generationsSlider WRITE setGenerationsSlider)
public:
    using DiagramOptionsPresenterWithEventSelection::DiagramOptionsPresenterWithEventSelection;
    NumericSlider *generationsSlider() const { return m_generationsSlider; }
    void setGenerationsSlider(NumericSlider *slider) { m_generationsSlider = slider; }
    void nibDidLoad() override;

private:
    QPointer<NumericSlider> m_generationsSlider;
};

class DescendantDiagramOptionsPresenter : public AncestorDiagramOptionsPresenter
{
    Q_OBJECT
public:
    using AncestorDiagramOptionsPresenter::AncestorDiagramOptionsPresenter;
};

class DoubleAncestorDiagramOptionsPresenter : public AncestorDiagramOptionsPresenter
{
    Q_OBJECT
public:
    using AncestorDiagramOptionsPresenter::AncestorDiagramOptionsPresenter;
};

class HourglassDiagramOptionsPresenter : public DiagramOptionsPresenterWithEventSelection
{
    Q_OBJECT
    Q_PROPERTY(
        NumericSlider *parentGenerationsSlider READ parentGenerationsSlider WRITE setParentGenerationsSlider)
    Q_PROPERTY(
        NumericSlider *childGenerationsSlider READ childGenerationsSlider WRITE setChildGenerationsSlider)
public:
    using DiagramOptionsPresenterWithEventSelection::DiagramOptionsPresenterWithEventSelection;
    NumericSlider *parentGenerationsSlider() const { return m_parentGenerationsSlider; }
    void setParentGenerationsSlider(NumericSlider *slider) { m_parentGenerationsSlider = slider; }
    NumericSlider *childGenerationsSlider() const { return m_childGenerationsSlider; }
    void setChildGenerationsSlider(NumericSlider *slider) { m_childGenerationsSlider = slider; }
    void nibDidLoad() override;

private:
    QPointer<NumericSlider> m_parentGenerationsSlider;
    QPointer<NumericSlider> m_childGenerationsSlider;
};

// The fractal charts: a pop-up of the figures the kind allows; with one or none to choose, the
// pop-up and its label go and the popover is shorter.
class FractalAncestorDiagramOptionsPresenter : public DiagramOptionsPresenterWithEventSelection
{
    Q_OBJECT
    Q_PROPERTY(QComboBox *typePopupButton READ typePopupButton WRITE setTypePopupButton)
    Q_PROPERTY(QLabel *typeLabel READ typeLabel WRITE setTypeLabel)
public:
    using DiagramOptionsPresenterWithEventSelection::DiagramOptionsPresenterWithEventSelection;

    // None: every mode. Set before the view is loaded.
    std::optional<QList<int>> allowedAlignModes() const { return m_allowedAlignModes; }
    void setAllowedAlignModes(const std::optional<QList<int>> &modes) { m_allowedAlignModes = modes; }

    QComboBox *typePopupButton() const { return m_typePopupButton; }
    void setTypePopupButton(QComboBox *button) { m_typePopupButton = button; }
    QLabel *typeLabel() const { return m_typeLabel; }
    void setTypeLabel(QLabel *label) { m_typeLabel = label; }

    void nibDidLoad() override;

private:
    std::optional<QList<int>> m_allowedAlignModes;
    QPointer<QComboBox> m_typePopupButton;
    QPointer<QLabel> m_typeLabel;
};

// The timeline: the scope of its persons.
class TimelineDiagramOptionsPresenter : public DiagramOptionsPresenter
{
    Q_OBJECT
    Q_PROPERTY(ScopeSelectionOptionsPresenterPopUpButton *scopeSelectionOptionsPresenterPopUpButton READ
            scopeSelectionOptionsPresenterPopUpButton WRITE setScopeSelectionOptionsPresenterPopUpButton)
public:
    using DiagramOptionsPresenter::DiagramOptionsPresenter;
    ~TimelineDiagramOptionsPresenter() override;

    ScopeSelectionOptionsPresenterPopUpButton *scopeSelectionOptionsPresenterPopUpButton() const
    {
        return m_scopeButton;
    }
    void setScopeSelectionOptionsPresenterPopUpButton(ScopeSelectionOptionsPresenterPopUpButton *button)
    {
        m_scopeButton = button;
    }

    void nibDidLoad() override;

private:
    QPointer<ScopeSelectionOptionsPresenterPopUpButton> m_scopeButton;
};
