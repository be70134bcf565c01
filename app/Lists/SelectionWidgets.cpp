/*
 * Runs popovers in which the user picks persons, places, sources, media or other objects from
 * lists. The shared base builds a segmented inspector when the popover opens, acts as its delegate
 * and preferences owner, and takes it down on closing. Subclasses supply the tabs, the predicates
 * that narrow them and the objects to select at first. Because the inspector exists just between
 * opening and closing, narrowing set earlier is kept in members and read at opening, while later
 * changes go straight to the tabs.
 */
#include "app/Lists/SelectionWidgets.h"

#include "platform/ClassRegistry.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/Lists/SegmentedInspectorSectionedListContentViews.h"
#include "app/Lists/SegmentedInspectorView.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "platform/KeyValueCoding.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The callers test for an empty list first, so no predicate is built around an empty IN.
template<class T>
QVariantList variants(const QList<T *> &objects)
{
    QVariantList list;
    for (T *object : objects)
        list.append(kvcVariant(object));
    return list;
}

// The null test comes first, so a candidate that was never set can be passed in. An object that is
// deleted or has lost its context also fails.
bool isUsable(const ManagedObject *object)
{
    return object && object->isAlive() && !object->isDeleted() && object->managedObjectContext();
}

QVariantList oneOrNone(ManagedObject *object)
{
    return object ? QVariantList {kvcVariant(object)} : QVariantList();
}

// A pair of tabs of one entity for a popover: the whole list, then the list narrowed by a scope.
template<class Tab>
QList<SegmentedInspectorSectionedBaseListContentView *> popoverTabPair(
    const QRect &frame, SegmentedInspectorView *inspector, ManagedObjectContext *context)
{
    // The two calls differ in the third argument, which is true for the narrowed list. The whole
    // list stands first and so is the tab the inspector falls back on when no stored identifier
    // matches.
    return {new Tab(frame, inspector, false, false, false, context),
        new Tab(frame, inspector, true, false, false, context)};
}

} // namespace

// Base ---------------------------------------------------------------------------------------------

BaseObjectSelectionWidget::BaseObjectSelectionWidget(ManagedObjectContext *context, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_context(context)
{
    // The interface file's content fills the popover.
    setContentViewSpacing(0);
}

BaseObjectSelectionWidget::~BaseObjectSelectionWidget()
{
    // The inspector holds plain pointers to this object as delegate and preferences owner, so it
    // has to let go of them before the object is gone. After a normal close there is nothing left
    // to do.
    teardownInspector();
}

QList<SegmentedInspectorSectionedBaseListContentView *> BaseObjectSelectionWidget::tabs() const
{
    QList<SegmentedInspectorSectionedBaseListContentView *> result;
    if (m_inspector) {
        for (SegmentedInspectorContentView *view : m_inspector->segmentedInspectorContentViews()) {
            if (auto *tab = qobject_cast<SegmentedInspectorSectionedBaseListContentView *>(view))
                result.append(tab);
        }
    }
    return result;
}

// Gives an empty list once widgetDidClose() has run, so whoever needs the selection must read it
// before that.
QVariantList BaseObjectSelectionWidget::selectedObjects() const
{
    return m_inspector ? m_inspector->selectedObjects() : QVariantList();
}

bool BaseObjectSelectionWidget::segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *)
{
    return allowsMultipleSelection();
}

bool BaseObjectSelectionWidget::segmentedInspectorViewShouldRunInReadOnlyMode(SegmentedInspectorView *)
{
    // A missing context or package counts as writable.
    CoreDataPackageController *package = m_context ? m_context->coreDataPackageController() : nullptr;
    return package && package->isInReadOnlyMode();
}

void BaseObjectSelectionWidget::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &)
{
    updateButtons();
}

void BaseObjectSelectionWidget::segmentedInspectorViewDidDoubleClickObject(
    SegmentedInspectorView *, KeyValueCoding *)
{
    commit(this);
}

void BaseObjectSelectionWidget::updateButtons()
{
    QPushButton *button = commitButton();
    if (!button)
        return;
    // A visible tab that is not one of the sectioned lists, or no tab at all, gives null here and
    // leaves the button disabled.
    auto *tab = m_inspector ? qobject_cast<SegmentedInspectorSectionedBaseListContentView *>(
                    m_inspector->selectedSegmentedInspectorContentView())
                            : nullptr;
    button->setEnabled(tab && !tab->objectsSelectedInTableView().isEmpty());
}

