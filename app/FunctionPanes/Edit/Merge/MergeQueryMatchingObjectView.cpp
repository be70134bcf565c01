/*
 * Asks which existing record an incoming person, family or source corresponds to, and carries the
 * answer to the merge controller. A host picks the step for the query's entity and forwards
 * buttons, queries, size and teardown to it. The step turns the query into rows, editors and
 * trees; merging, dropping and adding all end in answer(), while the picker feeds one more
 * candidate into the same query and shows it anew. The held query pointer is the shared state: it
 * becomes null once answered or torn down, and the methods check it before use.
 */
#include "app/FunctionPanes/Edit/Merge/MergeQueryMatchingObjectView.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Merge/MergeController.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObject.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
// The first table holds the texts of the merge, the second the shared ones, such as the Cancel
// button and the names for unnamed records.
constexpr char table[] = "CoreMerge";
constexpr char common[] = "CoreCommon";

} // namespace

// The host is registered under the step's name, not its own. The types listed after the base class
// are those of the host's constructor.
KW_REGISTER_CLASS_NAMED("MergeQueryMatchingObjectView", MergeQueryMatchingObjectViewHost, MergeContentView,
    QRect, MergeController *, MergeUserQuery *)

MergeQueryMatchingObjectViewHost::MergeQueryMatchingObjectViewHost(
    const QRect &frame, MergeController *controller, MergeUserQuery *query)
    : MergeContentView(frame, controller)
    , m_step(MergeQueryMatchingObjectView::queryMatchingObjectViewForUserQuery(
          dynamic_cast<MergeMatchingObjectUserQuery *>(query), QRect(QPoint(0, 0), frame.size())))
{
    setObjectName(QStringLiteral("MergeQueryMatchingObjectViewHost"));
    // There is no step for a null query, a query of another class or an entity the factory does
    // not know. The host then stays empty, and its forwarding methods give empty lists, null or
    // false.
    if (m_step) {
        m_step->setParent(this);
        // Changing a widget's parent hides it, so it has to be shown again.
        m_step->show();
    }
}

MergeQueryMatchingObjectViewHost::~MergeQueryMatchingObjectViewHost()
{
    // Runs even if teardown() was called before, so whatever is added to teardown() must bear
    // being run twice. The call is qualified because a destructor does not dispatch to derived
    // classes.
    MergeQueryMatchingObjectViewHost::teardown();
}

QList<QAbstractButton *> MergeQueryMatchingObjectViewHost::leftAlignedBottomButtons() const
{
    return m_step ? m_step->leftAlignedBottomButtons() : QList<QAbstractButton *>();
}

QList<QAbstractButton *> MergeQueryMatchingObjectViewHost::rightAlignedBottomButtons() const
{
    return m_step ? m_step->rightAlignedBottomButtons() : QList<QAbstractButton *>();
}

MergeUserQuery *MergeQueryMatchingObjectViewHost::userQuery() const
{
    return m_step ? m_step->userQuery() : nullptr;
}

bool MergeQueryMatchingObjectViewHost::setUserQuery(MergeUserQuery *query)
{
    return m_step && m_step->setUserQuery(query);
}

void MergeQueryMatchingObjectViewHost::teardown()
{
    // The step lets go of its query and views before the host's own teardown. The QPointer is null
    // if the step was deleted earlier.
    if (m_step)
        m_step->teardown();
    MergeContentView::teardown();
}

void MergeQueryMatchingObjectViewHost::resizeEvent(QResizeEvent *event)
{
    MergeContentView::resizeEvent(event);
    // No layout manages the step, so it is made to fill the host by hand at each resize.
    if (m_step)
        m_step->setGeometry(rect());
}

// Chooses the concrete class by the exact entity name. The step comes back already filled, because
// each subclass finishes its setup in its constructor. It is given no parent here, so the caller
// has to adopt it.
MergeQueryMatchingObjectView *MergeQueryMatchingObjectView::queryMatchingObjectViewForUserQuery(
    MergeMatchingObjectUserQuery *query, const QRect &frame)
{
    if (!query)
        return nullptr;
    const QString entity = query->entityName();
    if (entity == QLatin1String("Person"))
        return new MergeQueryMatchingPersonView(frame, query);
    if (entity == QLatin1String("Family"))
        return new MergeQueryMatchingFamilyView(frame, query);
    if (entity == QLatin1String("Source"))
        return new MergeQueryMatchingSourceView(frame, query);
    return nullptr;
}

