/*
 * Shows the chart of one person beside a list of persons and rebuilds it when another person is
 * picked. Questions about rectangles and splitters go to m_layout; m_selection keeps the list, the
 * pane's description and Handoff in step on who is chosen. A pick comes in through
 * segmentedInspectorViewDidSelectObjects, which hands the selection a callback that rebuilds the
 * chart. configuredDiagramGenerator then carries the selected person and a matching header into
 * the generator. The static checks work from a description alone, without a pane.
 */
#include "app/FunctionPanes/Charts/BasePersonSelectDiagramFunctionPaneController.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Charts/PersonSelectDiagramFunctionPaneControllerDiagram.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

namespace {
namespace K = ChartPaneKeys;
} // namespace

const ListSubjectSelection::Kind &BasePersonSelectDiagramFunctionPaneController::subjectKind()
{
    // Built on first use and then shared, so the static checks and the m_selection of a pane work
    // with the same entity name and keys.
    static const ListSubjectSelection::Kind kind {QStringLiteral("Person"),
        QString::fromLatin1(K::PersonObjectKey), QString::fromLatin1(K::HandoffPersonIDKey),
        QString::fromLatin1(K::PersonListSubViewControllerName)};
    return kind;
}

// The selection is given two lookups in this order: the context's start person, then any person in
// the context. Both the layout and the selection keep to the names in ChartPaneKeys, which
// subViewControllerClassNames must return as well.
BasePersonSelectDiagramFunctionPaneController::BasePersonSelectDiagramFunctionPaneController(
    const FunctionPaneDescription &description)
    : BaseDiagramFunctionPaneController(description)
    , m_layout(this, QString::fromLatin1(K::ChartSubViewControllerName),
          QString::fromLatin1(K::PersonListSubViewControllerName), QString::fromLatin1(K::PersonListSplitter))
    , m_selection(this, subjectKind(),
          {[](ManagedObjectContext *context) -> ManagedObject * { return context->startPerson(); },
              [](ManagedObjectContext *context) -> ManagedObject * {
                  return context->anyPersonInContext();
              }})
{
}

BasePersonSelectDiagramFunctionPaneController::~BasePersonSelectDiagramFunctionPaneController()
{
    // Subclass parts are already gone here, so this runs the teardown of this class and not an
    // override.
    teardown();
}

Person *BasePersonSelectDiagramFunctionPaneController::personOfDescription(
    const FunctionPaneDescription &description)
{
    // The cast gives null both when the description has no subject and when the subject is not a
    // Person, so callers need only one check.
    return dynamic_cast<Person *>(ListSubjectSelection::subjectOfDescription(description, subjectKind()));
}

QString BasePersonSelectDiagramFunctionPaneController::displayNameWithDescriptionOfChart(
    const QString &chartName, const FunctionPaneDescription &description)
{
    // Without a person the title is the bare chart name. With the chart name "Descendants" and the
    // full name "Ann" it is "Descendants Ann".
    Person *person = personOfDescription(description);
    return person ? chartName + QLatin1Char(' ') + person->fullName() : chartName;
}

bool BasePersonSelectDiagramFunctionPaneController::isPaneValidForFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    return ListSubjectSelection::isPaneValidForFunctionPaneDescription(description, subjectKind());
}

bool BasePersonSelectDiagramFunctionPaneController::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    return ListSubjectSelection::canUpdateWithHandoffUserInformation(userInfo, inDocument, subjectKind());
}

// metaObject() answers for the concrete class, so DescendantDiagramPane saves under
// "DescendantDiagramPane_V2". Renaming a pane class therefore changes the name and cuts it off
// from the settings saved before.
QString BasePersonSelectDiagramFunctionPaneController::nameForSavingPreferences() const
{
    // Every chart of a person keeps its settings under a versioned name.
    return QString::fromLatin1(metaObject()->className()) + QStringLiteral("_V2");
}

// MARK: layout

bool BasePersonSelectDiagramFunctionPaneController::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(300, 300);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

QStringList BasePersonSelectDiagramFunctionPaneController::subViewControllerClassNames() const
{
    // These are the names m_layout was built with, and diagramView() finds the chart by the first
    // of them; a change to one has to be made through the shared constants.
    return {QString::fromLatin1(K::ChartSubViewControllerName),
        QString::fromLatin1(K::PersonListSubViewControllerName)};
}

QString BasePersonSelectDiagramFunctionPaneController::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return QString::fromLatin1(K::ChartSubViewControllerName);
}

QRectF BasePersonSelectDiagramFunctionPaneController::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *controller, const QRectF &forBounds,
    FunctionPaneContainerView *)
{
    return m_layout.rectOfSubViewController(controller, forBounds);
}

QList<FunctionPaneContainerViewSplitterView *>
BasePersonSelectDiagramFunctionPaneController::subViewControllerSplittersForBounds(const QRectF &bounds)
{
    return m_layout.subViewControllerSplittersForBounds(bounds);
}

// The two pointers for the splitter's limits are left unwritten, so the caller's own values stand.
qint64 BasePersonSelectDiagramFunctionPaneController::positionOfSplitter(
    FunctionPaneContainerViewSplitterView *splitter, qint64 *, qint64 *, const QRectF &inBounds,
    FunctionPaneContainerView *)
{
    return m_layout.positionOfSplitter(splitter, inBounds);
}

void BasePersonSelectDiagramFunctionPaneController::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    m_layout.splitterHasBeenDraggedByDelta(splitter, delta);
}

