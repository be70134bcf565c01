/*
 * Shows the media of one edited record as a grid of tiles and turns clicks, drags, drops and menu
 * choices into changes of that record. One observer watches the record's list of relations,
 * another the listed relations themselves, and both lead to updateAllMedia, which refills the
 * cached list that the viewer reads back through the delegate methods. Objects that the viewer
 * hands back are checked by liveRelation before they are used. Teardown silences the observers
 * first and forgets the record last, so late calls find nothing to work on.
 */
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/FunctionPanes/Edit/MediaContent/MediaTileImages.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaRelations.h"
#include "app/FunctionPanes/View/AddMediaControllerOperations.h"
#include "app/FunctionPanes/View/TiledImagesViewer.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryFile>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_MediaContentView)

namespace {
// Serves both as a watched key of the relations and as the sort key answered to the viewer.
const QString orderKey = QStringLiteral("order");
const QString titleKeyPath = QStringLiteral("baseMedia.title");
const QString privateKeyPath = QStringLiteral("baseMedia.isPrivate");

QString text(const char *key)
{
    return L(MediaContentKeys::TextTable, key);
}

// The argument types are those that addMedia passes to create. Keep the two lists alike, so that
// the button's presence answers for the very call it leads to.
bool addMediaControllerIsAvailable()
{
    return ClassRegistry::canCreate<AddMediaControllerOperations, MediaContainer *, QWidget *,
        ManagedObjectContext *, QWidget *>(
        QString::fromLatin1(MediaContentKeys::AddMediaControllerClassName));
}

// Asks with the argument type that showSlideshow uses for create; change both together.
bool slideshowIsAvailable()
{
    return ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *>(
        QString::fromLatin1(MediaContentKeys::SlideshowSheetClassName));
}
} // namespace

// A missing content view, or a root object that carries no media, leaves m_objectForMedia null.
// The box then stays empty and its actions return early. The list itself is not filled here but in
// buildContentViews or by the first observed change.
SharedEditSheetContentSubView_MediaContentView::SharedEditSheetContentSubView_MediaContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : BaseEditSheetTitledContentSubView(sheet, contentView)
    , m_objectForMedia(contentView ? dynamic_cast<MediaContainer *>(contentView->rootObject()) : nullptr)
{
    m_mediaRelationsPropertyObserver = new ObjectsChangeObserver(
        this,
        [this](ManagedObject *object, const QString &key) {
            mediaRelationsObserverChangedForObject(object, key);
        },
        this);
    // Every changed relation counts: two thumbnails made in one pass both reach their tiles.
    m_mediaRelationsPropertyObserver->setOnlyCallWithMostRecentChangeIfMultipleChanges(false);
    m_containerObserver = new ObjectsChangeObserver(
        this,
        [this](ManagedObject *, const QString &) {
            // The list must be refilled first: requiredHeightForWidth counts m_allMediaRelations,
            // so asking for a new height before that would measure the old number of tiles.
            updateAllMedia();
            requiredHeightDidChange();
        },
        this);
    // Watching starts before the viewer and the buttons exist, which is why updateAllMedia tests
    // each of them before use.
    if (m_objectForMedia)
        m_containerObserver->setObjectsToObserve({m_objectForMedia}, {QStringLiteral("mediaRelations")});
}

SharedEditSheetContentSubView_MediaContentView::~SharedEditSheetContentSubView_MediaContentView()
{
    // Teardown can therefore run twice on one object, once by an explicit call and once from here,
    // so each of its steps has to bear being repeated.
    teardown();
}

// Without a content view the answer is false, so this test alone does not prove that there is a
// record to change.
bool SharedEditSheetContentSubView_MediaContentView::isReadOnly() const
{
    EditSheetViewContentView *content = editSheetViewContentView();
    return content && content->isInReadOnlyMode();
}

// Gives the object back as a relation only while it is alive and still hangs on the edited record,
// otherwise null. Life is tested before the container is asked for, so a deleted relation is not
// read.
MediaRelation *SharedEditSheetContentSubView_MediaContentView::liveRelation(ManagedObject *object) const
{
    auto *relation = dynamic_cast<MediaRelation *>(object);
    return relation && relation->isAlive() && relation->mediaContainer() == m_objectForMedia ? relation
                                                                                             : nullptr;
}

