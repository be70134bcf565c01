/*
 * Runs the merge step in which the user picks one of several stored objects as the answer to a
 * query. A changed query goes through updateViewForChangedUserQuery(), which rebuilds the rows and
 * the left-hand views and clears the right side. A later selection goes from selectionChanged()
 * through objectForRow() to updateViewForSelectedObject(), which rebuilds the right side. The row
 * number ties these together: a row in m_rows has the same position as its entry in the query, and
 * selectObject() sends that position back. A null m_userQuery means that no question is open, and
 * the methods here accept that state.
 */
#include "app/FunctionPanes/Edit/Merge/MergeSelectCorrectObjectView.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/View/Maps/MapKitView.h"

#include "KinweaveCore/Merge/MergeController.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QPushButton>

// The types after the base class repeat the constructor's parameters in order, so a change to the
// constructor has to be made here as well.
KW_REGISTER_CLASS(MergeSelectCorrectObjectView, MergeContentView, QRect, MergeController *, MergeUserQuery *)

namespace {
constexpr char table[] = "CoreMerge";

// False for a null query too, so without a query the three text methods below fall back to the
// base class's wording.
bool isPlaceQuery(const MergeSelectCorrectObjectUserQuery *query)
{
    return query && query->entityName() == QLatin1String("Place");
}
} // namespace

// A query of another type becomes null in the cast, and the step then starts without a question
// instead of failing.
MergeSelectCorrectObjectView::MergeSelectCorrectObjectView(
    const QRect &frame, MergeController *controller, MergeUserQuery *query)
    : MergeComparisonView(frame, controller)
    , m_userQuery(dynamic_cast<MergeSelectCorrectObjectUserQuery *>(query))
{
    setObjectName(QStringLiteral("MergeSelectCorrectObjectView"));
    m_selectButton = bottomButtonWithTitle(
        L(table, "_Merge_SelectCorrectObject_SelectObject"), [this] { selectObject(); }, this);
    m_selectButton->setObjectName(QStringLiteral("selectObjectButton"));
    m_selectButton->setEnabled(false);
    m_selectButton->hide();
    setupSubviews();
    // The first query is already stored by the initialiser list, so setUserQuery() is not needed;
    // this call fills the page for it, or leaves the list empty if it is null.
    updateViewForChangedUserQuery();
}

MergeUserQuery *MergeSelectCorrectObjectView::userQuery() const
{
    return m_userQuery;
}

// Null is a valid argument: it empties the page and returns true. A non-null query of the wrong
// type returns false and leaves the current query and views as they were.
bool MergeSelectCorrectObjectView::setUserQuery(MergeUserQuery *query)
{
    auto *select = dynamic_cast<MergeSelectCorrectObjectUserQuery *>(query);
    if (query && !select)
        return false;
    // Passing the current query again must not tear it down, since it stays in use; the views are
    // still refreshed below. A query answered through selectObject() has already been let go, so
    // it is not torn down here either.
    if (select != m_userQuery) {
        if (m_userQuery)
            m_userQuery->teardown();
        m_userQuery = select;
    }
    updateViewForChangedUserQuery();
    return true;
}

QList<QAbstractButton *> MergeSelectCorrectObjectView::rightAlignedBottomButtons() const
{
    // The button is held by a QPointer, so after its destruction this gives an empty list, not a
    // list with a null entry.
    return m_selectButton ? QList<QAbstractButton *> {m_selectButton.data()} : QList<QAbstractButton *>();
}

QString MergeSelectCorrectObjectView::objectToMergeHeaderText() const
{
    return isPlaceQuery(m_userQuery) ? L(table, "_Merge_SelectCorrectObject_PlaceToMerge_Header")
                                     : MergeComparisonView::objectToMergeHeaderText();
}

QString MergeSelectCorrectObjectView::possiblyMatchingObjectsHeaderText() const
{
    return isPlaceQuery(m_userQuery) ? L(table, "_Merge_SelectCorrectObject_PossiblyMatchingPlace_Header")
                                     : MergeComparisonView::possiblyMatchingObjectsHeaderText();
}

QString MergeSelectCorrectObjectView::selectPossiblyMatchingObjectDescription() const
{
    return isPlaceQuery(m_userQuery) ? L(table, "_Merge_SelectCorrectObject_SelectPlace_Description")
                                     : MergeComparisonView::selectPossiblyMatchingObjectDescription();
}

