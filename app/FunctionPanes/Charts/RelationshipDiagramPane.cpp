/*
 * Draws how two persons are related, taking the pair from a start and a target list beside the
 * chart. A selection in either list passes through segmentedInspectorViewDidSelectObjects, which
 * may save a history step, writes the pair into the pane's description and asks for a rebuild. The
 * generator is then given the persons selected in the lists, not those in the description.
 * Descriptions and handoff data come in the other way and are turned into list selections. Titles
 * and initial selections are read from the description.
 */
#include "app/FunctionPanes/Charts/RelationshipDiagramPane.h"

#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/ListBesideContentLayout.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/RelationshipDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <algorithm>
#include <cstdlib>

KW_REGISTER_FUNCTION_PANE(RelationshipDiagramPane)
KW_REGISTER_SUBVIEW_CONTROLLER(RelationshipDiagramPane_StartPersonList)
KW_REGISTER_SUBVIEW_CONTROLLER(RelationshipDiagramPane_TargetPersonList)

namespace {
namespace K = ChartPaneKeys;

// One source shared by all panes, created empty at first use. While it is empty the target is
// drawn with std::rand.
RelationshipDiagramPane::RandomIndexSource &randomIndexSource()
{
    static RelationshipDiagramPane::RandomIndexSource source;
    return source;
}

// Gives null for a value that is no Person and for a person whose isAlive() is false, so callers
// need one null check for both.
Person *livingPerson(const QVariant &value)
{
    auto *person = dynamic_cast<Person *>(kvcObject(value));
    return person && person->isAlive() ? person : nullptr;
}
} // namespace

RelationshipDiagramPane::RelationshipDiagramPane(const FunctionPaneDescription &description)
    : BasePersonSelectDiagramFunctionPaneController(description)
{
}

// Inside a destructor the call reaches this class's teardown, not a subclass's.
RelationshipDiagramPane::~RelationshipDiagramPane()
{
    teardown();
}

// Takes effect for all panes at once; an empty function brings std::rand back.
void RelationshipDiagramPane::setRandomIndexSource(RandomIndexSource source)
{
    randomIndexSource() = std::move(source);
}

QString RelationshipDiagramPane::displayNameOfChart()
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_RelationshipDiagramPaneName");
}

Person *RelationshipDiagramPane::personOfDescriptionKey(
    const FunctionPaneDescription &description, const char *key)
{
    return livingPerson(description.localFunctionPaneAttribute(QString::fromLatin1(key)));
}

// Both persons must be usable, or the bare chart name is returned. With Ann Lee and Bob Ray the
// name is followed by " Ann Lee/Bob Ray".
QString RelationshipDiagramPane::displayNameWithDescription(const FunctionPaneDescription &description)
{
    Person *start = personOfDescriptionKey(description, K::StartPersonObjectKey);
    Person *target = personOfDescriptionKey(description, K::TargetPersonObjectKey);
    if (!start || !target)
        return displayNameOfChart();
    return displayNameOfChart()
        + Localization::format(QStringLiteral(" %@/%@"), {start->fullName(), target->fullName()});
}

QImage RelationshipDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("RelationshipDiagramMaskIcon"));
}

// Asks for both persons before a pane is given the data. No document, no context or one id without
// a Person is enough to refuse.
bool RelationshipDiagramPane::canUpdateWithHandoffUserInformation(
    const QVariantMap &userInfo, WindowDocument *inDocument)
{
    ManagedObjectContext *context = inDocument ? inDocument->managedObjectContext() : nullptr;
    if (!context)
        return false;
    for (const char *key : {K::HandoffStartPersonIDKey, K::HandoffTargetPersonIDKey}) {
        if (!context->objectForUniqueID(
                userInfo.value(QString::fromLatin1(key)).toString(), QStringLiteral("Person")))
            return false;
    }
    return true;
}

std::unique_ptr<DiagramGeneratorClass> RelationshipDiagramPane::generatorClass() const
{
    return std::make_unique<DiagramGeneratorClassOf<RelationshipDiagramGenerator>>();
}