// Opens nothing itself: the sheet's delegate is asked to. Without a sheet, a delegate or a live
// object the request is dropped silently.
void SharedEditSheetContentSubView_MediaContentView::requestEdit(ManagedObject *object)
{
    EditSheetView *sheet = editSheetView();
    EditSheetViewDelegate *delegate = sheet ? sheet->editSheetViewDelegate() : nullptr;
    if (delegate && object && object->isAlive())
        delegate->editSheetViewRequestsEditForObject(sheet, object);
}

// Rebuilds all that depends on the record's relations: the cached list, the tiles, the
// placeholder, the watched objects, the slideshow button and the count. A record that is null or
// no longer alive counts as one without media.
void SharedEditSheetContentSubView_MediaContentView::updateAllMedia()
{
    // The old relations are let go before the list is replaced, so none that has left the record
    // stays watched.
    m_mediaRelationsPropertyObserver->flushObservedObjects();
    m_allMediaRelations = m_objectForMedia && m_objectForMedia->isAlive()
        ? m_objectForMedia->orderedMediaRelations()
        : QList<MediaRelation *>();
    // The reload reads m_allMediaRelations through the delegate methods, so it has to come after
    // the assignment above.
    if (m_tiledImageViewer)
        m_tiledImageViewer->reloadData();
    // Placeholder and grid take turns: an empty list shows the text and hides the viewer, and a
    // click on the text leads to addMedia.
    setPlaceholderText(m_allMediaRelations.isEmpty() ? text("_NoMediaFoundPlaceholderText") : QString());
    if (m_tiledImageViewer)
        m_tiledImageViewer->setVisible(!m_allMediaRelations.isEmpty());
    QList<ManagedObject *> watched(m_allMediaRelations.cbegin(), m_allMediaRelations.cend());
    // These keys are told apart again in mediaRelationsObserverChangedForObject, which ignores
    // others. A key added here needs a branch there.
    m_mediaRelationsPropertyObserver->setObjectsToObserve(
        watched, QStringList {orderKey, titleKeyPath} + MediaTileImages::thumbnailKeyPathsOfRelation());
    if (m_slideshowButton)
        m_slideshowButton->setEnabled(!m_allMediaRelations.isEmpty());
    noteCountDisplayStringHasChanged();
}

// A changed order or title only needs the refill, while a changed thumbnail must first empty the
// tile of its relation.
void SharedEditSheetContentSubView_MediaContentView::mediaRelationsObserverChangedForObject(
    ManagedObject *object, const QString &key)
{
    if (key == orderKey || key == titleKeyPath) {
        updateAllMedia();
        return;
    }
    if (!MediaTileImages::thumbnailKeyPathsOfRelation().contains(key))
        return;
    // The tile lets go of its picture, so the reload fetches the new one.
    if (m_tiledImageViewer)
        if (TiledImagesViewerItemView *itemView =
                m_tiledImageViewer->findItemViewForRepresentedObject(object))
            itemView->setImage(QImage());
    updateAllMedia();
}

QString SharedEditSheetContentSubView_MediaContentView::title() const
{
    return text("_SharedEditSheetContentSubView_MediaContentView_Title");
}

// Counts the relations of the record itself, not the cached list, so the number does not wait for
// updateAllMedia. Three relations give "3"; none gives an empty string rather than "0".
QString SharedEditSheetContentSubView_MediaContentView::countDisplayString() const
{
    const qsizetype count =
        m_objectForMedia && m_objectForMedia->isAlive() ? m_objectForMedia->mediaRelations().size() : 0;
    return count > 0 ? QString::number(count) : QString();
}

void SharedEditSheetContentSubView_MediaContentView::buildContentViews()
{
    BaseEditSheetTitledContentSubView::buildContentViews();
    m_tiledImageViewer = new TiledImagesViewer(rectForContent(), this);
    m_tiledImageViewer->setObjectName(QStringLiteral("tiledImagesViewer"));
    m_tiledImageViewer->setTiledImagesViewerDelegate(this);
    // Comes after the delegate is set, because the reload inside already asks the delegate for the
    // tiles.
    updateAllMedia();
}

void SharedEditSheetContentSubView_MediaContentView::layoutContentViews()
{
    BaseEditSheetTitledContentSubView::layoutContentViews();
    if (m_tiledImageViewer)
        m_tiledImageViewer->setGeometry(rectForContent());
}