DiagramView *BasePersonSelectDiagramFunctionPaneController::diagramView() const
{
    // The view is looked up on each call and not cached. The result is null while there is no
    // container or no chart inside it, so callers must check it.
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    auto *chart = container ? qobject_cast<PersonSelectDiagramFunctionPaneControllerDiagram *>(
                      container->functionPaneSubViewControllerWithName(
                          QString::fromLatin1(K::ChartSubViewControllerName)))
                            : nullptr;
    return chart ? chart->diagramView() : nullptr;
}

void BasePersonSelectDiagramFunctionPaneController::populateBottomButtonBar(ButtonBar *bar)
{
    BaseDiagramFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // The button is made once and reused when the bar is filled again. Its QPointer turns null if
    // the button was deleted elsewhere, and then a new one is made.
    if (!m_zoomToRootObjectButton) {
        m_zoomToRootObjectButton =
            new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("ZoomToRootPerson")),
                L(K::TextTable, "_BaseDiagramFunctionPaneController_ZoomToRootObjectButton"),
                L(K::TextTable, "_BaseDiagramFunctionPaneController_ZoomToRootObjectButtonToolTip"), this,
                [this](QWidget *) { zoomToRootObject(); });
        m_zoomToRootObjectButton->setObjectName(QStringLiteral("zoomToRootObjectButton"));
    }
    bar->addView(m_zoomToRootObjectButton, true, ButtonBar::PositionLeft);
}

void BasePersonSelectDiagramFunctionPaneController::zoomToRootObject()
{
    BaseDiagramGenerator *generator = diagramGenerator();
    // There may be no root yet, for instance while no generator exists; the zoom is then left as
    // it is.
    BaseDiagramObject *root = generator ? generator->rootObject() : nullptr;
    DiagramView *view = diagramView();
    if (!root || !view)
        return;
    // Chart objects here draw at the view's resolution, so zoom 1 shows them at their own size.
    view->setZoomFactor(1, true);
    // Focusing comes after the zoom, because a later change of scale could move the object away
    // from where it was brought.
    view->focusOnDiagramObject(root);
}

// MARK: the chosen person

SectionedListSubViewController *
BasePersonSelectDiagramFunctionPaneController::sectionedPersonListSubViewController() const
{
    return m_selection.listSubViewController();
}

bool BasePersonSelectDiagramFunctionPaneController::selectPersonInPane(Person *person)
{
    // False tells the caller that nobody was chosen. True only means that the choice was passed on
    // to the selection, not that the chart has been rebuilt.
    if (!person)
        return false;
    setSelectedPerson(person);
    return true;
}

Person *BasePersonSelectDiagramFunctionPaneController::selectedPerson() const
{
    return dynamic_cast<Person *>(m_selection.selectedSubject());
}

void BasePersonSelectDiagramFunctionPaneController::setSelectedPerson(Person *person)
{
    m_selection.setSelectedSubject(person);
}

Person *BasePersonSelectDiagramFunctionPaneController::lastPersonUsedForRebuild() const
{
    return dynamic_cast<Person *>(m_selection.lastSubjectUsedForRebuild());
}

BaseDiagramGenerator *BasePersonSelectDiagramFunctionPaneController::configuredDiagramGenerator()
{
    // The base sets up the generator first; the person is then added to what it returns, and the
    // same pointer goes back to the caller.
    BaseDiagramGenerator *generator = BaseDiagramFunctionPaneController::configuredDiagramGenerator();
    // A null generator and one that is not a tree generator both fail this cast and are returned
    // without a person or header.
    auto *tree = qobject_cast<TreeDiagramGenerator *>(generator);
    if (!tree)
        return generator;
    // The selected person may be null, and null is passed on as well. The header is built from the
    // person read back from the generator, so it names the one it really holds; with none, the
    // header title is not written.
    tree->setPerson(selectedPerson());
    if (Person *person = tree->person())
        tree->setHeaderTitle(
            Localization::format(QStringLiteral("%@ %@"), {tree->diagramName(), person->fullName()}));
    return generator;
}

void BasePersonSelectDiagramFunctionPaneController::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    // True once the container holds at least one object, which tells the selection whether a chart
    // is already there when the list reports a choice.
    const bool chartShown = objectsContainer() && !objectsContainer()->objects().isEmpty();
    m_selection.didSelectObjects(objects, chartShown, nullptr, [this] { rebuildAndSizeToFit(true); });
}

std::optional<QVariantList>
BasePersonSelectDiagramFunctionPaneController::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    return m_selection.objectsToSelectInitially();
}

bool BasePersonSelectDiagramFunctionPaneController::canUpdateWithFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    return m_selection.canUpdateWithFunctionPaneDescription(description);
}

void BasePersonSelectDiagramFunctionPaneController::updateWithFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    // The callback holds the description by reference, so it is valid only while this call runs
    // and must not be kept for later.
    m_selection.updateWithFunctionPaneDescription(description, [this, &description] {
        BaseDiagramFunctionPaneController::updateWithFunctionPaneDescription(description);
    });
}

QVariantMap BasePersonSelectDiagramFunctionPaneController::handoffUserInformation() const
{
    return m_selection.handoffUserInformation();
}

void BasePersonSelectDiagramFunctionPaneController::updateWithHandoffUserInformation(
    const QVariantMap &userInfo)
{
    m_selection.updateWithHandoffUserInformation(userInfo);
}

void BasePersonSelectDiagramFunctionPaneController::teardown()
{
    // Deleting through the QPointer also clears it, so a second teardown, such as the one from the
    // destructor, deletes null and does no harm.
    delete m_zoomToRootObjectButton;
    m_selection.forgetLastSubject();
    // The chart's view is found through the content view, so its delegate is cleared before the
    // base teardown runs.
    if (DiagramView *view = diagramView())
        view->setDelegate(nullptr);
    BaseDiagramFunctionPaneController::teardown();
}