void BaseObjectSelectionWidget::nibDidLoad()
{
    // The text of a button serves as its lookup key, so this needs freshly loaded content: a
    // second run would look up the text already put in.
    for (QPushButton *button : contentView()->findChildren<QPushButton *>())
        button->setText(ApplicationTexts::mainTableText(button->text()));
}

void BaseObjectSelectionWidget::applyCommitButtonTitle()
{
    if (commitButton() && !commitButtonTitle().isEmpty())
        commitButton()->setText(commitButtonTitle());
}

// Order matters here: m_inspector has to exist before makeTabs(), whose overrides pass it to the
// tabs, and the delegate and preferences owner have to be set before the tabs go in, since that
// step restores the stored tab and asks for the initial selection.
void BaseObjectSelectionWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    applyCommitButtonTitle();
    QWidget *area = m_segmentedInspectorContentView ? m_segmentedInspectorContentView.data() : contentView();
    if (area) {
        // Opening again without a close would otherwise leave two inspectors in the same area.
        teardownInspector();
        m_inspector = new SegmentedInspectorView(area->rect(), area);
        m_inspector->setObjectName(QStringLiteral("segmentedInspectorView"));
        // A widget can hold one layout; with an old one in place the new layout would not be
        // installed.
        delete area->layout();
        auto *layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_inspector);
        m_inspector->setInspectorViewSelectionDelegate(this);
        m_inspector->setObjectForHandlingPreferences(this);
        m_inspector->show();
        QList<SegmentedInspectorSectionedBaseListContentView *> made = makeTabs(m_inspector->rect());
        QList<SegmentedInspectorContentView *> views;
        for (SegmentedInspectorSectionedBaseListContentView *tab : made) {
            tab->setShowEditScopesMenuEntry(false);
            tab->setShowFamilySearchInformation(false);
            tab->setShowContextMenu(false);
            tab->setShouldMakeSearchFieldFirstResponder(searchFieldTakesKeyboardOnOpen());
            views.append(tab);
        }
        // The predicates are in place before the first tab builds its list.
        for (SegmentedInspectorSectionedBaseListContentView *tab : made) {
            const QList<Predicate> predicates = narrowingPredicates();
            if (usesFilterPredicates())
                tab->setAdditionalFilterPredicates(predicates);
            else
                tab->setAdditionalFetchPredicates(predicates);
        }
        m_inspector->setSegmentedInspectorContentViews(views);
        // Installing the tabs has already applied the initial selection once; widgets that ask for
        // it get a second pass here.
        if (reselectInitialObjectsOnOpen()) {
            if (const std::optional<QVariantList> objects =
                    objectsToSelectInitiallyForSegmentedInspectorView(m_inspector))
                m_inspector->setSelectedObjects(*objects);
        }
        // Needed even if no selection was made, so the button starts out disabled in that case.
        updateButtons();
    }
    WidgetUsageStatistics::countUseOf(this);
}

void BaseObjectSelectionWidget::widgetDidClose()
{
    teardownInspector();
    BaseFloatingWidget::widgetDidClose();
}

void BaseObjectSelectionWidget::teardownInspector()
{
    if (!m_inspector)
        return;
    // Stores the visible tab on the widget.
    m_inspector->teardown();
    m_inspector->hide();
    // Deletion is deferred in case closing starts inside one of the inspector's own events, such
    // as a double click that commits.
    m_inspector->deleteLater();
    m_inspector = nullptr;
}

void BaseObjectSelectionWidget::updateAdditionalPredicates()
{
    // An empty list of predicates is passed on as well, so lifting an exclusion reaches the open
    // tabs.
    const QList<Predicate> predicates = narrowingPredicates();
    for (SegmentedInspectorSectionedBaseListContentView *tab : tabs()) {
        if (usesFilterPredicates())
            tab->setAdditionalFilterPredicates(predicates);
        else
            tab->setAdditionalFetchPredicates(predicates);
    }
}

// Persons ------------------------------------------------------------------------------------------

PersonSelectionWidget::PersonSelectionWidget(ManagedObjectContext *context, QObject *parent)
    : BaseObjectSelectionWidget(context, parent)
{
}

