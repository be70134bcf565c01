#pragma once

#include "app/Controls/AlertBoxWidget.h"
#include "app/EditSheets/BaseEditSheetTitledContentSubView.h"
#include "app/FunctionPanes/View/AddMediaControllerOperations.h"
#include "app/FunctionPanes/View/TiledImagesViewer.h"

#include <QList>
#include <QPointer>
#include <QPushButton>

class AddMediaControllerOperations;
class BaseMedia;
class MediaContainer;
class MediaRelation;
class ObjectsChangeObserver;

namespace MediaContentKeys {
inline constexpr char TextTable[] = "SharedEditSheetContentSubViews";
inline constexpr char AddMediaControllerClassName[] = "AddMediaController";
inline constexpr char SlideshowSheetClassName[] = "SlideshowConfigurationSheet";
} // namespace MediaContentKeys

// The media box of an editor: every medium of the edited record as a grid of thumbnails in their
// order. Media are added through the add controller (while one is built in), by dropping files or
// picture data, opened with a click, reordered by dragging, and deleted, marked private or made the
// record's standard medium from a tile's menu. The slideshow button shows the record's media (while
// the slideshow is built in).
class SharedEditSheetContentSubView_MediaContentView : public BaseEditSheetTitledContentSubView,
                                                       public TiledImagesViewerDelegateProtocol,
                                                       public AddMediaControllerDelegate
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_MediaContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetContentSubView_MediaContentView() override;

    MediaContainer *objectForMedia() const { return m_objectForMedia; }
    const QList<MediaRelation *> &allMediaRelations() const { return m_allMediaRelations; }
    TiledImagesViewer *tiledImageViewer() const { return m_tiledImageViewer; }
    QPushButton *addMediaButton() const { return m_addMediaButton; }
    QPushButton *slideshowButton() const { return m_slideshowButton; }
    AddMediaControllerOperations *addMediaController() const { return m_addMediaController; }
    // The question before a medium goes with its last link, while it is open.
    AlertBoxWidget *openDeleteQuestion() const { return m_deleteQuestion; }

    void updateAllMedia();

    // Hooks of the block.
    QString title() const override;
    QString countDisplayString() const override;
    void buildContentViews() override;
    void layoutContentViews() override;
    void buildButtons() override;
    qint64 requiredHeightForWidth(qint64 width) override;
    void placeholderTextHasBeenClicked() override;
    QStringList draggingTypesToForwardForGlobalDragDrop() const override;
    Qt::DropAction draggingEntered(const QMimeData *mimeData, Qt::DropActions possible) override;
    bool prepareForDragOperation(const QMimeData *mimeData) override;
    bool performDragOperation(const QMimeData *mimeData, Qt::DropAction action) override;
    void teardown() override;

    // TiledImagesViewerDelegateProtocol.
    qint64 numberOfImages() override { return m_allMediaRelations.size(); }
    ManagedObject *representedObjectForImageAtIndex(qint64 index) override;
    QString keyOfRepresentedObjectForSorting() override;
    bool canReorderItemWithRepresentedObject(ManagedObject *object) override;
    void reorderItemWithRepresentedObject(ManagedObject *object, qint64 index) override;
    QImage imageForRepresentedObject(ManagedObject *object) override;
    QString titleForRepresentedObject(ManagedObject *object) override;
    QImage smallImageNextToTitleForRepresentedObject(ManagedObject *object) override;
    QMenu *optionsMenuForRepresentedObject(ManagedObject *object) override;
    void itemViewHasBeenClicked(TiledImagesViewerItemView *itemView, ManagedObject *object) override;
    bool canAddNewImageFromFile(const QString &path) override;
    bool addNewImageFromFile(const QString &path, qint64 index) override;
    bool addNewImageFromData(const QByteArray &data, qint64 index) override;

    // Actions.
    void addMedia(QWidget *sender);
    void didAddMedia(const QList<BaseMedia *> &media) override;
    void editMedia(MediaRelation *relation);
    void deleteMedia(MediaRelation *relation);
    void togglePrivate(MediaRelation *relation);
    void setStandardMedia(MediaRelation *relation);
    void showSlideshow();

private:
    void mediaRelationsObserverChangedForObject(ManagedObject *object, const QString &key);
    bool isReadOnly() const;
    MediaRelation *liveRelation(ManagedObject *object) const;
    void requestEdit(ManagedObject *object);

    MediaContainer *m_objectForMedia = nullptr;
    QList<MediaRelation *> m_allMediaRelations;
    QPointer<QPushButton> m_addMediaButton;
    QPointer<QPushButton> m_slideshowButton;
    QPointer<TiledImagesViewer> m_tiledImageViewer;
    AddMediaControllerOperations *m_addMediaController = nullptr;
    ObjectsChangeObserver *m_mediaRelationsPropertyObserver = nullptr;
    ObjectsChangeObserver *m_containerObserver = nullptr;
    QPointer<AlertBoxWidget> m_deleteQuestion;
};