// MARK: layout

QStringList RelationshipDiagramPane::subViewControllerClassNames() const
{
    // These texts must equal the class names: rectOfSubViewController compares them with the
    // controller's className(), and the list lookups use them too.
    return {QString::fromLatin1(K::ChartSubViewControllerName), QString::fromLatin1(K::StartPersonListName),
        QString::fromLatin1(K::TargetPersonListName)};
}

qint64 RelationshipDiagramPane::selectionSplitterPosition(const QRectF &bounds) const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    const FunctionPaneContainerViewSplitterView *splitter = container
        ? container->splitterForIdentifier(QString::fromLatin1(K::PersonSelectionSplitter))
        : nullptr;
    // The offset is added to the divider's position, so a negative one widens the lists. At a
    // width of 1000 with 300 point lists, offset -200 puts the divider at 500 and offset 50 at
    // 750. Fractions are cut off.
    return qint64(bounds.width() - ListBesideContentLayout::listStandardWidth
        + ListBesideContentLayout::splitterOffset(splitter));
}

// The chart takes the left side at full height, the lists share the right, with one point left
// free at each divider. For bounds of 1000 by 601 at the origin, 300 point lists and no offset, p1
// is 700 and p2 is 300: the lists begin at x 701 and are 299 wide, the start list is 300 high, and
// the target list begins at y 301 and is 300 high.
QRectF RelationshipDiagramPane::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *controller, const QRectF &bounds, FunctionPaneContainerView *)
{
    if (!controller)
        return QRectF();
    const QString name = QString::fromLatin1(controller->metaObject()->className());
    const qint64 p1 = selectionSplitterPosition(bounds);
    const qint64 p2 = qint64(bounds.height() / 2);
    if (name == QLatin1String(K::ChartSubViewControllerName))
        return QRectF(bounds.x(), bounds.y(), p1, bounds.height());
    if (name == QLatin1String(K::StartPersonListName))
        return QRectF(p1 + 1, bounds.y(), bounds.width() - p1 - 1, p2);
    if (name == QLatin1String(K::TargetPersonListName))
        return QRectF(p1 + 1, bounds.y() + p2 + 1, bounds.width() - p1 - 1, bounds.height() - p2 - 1);
    // An unknown controller gets an empty rectangle, as a null one does.
    return QRectF();
}

// Makes two new splitters on each call, with the pane as their QObject parent. Without a container
// they are still returned, just not attached to a part.
QList<FunctionPaneContainerViewSplitterView *> RelationshipDiagramPane::subViewControllerSplittersForBounds(
    const QRectF &)
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    auto *selection =
        new FunctionPaneContainerViewSplitterView(QString::fromLatin1(K::PersonSelectionSplitter),
            FunctionPaneContainerViewSplitterView::Vertical, this);
    auto *lists = new FunctionPaneContainerViewSplitterView(QString::fromLatin1(K::TargetStartPersonSplitter),
        FunctionPaneContainerViewSplitterView::Vertical, this);
    if (container) {
        selection->setAttachedSubViewControllerForVisualization(
            container->functionPaneSubViewControllerWithName(
                QString::fromLatin1(K::ChartSubViewControllerName)));
        lists->setAttachedSubViewControllerForVisualization(
            container->functionPaneSubViewControllerWithName(QString::fromLatin1(K::TargetPersonListName)));
    }
    // The handles belong to the right edge of the chart and the top edge of the target list, the
    // same borders that rectOfSubViewController computes.
    selection->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MaxXEdge);
    lists->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MinYEdge);
    return {selection, lists};
}

// Uses the same formulas as rectOfSubViewController; change both together or the handles leave the
// gaps between the parts. The two ray limits are not written, and -1 stands for a null or unknown
// splitter.
qint64 RelationshipDiagramPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *,
    qint64 *, const QRectF &bounds, FunctionPaneContainerView *)
{
    if (!splitter)
        return -1;
    if (splitter->identifier() == QLatin1String(K::PersonSelectionSplitter))
        return selectionSplitterPosition(bounds);
    if (splitter->identifier() == QLatin1String(K::TargetStartPersonSplitter))
        return qint64(bounds.height() / 2);
    return -1;
}

void RelationshipDiagramPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    // The lists share the height equally; only the lists' width moves.
    if (!splitter || splitter->identifier() != QLatin1String(K::PersonSelectionSplitter))
        return;
    // The limits apply to the sum, not to the single drag: an offset of 40 dragged by 30 would be
    // 70 and is held at 50.
    const qint64 offset = std::clamp(
        ListBesideContentLayout::splitterOffset(splitter) + delta, listMinimumOffset, listMaximumOffset);
    splitter->setUserInfo(QVariantMap {{QString::fromLatin1(ListBesideContentLayout::offsetKey), offset}});
}

// MARK: the two persons

SectionedListSubViewController *RelationshipDiagramPane::startPersonList() const
{
    // Looked up anew on each call, so the result is null while the container or the list does not
    // exist. Callers have to check.
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? qobject_cast<SectionedListSubViewController *>(
               container->functionPaneSubViewControllerWithName(QString::fromLatin1(K::StartPersonListName)))
                     : nullptr;
}

SectionedListSubViewController *RelationshipDiagramPane::targetPersonList() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? qobject_cast<SectionedListSubViewController *>(
               container->functionPaneSubViewControllerWithName(QString::fromLatin1(K::TargetPersonListName)))
                     : nullptr;
}

// Only the first selected entry counts. No list, no selection and a person that is not alive all
// come back as null.
Person *RelationshipDiagramPane::firstSelectedPerson(SectionedListSubViewController *list)
{
    const QVariantList selected = list ? list->selectedObjects() : QVariantList();
    return selected.isEmpty() ? nullptr : livingPerson(selected.first());
}

// Chooses the first selection of a list. The start list tries the description, then the context's
// start person, then any person; the target list tries the description, then a random person. If
// none is found the answer is an empty selection, not an absent one.
std::optional<QVariantList> RelationshipDiagramPane::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *inspector)
{
    ManagedObjectContext *context = managedObjectContext();
    SectionedListSubViewController *start = startPersonList();
    SectionedListSubViewController *target = targetPersonList();
    // While the content is made the lists may not be reachable yet: the first to ask is the start list.
    const bool isStart = start ? start->segmentedInspectorView() == inspector
                               : !target || target->segmentedInspectorView() != inspector;
    Person *person = nullptr;
    if (isStart) {
        person = personOfDescriptionKey(functionPaneDescription(), K::StartPersonObjectKey);
        if (!person && context)
            person = livingPerson(kvcVariant(context->startPerson()));
        if (!person && context)
            person = livingPerson(kvcVariant(context->anyPersonInContext()));
    } else {
        person = personOfDescriptionKey(functionPaneDescription(), K::TargetPersonObjectKey);
        if (!person && context) {
            const QList<Person *> all = context->allPersonsInContext();
            // An empty context has to be left out here: the remainder by zero and the clamp to -1
            // below would both be undefined.
            if (!all.isEmpty()) {
                const qsizetype index =
                    randomIndexSource() ? randomIndexSource()(all.size()) : std::rand() % all.size();
                // A source that answers outside the range is pulled back in: index 7 of 3 persons
                // becomes 2.
                person = all.value(std::clamp<qsizetype>(index, 0, all.size() - 1));
            }
        }
    }
    return person ? QVariantList {kvcVariant(person)} : QVariantList();
}

