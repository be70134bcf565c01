/*
 * Keeps a bar's tiles, watches persons and their families, and supplies the menu and popover steps
 * that the bars' actions share. A change of a watched value goes through a short delay to the
 * virtual observedPersonFamilyDidChange. Menu items carry identifiers that are looked up in the
 * context again when an action asks for its objects. Unless a subclass overrides
 * managedObjectContext, that context comes from the watched persons, so a person has to be
 * observed before items are made. teardown cuts the tiles' links to the bar and ends the watch.
 */
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarView.h"

#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/ConnectionPersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarTextSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PlaceholderPersonConnectionBorderBarViewSubView.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/ObjectEditDescriptions.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Deferred.h"
#include "platform/KeyValueCoding.h"

#include <QAction>
#include <QMenu>

namespace {
// Scheduling and the pending check have to use this same key; otherwise a change would not find
// the report already waiting.
const QString familyChangeCall = QStringLiteral("delayedObservedPersonFamilyDidChange");
constexpr int familyChangeDelayMs = 100;
} // namespace

PersonConnectionBorderBarView::PersonConnectionBorderBarView(EditSheetView *sheet)
    : BaseEditSheetBorderBarView(sheet)
{
}

PersonConnectionBorderBarView::~PersonConnectionBorderBarView()
{
    // Within a destructor this runs the teardown of this class, not an override of a subclass,
    // whose part is already destroyed. After an earlier teardown the lists here are simply empty.
    teardown();
}

void PersonConnectionBorderBarView::addPersonConnectionBorderBarSubView(
    BasePersonConnectionBorderBarViewSubView *tile)
{
    if (!tile || m_subViews.contains(tile))
        return;
    m_subViews.append(tile);
    // A child added to a bar that is already on screen, or moved from another parent, stays
    // invisible until it is shown, so both branches below set the visibility themselves.
    tile->setParent(this);
    // Lines are drawn under the tiles, and only once they have points.
    if (auto *connection = qobject_cast<ConnectionPersonConnectionBorderBarViewSubView *>(tile)) {
        connection->lower();
        connection->setVisible(connection->hasPoints());
    } else {
        tile->raise();
        tile->show();
    }
}

void PersonConnectionBorderBarView::removePersonConnectionBorderBarSubView(
    BasePersonConnectionBorderBarViewSubView *tile)
{
    if (!tile || !m_subViews.contains(tile))
        return;
    tile->setUserInfo(QVariant());
    tile->setBorderBarView(nullptr);
    tile->setActionsMenu(nullptr);
    m_subViews.removeAll(tile);
    tile->hide();
    tile->setParent(nullptr);
    // Without a parent the tile has no owner left. Deletion waits for the event loop because the
    // tile may still be on the call stack, for instance when its own action removes it.
    tile->deleteLater();
}

// The width plays no part, as the frames are already set. The space above the first tile counts
// too: tiles at y 5 and y 50, each 40 high, with a bottom spacing of 6 give 90 + 6 = 96. If every
// tile is hidden, the spacing alone remains.
qint64 PersonConnectionBorderBarView::requiredHeightForWidth(qint64)
{
    if (m_subViews.isEmpty())
        return 0;
    QRect united;
    for (const QPointer<BasePersonConnectionBorderBarViewSubView> &tile : std::as_const(m_subViews)) {
        // isHidden asks about the tile itself; isVisible would be false for each tile as long as
        // the bar is not on screen.
        if (!tile || tile->isHidden())
            continue;
        united = united.isNull() ? tile->geometry() : united.united(tile->geometry());
    }
    return m_bottomSpacing + (united.isNull() ? 0 : united.y() + united.height());
}

// A family shared with a person watched earlier is skipped, so one change does not arrive twice. A
// family joined later is not watched itself, but the watch on the person's two lists reports that
// it was added.
void PersonConnectionBorderBarView::observeAllFamiliesOfPersonForChanges(Person *person)
{
    if (!person || !person->isAlive())
        return;
    QList<Family *> families = person->familiesWithPersonAsParent();
    families += person->familiesWithPersonAsChild();
    for (Family *family : std::as_const(families)) {
        if (m_familiesCurrentlyObserved.contains(family))
            continue;
        for (const char *key : {"man", "woman", "childRelations", "marriageDate"})
            m_observations.append(
                family->addObserver(QString::fromLatin1(key), this, [this] { observedValueDidChange(); }));
        m_familiesCurrentlyObserved.append(family);
    }
    if (!m_personsCurrentlyObserved.contains(person)) {
        for (const char *key : {"familiesWithPersonAsParent", "familiesWithPersonAsChild"})
            m_observations.append(
                person->addObserver(QString::fromLatin1(key), this, [this] { observedValueDidChange(); }));
        m_personsCurrentlyObserved.append(person);
    }
}

