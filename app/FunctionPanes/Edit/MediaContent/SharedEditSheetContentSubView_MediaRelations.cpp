/*
 * Lists the records that a medium is attached to, one row for each relation, and lets the user
 * attach more records, open one, remove a link or, for pictures, set the region checkbox. The rows
 * are answered from an array that updateRows refills at construction and after records were added.
 * Rows and menu choices are resolved through liveRelation, so a stale row shows empty values and
 * takes no changes. Removing the last link deletes the medium itself after a question, which the
 * media box of a record uses as well.
 */
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaRelations.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMenu>
#include <QPushButton>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_MediaRelations)

namespace {
QString text(const char *key)
{
    return L(MediaContentKeys::TextTable, key);
}

// Must stay the position of the "region" column in listColumns: icon 0, description 1, region 2.
constexpr qint64 regionColumn = 2;
} // namespace

// m_canAssignRegions is worked out from m_baseMedia, so that member has to be initialized first;
// C++ takes the order from the class declaration, not from this list. A root object that is not a
// medium leaves the pointer null, the flag false and the list empty.
SharedEditSheetContentSubView_MediaRelations::SharedEditSheetContentSubView_MediaRelations(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_baseMedia(contentView ? dynamic_cast<BaseMedia *>(contentView->rootObject()) : nullptr)
    , m_canAssignRegions(dynamic_cast<MediaPicture *>(m_baseMedia) != nullptr)
{
    watchRootObject(m_baseMedia, {QStringLiteral("mediaContainerRelations")});
    updateRows();
}

SharedEditSheetContentSubView_MediaRelations::~SharedEditSheetContentSubView_MediaRelations() = default;

void SharedEditSheetContentSubView_MediaRelations::updateRows()
{
    // The array and the set of watched relations are exchanged together inside this function, so
    // the watched objects are those that the rows show.
    reloadRowsAnnouncingCount([this] {
        m_mediaRelationsArray = m_baseMedia && m_baseMedia->isAlive() ? m_baseMedia->mediaContainerRelations()
                                                                      : QList<MediaRelation *>();
        QList<ManagedObject *> watched(m_mediaRelationsArray.cbegin(), m_mediaRelationsArray.cend());
        watchRows(watched, {QStringLiteral("mediaRelationAssignment")});
    });
}

// Gives null unless the row's object is a live relation that still hangs on this medium. Rows can
// be asked about after their relation has gone, so the methods that read or change a row start
// here.
MediaRelation *SharedEditSheetContentSubView_MediaRelations::liveRelation(const QVariant &object) const
{
    auto *relation = kvcObjectAs<MediaRelation>(object);
    return relation && relation->isAlive() && relation->baseMedia() == m_baseMedia ? relation : nullptr;
}

QString SharedEditSheetContentSubView_MediaRelations::title() const
{
    return text("_SharedEditSheetContentSubView_MediaRelations_Title");
}

QString SharedEditSheetContentSubView_MediaRelations::countDisplayString() const
{
    return countString(
        m_baseMedia && m_baseMedia->isAlive() ? m_baseMedia->mediaContainerRelations().size() : 0);
}

const QList<EditSheetListColumn> &SharedEditSheetContentSubView_MediaRelations::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // Both lists are built once and shared by the boxes of this class, which lets the method
    // return a reference.
    static const QList<EditSheetListColumn> withoutRegions = {
        Column::imageColumn("icon", "PersonEventTableHeader"),
        {.key = "description",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Description",
            .width = Column::shareLessFixedColumns(1.0f),
            .cell = Cell::Label,
            .sortValue = {}},
    };
    // The region column is appended to the shorter list, so icon and description keep the indexes
    // 0 and 1 in both and valueForRow needs just one switch.
    static const QList<EditSheetListColumn> withRegions = withoutRegions
        + QList<EditSheetListColumn> {{.key = "region",
            .image = "HasMediaRelationAssignmentTableHeader",
            .width = Column::fixed(48),
            .cell = Cell::Checkbox,
            .sortValue = {}}};
    return m_canAssignRegions ? withRegions : withoutRegions;
}

QVariant SharedEditSheetContentSubView_MediaRelations::representedObjectForRow(qint64 row)
{
    return row >= 0 && row < m_mediaRelationsArray.size() ? kvcVariant(m_mediaRelationsArray.at(row))
                                                          : QVariant();
}

// A stale relation, or one without a record, gives an empty value in each column.
QVariant SharedEditSheetContentSubView_MediaRelations::valueForRow(const QVariant &object, qint64 column)
{
    MediaRelation *relation = liveRelation(object);
    MediaContainer *container = relation ? relation->mediaContainer() : nullptr;
    if (!container)
        return QVariant();
    switch (column) {
    case 0:
        return imageValue(ListDisplayKeys::objectIcon(container));
    case 1:
        return container->objectDescription();
    case regionColumn:
        // The checkbox cell gets a number, 1 for set and 0 for not set, instead of a bool.
        return m_canAssignRegions ? QVariant(int(relation->hasMediaRelationAssignment())) : QVariant();
    default:
        return QVariant();
    }
}