// Serves both lists, so it reads the pair from the lists and not from the inspector that reported.
// The order matters: compare with the last pair, save the history, write the description, then
// rebuild.
void RelationshipDiagramPane::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    Person *start = firstSelectedPerson(startPersonList());
    Person *target = firstSelectedPerson(targetPersonList());
    const bool changes =
        start != m_lastStartPersonUsedForRebuild || target != m_lastTargetPersonUsedForRebuild;
    const bool chartShown = objectsContainer() && !objectsContainer()->objects().isEmpty();
    PathPaneContainerController *path = pathPaneContainerController();
    const FunctionPaneDescription &description = functionPaneDescription();
    // The snapshot must come before the description is written, or it would hold the new pair
    // instead of the one being left. There is none while a description is being applied, with an
    // empty selection, before a chart is shown, or when the description already names the selected
    // persons.
    if (!m_updatingFromDescription && !objects.isEmpty() && chartShown && path
        && ((start && start != personOfDescriptionKey(description, K::StartPersonObjectKey))
            || (target && target != personOfDescriptionKey(description, K::TargetPersonObjectKey))))
        if (FunctionPaneDescriptionsContainer *navigation = path->functionPaneDescriptionContainer())
            navigation->takeHistorySnapshotOfCurrentFunctionPaneDescriptions();
    // A missing person is not written, so clearing a list leaves the former person in the
    // description.
    if (start)
        description.setLocalFunctionPaneAttribute(
            QString::fromLatin1(K::StartPersonObjectKey), kvcVariant(start));
    if (target)
        description.setLocalFunctionPaneAttribute(
            QString::fromLatin1(K::TargetPersonObjectKey), kvcVariant(target));
    // The displayed name is made from the description, so this has to follow the writes above.
    if (path)
        path->manualUpdateForDisplayNameChange();
    if (WindowDocumentController *documents = WindowDocumentController::shared())
        documents->updateHandoffState();
    // An unchanged pair is still built when no chart is shown yet.
    if (!changes && chartShown)
        return;
    // Remembered even if the rebuild below declines for want of one person. Clearing the target
    // and choosing the same one again therefore counts as a change and builds anew.
    m_lastStartPersonUsedForRebuild = start;
    m_lastTargetPersonUsedForRebuild = target;
    rebuildAndSizeToFit(true);
}

void RelationshipDiagramPane::rebuildAndSizeToFit(bool sizeToFit)
{
    // With one person chosen and the other not there is no chart to draw; the former one stays.
    const bool hasStart = firstSelectedPerson(startPersonList()) != nullptr;
    const bool hasTarget = firstSelectedPerson(targetPersonList()) != nullptr;
    // Both missing passes this test and goes to the base, so a pane without a pair is still built.
    if (hasStart != hasTarget)
        return;
    BasePersonSelectDiagramFunctionPaneController::rebuildAndSizeToFit(sizeToFit);
}

// Completes the generator prepared by the base with the selected pair and a title. A generator of
// another type is returned as the base made it.
BaseDiagramGenerator *RelationshipDiagramPane::configuredDiagramGenerator()
{
    BaseDiagramGenerator *generator =
        BasePersonSelectDiagramFunctionPaneController::configuredDiagramGenerator();
    auto *relationship = qobject_cast<RelationshipDiagramGenerator *>(generator);
    if (!relationship)
        return generator;
    relationship->setStartPerson(firstSelectedPerson(startPersonList()));
    relationship->setTargetPerson(firstSelectedPerson(targetPersonList()));
    QString title = relationship->diagramName();
    // The names are added only with both persons set; otherwise the header keeps the plain diagram
    // name.
    if (relationship->startPerson() && relationship->targetPerson())
        title += Localization::format(QStringLiteral(" %@/%@"),
            {relationship->startPerson()->fullName(), relationship->targetPerson()->fullName()});
    relationship->setHeaderTitle(title);
    return generator;
}

// className() is that of the actual object, so a subclass accepts descriptions under its own name.
// Both persons must be usable as well.
bool RelationshipDiagramPane::canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description)
{
    return description.functionPaneName() == QString::fromLatin1(metaObject()->className())
        && personOfDescriptionKey(description, K::StartPersonObjectKey)
        && personOfDescriptionKey(description, K::TargetPersonObjectKey);
}

