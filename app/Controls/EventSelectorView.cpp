/*
 * Shows a set of event type identifiers as a tree of check boxes and turns clicks into changes of
 * that set. The set is the only record of what is chosen: the tree is rebuilt from it after each
 * change, and check states are never read back. Clicks and the bulk operations change the set and
 * then go through enabledEventIdentifiersChanged, which queues the rebuild and tells the
 * listeners. The type lists come from the context in update, so a new context or a changed fact
 * setting takes effect there.
 */
#include "app/Controls/EventSelectorView.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"
#include "platform/ClassRegistry.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Set on group items only; a type item has no value under this role, which is how a click tells
// the two apart.
constexpr int groupRole = Qt::UserRole + 1;
// Indexed by group number, so the order must match the cases of groupTypes.
const char *const groupTitleKeys[] = {"_Common_PersonEvents", "_Common_FamilyEvents", "_Common_PersonFacts"};

void sortTypes(QList<ConclusionType *> &types)
{
    StringFolding::sortByCollation(
        types, [](const ConclusionType *type) { return type->localizedTypeNameStringForDisplay(); });
}
} // namespace

// Interface files name it.
KW_REGISTER_CLASS(EventSelectorView, QWidget, QWidget *)

EventSelectorView::EventSelectorView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("eventsOutlineView"));
    m_outline->setHeaderHidden(true);
    m_outline->setColumnCount(1);
    layout->addWidget(m_outline);
    connect(m_outline, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        // Filling the tree also emits itemChanged; without this test a rebuild would toggle the
        // set.
        if (m_reloading)
            return;
        // The new state itself is not used: a click toggles by the rules of the set.
        const QVariant group = item->data(0, groupRole);
        if (group.isValid())
            toggleGroup(group.toInt());
        else
            toggleType(static_cast<ConclusionType *>(item->data(0, Qt::UserRole).value<void *>()));
    });
}

EventSelectorView::~EventSelectorView() = default;

void EventSelectorView::setManagedObjectContext(ManagedObjectContext *context)
{
    m_context = context;
    update();
}

ManagedObjectContext *EventSelectorView::managedObjectContext() const
{
    return m_context;
}

void EventSelectorView::update()
{
    // The old pointers are dropped first, so that without a context the lists are empty and the
    // tree shows bare groups.
    m_personEventTypes.clear();
    m_familyEventTypes.clear();
    m_personFactTypes.clear();
    if (m_context) {
        m_personEventTypes = m_context->allEnabledPersonEventConclusionTypes();
        m_familyEventTypes = m_context->allEnabledFamilyEventConclusionTypes();
        if (m_usesPersonFacts)
            m_personFactTypes = m_context->allPersonFactConclusionTypes();
    }
    sortTypes(m_personEventTypes);
    sortTypes(m_familyEventTypes);
    sortTypes(m_personFactTypes);
    // Only the first update loads the standard set; later ones keep the user's choice. It also
    // overwrites a set or an all-events setting given earlier, so those have to be set after the
    // first update.
    if (!m_loaded) {
        m_loaded = true;
        m_usesAllEventsAsStandard = false;
        const QStringList standard = standardEvents();
        m_enabledEventIdentifiersSet = QSet<QString>(standard.begin(), standard.end());
    }
    reloadOutline();
}

QList<ConclusionType *> EventSelectorView::groupTypes(int group) const
{
    switch (group) {
    case 0:
        return m_personEventTypes;
    case 1:
        return m_familyEventTypes;
    case 2:
        return m_personFactTypes;
    default:
        return {};
    }
}

// Goes through the groups in display order, which also gives enabledEventIdentifiers its order. An
// identifier listed in two groups appears twice here.
QStringList EventSelectorView::allListedIdentifiers() const
{
    QStringList identifiers;
    for (int group = 0; group < 3; ++group) {
        for (ConclusionType *type : groupTypes(group))
            identifiers.append(type->identifier());
    }
    return identifiers;
}

void EventSelectorView::reloadOutline()
{
    m_reloading = true;
    QSet<QString> expanded;
    m_outline->clear();
    // The fact group is left out altogether when facts are not used, rather than shown empty.
    const int groups = m_usesPersonFacts ? 3 : 2;
    for (int group = 0; group < groups; ++group) {
        auto *groupItem = new QTreeWidgetItem(m_outline);
        groupItem->setText(0,
            ApplicationTexts::textOrEmpty(
                QStringLiteral("CoreCommon"), QString::fromLatin1(groupTitleKeys[group])));
        groupItem->setFont(0, BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(12));
        groupItem->setData(0, groupRole, group);
        // Setting the flags outright leaves out selection and dragging, so an item can only be
        // checked or expanded.
        groupItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const QList<ConclusionType *> types = groupTypes(group);
        const int status = checkEventIdentifiersArrayStatus(types);
        groupItem->setCheckState(0,
            status == 1       ? Qt::Checked
                : status == 0 ? Qt::Unchecked
                              : Qt::PartiallyChecked);
        for (ConclusionType *type : types) {
            auto *item = new QTreeWidgetItem(groupItem);
            item->setText(0, type->localizedTypeNameStringForDisplay());
            // The item holds a bare pointer to the type, which the click handler casts back. It
            // relies on the type living as long as the item.
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(type)));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(
                0, m_enabledEventIdentifiersSet.contains(type->identifier()) ? Qt::Checked : Qt::Unchecked);
        }
        groupItem->setExpanded(true);
    }
    m_reloading = false;
}