// Looks the object up by its ID on each call, so the rows hold no object pointers that could go
// stale. Without a query, or with a row outside the list, the result is null: with three rows, 0
// to 2 are looked up, while -1 and 3 give null.
ManagedObject *MergeSelectCorrectObjectView::objectForRow(int row) const
{
    if (!m_userQuery || row < 0 || row >= m_rows.size())
        return nullptr;
    return m_userQuery->objectForMainContextForObjectID(m_rows.at(row).objectID);
}

// The row must lie within numberOfRows(), as it is not checked here. The texts were worked out
// when the query was set, so filling a cell needs no object lookup.
void MergeSelectCorrectObjectView::configureCell(MergeComparisonCellView *cell, int row) const
{
    cell->setTexts(m_rows.at(row).mainText, m_rows.at(row).additionalText);
}

void MergeSelectCorrectObjectView::selectObject()
{
    const int row = selectedRow();
    // Query and controller are copied to locals because the member is cleared before they are
    // used, and the controller is reached through the query.
    MergeSelectCorrectObjectUserQuery *query = m_userQuery;
    MergeController *controller = query ? query->userQueryController() : nullptr;
    if (row < 0 || !controller)
        return;
    // Once per query: the step lets go of it before the controller moves on.
    m_userQuery = nullptr;
    m_selectButton->setEnabled(false);
    // The answer goes into the query before the controller hears that it is finished. The row can
    // serve directly as the index because m_rows has one entry for each possible object, in the
    // same order.
    query->selectPossibleObjectInformationAtIndex(row);
    controller->delegateDidFinishUserQuery(query, false);
}

void MergeSelectCorrectObjectView::updateViewForChangedUserQuery()
{
    m_rows.clear();
    MergeController *controller = mergeController();
    if (m_userQuery) {
        // An entry whose object can't be found still gets a row, with empty texts, so that
        // positions keep matching the query. With entries A, B and C and no object for B, C stays
        // at row 2; leaving B out would move C to row 1, and choosing it would answer with B.
        for (const QVariantMap &information : m_userQuery->possibleObjectsInformation()) {
            Row row;
            row.objectID = information.value(QLatin1String(MergeQueryKeys::objectID)).toString();
            ManagedObject *object = m_userQuery->objectForMainContextForObjectID(row.objectID);
            if (object && controller)
                row.mainText = controller->objectDescriptionForManagedObject(object);
            // The cast gives null for a missing object as well as for one that is no BaseObject,
            // and the date then stays empty.
            if (auto *base = dynamic_cast<BaseObject *>(object))
                row.additionalText = base->objectDescriptionDate();
            m_rows.append(row);
        }
    }
    // The list is reloaded after m_rows is complete, since numberOfRows() and configureCell() read
    // from it.
    reloadList();
    updateTopLeftView();
    updateBottomLeftView();
    // The previous selection belonged to the old rows, so the right side is emptied, the button
    // disabled and the prompt to select shown again.
    updateViewForSelectedObject(nullptr);
}

// Returns null if no editor could be added to the container. The delegate is set before the
// rebuild because this class names the panes for the root object, in
// contentSubViewClassNamesForEditSheetView().
EditSheetView *MergeSelectCorrectObjectView::addEditorWithRoot(QWidget *container, ManagedObject *root)
{
    EditSheetView *editor = addAndReturnEditSheetViewToContainerView(container);
    if (editor) {
        editor->setEditSheetViewDelegate(this);
        editor->rebuildWithRootObject(root);
    }
    return editor;
}

void MergeSelectCorrectObjectView::updateTopLeftView()
{
    // The old view goes first in every case, so a query without a usable event leaves the area
    // empty instead of showing the event of the previous query.
    removeOldView(m_topLeftView);
    ManagedObject *event = m_userQuery
        ? m_userQuery->objectForMainContextForObjectID(m_userQuery->objectIDForTopContextView())
        : nullptr;
    if (dynamic_cast<PersonEvent *>(event) || dynamic_cast<FamilyEvent *>(event))
        m_topLeftView = addEditorWithRoot(topContainerViewForObjectToMerge(), event);
}

void MergeSelectCorrectObjectView::updateBottomLeftView()
{
    removeOldView(m_bottomLeftView);
    ManagedObject *owner = m_userQuery
        ? m_userQuery->objectForMainContextForObjectID(m_userQuery->objectIDForBottomContextView())
        : nullptr;
    // A null owner fails both casts, so it needs no test of its own; like an owner of another
    // type, it gets no tree.
    if (dynamic_cast<Person *>(owner) || dynamic_cast<Family *>(owner))
        m_bottomLeftView =
            addAndReturnInteractiveTreeViewForManagedObject(owner, 4, bottomContainerViewForObjectToMerge());
}