// Makes just the buttons. The lists, headers and editors depend on pure virtual methods that a
// subclass supplies, and those cannot be called while this base is being built; finishSetup() does
// that part. A null query is allowed and leaves the step without a controller.
MergeQueryMatchingObjectView::MergeQueryMatchingObjectView(
    const QRect &frame, MergeMatchingObjectUserQuery *query)
    : MergeComparisonView(frame, query ? query->userQueryController() : nullptr)
    , m_userQuery(query)
{
    setObjectName(QStringLiteral("MergeQueryMatchingObjectView"));
    auto button = [this](const char *key, const char *name, std::function<void()> action) {
        QPushButton *made = bottomButtonWithTitle(L(table, key), std::move(action), this);
        made->setObjectName(QLatin1String(name));
        made->hide();
        return made;
    };
    m_dropButton =
        button("_Merge_QueryMatchingObject_DropObject", "dropObjectButton", [this] { dropObject(); });
    m_addAsNewButton = button(
        "_Merge_QueryMatchingObject_AddAsNewObject", "addAsNewObjectButton", [this] { addAsNewObject(); });
    // The lambda captures this and reads the member at the click, when it has long been assigned;
    // capturing the pointer itself would take it before the assignment.
    m_selectOtherButton = button("_Merge_QueryMatchingObject_SelectOtherObject", "selectOtherObjectButton",
        [this] { selectOtherObject(m_selectOtherButton); });
    m_mergeButton = button("_Merge_QueryMatchingObject_MergeWithSelectedObject",
        "mergeWithSelectedObjectButton", [this] { mergeWithSelectedObject(); });
    // Nothing is selected yet; updateViewForSelectedObject() enables it once a candidate is.
    m_mergeButton->setEnabled(false);
}

void MergeQueryMatchingObjectView::finishSetup()
{
    // The containers must exist before the update puts editors and trees into them.
    setupSubviews();
    updateViewForChangedUserQuery();
}

MergeUserQuery *MergeQueryMatchingObjectView::userQuery() const
{
    return m_userQuery;
}

bool MergeQueryMatchingObjectView::setUserQuery(MergeUserQuery *query)
{
    auto *matching = dynamic_cast<MergeMatchingObjectUserQuery *>(query);
    // A step serves one entity: a person step refuses a family query, returns false and keeps what
    // it shows. A null query is accepted and empties the step.
    if (query && (!matching || matching->entityName() != modelEntityName()))
        return false;
    // Setting the held query again must not tear it down, so it is just shown afresh. A query
    // already answered is no longer held and is not torn down here either.
    if (matching != m_userQuery) {
        if (m_userQuery)
            m_userQuery->teardown();
        m_userQuery = matching;
    }
    updateViewForChangedUserQuery();
    return true;
}

QList<QAbstractButton *> MergeQueryMatchingObjectView::leftAlignedBottomButtons() const
{
    QList<QAbstractButton *> buttons;
    // This is the order in which the buttons are handed out; one already deleted is left out.
    for (QPushButton *button : {m_dropButton.data(), m_addAsNewButton.data(), m_selectOtherButton.data()}) {
        if (button)
            buttons.append(button);
    }
    return buttons;
}

QList<QAbstractButton *> MergeQueryMatchingObjectView::rightAlignedBottomButtons() const
{
    return m_mergeButton ? QList<QAbstractButton *> {m_mergeButton.data()} : QList<QAbstractButton *>();
}

