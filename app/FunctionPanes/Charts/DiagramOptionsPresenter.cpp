/*
 * Prepares the controls of the chart option views once their interface file has loaded, and ties
 * some of them to the options by hand. Each nibDidLoad here passes the call up its chain, ending
 * in OptionsPresenter::nibDidLoad. Most set up their own controls first and then call up; the
 * ancestor and hourglass presenters call up first and adjust their sliders afterwards. Controls
 * are reached through pointers that may be null, so a view lacking one of them simply skips that
 * step. Bindings made by hand on the event selector and the scope button are released in the
 * destructor of the class that made them.
 */
#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/EventSelectorView.h"
#include "app/Controls/NumericSlider.h"
#include "app/Lists/Scopes/ScopeSelectionOptionsPresenterPopUpButton.h"

#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"

#include "platform/ObjectController.h"
#include "platform/Widgets/Binding.h"
#include "platform/Widgets/NibCache.h"

#include <QComboBox>
#include <QLabel>

namespace K = ChartOptionsKeys;

// Book chart items make their presenters by class name.
KW_REGISTER_OPTIONS_PRESENTER(DiagramOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(DiagramOptionsPresenterWithEventSelection)
KW_REGISTER_OPTIONS_PRESENTER(AncestorDiagramOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(DescendantDiagramOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(DoubleAncestorDiagramOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(HourglassDiagramOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(FractalAncestorDiagramOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(TimelineDiagramOptionsPresenter)

DiagramOptionsPresenter::DiagramOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName)
    : OptionsPresenter(optionsController, nibName)
{
}

DiagramOptionsPresenter::~DiagramOptionsPresenter()
{
    // The base switches the bindings off before the header file's objects go.
    disableUIBindings();
    // Null when no header was loaded, and deleting null does nothing.
    delete m_headerConfigurationRoot;
}

void DiagramOptionsPresenter::nibDidLoad()
{
    if (QWidget *view = optionsView()) {
        ApplicationTexts::localizeInterfaceTexts(view, QString::fromLatin1(K::TextTable));
        // Pop-ups of values name them in the file ("kwTags"), so a "selectedTag" binding chooses by
        // value; sliders their range ("minValue", "maxValue").
        for (QComboBox *popUp : view->findChildren<QComboBox *>()) {
            // A pop-up without the property gives an empty list and is left alone. Empty parts are
            // dropped, so "1,,3" tags the first two entries with 1 and 3.
            const QStringList tags =
                popUp->property("kwTags").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
            // Stops at the shorter of the two: "0, 2, 5" on four entries sets 0, 2 and 5 and
            // leaves the fourth without a tag. Text that is no number becomes 0.
            for (int i = 0; i < std::min(int(tags.size()), popUp->count()); ++i)
                popUp->setItemData(i, tags.at(i).trimmed().toInt());
        }
        for (NumericSlider *slider : view->findChildren<NumericSlider *>()) {
            // Without this test a slider lacking the property would get 0 as its limit, since an
            // invalid value converts to 0.
            if (slider->property("minValue").isValid())
                slider->setMinValue(slider->property("minValue").toDouble());
            if (slider->property("maxValue").isValid())
                slider->setMaxValue(slider->property("maxValue").toDouble());
        }
    }
    // Comes after the loops above, so pop-ups and sliders in the header file get no tags or ranges
    // from them.
    addHeaderConfigurationViewIfNecessary();
    OptionsPresenter::nibDidLoad();
}

void DiagramOptionsPresenter::addHeaderConfigurationViewIfNecessary()
{
    // The last condition keeps a second call from loading and adding the header twice.
    if (!canShowHeader() || !m_showHeaderConfigurationView || m_headerConfigurationRoot)
        return;
    m_headerConfigurationRoot =
        NibCache::instantiate(QString::fromLatin1(K::HeaderConfigurationNibName), this);
    // If the header file can't be loaded, the options view stays as it is, without the header
    // switches.
    if (!m_headerConfigurationRoot)
        return;
    ApplicationTexts::localizeInterfaceTexts(m_headerConfigurationRoot, QString::fromLatin1(K::TextTable));
    // A file of its own inside the options view: its switches are bound here, to the same options.
    Binding::bindAll(m_headerConfigurationRoot, UIBindingsController());
    // Adds the inner view when there is one, otherwise the whole root.
    addViewToOptionsView(
        m_headerConfigurationView ? m_headerConfigurationView.data() : m_headerConfigurationRoot.data());
}

DiagramOptionsPresenterWithEventSelection::~DiagramOptionsPresenterWithEventSelection()
{
    // The key must be the one bound in nibDidLoad. The selector may already be gone, hence the
    // test.
    if (m_eventSelectorView)
        Binding::unbind(m_eventSelectorView, QStringLiteral("enabledEventIdentifiers"));
}

void DiagramOptionsPresenterWithEventSelection::nibDidLoad()
{
    if (m_eventSelectorView) {
        m_eventSelectorView->setAlsoDisplaysPersonFacts(true);
        // Set before the binding below, so the selector has its context when the enabled
        // identifiers reach it. Without an options controller the context is null.
        m_eventSelectorView->setManagedObjectContext(
            optionsController() ? optionsController()->managedObjectContext() : nullptr);
        Binding::bind(m_eventSelectorView, QStringLiteral("enabledEventIdentifiers"), UIBindingsController(),
            QString::fromLatin1(K::EnabledEventIdentifiersKeyPath));
    }
    DiagramOptionsPresenter::nibDidLoad();
}

void AncestorDiagramOptionsPresenter::nibDidLoad()
{
    DiagramOptionsPresenterWithEventSelection::nibDidLoad();
    // Generations are counted in whole numbers.
    if (m_generationsSlider)
        m_generationsSlider->setAllowsFloatValuesIfPossible(false);
}

void HourglassDiagramOptionsPresenter::nibDidLoad()
{
    DiagramOptionsPresenterWithEventSelection::nibDidLoad();
    // Either slider may be absent from the view, so each is tested on its own.
    for (NumericSlider *slider : {m_parentGenerationsSlider.data(), m_childGenerationsSlider.data()}) {
        if (slider)
            slider->setAllowsFloatValuesIfPossible(false);
    }
}

void FractalAncestorDiagramOptionsPresenter::nibDidLoad()
{
    QWidget *view = optionsView();
    // An unset list means that every mode is allowed; an empty list or a single mode leaves no
    // choice.
    if (m_allowedAlignModes && m_allowedAlignModes->size() < 2) {
        // Nothing to choose: the row goes and everything below moves up into its place.
        if (m_typePopupButton)
            m_typePopupButton->hide();
        if (m_typeLabel)
            m_typeLabel->hide();
        if (view) {
            view->resize(view->width(), view->height() - K::FractalTypeRowHeight);
            // Direct children only: deeper widgets move along with their parents and would
            // otherwise be shifted twice.
            for (QWidget *child : view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                child->move(child->x(), child->y() - K::FractalTypeRowHeight);
        }
    } else if (m_typePopupButton) {
        // Entries from the interface file are replaced by the allowed modes, in the generator's
        // order. The mode number is stored as item data, the same place the tags use, so a
        // "kwTags" property on this pop-up would overwrite it in the call at the end.
        m_typePopupButton->clear();
        for (int mode : FractalAncestorDiagramGenerator::allAvailableAlignModeEnumNumbers()) {
            if (m_allowedAlignModes && !m_allowedAlignModes->contains(mode))
                continue;
            m_typePopupButton->addItem(
                FractalAncestorDiagramGenerator::localizedTitleForAlignMode(mode), mode);
        }
    }
    // Called last because it may add the header: the options view has its final height by then,
    // and the header is not moved up with the rows.
    DiagramOptionsPresenterWithEventSelection::nibDidLoad();
}

TimelineDiagramOptionsPresenter::~TimelineDiagramOptionsPresenter()
{
    // Matches the bindSelectedScope call in nibDidLoad and runs before the base destructor
    // switches off the other bindings.
    if (m_scopeButton)
        m_scopeButton->unbindSelectedScope();
}

void TimelineDiagramOptionsPresenter::nibDidLoad()
{
    if (m_scopeButton)
        m_scopeButton->bindSelectedScope(QStringLiteral("Person"),
            optionsController() ? optionsController()->managedObjectContext() : nullptr,
            UIBindingsController(), QString::fromLatin1(K::SelectedScopeUniqueIDKeyPath));
    DiagramOptionsPresenter::nibDidLoad();
}