// The delay is not restarted, so a steady stream of changes cannot hold the report back. Changes
// at 0, 40 and 90 ms give one report at about 100 ms; one at 130 ms starts the next delay.
void PersonConnectionBorderBarView::observedValueDidChange()
{
    // The first change schedules the report; those that follow within the delay join it.
    if (Deferred::isPending(this, familyChangeCall))
        return;
    Deferred::call(
        this, familyChangeCall, familyChangeDelayMs, [this] { delayedObservedPersonFamilyDidChange(); });
}

bool PersonConnectionBorderBarView::isFamilyChangeReportPending() const
{
    return Deferred::isPending(const_cast<PersonConnectionBorderBarView *>(this), familyChangeCall);
}

void PersonConnectionBorderBarView::delayedObservedPersonFamilyDidChange()
{
    observedPersonFamilyDidChange();
}

void PersonConnectionBorderBarView::removeAllObservers()
{
    for (int observation : std::as_const(m_observations))
        KeyValueCoding::removeObserver(observation);
    m_observations.clear();
    m_familiesCurrentlyObserved.clear();
    m_personsCurrentlyObserved.clear();
    // Drops a report that is still waiting, so none arrives once the watch has ended.
    Deferred::cancelAll(this);
}

void PersonConnectionBorderBarView::replaceBorderBars()
{
    // The local pointer makes the second step independent of this bar, which the reset discards,
    // and turns null if the sheet is destroyed in between.
    QPointer<EditSheetView> sheet = editSheetView();
    if (!sheet)
        return;
    // Both bars go; this one stays alive until the event loop takes it.
    sheet->resetBorderViews();
    if (sheet)
        sheet->animateForChangedBorderBarViews();
}

bool PersonConnectionBorderBarView::isReadOnly() const
{
    EditSheetView *sheet = editSheetView();
    // A bar without a sheet counts as read-only, since there is nothing to carry out an edit.
    return !sheet || sheet->isInReadOnlyMode();
}

QRectF PersonConnectionBorderBarView::rectInEditSheet(const QRectF &rect) const
{
    EditSheetView *sheet = editSheetView();
    if (!sheet)
        return rect;
    // mapTo requires the sheet to be an ancestor of the bar. For a bar at (0, 300) a rectangle at
    // (10, 5) comes out at (10, 305).
    const QPoint origin = mapTo(sheet, QPoint(0, 0));
    return rect.translated(origin);
}

// Null once removeAllObservers has run or no watched person is alive; items then get no
// identifiers and resolve to no objects.
ManagedObjectContext *PersonConnectionBorderBarView::managedObjectContext() const
{
    for (Person *person : m_personsCurrentlyObserved)
        if (person->isAlive())
            return person->managedObjectContext();
    return nullptr;
}

// The tiles remain child widgets and are deleted with the bar. They lose their links here, so a
// tile that still receives an event finds no bar to act on.
void PersonConnectionBorderBarView::teardown()
{
    for (const QPointer<BasePersonConnectionBorderBarViewSubView> &tile : std::as_const(m_subViews)) {
        if (!tile)
            continue;
        tile->setUserInfo(QVariant());
        tile->setBorderBarView(nullptr);
        tile->setActionsMenu(nullptr);
    }
    m_subViews.clear();
    removeAllObservers();
    BaseEditSheetBorderBarView::teardown();
}

// The target is set but no action: until the caller adds one, hasTargetAndAction stays false. The
// read-only state is passed on once, at creation.
PersonConnectionBorderBarViewSubView *PersonConnectionBorderBarView::newPersonTile(
    Person *person, qint64 role)
{
    auto *tile = new PersonConnectionBorderBarViewSubView(person, role, this, isReadOnly());
    addPersonConnectionBorderBarSubView(tile);
    tile->setTarget(this);
    return tile;
}