void MergeQueryMatchingObjectView::updateViewForChangedUserQuery()
{
    // Rebuilds the whole step from the query, or empties it when there is none. The rows are
    // complete before the list reloads, because numberOfRows() and configureCell() serve from
    // them.
    m_rows.clear();
    if (m_userQuery) {
        for (const QVariantMap &information : m_userQuery->compareObjectsInformation()) {
            Row row;
            row.mainText = mainInfoTextForCompareObjectInformation(information);
            row.additionalText = additionalInfoTextForCompareObjectInformation(information);
            // A missing score reads as 0.
            row.score = double(information.value(QLatin1String(MergeQueryKeys::compareScore)).toFloat());
            m_rows.append(row);
        }
    }
    reloadList();
    // The old views go first, otherwise the new ones would join them in the same containers.
    removeOldView(m_treeForObjectToMerge);
    removeOldView(m_editorForObjectToMerge);
    ManagedObject *incoming = m_userQuery ? m_userQuery->objectToMergeForMainContext() : nullptr;
    // Source steps have no bottom containers, so they get no tree.
    if (usesBottomContainers())
        m_treeForObjectToMerge = addAndReturnInteractiveTreeViewForManagedObject(
            incoming, 4, bottomContainerViewForObjectToMerge());
    m_editorForObjectToMerge = addAndReturnEditSheetViewToContainerView(topContainerViewForObjectToMerge());
    if (m_editorForObjectToMerge) {
        // The delegate is set before the rebuild, so that it is in place to name the editor's
        // content views.
        m_editorForObjectToMerge->setEditSheetViewDelegate(this);
        m_editorForObjectToMerge->rebuildWithRootObject(incoming);
    }
    // A changed query starts without a selection. This also removes the views of the candidate
    // shown before, which may belong to the former query.
    updateViewForSelectedObject(nullptr);
}

void MergeQueryMatchingObjectView::updateViewForSelectedObject(ManagedObject *candidate)
{
    // Merging needs a candidate, so the button follows the selection.
    if (m_mergeButton)
        m_mergeButton->setEnabled(candidate != nullptr);
    removeOldView(m_treeForCandidate);
    removeOldView(m_editorForCandidate);
    if (candidate) {
        if (usesBottomContainers())
            m_treeForCandidate = addAndReturnInteractiveTreeViewForManagedObject(
                candidate, 0, bottomContainerViewForSelectedPossiblyMatchingObject());
        m_editorForCandidate =
            addAndReturnEditSheetViewToContainerView(topContainerViewForSelectedPossiblyMatchingObject());
        if (m_editorForCandidate) {
            m_editorForCandidate->setEditSheetViewDelegate(this);
            m_editorForCandidate->rebuildWithRootObject(candidate);
        }
    }
    // The candidate's containers and the hint to select one take turns: with a candidate the
    // containers show, without one the hint does. The check allows for a step that lacks a
    // container.
    for (QWidget *container : {topContainerViewForSelectedPossiblyMatchingObject(),
             bottomContainerViewForSelectedPossiblyMatchingObject()}) {
        if (container)
            container->setVisible(candidate != nullptr);
    }
    setShowSelectDescription(candidate == nullptr);
}

void MergeQueryMatchingObjectView::selectionChanged(int row)
{
    // Once the query is answered the pointer is null, so a late change of selection clears the
    // candidate's side instead of reading the answered query.
    updateViewForSelectedObject(
        m_userQuery ? m_userQuery->possibleObjectForMainContextAtIndex(row) : nullptr);
}

int MergeQueryMatchingObjectView::numberOfRows() const
{
    return int(m_rows.size());
}

void MergeQueryMatchingObjectView::configureCell(MergeComparisonCellView *cell, int row) const
{
    // The row must lie between 0 and numberOfRows() - 1. The cell is filled from the cached texts
    // and does not touch the query.
    const Row &values = m_rows.at(row);
    cell->setScore(values.score);
    cell->setTexts(values.mainText, values.additionalText);
}

QString MergeQueryMatchingObjectView::mainInfoTextForCompareObjectInformation(
    const QVariantMap &information) const
{
    ManagedObject *object = m_userQuery
        ? m_userQuery->possibleObjectForMainContextForCompareObjectsInformation(information)
        : nullptr;
    const QString entity = m_userQuery ? m_userQuery->entityName() : QString();
    auto orUnnamed = [](const QString &text, const char *key) {
        return text.isEmpty() ? L(common, key) : text;
    };
    if (entity == QLatin1String("Person")) {
        auto *person = dynamic_cast<Person *>(object);
        return orUnnamed(person ? person->fullName().trimmed() : QString(), "_Common_UnnamedPerson");
    }
    if (entity == QLatin1String("Family")) {
        auto *family = dynamic_cast<Family *>(object);
        return orUnnamed(family ? family->familyName().trimmed() : QString(), "_Common_UnnamedFamily");
    }
    if (entity == QLatin1String("Source"))
        return orUnnamed(
            object ? object->stringValue(QStringLiteral("title")) : QString(), "_Common_UnnamedSource");
    return QString();
}