void SharedEditSheetContentSubView_MediaContentView::buildButtons()
{
    BaseEditSheetTitledContentSubView::buildButtons();
    // The buttons come only with what they open.
    if (!isReadOnly() && addMediaControllerIsAvailable()) {
        m_addMediaButton = standardButton();
        m_addMediaButton->setObjectName(QStringLiteral("addMediaButton"));
        m_addMediaButton->setText(text("_AddMediaButton"));
        connect(m_addMediaButton, &QPushButton::clicked, this, [this] { addMedia(m_addMediaButton); });
        addButton(m_addMediaButton);
    }
    // Unlike adding, the slideshow is offered in read-only mode as well.
    if (slideshowIsAvailable()) {
        m_slideshowButton = standardButton();
        m_slideshowButton->setObjectName(QStringLiteral("slideshowButton"));
        m_slideshowButton->setText(text("_SlideshowMediaButton"));
        // updateAllMedia could not reach the button before it existed, so its first state is set
        // here; later changes come from there.
        m_slideshowButton->setEnabled(!m_allMediaRelations.isEmpty());
        connect(m_slideshowButton, &QPushButton::clicked, this, [this] { showSlideshow(); });
        addButton(m_slideshowButton);
    }
}

// Adds the height of the grid to that of the titled block, or nothing when the list is empty and
// the grid hidden. The grid is measured 6 narrower than the box: a width of 306 asks for the
// height at 300. The measure is a static one, so the answer does not need a viewer to have been
// built.
qint64 SharedEditSheetContentSubView_MediaContentView::requiredHeightForWidth(qint64 width)
{
    qint64 height = BaseEditSheetTitledContentSubView::requiredHeightForWidth(width);
    if (!m_allMediaRelations.isEmpty())
        height += TiledImagesViewer::requiredHeightForWidth(width - 6, m_allMediaRelations.size(),
            QSize(TiledImagesViewer::standardItemViewSide, TiledImagesViewer::standardItemViewSide),
            TiledImagesViewer::standardItemViewSpacing);
    return height;
}

// Needs no read-only test of its own, since addMedia makes it. The box itself serves as the anchor
// here, as no button was pressed.
void SharedEditSheetContentSubView_MediaContentView::placeholderTextHasBeenClicked()
{
    addMedia(this);
}

QStringList SharedEditSheetContentSubView_MediaContentView::draggingTypesToForwardForGlobalDragDrop() const
{
    return isReadOnly() ? QStringList() : TiledImagesViewer::acceptedDropTypes();
}

// Answers with a copy or nothing, whatever actions the drag offers, because a drop adds media and
// takes nothing from its source.
Qt::DropAction SharedEditSheetContentSubView_MediaContentView::draggingEntered(
    const QMimeData *mimeData, Qt::DropActions)
{
    return m_tiledImageViewer && !isReadOnly() && m_tiledImageViewer->canAcceptDrop(mimeData)
        ? Qt::CopyAction
        : Qt::IgnoreAction;
}

// Asks draggingEntered anew, so the state of the box at the drop decides, not the state when the
// drag came in.
bool SharedEditSheetContentSubView_MediaContentView::prepareForDragOperation(const QMimeData *mimeData)
{
    return draggingEntered(mimeData, Qt::CopyAction) == Qt::CopyAction;
}

bool SharedEditSheetContentSubView_MediaContentView::performDragOperation(
    const QMimeData *mimeData, Qt::DropAction)
{
    // Dropped elsewhere on the sheet: the new media go to the end.
    return m_tiledImageViewer && !isReadOnly()
        && m_tiledImageViewer->performDrop(mimeData, m_allMediaRelations.size());
}

void SharedEditSheetContentSubView_MediaContentView::teardown()
{
    if (m_mediaRelationsPropertyObserver) {
        // The targets are cleared before anything else goes, so no change reported meanwhile can
        // call updateAllMedia on a half dismantled box.
        m_mediaRelationsPropertyObserver->setTarget(nullptr);
        m_mediaRelationsPropertyObserver->flushObservedObjects();
    }
    if (m_containerObserver) {
        m_containerObserver->setTarget(nullptr);
        m_containerObserver->flushObservedObjects();
    }
    if (m_addMediaController) {
        m_addMediaController->setDelegate(nullptr);
        delete m_addMediaController;
        // The pointer is a plain one and does not clear itself; null makes a second teardown skip
        // this block.
        m_addMediaController = nullptr;
    }
    // Closed while the box still stands, because the question's answer calls back into it.
    if (m_deleteQuestion)
        m_deleteQuestion->close();
    if (m_tiledImageViewer)
        m_tiledImageViewer->teardown();
    // From here on numberOfImages is 0 and the tests for a record stop the actions, should a late
    // call still arrive.
    m_objectForMedia = nullptr;
    m_allMediaRelations.clear();
    BaseEditSheetTitledContentSubView::teardown();
}

