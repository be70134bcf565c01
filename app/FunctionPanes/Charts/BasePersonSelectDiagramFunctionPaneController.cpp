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

// A person from a list or a description counts while it is alive.
Person *livingPerson(const QVariant &value)
{
    auto *person = dynamic_cast<Person *>(kvcObject(value));
    return person && person->isAlive() ? person : nullptr;
}
} // namespace

BasePersonSelectDiagramFunctionPaneController::BasePersonSelectDiagramFunctionPaneController(
    const FunctionPaneDescription &description)
    : BaseDiagramFunctionPaneController(description)
    , m_layout(this, QString::fromLatin1(K::ChartSubViewControllerName),
          QString::fromLatin1(K::PersonListSubViewControllerName), QString::fromLatin1(K::PersonListSplitter))
{
}

BasePersonSelectDiagramFunctionPaneController::~BasePersonSelectDiagramFunctionPaneController()
{
    teardown();
}

Person *BasePersonSelectDiagramFunctionPaneController::personOfDescription(
    const FunctionPaneDescription &description)
{
    return livingPerson(description.localFunctionPaneAttribute(QString::fromLatin1(K::PersonObjectKey)));
}

QString BasePersonSelectDiagramFunctionPaneController::displayNameWithDescriptionOfChart(
    const QString &chartName, const FunctionPaneDescription &description)
{
    Person *person = personOfDescription(description);
    return person ? chartName + QLatin1Char(' ') + person->fullName() : chartName;
}

bool BasePersonSelectDiagramFunctionPaneController::isPaneValidForFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    const QVariant value = description.localFunctionPaneAttribute(QString::fromLatin1(K::PersonObjectKey));
    return !value.isValid() || livingPerson(value);
}

bool BasePersonSelectDiagramFunctionPaneController::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    return context
        && context->objectForUniqueID(
            userInfo.value(QString::fromLatin1(K::HandoffPersonIDKey)).toString(), QStringLiteral("Person"));
}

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
    BaseDiagramObject *root = generator ? generator->rootObject() : nullptr;
    DiagramView *view = diagramView();
    if (!root || !view)
        return;
    // Chart objects here draw at the view's resolution, so zoom 1 shows them at their own size.
    view->setZoomFactor(1, true);
    view->focusOnDiagramObject(root);
}

// MARK: the chosen person

SectionedListSubViewController *
BasePersonSelectDiagramFunctionPaneController::sectionedPersonListSubViewController() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container
        ? qobject_cast<SectionedListSubViewController *>(container->functionPaneSubViewControllerWithName(
            QString::fromLatin1(K::PersonListSubViewControllerName)))
        : nullptr;
}

bool BasePersonSelectDiagramFunctionPaneController::selectPersonInPane(Person *person)
{
    if (!person)
        return false;
    setSelectedPerson(person);
    return true;
}

Person *BasePersonSelectDiagramFunctionPaneController::selectedPerson() const
{
    SectionedListSubViewController *list = sectionedPersonListSubViewController();
    const QVariantList selected = list ? list->selectedObjects() : QVariantList();
    return selected.isEmpty() ? nullptr : dynamic_cast<Person *>(kvcObject(selected.first()));
}

void BasePersonSelectDiagramFunctionPaneController::setSelectedPerson(Person *person)
{
    if (!person)
        return;
    if (SectionedListSubViewController *list = sectionedPersonListSubViewController())
        list->setSelectedObjects({kvcVariant(person)});
}

BaseDiagramGenerator *BasePersonSelectDiagramFunctionPaneController::configuredDiagramGenerator()
{
    BaseDiagramGenerator *generator = BaseDiagramFunctionPaneController::configuredDiagramGenerator();
    auto *tree = qobject_cast<TreeDiagramGenerator *>(generator);
    if (!tree)
        return generator;
    tree->setPerson(selectedPerson());
    if (Person *person = tree->person())
        tree->setHeaderTitle(
            Localization::format(QStringLiteral("%@ %@"), {tree->diagramName(), person->fullName()}));
    return generator;
}

void BasePersonSelectDiagramFunctionPaneController::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    Person *person = objects.isEmpty() ? nullptr : dynamic_cast<Person *>(kvcObject(objects.first()));
    PathPaneContainerController *path = pathPaneContainerController();
    const bool chartShown = objectsContainer() && !objectsContainer()->objects().isEmpty();
    // A choice of the user is a step Back returns to; one made by navigation is not.
    if (person && !m_isCurrentlyUpdatingFunctionPaneDescription && chartShown
        && person != personOfDescription(functionPaneDescription()) && path)
        if (FunctionPaneDescriptionsContainer *navigation = path->functionPaneDescriptionContainer())
            navigation->takeHistorySnapshotOfCurrentFunctionPaneDescriptions();
    if (person)
        functionPaneDescription().setLocalFunctionPaneAttribute(
            QString::fromLatin1(K::PersonObjectKey), kvcVariant(person));
    else
        functionPaneDescription().localFunctionPaneAttributes().remove(
            QString::fromLatin1(K::PersonObjectKey));
    if (path)
        path->manualUpdateForDisplayNameChange();
    if (person != m_lastPersonUsedForRebuild || !chartShown) {
        m_lastPersonUsedForRebuild = person;
        rebuildAndSizeToFit(true);
    }
    if (WindowDocumentController *documents = WindowDocumentController::shared())
        documents->updateHandoffState();
}

std::optional<QVariantList>
BasePersonSelectDiagramFunctionPaneController::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    Person *person = personOfDescription(functionPaneDescription());
    ManagedObjectContext *context = managedObjectContext();
    if (!person && context)
        person = livingPerson(kvcVariant(context->startPerson()));
    if (!person && context)
        person = livingPerson(kvcVariant(context->anyPersonInContext()));
    return person ? QVariantList {kvcVariant(person)} : QVariantList();
}

bool BasePersonSelectDiagramFunctionPaneController::canUpdateWithFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    return description.functionPaneName() == QString::fromLatin1(metaObject()->className())
        && personOfDescription(description);
}

void BasePersonSelectDiagramFunctionPaneController::updateWithFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    m_isCurrentlyUpdatingFunctionPaneDescription = true;
    BaseDiagramFunctionPaneController::updateWithFunctionPaneDescription(description);
    if (Person *person = personOfDescription(description))
        setSelectedPerson(person);
    m_isCurrentlyUpdatingFunctionPaneDescription = false;
}

QVariantMap BasePersonSelectDiagramFunctionPaneController::handoffUserInformation() const
{
    Person *person = selectedPerson();
    return person ? QVariantMap {{QString::fromLatin1(K::HandoffPersonIDKey), person->uniqueID()}}
                  : QVariantMap();
}

void BasePersonSelectDiagramFunctionPaneController::updateWithHandoffUserInformation(
    const QVariantMap &userInfo)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    auto *person = dynamic_cast<Person *>(context->objectForUniqueID(
        userInfo.value(QString::fromLatin1(K::HandoffPersonIDKey)).toString(), QStringLiteral("Person")));
    setSelectedPerson(person);
}

void BasePersonSelectDiagramFunctionPaneController::teardown()
{
    delete m_zoomToRootObjectButton;
    m_lastPersonUsedForRebuild = nullptr;
    if (DiagramView *view = diagramView())
        view->setDelegate(nullptr);
    BaseDiagramFunctionPaneController::teardown();
}