PersonSelectionWidget *PersonSelectionWidget::createWithPersonsToDisplay(
    const QList<Person *> &persons, QObject *parent)
{
    // The first person's context stands for the whole list, so the persons have to share it. An
    // empty list, or a first person without a context, gives null, which callers must check for.
    ManagedObjectContext *context = persons.isEmpty() ? nullptr : persons.first()->managedObjectContext();
    if (!context)
        return nullptr;
    auto *widget = new PersonSelectionWidget(context, parent);
    widget->m_personsToDisplay = persons;
    return widget;
}

// The persons given here are left out of the list, not shown. While the popover is closed they are
// just kept until widgetDidOpen() asks for the predicates.
void PersonSelectionWidget::setFilteredPersons(const QList<Person *> &persons)
{
    m_filteredPersons = persons;
    updateAdditionalPredicates();
}

void PersonSelectionWidget::setSelectButtonTitle(const QString &title)
{
    m_selectButtonTitle = title;
    if (m_selectButton)
        m_selectButton->setText(title);
}

Person *PersonSelectionWidget::selectedPerson() const
{
    const QVariantList objects = selectedObjects();
    return objects.isEmpty() ? nullptr : kvcObjectAs<Person>(objects.first());
}

std::optional<QVariantList> PersonSelectionWidget::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    // Without the flag, a missing or deleted person gives an empty list and not nullopt, so the
    // inspector is told to select nothing.
    if (!m_initiallySelectAnyPerson)
        return isUsable(m_personToSelectFirst) ? oneOrNone(m_personToSelectFirst) : QVariantList();
    // The order is the preference: if the person to select first has been deleted and the start
    // person is usable, the start person is taken; an arbitrary person comes last.
    for (Person *candidate : {m_personToSelectFirst, m_context ? m_context->startPerson() : nullptr,
             m_context ? m_context->anyPersonInContext() : nullptr}) {
        if (isUsable(candidate))
            return oneOrNone(candidate);
    }
    return QVariantList();
}

QList<SegmentedInspectorSectionedBaseListContentView *> PersonSelectionWidget::makeTabs(const QRect &frame)
{
    return popoverTabPair<SegmentedInspectorSectionedPersonListContentView>(
        frame, segmentedInspectorView(), m_context);
}

QList<Predicate> PersonSelectionWidget::narrowingPredicates() const
{
    // Empty lists add no predicate, so an empty list of persons to display means no limit, not an
    // empty popover. With A, B and C to display and B filtered, both predicates hold for A and C.
    // The outer QVariant keeps each list as one argument for its single %@ instead of spreading
    // its entries.
    QList<Predicate> predicates;
    if (!m_filteredPersons.isEmpty())
        predicates.append(Predicate::predicateWithFormat(
            QStringLiteral("!(self IN %@)"), {QVariant(variants(m_filteredPersons))}));
    if (!m_personsToDisplay.isEmpty())
        predicates.append(Predicate::predicateWithFormat(
            QStringLiteral("(self IN %@)"), {QVariant(variants(m_personsToDisplay))}));
    return predicates;
}

// Places -------------------------------------------------------------------------------------------

PlaceSelectionWidget::PlaceSelectionWidget(ManagedObjectContext *context, QObject *parent)
    : BaseObjectSelectionWidget(context, parent)
{
}

PlaceSelectionWidget::PlaceSelectionWidget(
    ManagedObjectContext *context, const QList<ManagedObject *> &placesToExclude, QObject *parent)
    : BaseObjectSelectionWidget(context, parent)
    , m_placesToExclude(placesToExclude)
{
}

void PlaceSelectionWidget::setCommitButtonTitle(const QString &title)
{
    m_commitButtonTitle = title;
    if (m_commitButton)
        m_commitButton->setText(title);
}

void PlaceSelectionWidget::setSelectedPlaces(const QVariantList &places)
{
    if (segmentedInspectorView())
        segmentedInspectorView()->setSelectedObjects(places);
}

std::optional<QVariantList> PlaceSelectionWidget::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    if (m_initiallySelectAnyPlace && m_context)
        return oneOrNone(m_context->anyPlaceInContext());
    return QVariantList();
}

QList<SegmentedInspectorSectionedBaseListContentView *> PlaceSelectionWidget::makeTabs(const QRect &frame)
{
    return popoverTabPair<SegmentedInspectorSectionedPlaceListContentView>(
        frame, segmentedInspectorView(), m_context);
}