QStringList EventSelectorView::enabledEventIdentifiers() const
{
    QStringList identifiers;
    for (const QString &identifier : allListedIdentifiers()) {
        // Identifiers in the set that no list contains stay there but are not reported. With A and
        // X in the set and A and B listed, the result is just A.
        if (m_enabledEventIdentifiersSet.contains(identifier) && !identifiers.contains(identifier))
            identifiers.append(identifier);
    }
    return identifiers;
}

void EventSelectorView::setEnabledEventIdentifiers(const QStringList &identifiers)
{
    m_enabledEventIdentifiersSet = QSet<QString>(identifiers.begin(), identifiers.end());
    reloadOutline();
}

QStringList EventSelectorView::standardChartEvents()
{
    return BaseDiagramGenerator::standardEvents();
}

QStringList EventSelectorView::standardEvents() const
{
    // The full list reflects the types loaded at the moment of the call, so a set made from it
    // does not grow when a later update brings new types.
    return m_usesAllEventsAsStandard ? allListedIdentifiers() : standardChartEvents();
}

void EventSelectorView::setUsesAllEventsAsStandard(bool usesAll)
{
    // Takes effect at once: reset replaces the current choice with the new standard and announces
    // the change.
    m_usesAllEventsAsStandard = usesAll;
    reset();
}

void EventSelectorView::activateAll()
{
    const QStringList all = allListedIdentifiers();
    // Replaces the whole set, so identifiers that are not listed are dropped as well.
    m_enabledEventIdentifiersSet = QSet<QString>(all.begin(), all.end());
    enabledEventIdentifiersChanged();
}

void EventSelectorView::deactivateAll()
{
    m_enabledEventIdentifiersSet.clear();
    enabledEventIdentifiersChanged();
}

void EventSelectorView::reset()
{
    const QStringList standard = standardEvents();
    m_enabledEventIdentifiersSet = QSet<QString>(standard.begin(), standard.end());
    enabledEventIdentifiersChanged();
}

int EventSelectorView::checkEventIdentifiersArrayStatus(const QList<ConclusionType *> &types) const
{
    int checked = 0;
    for (ConclusionType *type : types) {
        if (m_enabledEventIdentifiersSet.contains(type->identifier()))
            ++checked;
    }
    // Tested first so that an empty list gives 0; the comparison below would count it as all
    // checked. Two checked out of three give -1.
    if (checked == 0)
        return 0;
    return checked == types.size() ? 1 : -1;
}

void EventSelectorView::toggleGroup(int group)
{
    const QList<ConclusionType *> types = groupTypes(group);
    // A partly checked group is filled before it can be cleared: with one of three types checked,
    // the first click checks all three and the next one removes them. The state is taken before
    // the loop, since the loop changes it.
    const bool allChecked = checkEventIdentifiersArrayStatus(types) == 1;
    for (ConclusionType *type : types) {
        if (allChecked)
            m_enabledEventIdentifiersSet.remove(type->identifier());
        else
            m_enabledEventIdentifiersSet.insert(type->identifier());
    }
    enabledEventIdentifiersChanged();
}

void EventSelectorView::toggleType(ConclusionType *type)
{
    // An item without a stored type gives a null pointer here and changes nothing.
    if (!type)
        return;
    const QString identifier = type->identifier();
    if (m_enabledEventIdentifiersSet.contains(identifier))
        m_enabledEventIdentifiersSet.remove(identifier);
    else
        m_enabledEventIdentifiersSet.insert(identifier);
    enabledEventIdentifiersChanged();
}

// The set must be final before this is called, because listeners may read it at once, while the
// tree still shows the old state until the queued rebuild runs. The callback comes before the
// signal. setEnabledEventIdentifiers does not come through here, so a value pushed in by a binding
// is not announced back to it.
void EventSelectorView::enabledEventIdentifiersChanged()
{
    // Deferred by one turn: the outline is rebuilt, and the item being clicked must outlive its signal.
    QMetaObject::invokeMethod(
        this, [this] { reloadOutline(); }, Qt::QueuedConnection);
    if (m_changesAction)
        m_changesAction(this);
    // A "value" binding writes the new set back through the view's user property.
    emit enabledEventIdentifiersDidChange();
}