// Answers to the viewer

ManagedObject *SharedEditSheetContentSubView_MediaContentView::representedObjectForImageAtIndex(qint64 index)
{
    // An index outside the list gives null: with 3 media, 0 to 2 are answered, while -1 and 3 are
    // not.
    return index >= 0 && index < m_allMediaRelations.size() ? m_allMediaRelations.at(index) : nullptr;
}

QString SharedEditSheetContentSubView_MediaContentView::keyOfRepresentedObjectForSorting()
{
    return orderKey;
}

// Permission depends on the box alone; whether the item is still valid is tested in
// reorderItemWithRepresentedObject.
bool SharedEditSheetContentSubView_MediaContentView::canReorderItemWithRepresentedObject(ManagedObject *)
{
    return !isReadOnly();
}

void SharedEditSheetContentSubView_MediaContentView::reorderItemWithRepresentedObject(
    ManagedObject *object, qint64 index)
{
    MediaRelation *relation = liveRelation(object);
    if (!relation || isReadOnly())
        return;
    // Dragging passes many slots; only a real move is written.
    const qsizetype current = m_objectForMedia->orderedMediaRelations().indexOf(relation);
    // An index past the end means the last place: with 5 media, index 5 becomes 4, and a relation
    // already at 4 is left as it is.
    const qint64 target = std::min<qint64>(index, m_objectForMedia->mediaRelations().size() - 1);
    if (current == target)
        return;
    m_objectForMedia->orderMediaToIndex(relation->baseMedia(), int(target));
}

// A relation that is no longer valid gives a null image. When a thumbnail changes later,
// mediaRelationsObserverChangedForObject empties the tile and reloads the viewer.
QImage SharedEditSheetContentSubView_MediaContentView::imageForRepresentedObject(ManagedObject *object)
{
    MediaRelation *relation = liveRelation(object);
    return relation ? MediaTileImages::thumbnailForMedia(relation->baseMedia()) : QImage();
}

QString SharedEditSheetContentSubView_MediaContentView::titleForRepresentedObject(ManagedObject *object)
{
    MediaRelation *relation = liveRelation(object);
    // Both steps can come up empty: the relation may be stale, and a live one may have no medium.
    // Either way the title is empty.
    BaseMedia *media = relation ? relation->baseMedia() : nullptr;
    return media ? media->title() : QString();
}

QImage SharedEditSheetContentSubView_MediaContentView::smallImageNextToTitleForRepresentedObject(
    ManagedObject *object)
{
    MediaRelation *relation = liveRelation(object);
    BaseMedia *media = relation ? relation->baseMedia() : nullptr;
    return media ? ListDisplayKeys::labelImage(media, true) : QImage();
}

// Gives null when there is no medium to act on. The menu is made without a parent, and nothing in
// this class keeps or deletes it, so it passes to the caller.
QMenu *SharedEditSheetContentSubView_MediaContentView::optionsMenuForRepresentedObject(ManagedObject *object)
{
    MediaRelation *relation = liveRelation(object);
    BaseMedia *media = relation ? relation->baseMedia() : nullptr;
    if (!media)
        return nullptr;
    auto *menu = new QMenu;
    const QString id = relation->managedObjectContext()->idForObject(relation);
    QPointer<SharedEditSheetContentSubView_MediaContentView> self(this);
    // Items find their relation again when chosen: it may have gone meanwhile.
    auto act = [self, id](void (SharedEditSheetContentSubView_MediaContentView::*method)(MediaRelation *)) {
        // Makes the handler of one menu item from the method it shall run. Only the id is kept,
        // and the relation is looked up and passed through liveRelation at the moment of choice,
        // so an item whose relation was deleted or moved to another record does nothing.
        return [self, id, method] {
            // Covers both ends of the box: deletion empties the QPointer, and teardown leaves the
            // box in place but nulls m_objectForMedia.
            if (!self || !self->m_objectForMedia || !self->m_objectForMedia->isAlive())
                return;
            ManagedObjectContext *context = self->m_objectForMedia->managedObjectContext();
            if (MediaRelation *relation = self->liveRelation(context ? context->objectForID(id) : nullptr))
                (self.data()->*method)(relation);
        };
    };
    using Box = SharedEditSheetContentSubView_MediaContentView;
    menu->addAction(text("_EditMediaMenuItem"), this, act(&Box::editMedia))
        ->setObjectName(QStringLiteral("editMediaItem"));
    if (!isReadOnly()) {
        menu->addAction(text("_DeleteMediaMenuItem"), this, act(&Box::deleteMedia))
            ->setObjectName(QStringLiteral("deleteMediaItem"));
        menu->addSeparator();
        // The wording follows the state at the time the menu is built; togglePrivate reads the
        // state again when the item is chosen.
        menu->addAction(L("EditPersonSheetPane",
                            media->isPrivate() ? "_MarkAsNotPrivateMenuItem" : "_MarkAsPrivateMenuItem"),
                this, act(&Box::togglePrivate))
            ->setObjectName(QStringLiteral("togglePrivateItem"));
    }
    // The front medium already is the standard one, so the item is left out for it.
    if (!m_objectForMedia->isMediaFrontMedia(media)) {
        menu->addSeparator();
        menu->addAction(text("_SetStandardMediaMenuItem"), this, act(&Box::setStandardMedia))
            ->setObjectName(QStringLiteral("setStandardMediaItem"));
    }
    return menu;
}