// A row outside the list, such as -1, becomes a null object and so clears the right side.
void MergeSelectCorrectObjectView::selectionChanged(int row)
{
    updateViewForSelectedObject(objectForRow(row));
}

void MergeSelectCorrectObjectView::updateViewForSelectedObject(ManagedObject *object)
{
    // The query is tested along with the object, so the button can't come back on once the
    // question has been answered or the step torn down.
    if (m_selectButton)
        m_selectButton->setEnabled(object != nullptr && m_userQuery);
    for (QWidget *container : {topContainerViewForSelectedPossiblyMatchingObject(),
             bottomContainerViewForSelectedPossiblyMatchingObject()}) {
        if (container)
            container->setVisible(object != nullptr);
    }
    setShowSelectDescription(object == nullptr);
    removeOldView(m_topRightView);
    removeOldView(m_bottomRightView);
    // An object that is not a Place still counts as selected for the button and the containers,
    // but gets neither editor nor map.
    auto *place = dynamic_cast<Place *>(object);
    if (!place)
        return;
    m_topRightView = addEditorWithRoot(topContainerViewForSelectedPossiblyMatchingObject(), place);
    if (MapKitView *map = addAndReturnMapKitViewToContainerView(
            bottomContainerViewForSelectedPossiblyMatchingObject(), place)) {
        map->setObjectsForPlaces({place});
        m_bottomRightView = map;
    }
}

// Null while the top left area is empty. The member is typed as a plain QWidget, hence the cast.
EditSheetView *MergeSelectCorrectObjectView::editorOfObjectToMerge() const
{
    return qobject_cast<EditSheetView *>(m_topLeftView.data());
}

// Chooses the panes by the type of the root object, so one delegate serves both the event editor
// on the left and the place editor on the right. The panes are named by strings that the compiler
// can't check: renaming a pane class means changing its name here too. An unknown type gets an
// empty list.
QStringList MergeSelectCorrectObjectView::contentSubViewClassNamesForEditSheetView(
    EditSheetView *, ManagedObject *rootObject)
{
    if (dynamic_cast<Person *>(rootObject))
        return personContentSubViewClassNames();
    if (dynamic_cast<PersonEvent *>(rootObject))
        return {QStringLiteral("EditPersonEventSheetPane_TitleContentView"),
            QStringLiteral("SharedEditSheetContentSubView_PlaceContentView"),
            QStringLiteral("EditPersonEventSheetPane_EventPropertiesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
            QStringLiteral("SharedEditSheetContentSubView_MediaContentView"),
            QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate"),
            QStringLiteral("SharedEditSheetContentSubView_ToDosContentView")};
    if (dynamic_cast<Family *>(rootObject))
        return familyContentSubViewClassNames()
            + QStringList {QStringLiteral("SharedEditSheetContentSubView_MediaContentView"),
                QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
                QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
                QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
                QStringLiteral("SharedEditSheetContentSubView_Associates"),
                QStringLiteral("SharedEditSheetContentSubView_ToDosContentView"),
                QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")};
    if (dynamic_cast<FamilyEvent *>(rootObject))
        return {QStringLiteral("EditFamilyEventSheetPane_TitleContentView"),
            QStringLiteral("EditFamilyEventSheetPane_EventPropertiesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
            QStringLiteral("SharedEditSheetContentSubView_PlaceContentView"),
            QStringLiteral("SharedEditSheetContentSubView_MediaContentView"),
            QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_ToDosContentView"),
            QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")};
    if (dynamic_cast<Place *>(rootObject))
        return {QStringLiteral("EditPlaceSheetPane_TitleContentView"),
            QStringLiteral("EditPlaceSheetPane_NameContentView"),
            QStringLiteral("EditPlaceSheetPane_CoordinateContentView"),
            QStringLiteral("SharedEditSheetContentSubView_MediaContentView"),
            QStringLiteral("SharedEditSheetContentSubView_LabelsContentView"),
            QStringLiteral("EditPlaceSheetPane_EventsContentView"),
            QStringLiteral("SharedEditSheetContentSubView_NotesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_SourcesContentView"),
            QStringLiteral("SharedEditSheetContentSubView_ToDosContentView")};
    return {};
}

// The four views are removed before the base class tears down its own part. The query is only let
// go, not torn down as in setUserQuery(); with the pointer null, a late selection finds no object
// and selectObject() returns early.
void MergeSelectCorrectObjectView::teardown()
{
    removeOldView(m_topLeftView);
    removeOldView(m_bottomLeftView);
    removeOldView(m_topRightView);
    removeOldView(m_bottomRightView);
    m_userQuery = nullptr;
    MergeComparisonView::teardown();
}