void RelationshipDiagramPane::updateWithFunctionPaneDescription(const FunctionPaneDescription &description)
{
    // Selections reported while this is set take no history snapshot; otherwise going to a stored
    // description would add a step itself. It must be cleared at the end, or later choices would
    // leave no history.
    m_updatingFromDescription = true;
    BaseDiagramFunctionPaneController::updateWithFunctionPaneDescription(description);
    // Both persons are read before either list changes. A reported selection writes the lists'
    // pair into the pane's description, so a target read after the start list was set could be the
    // former one.
    Person *start = personOfDescriptionKey(description, K::StartPersonObjectKey);
    Person *target = personOfDescriptionKey(description, K::TargetPersonObjectKey);
    if (start && target) {
        if (SectionedListSubViewController *list = startPersonList())
            list->setSelectedObjects({kvcVariant(start)});
        if (SectionedListSubViewController *list = targetPersonList())
            list->setSelectedObjects({kvcVariant(target)});
    }
    m_updatingFromDescription = false;
}

// Gives the ids of both persons, or an empty map if one is missing, under the keys that
// updateWithHandoffUserInformation reads.
QVariantMap RelationshipDiagramPane::handoffUserInformation() const
{
    Person *start = firstSelectedPerson(startPersonList());
    Person *target = firstSelectedPerson(targetPersonList());
    if (!start || !target)
        return {};
    return {{QString::fromLatin1(K::HandoffStartPersonIDKey), start->uniqueID()},
        {QString::fromLatin1(K::HandoffTargetPersonIDKey), target->uniqueID()}};
}

// Both persons are looked up before a list is touched, so an incomplete pair changes nothing. The
// updating flag is not set here, so a pair arriving this way can become a history step.
void RelationshipDiagramPane::updateWithHandoffUserInformation(const QVariantMap &userInfo)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    auto person = [&](const char *key) {
        return dynamic_cast<Person *>(context->objectForUniqueID(
            userInfo.value(QString::fromLatin1(key)).toString(), QStringLiteral("Person")));
    };
    Person *start = person(K::HandoffStartPersonIDKey);
    Person *target = person(K::HandoffTargetPersonIDKey);
    if (!start || !target)
        return;
    if (SectionedListSubViewController *list = startPersonList())
        list->setSelectedObjects({kvcVariant(start)});
    if (SectionedListSubViewController *list = targetPersonList())
        list->setSelectedObjects({kvcVariant(target)});
}

void RelationshipDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BasePersonSelectDiagramFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

// The remembered persons are plain pointers that the pane does not own. They are cleared before
// the base is torn down, and the next pair of persons then counts as new.
void RelationshipDiagramPane::teardown()
{
    m_lastStartPersonUsedForRebuild = nullptr;
    m_lastTargetPersonUsedForRebuild = nullptr;
    BasePersonSelectDiagramFunctionPaneController::teardown();
}

// Static so that the name can be had without a list; the virtual method below returns the same
// text.
QString RelationshipDiagramPane_StartPersonList::classSubViewDisplayName()
{
    return L("Localizable", "_RelationshipDiagramPane_StartPersonListName");
}

QString RelationshipDiagramPane_StartPersonList::subViewDisplayName() const
{
    return classSubViewDisplayName();
}

QString RelationshipDiagramPane_TargetPersonList::classSubViewDisplayName()
{
    return L("Localizable", "_RelationshipDiagramPane_TargetPersonListName");
}

// Forwards to this class's own static name, which keeps the two lists' titles apart.
QString RelationshipDiagramPane_TargetPersonList::subViewDisplayName() const
{
    return classSubViewDisplayName();
}

QString RelationshipDiagramPane::optionsNibName() const
{
    return QStringLiteral("RelationshipDiagramOptionsPresenter");
}

// Uses the presenter with event selection, and takes the nib name through the virtual method so
// that a subclass can replace just the name.
OptionsPresenter *RelationshipDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new DiagramOptionsPresenterWithEventSelection(controller, optionsNibName());
}