void SharedEditSheetContentSubView_MediaContentView::itemViewHasBeenClicked(
    TiledImagesViewerItemView *, ManagedObject *object)
{
    if (MediaRelation *relation = liveRelation(object))
        requestEdit(relation->baseMedia());
}

// Only asks and creates nothing. addNewImageFromFile makes the tests of record and mode again, as
// they may have changed since.
bool SharedEditSheetContentSubView_MediaContentView::canAddNewImageFromFile(const QString &path)
{
    return m_objectForMedia && m_objectForMedia->isAlive() && !isReadOnly()
        && m_objectForMedia->canCreateNewMediaWithPath(path);
}

bool SharedEditSheetContentSubView_MediaContentView::addNewImageFromFile(const QString &path, qint64 index)
{
    // Null stands for two cases, a box that may not be changed and a file that could not be made
    // into a medium. Both beep and report failure.
    BaseMedia *media = m_objectForMedia && m_objectForMedia->isAlive() && !isReadOnly()
        ? m_objectForMedia->createNewMediaWithPath(path)
        : nullptr;
    if (!media) {
        QApplication::beep();
        return false;
    }
    // The medium is made first and then moved to its place. With 4 media before the drop, index 4
    // is the last of the 5 places there are afterwards.
    m_objectForMedia->orderMediaToIndex(media, int(index));
    return true;
}

bool SharedEditSheetContentSubView_MediaContentView::addNewImageFromData(const QByteArray &data, qint64 index)
{
    if (!m_objectForMedia || !m_objectForMedia->isAlive() || isReadOnly())
        return false;
    // Decoding first sorts out data that is no picture, before any file is made. These early
    // refusals are silent, while failures in writing the file or making the medium beep.
    const QImage image = QImage::fromData(data);
    if (image.isNull())
        return false;
    // The picture passes through a file of the private temporary folder that goes once the medium
    // has its own copy, or when making it failed.
    const QString folder = DatabasesManager::pathToKinweaveTempFolder();
    if (folder.isEmpty())
        return false;
    // QTemporaryFile puts a unique part in place of the XXXXXX and keeps the ending, so the name
    // fits the PNG data written below whatever format was dropped.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("DroppedPicture-XXXXXX.png")));
    // The steps run in this order and stop at the first failure. The flush belongs to the test
    // because a write error can show up only when buffered bytes go out.
    if (!file.open() || !image.save(&file, "PNG") || !file.flush()) {
        QApplication::beep();
        return false;
    }
    // Closing keeps the file on disk under its name; it is removed when the variable goes out of
    // scope, after the medium has been made from it.
    file.close();
    BaseMedia *media = m_objectForMedia->createNewMediaWithPath(file.fileName());
    if (!media) {
        QApplication::beep();
        return false;
    }
    // The name of the passing file means nothing to the user.
    media->setTitle(QString());
    m_objectForMedia->orderMediaToIndex(media, int(index));
    return true;
}

// Actions