QList<Predicate> PlaceSelectionWidget::narrowingPredicates() const
{
    if (m_placesToExclude.isEmpty())
        return {};
    return {Predicate::predicateWithFormat(
        QStringLiteral("!(self IN %@)"), {QVariant(variants(m_placesToExclude))})};
}

// Sources ------------------------------------------------------------------------------------------

SourceSelectionWidget::SourceSelectionWidget(ManagedObjectContext *context, QObject *parent)
    : BaseObjectSelectionWidget(context, parent)
{
}

void SourceSelectionWidget::setFilteredSources(const QList<ManagedObject *> &sources)
{
    m_filteredSources = sources;
    updateAdditionalPredicates();
}

void SourceSelectionWidget::setOKButtonTitle(const QString &title)
{
    // An empty title is stored but leaves the button's text as it is, in line with
    // applyCommitButtonTitle().
    if (m_OKButton && !title.isEmpty())
        m_OKButton->setText(title);
    m_OKButtonTitle = title;
}

std::optional<QVariantList> SourceSelectionWidget::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    if (m_initiallySelectAnySource && m_context)
        return oneOrNone(m_context->anySourceInContext());
    return QVariantList();
}

QList<SegmentedInspectorSectionedBaseListContentView *> SourceSelectionWidget::makeTabs(const QRect &frame)
{
    return popoverTabPair<SegmentedInspectorSectionedSourceListContentView>(
        frame, segmentedInspectorView(), m_context);
}

QList<Predicate> SourceSelectionWidget::narrowingPredicates() const
{
    if (m_filteredSources.isEmpty())
        return {};
    return {Predicate::predicateWithFormat(
        QStringLiteral("!(self IN %@)"), {QVariant(variants(m_filteredSources))})};
}

// Media --------------------------------------------------------------------------------------------

MediaSelectionWidget::MediaSelectionWidget(ManagedObjectContext *context, QObject *parent)
    : BaseObjectSelectionWidget(context, parent)
{
}

QList<SegmentedInspectorSectionedBaseListContentView *> MediaSelectionWidget::makeTabs(const QRect &frame)
{
    return {SegmentedInspectorSectionedBaseObjectListContentView::create(
        frame, segmentedInspectorView(), false, false, false, QStringLiteral("BaseMedia"), m_context)};
}

// Any objects --------------------------------------------------------------------------------------

ObjectSelectionWidget::ObjectSelectionWidget(ManagedObjectContext *context, QObject *parent)
    : BaseObjectSelectionWidget(context, parent)
{
}

void ObjectSelectionWidget::setEntityNamesToExclude(const QStringList &names)
{
    m_entityNamesToExclude = names;
    updateAdditionalPredicates();
}

std::optional<QVariantList> ObjectSelectionWidget::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    // Answering nullopt leaves the tab's own selection alone, unlike the empty list the person,
    // place and source pickers return.
    if (!m_objectToSelectFirst)
        return std::nullopt;
    return oneOrNone(m_objectToSelectFirst);
}

QList<SegmentedInspectorSectionedBaseListContentView *> ObjectSelectionWidget::makeTabs(const QRect &frame)
{
    // The entity name is read here, so it has to be set before the popover opens.
    SegmentedInspectorSectionedBaseObjectListContentView *tab =
        SegmentedInspectorSectionedBaseObjectListContentView::create(
            frame, segmentedInspectorView(), false, false, false, m_entityName, m_context);
    // With no tab made, the inspector stays empty and updateButtons() disables the commit button.
    if (!tab)
        return {};
    return {tab};
}

QList<Predicate> ObjectSelectionWidget::narrowingPredicates() const
{
    if (m_entityNamesToExclude.isEmpty())
        return {};
    QVariantList names;
    for (const QString &name : m_entityNamesToExclude)
        names.append(name);
    // Tests the name of each object's entity, so whole kinds of object drop out rather than single
    // ones as in the person, place and source pickers.
    return {Predicate::predicateWithFormat(QStringLiteral("!(self.entity.name IN %@)"), {QVariant(names)})};
}

// The editors' citation blocks open the source picker by name.
KW_REGISTER_CLASS_NAMED(
    "SourceSelectionWidget", SourceSelectionWidget, BaseFloatingWidget, ManagedObjectContext *)