QString MergeQueryMatchingObjectView::additionalInfoTextForCompareObjectInformation(
    const QVariantMap &information) const
{
    ManagedObject *object = m_userQuery
        ? m_userQuery->possibleObjectForMainContextForCompareObjectsInformation(information)
        : nullptr;
    // A record that was found implies a query, so the query is used below without a further check.
    // Unlike the name, a missing date has no substitute text and stays empty.
    if (!object)
        return QString();
    const QString entity = m_userQuery->entityName();
    if (entity == QLatin1String("Person"))
        return object->stringValue(QStringLiteral("cached_birthDate"));
    if (entity == QLatin1String("Family"))
        return object->stringValue(QStringLiteral("cached_marriageDate"));
    if (entity == QLatin1String("Source"))
        return object->stringValue(QStringLiteral("date"));
    return QString();
}

void MergeQueryMatchingObjectView::answer(int selectedIndex, int result)
{
    // Every answer comes through here. The local pointer keeps the query usable after the member
    // is cleared; a second call, such as a double click after a press of the button, finds null
    // and returns. Without a controller nothing changes and the query stays held.
    MergeMatchingObjectUserQuery *query = m_userQuery;
    MergeController *controller = query ? query->userQueryController() : nullptr;
    if (!query || !controller)
        return;
    // Once per query: the step lets go of it before the controller moves on.
    m_userQuery = nullptr;
    if (m_mergeButton)
        m_mergeButton->setEnabled(false);
    // The index and the result are stored before the controller is told, so that it finds a
    // complete query. The index is the row for a merge and -1 for a drop or an addition, which
    // have no candidate.
    query->selectCompareObjectInformationAtIndex(selectedIndex);
    query->setResult(result);
    // Stays the last statement: the controller moves on from here and may replace this step, so no
    // member is touched afterwards.
    controller->delegateDidFinishUserQuery(query, false);
}

void MergeQueryMatchingObjectView::mergeWithSelectedObject()
{
    // A double click arrives here too, without passing the button and its enabled state, so the
    // selection is checked again.
    const int row = selectedRow();
    if (row < 0)
        return;
    answer(row, MergeMatchingObjectUserQuery::Merge);
}