void SharedEditSheetContentSubView_MediaContentView::addMedia(QWidget *sender)
{
    if (isReadOnly() || !m_objectForMedia || !m_objectForMedia->isAlive())
        return;
    // Made at the first use and kept for later ones. It stays null when no such class is
    // registered, and the action then ends without a message.
    if (!m_addMediaController)
        m_addMediaController = ClassRegistry::create<AddMediaControllerOperations, MediaContainer *,
            QWidget *, ManagedObjectContext *, QWidget *>(
            QString::fromLatin1(MediaContentKeys::AddMediaControllerClassName), m_objectForMedia, window(),
            m_objectForMedia->managedObjectContext(), sender ? sender : this);
    if (!m_addMediaController)
        return;
    // The box owns the controller and clears its delegate before deleting it.
    m_addMediaController->setDelegate(this);
    // Set at each opening, because a kept controller may have been made for another widget, such
    // as the placeholder instead of the button.
    m_addMediaController->setWidgetRelationView(sender ? sender : this);
    m_addMediaController->open();
}

// When several media arrive at once no editor opens, even if a web link is among them.
void SharedEditSheetContentSubView_MediaContentView::didAddMedia(const QList<BaseMedia *> &media)
{
    // A new web link has nothing to show until its address is typed: its editor opens at once.
    if (media.size() == 1 && dynamic_cast<MediaURL *>(media.first()))
        requestEdit(media.first());
}

void SharedEditSheetContentSubView_MediaContentView::editMedia(MediaRelation *relation)
{
    if (relation)
        requestEdit(relation->baseMedia());
}

void SharedEditSheetContentSubView_MediaContentView::deleteMedia(MediaRelation *relation)
{
    if (!relation || isReadOnly() || !m_objectForMedia)
        return;
    BaseMedia *media = relation->baseMedia();
    // A medium linked from 2 records loses just this link, without a question. With a single link
    // the count is 1 and the question below follows. A relation without a medium is removed at
    // once too.
    if (!media || media->mediaContainerRelations().size() > 1) {
        // The medium stays with its other records.
        m_objectForMedia->removeMediaRelationAndMediaIfEmpty(relation);
        return;
    }
    // Its last link: the medium goes too, so the box asks first.
    if (m_deleteQuestion)
        m_deleteQuestion->close();
    // The question points at the tile of the medium if the viewer has one for it, else at the
    // whole box.
    QWidget *anchor = this;
    if (m_tiledImageViewer)
        if (TiledImagesViewerItemView *itemView =
                m_tiledImageViewer->findItemViewForRepresentedObject(relation))
            anchor = itemView;
    m_deleteQuestion = SharedEditSheetContentSubView_MediaRelations::askBeforeRemovingLastRelation(
        anchor, relation, this, [this](MediaRelation *doomed) {
            // The relation handed in was found anew by its id when the user answered; this adds
            // the test that it still belongs to the record of this box.
            if (liveRelation(doomed))
                m_objectForMedia->removeMediaRelationAndMediaIfEmpty(doomed);
        });
}

void SharedEditSheetContentSubView_MediaContentView::togglePrivate(MediaRelation *relation)
{
    if (!relation || isReadOnly())
        return;
    relation->setValueForKeyPath(!relation->valueForKeyPath(privateKeyPath).toBool(), privateKeyPath);
    // Privacy is not named among the keys that updateAllMedia sets to be watched, so the tiles are
    // asked to reload here.
    if (m_tiledImageViewer)
        m_tiledImageViewer->reloadData();
}

// Being the standard medium is a matter of order: the medium moves to the front of its record, the
// place that isMediaFrontMedia asks about for the menu.
void SharedEditSheetContentSubView_MediaContentView::setStandardMedia(MediaRelation *relation)
{
    if (relation && relation->mediaContainer())
        relation->mediaContainer()->orderMediaToFront(relation->baseMedia());
}

void SharedEditSheetContentSubView_MediaContentView::showSlideshow()
{
    if (!m_objectForMedia || !m_objectForMedia->isAlive() || m_allMediaRelations.isEmpty())
        return;
    ManagedObjectContext *context = m_objectForMedia->managedObjectContext();
    BaseSheet *sheet = ClassRegistry::create<BaseSheet, ManagedObjectContext *>(
        QString::fromLatin1(MediaContentKeys::SlideshowSheetClassName), context);
    if (!sheet)
        return;
    QVariantList media;
    for (BaseMedia *medium : m_objectForMedia->allMedia())
        media.append(kvcVariant(medium));
    // The sheet is known here only as a BaseSheet, so the method is called by name. Name and
    // argument type must match an invokable method of the created class, which the compiler cannot
    // check. The media are handed over before the sheet opens.
    QMetaObject::invokeMethod(sheet, "setAvailableObjects", Q_ARG(QVariantList, media));
    sheet->openAsSheetModalForWindow(window());
    sheet->release();
}