// The region checkbox is the one column that can be written. A value for another column, for a
// stale row or in read-only mode is dropped silently.
void SharedEditSheetContentSubView_MediaRelations::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    MediaRelation *relation = liveRelation(object);
    if (relation && column == regionColumn && m_canAssignRegions && !isReadOnly())
        relation->setHasMediaRelationAssignment(value.toBool());
}

QList<QWidget *> SharedEditSheetContentSubView_MediaRelations::buttonsForRow(const QVariant &object)
{
    return {optionsButtonForRow(object)};
}

QMenu *SharedEditSheetContentSubView_MediaRelations::menuForImagePopUpButton(ImagePopUpButton *button)
{
    auto *menu = new QMenu(button);
    // The menu deletes itself when it closes; its parent, the button, takes it along if it goes
    // first.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MediaRelation *relation = liveRelation(button->userData());
    // A stale row still gets a menu, but an empty one, so the caller gets an object in either
    // case.
    if (!relation)
        return menu;
    const QString id = relation->managedObjectContext()->idForObject(relation);
    QPointer<SharedEditSheetContentSubView_MediaRelations> self(this);
    ManagedObjectContext *context = relation->managedObjectContext();
    auto act = [self, id, context](
                   void (SharedEditSheetContentSubView_MediaRelations::*method)(MediaRelation *)) {
        return [self, id, context, method] {
            // The context is held as a plain pointer, so it may be used only after the box and its
            // medium have been found alive. Keep these tests in front of the lookup.
            if (self && self->m_baseMedia && self->m_baseMedia->isAlive())
                if (MediaRelation *found = self->liveRelation(kvcVariant(context->objectForID(id))))
                    (self.data()->*method)(found);
        };
    };
    menu->addAction(text("_EditMediaRelationButton"), this,
            act(&SharedEditSheetContentSubView_MediaRelations::editMediaRelation))
        ->setObjectName(QStringLiteral("editMediaRelationItem"));
    if (!isReadOnly())
        menu->addAction(text("_RemoveMediaRelationButton"), this,
                act(&SharedEditSheetContentSubView_MediaRelations::removeMediaRelation))
            ->setObjectName(QStringLiteral("removeMediaRelationItem"));
    return menu;
}

void SharedEditSheetContentSubView_MediaRelations::buildButtons()
{
    SharedEditSheetObjectListContentSubView::buildButtons();
    if (isReadOnly())
        return;
    m_addObjectButton = standardButton();
    m_addObjectButton->setObjectName(QStringLiteral("addObjectToMediaButton"));
    m_addObjectButton->setText(text("_AddNewObjectToMediaButton"));
    connect(m_addObjectButton, &QPushButton::clicked, this, [this] { addObjectToMedia(m_addObjectButton); });
    addButton(m_addObjectButton);
}