PlaceholderPersonConnectionBorderBarViewSubView *PersonConnectionBorderBarView::newPlaceholderTile(
    const QString &text)
{
    auto *tile = new PlaceholderPersonConnectionBorderBarViewSubView(this);
    tile->setText(text);
    addPersonConnectionBorderBarSubView(tile);
    tile->setTarget(this);
    return tile;
}

// Registered without points, the tile starts hidden; the caller adds them and then calls
// adjustFrameToPoints.
ConnectionPersonConnectionBorderBarViewSubView *PersonConnectionBorderBarView::newConnectionTile()
{
    auto *tile = new ConnectionPersonConnectionBorderBarViewSubView(this);
    addPersonConnectionBorderBarSubView(tile);
    return tile;
}

PersonConnectionBorderBarTextSubView *PersonConnectionBorderBarView::newTextTile(const QString &text)
{
    auto *tile = new PersonConnectionBorderBarTextSubView(this);
    tile->setText(text);
    addPersonConnectionBorderBarSubView(tile);
    return tile;
}

QAction *PersonConnectionBorderBarView::addMenuItem(QMenu *menu, const QString &title, const char *actionName,
    const QList<std::pair<const char *, ManagedObject *>> &objects, std::function<void(QAction *)> action)
{
    QAction *item = menu->addAction(title);
    item->setObjectName(QLatin1String(actionName));
    ManagedObjectContext *context = managedObjectContext();
    QVariantMap identifiers;
    // A null object, or a missing context, leaves the key out. {"person", p} and {"family",
    // nullptr} store the person's identifier alone.
    for (const auto &[key, object] : objects)
        if (object && context)
            identifiers.insert(QLatin1String(key), context->idForObject(object));
    item->setProperty(representedObjectsProperty, identifiers);
    QPointer<PersonConnectionBorderBarView> self(this);
    connect(item, &QAction::triggered, this, [self, item, action = std::move(action)] {
        // The sheet can be gone while the bar and an open menu still exist; the item then does
        // nothing.
        if (self && self->editSheetView())
            action(item);
    });
    return item;
}

// An object deleted since the menu was made is absent from the result, not stale, so an action has
// to cope with a missing key.
QVariantMap PersonConnectionBorderBarView::representedObjects(const QAction *item) const
{
    QVariantMap objects;
    ManagedObjectContext *context = managedObjectContext();
    if (!item || !context)
        return objects;
    const QVariantMap identifiers = item->property(representedObjectsProperty).toMap();
    for (auto it = identifiers.cbegin(); it != identifiers.cend(); ++it) {
        ManagedObject *object = context->objectForID(it.value().toString());
        if (object && object->isAlive())
            objects.insert(it.key(), kvcVariant(object));
    }
    return objects;
}

Person *PersonConnectionBorderBarView::representedPerson(const QAction *item, const char *key) const
{
    return kvcObjectAs<Person>(representedObjects(item).value(QLatin1String(key)));
}

Family *PersonConnectionBorderBarView::representedFamily(const QAction *item, const char *key) const
{
    return kvcObjectAs<Family>(representedObjects(item).value(QLatin1String(key)));
}

// Because commit may run after the bar is gone, it must not capture the bar unguarded. It is
// skipped when nobody was chosen or the chosen person was deleted while the popover was open.
void PersonConnectionBorderBarView::chooseExistingPerson(
    QWidget *anchor, const QList<Person *> &filteredPersons, std::function<void(Person *)> commit)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    auto *widget = new PersonSelectionWidget(context);
    widget->setFilteredPersons(filteredPersons);
    // The choice outlives this bar (the bars may be replaced while the popover is open).
    widget->setCommitTargetAndAction(context, [commit = std::move(commit)](BaseFloatingWidget *committed) {
        auto *selection = static_cast<PersonSelectionWidget *>(committed);
        if (Person *chosen = selection->selectedPerson(); chosen && chosen->isAlive())
            commit(chosen);
    });
    widget->showAttachedToView(anchor ? anchor : this, QSizeF(), BaseFloatingWidget::MinYEdge);
}

bool PersonConnectionBorderBarView::canEditFamily(Family *family)
{
    return family && ObjectEditDescriptions::hasEditorForObject(family);
}

void PersonConnectionBorderBarView::requestEditForObject(ManagedObject *object)
{
    EditSheetView *sheet = editSheetView();
    if (object && sheet && sheet->editSheetViewDelegate())
        sheet->editSheetViewDelegate()->editSheetViewRequestsEditForObject(sheet, object);
}