void MergeQueryMatchingObjectView::confirm(
    const char *message, const char *informative, const char *button, int result)
{
    // One confirmation at a time. The pointer clears itself when the closed box is deleted, after
    // which the question can be asked again.
    if (!m_userQuery || m_alert)
        return;
    MergeController *controller = mergeController();
    // Names the incoming record in the informative text; without a controller the name is left
    // empty.
    const QString description = controller
        ? controller->objectDescriptionForManagedObject(m_userQuery->objectToMergeForMainContext())
        : QString();
    auto *alert =
        new QMessageBox(QMessageBox::Warning, QString(), L(table, message), QMessageBox::NoButton, window());
    alert->setObjectName(QStringLiteral("mergeQueryMatchingObjectAlert"));
    alert->setInformativeText(LF(table, informative, description));
    alert->addButton(L(common, "_Common_CancelButton"), QMessageBox::RejectRole)
        ->setObjectName(QStringLiteral("firstButton"));
    QPushButton *confirmButton = alert->addButton(L(table, button), QMessageBox::AcceptRole);
    confirmButton->setObjectName(QStringLiteral("secondButton"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    m_alert = alert;
    // Just the confirming button leads to an answer; Cancel, Escape or closing the box leave the
    // query open. For a drop the call is answer(-1, Drop). With this as the context, the
    // connection ends if the step is deleted first.
    connect(alert, &QMessageBox::finished, this, [this, alert, confirmButton, result] {
        if (alert->clickedButton() == confirmButton)
            answer(-1, result);
    });
    // Returns at once instead of waiting, so the choice arrives through the signal connected
    // above.
    alert->open();
}

void MergeQueryMatchingObjectView::dropObject()
{
    // Nothing is dropped here. The result passed along reaches the query once the user confirms.
    confirm("_Merge_QueryMatchingObject_DropObject_Alert_MessageText",
        "_Merge_QueryMatchingObject_DropObject_Alert_InformativeText",
        "_Merge_QueryMatchingObject_DropObject_Alert_DropButtonTitle", MergeMatchingObjectUserQuery::Drop);
}

void MergeQueryMatchingObjectView::addAsNewObject()
{
    confirm("_Merge_QueryMatchingObject_AddAsNewObject_Alert_MessageText",
        "_Merge_QueryMatchingObject_AddAsNewObject_Alert_InformativeText",
        "_Merge_QueryMatchingObject_AddAsNewObject_Alert_AddAsNewObjectButtonTitle",
        MergeMatchingObjectUserQuery::AddAsNew);
}

void MergeQueryMatchingObjectView::showSelectionWidget(BaseFloatingWidget *widget, QWidget *anchor)
{
    // A picker still open gives way to the new one. It is deleted later, not at once, in case one
    // of its own events is being handled.
    if (m_selectionWidget) {
        m_selectionWidget->close();
        m_selectionWidget->deleteLater();
    }
    m_selectionWidget = widget;
    // The target is set before the picker appears, so no commit can miss it.
    widget->setCommitTargetAndAction(this, &MergeQueryMatchingObjectView::selectOtherObjectWidgetDidCommit);
    widget->showAttachedToView(
        anchor ? anchor : static_cast<QWidget *>(this), QSizeF(), BaseFloatingWidget::MinYEdge);
}

void MergeQueryMatchingObjectView::selectOtherObjectWidgetDidCommit(BaseFloatingWidget *widget)
{
    ManagedObject *object = widget ? objectCommittedBy(widget) : nullptr;
    // Nothing happens if the picker yields no record of the step's kind, or if the query was
    // answered while the picker was open.
    if (!object || !m_userQuery)
        return;
    // The picked record becomes one more candidate, not an answer. The step is then rebuilt with
    // nothing selected, so the user still has to select the record and merge.
    m_userQuery->addPossiblyMatchingObjectToUserQuery(object);
    updateViewForChangedUserQuery();
}

QStringList MergeQueryMatchingObjectView::contentSubViewClassNamesForEditSheetView(
    EditSheetView *, ManagedObject *rootObject)
{
    // Content is named just for a root object of the step's own entity; a null root or another
    // kind of record gets none.
    if (!rootObject || rootObject->entityName() != modelEntityName())
        return {};
    return contentSubViewClassNames();
}

void MergeQueryMatchingObjectView::teardown()
{
    // Closing the box counts as a cancel, so no answer is sent.
    if (m_alert)
        m_alert->close();
    if (m_selectionWidget) {
        m_selectionWidget->close();
        m_selectionWidget->deleteLater();
    }
    removeOldView(m_treeForObjectToMerge);
    removeOldView(m_editorForObjectToMerge);
    removeOldView(m_treeForCandidate);
    removeOldView(m_editorForCandidate);
    // The query is let go, not torn down; setUserQuery() is where a replaced one is. Callbacks
    // that still arrive find null and do nothing.
    m_userQuery = nullptr;
    MergeComparisonView::teardown();
}

// MARK: the three kinds

namespace {
// Gives the context the pickers choose from, that of the primary database for the main thread.
// Without a controller it is null, and the pickers then do not open.
ManagedObjectContext *primaryContext(const MergeContentView *step)
{
    MergeController *controller = step->mergeController();
    return controller ? controller->mainThreadCoreDataPackageManagedObjectContextForPrimaryDatabase()
                      : nullptr;
}
} // namespace

MergeQueryMatchingPersonView::MergeQueryMatchingPersonView(
    const QRect &frame, MergeMatchingObjectUserQuery *query)
    : MergeQueryMatchingObjectView(frame, query)
{
    // Called here and not in the base constructor, because by now virtual calls reach this class's
    // own texts and entity name.
    finishSetup();
}

QString MergeQueryMatchingPersonView::objectToMergeHeaderText() const
{
    return L(table, "_Merge_QueryMatchingObject_PersonToMerge_Header");
}

QString MergeQueryMatchingPersonView::possiblyMatchingObjectsHeaderText() const
{
    return L(table, "_Merge_QueryMatchingObject_PossiblyMatchingPerson_Header");
}

QString MergeQueryMatchingPersonView::selectPossiblyMatchingObjectDescription() const
{
    return L(table, "_Merge_QueryMatchingObject_PossiblyMatchingObjectDescription_Person");
}

void MergeQueryMatchingPersonView::selectOtherObject(QWidget *sender)
{
    if (ManagedObjectContext *context = primaryContext(this))
        showSelectionWidget(new PersonSelectionWidget(context), sender);
}

ManagedObject *MergeQueryMatchingPersonView::objectCommittedBy(BaseFloatingWidget *widget) const
{
    // The cast gives null for a picker of another class, which the commit treats as nothing
    // chosen.
    auto *persons = qobject_cast<PersonSelectionWidget *>(widget);
    return persons ? persons->selectedPerson() : nullptr;
}

MergeQueryMatchingFamilyView::MergeQueryMatchingFamilyView(
    const QRect &frame, MergeMatchingObjectUserQuery *query)
    : MergeQueryMatchingObjectView(frame, query)
{
    finishSetup();
}

QString MergeQueryMatchingFamilyView::objectToMergeHeaderText() const
{
    return L(table, "_Merge_QueryMatchingObject_FamilyToMerge_Header");
}

QString MergeQueryMatchingFamilyView::possiblyMatchingObjectsHeaderText() const
{
    return L(table, "_Merge_QueryMatchingObject_PossiblyMatchingFamily_Header");
}

QString MergeQueryMatchingFamilyView::selectPossiblyMatchingObjectDescription() const
{
    return L(table, "_Merge_QueryMatchingObject_PossiblyMatchingObjectDescription_Family");
}

void MergeQueryMatchingFamilyView::selectOtherObject(QWidget *sender)
{
    ManagedObjectContext *context = primaryContext(this);
    if (!context)
        return;
    // Families use the general picker, which has to be told what to list and to allow a single
    // choice before it is shown.
    auto *widget = new ObjectSelectionWidget(context);
    widget->setSelectButtonTitle(L(common, "_Common_SelectButton"));
    widget->setEntityNameToFetch(QStringLiteral("Family"));
    widget->setAllowsMultiselect(false);
    showSelectionWidget(widget, sender);
}

ManagedObject *MergeQueryMatchingFamilyView::objectCommittedBy(BaseFloatingWidget *widget) const
{
    auto *objects = qobject_cast<ObjectSelectionWidget *>(widget);
    const QVariantList selected = objects ? objects->selectedObjects() : QVariantList();
    // An empty selection gives null, so last() is never called on an empty list.
    return selected.isEmpty() ? nullptr : kvcObjectAs<Family>(selected.last());
}

MergeQueryMatchingSourceView::MergeQueryMatchingSourceView(
    const QRect &frame, MergeMatchingObjectUserQuery *query)
    : MergeQueryMatchingObjectView(frame, query)
{
    finishSetup();
}

QString MergeQueryMatchingSourceView::objectToMergeHeaderText() const
{
    return L(table, "_Merge_QueryMatchingObject_SourceToMerge_Header");
}

QString MergeQueryMatchingSourceView::possiblyMatchingObjectsHeaderText() const
{
    return L(table, "_Merge_QueryMatchingObject_PossiblyMatchingSource_Header");
}

QString MergeQueryMatchingSourceView::selectPossiblyMatchingObjectDescription() const
{
    return L(table, "_Merge_QueryMatchingObject_PossiblyMatchingObjectDescription_Source");
}

void MergeQueryMatchingSourceView::selectOtherObject(QWidget *sender)
{
    // The picker is attached to the button that was pressed, or to the step itself if the sender
    // is null.
    if (ManagedObjectContext *context = primaryContext(this))
        showSelectionWidget(new SourceSelectionWidget(context), sender);
}

ManagedObject *MergeQueryMatchingSourceView::objectCommittedBy(BaseFloatingWidget *widget) const
{
    auto *sources = qobject_cast<SourceSelectionWidget *>(widget);
    const QVariantList selected = sources ? sources->selectedSources() : QVariantList();
    // Takes the first of the selected sources; further ones are not added as candidates.
    return selected.isEmpty() ? nullptr : kvcObjectAs<Source>(selected.first());
}