void SharedEditSheetContentSubView_MediaRelations::addObjectToMedia(QWidget *sender)
{
    if (!m_baseMedia || !m_baseMedia->isAlive() || isReadOnly())
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new ObjectSelectionWidget(m_baseMedia->managedObjectContext());
    widget->setEntityNameToFetch(QStringLiteral("MediaContainer"));
    // A medium is a record that carries media too, but is never attached to another medium.
    widget->setEntityNamesToExclude({QStringLiteral("MediaPicture"), QStringLiteral("MediaPDF"),
        QStringLiteral("MediaAudio"), QStringLiteral("MediaVideo"), QStringLiteral("MediaURL")});
    widget->setCommitTargetAndAction(
        this, [this](BaseFloatingWidget *committed) { addObjectToMediaWidgetDidCommit(committed); });
    // Remembered so that teardown can close the widget if the box goes before the user has chosen.
    m_objectSelectionWidget = widget;
    widget->showAttachedToView(sender ? sender : this, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void SharedEditSheetContentSubView_MediaRelations::addObjectToMediaWidgetDidCommit(BaseFloatingWidget *widget)
{
    auto *selection = qobject_cast<BaseObjectSelectionWidget *>(widget);
    // Time has passed since the widget opened, so the medium and the mode are tested again before
    // anything is attached.
    if (!selection || !m_baseMedia || !m_baseMedia->isAlive() || isReadOnly())
        return;
    const QVariantList chosen = selection->selectedObjects();
    for (const QVariant &object : chosen) {
        auto *container = kvcObjectAs<MediaContainer>(object);
        // Repeats the rule of the excluded entity names on the objects themselves, so a medium
        // that got into the selection is skipped while the other chosen records are still
        // attached.
        if (container && container->isAlive() && !dynamic_cast<BaseMedia *>(container))
            container->addMedia(m_baseMedia);
    }
    // Runs once, after the whole loop, and before updateRows reads the relations of the medium
    // again.
    m_baseMedia->managedObjectContext()->processPendingChanges();
    updateRows();
}

void SharedEditSheetContentSubView_MediaRelations::editMediaRelation(MediaRelation *relation)
{
    if (relation)
        requestEditOfObject(relation->mediaContainer());
}

void SharedEditSheetContentSubView_MediaRelations::removeMediaRelation(MediaRelation *relation)
{
    if (!relation || isReadOnly())
        return;
    // With 3 records attached only this link goes and the medium stays with the other 2. With 1
    // the medium would be left without a record, so the user is asked and it is deleted as a
    // whole.
    if (m_baseMedia->mediaContainerRelations().size() > 1) {
        if (MediaContainer *container = relation->mediaContainer())
            container->removeMediaRelation(relation);
        return;
    }
    if (m_lastRelationQuestion)
        m_lastRelationQuestion->close();
    m_lastRelationQuestion = askBeforeRemovingLastRelation(this, relation, this, [this](MediaRelation *) {
        // The relation handed in is not needed, because the medium goes and not just the link. The
        // member is read now, not captured earlier, so a teardown in between shows as null.
        BaseMedia *media = m_baseMedia;
        if (!media || !media->isAlive())
            return;
        // Fetched before the deletion, because the context is still needed afterwards and the
        // medium should not be asked for it then.
        ManagedObjectContext *context = media->managedObjectContext();
        // The sheet's host learns of the deletion after it happened; this list may be gone by then.
        QPointer<EditSheetView> sheet(editSheetView());
        context->deleteObject(media);
        context->processPendingChanges();
        if (sheet)
            if (EditSheetViewDelegate *delegate = sheet->editSheetViewDelegate())
                delegate->editSheetViewDidDeleteCurrentRootObject(sheet, media);
    });
}

// Asks before a medium loses its last link, and calls confirmed only after OK and only with a
// relation that is still alive. What happens then is up to the caller: this list deletes the
// medium, while the media box removes the relation. Without a live relation or its context no
// question opens and the result is null.
AlertBoxWidget *SharedEditSheetContentSubView_MediaRelations::askBeforeRemovingLastRelation(
    QWidget *anchor, MediaRelation *relation, QObject *target, std::function<void(MediaRelation *)> confirmed)
{
    ManagedObjectContext *context =
        relation && relation->isAlive() ? relation->managedObjectContext() : nullptr;
    if (!context)
        return nullptr;
    auto *alert = new AlertBoxWidget(200);
    alert->setAlertTextHeadline(text("_SharedEditSheetContentSubView_MediaRelations_LastRelationHeadline"));
    alert->setAlertTextString(text("_SharedEditSheetContentSubView_MediaRelations_LastRelationMessage"));
    // The number is the tag that the action below compares: 0 confirms, and 1 or another value
    // does not.
    alert->addButtonWithTitle(L("CoreCommon", "_Common_OKButton"), 0);
    alert->addButtonWithTitle(L("CoreCommon", "_Common_CancelButton"), 1);
    // The question keeps the id instead of the pointer, since the relation may be deleted while it
    // is open.
    alert->setUserData(context->idForObject(relation));
    QPointer<ManagedObjectContext> guardedContext(context);
    alert->setCommitTargetAndAction(target, [guardedContext, confirmed](BaseFloatingWidget *widget) {
        auto *question = static_cast<AlertBoxWidget *>(widget);
        // Tag and id are read before the question is closed, as the widget may not be there to ask
        // afterwards.
        const bool ok = question->lastButtonClickedTag() == 0;
        const QString id = question->userData().toString();
        question->close();
        // Two things can have gone while the question was open: the context, which empties the
        // guarded pointer, and the relation, which the lookup no longer finds alive. In both cases
        // OK has no effect.
        auto *found =
            guardedContext ? dynamic_cast<MediaRelation *>(guardedContext->objectForID(id)) : nullptr;
        if (ok && found && found->isAlive())
            confirmed(found);
    });
    alert->showAttachedToView(anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
    return alert;
}

// Question and selection widget are closed first, because their actions call back into this box
// and work on m_baseMedia. Only then are the medium and the rows forgotten, and the base class
// comes last.
void SharedEditSheetContentSubView_MediaRelations::teardown()
{
    if (m_lastRelationQuestion)
        m_lastRelationQuestion->close();
    if (m_objectSelectionWidget)
        m_objectSelectionWidget->close();
    m_baseMedia = nullptr;
    m_mediaRelationsArray.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
