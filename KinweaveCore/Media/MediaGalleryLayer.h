#pragma once

#include "KinweaveCore/Drawing/ButtonLayer.h"
#include "KinweaveCore/Media/MediaGalleryLayerProtocol.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <vector>

class BaseMedia;
class ManagedObjectContext;
class MediaContainer;
class MediaGalleryLayer;
class MediaGalleryPreviewContainerLayer;
struct ObjectsChange;

// The label over the media of one holder: its kind's icon, its name and how many media it shows, on
// a band in the holder's colour. A click on it is the owner's (see MediaGalleryLayer).
class MediaGalleryHolderLayer : public ButtonLayer
{
    Q_OBJECT
public:
    explicit MediaGalleryHolderLayer(QObject *parent = nullptr);

    MediaContainer *holder() const { return m_holder; }
    QString title() const { return m_title; }
    int count() const { return m_count; }
    QColor color() const { return m_color; }
    quint64 lookGeneration() const { return m_lookGeneration; }
    void setLookGeneration(quint64 generation) { m_lookGeneration = generation; }
    void configure(MediaContainer *holder, const QString &title, const QImage &icon, int count,
        const QColor &color, bool colored);

protected:
    void drawInContext(QPainter *context) override;

private:
    MediaContainer *m_holder = nullptr;
    QString m_title;
    QImage m_icon;
    int m_count = 0;
    QColor m_color;
    bool m_colored = false;
    quint64 m_lookGeneration = 0;
};

// One medium on the board: its picture (the thumbnail, a document's first page or its kind's icon)
// on a white mount with its title written under it, pinned on by the pin mode, in the holder's colour
// by the colouring mode. The layer reaches past the mount so that the pin and the shadow fit; only
// the mount takes clicks.
class MediaGalleryImageLayer : public ButtonLayer
{
    Q_OBJECT
public:
    // The room around the mount for the shadow and the pin.
    static constexpr qreal padding = 12;

    explicit MediaGalleryImageLayer(QObject *parent = nullptr);
    ~MediaGalleryImageLayer() override;

    BaseMedia *media() const { return m_media; }
    MediaContainer *holder() const { return m_holder; }
    QString title() const { return m_title; }
    QColor color() const { return m_color; }
    int pinMode() const { return m_pinMode; }
    QImage picture() const { return m_picture; }
    // Whether a picture (rather than a placeholder) is shown.
    bool hasPicture() const { return !m_picture.isNull(); }
    // Whether nothing was asked for the medium yet: neither its picture nor a placeholder is there.
    bool needsPicture() const { return m_picture.isNull() && m_placeholder.isNull(); }

    void configure(BaseMedia *media, MediaContainer *holder, const QString &title, const QColor &color,
        bool colored, int pinMode);
    void setPicture(const QImage &picture);
    void setPlaceholder(const QImage &icon);
    // Forgets the medium (the layer waits to be used for another).
    void clear();
    // The observation of the medium's thumbnail, ended with the layer's use for it.
    void setThumbnailObservation(int observation);
    // The options' state the layer was configured in (the owner's counter; 0: not configured).
    quint64 lookGeneration() const { return m_lookGeneration; }
    void setLookGeneration(quint64 generation) { m_lookGeneration = generation; }

    bool containsPoint(const QPointF &point) const override;

protected:
    void drawInContext(QPainter *context) override;

private:
    BaseMedia *m_media = nullptr;
    MediaContainer *m_holder = nullptr;
    QString m_title;
    QColor m_color;
    bool m_colored = false;
    int m_pinMode = 0;
    QImage m_picture;
    QImage m_placeholder;
    int m_thumbnailObservation = 0;
    quint64 m_lookGeneration = 0;
};

// The media gallery: the media of the database on one board, gathered from the records they belong
// to (persons, their events and facts, families, their events, sources and places; each kind of
// holder switchable), grouped under a label per holder and laid out in rows of images of one size.
// Which kinds of media show (pictures, PDF documents, sound, video, web links) is a filter of what
// was fetched, so switching a kind needs no new fetch.
//
// The gallery is as wide as its frame and as high as requiredHeightForWidth says; its owner scrolls it
// and tells it which part is visible (through the delegate's visible rectangle). Only the labels and
// images in and near that part exist as layers, so a board of many thousand media costs what a
// screenful costs; their pictures are asked for when they come into view and arrive from the shared
// thumbnail cache (and document pages from the shared workers), never decoded here in full size.
//
// A click on an image or a label goes to the delegate; the owner then typically opens a preview
// (presentPreviewLayerForMediaContainer), which shows one medium large over the visible part with
// buttons to step through the holder's media, to close, to edit the medium and to edit the holder.
//
// Setting options between beginConfiguration and endConfiguration redraws once at the end. The fetch
// happens only in rebuild (called by the owner, and again by itself when the database's media or their
// holders change). The owner lays the gallery out anew after contentsDidChange.
class MediaGalleryLayer : public DrawingLayer
{
    Q_OBJECT
public:
    enum ColoringMode { ColoringPlain = 0, ColoringByKindOfEntry = 1, ColoringByGender = 2 };
    enum SortingMode { SortByName = 0, SortByKindOfEntry = 1, SortByRecentlyAdded = 2 };
    enum PinMode { PinNone = 0, PinPushPin = 1, PinTape = 2 };
    enum HolderKind {
        HolderPerson,
        HolderPersonEvent,
        HolderFamily,
        HolderFamilyEvent,
        HolderSource,
        HolderPlace
    };

    // The texts of the gallery.
    static constexpr char textTable[] = "CoreMediaGallery";
    // Heights of a holder's label and of the room under it.
    static constexpr qreal labelHeight = 28;
    static constexpr qreal labelGap = 10;

    struct Section
    {
        MediaContainer *holder = nullptr;
        HolderKind kind = HolderPerson;
        QString title;
        // Every medium of the holder, in its order; and those of the kinds shown.
        QList<BaseMedia *> media;
        QList<BaseMedia *> shown;
        QDateTime newest;
    };
    // Where things go for one width.
    struct Layout
    {
        struct Slot
        {
            int section = 0;
            int index = 0; // in the section's shown media
            QRectF rect; // the mount
        };
        struct Label
        {
            int section = 0;
            QRectF rect;
        };
        qreal width = -1;
        qreal height = 0;
        int columns = 0;
        std::vector<Label> labels;
        std::vector<Slot> mounts;
    };

    explicit MediaGalleryLayer(ManagedObjectContext *context, QObject *parent = nullptr);
    ~MediaGalleryLayer() override;

    ManagedObjectContext *managedObjectContext() const;
    MediaGalleryLayerProtocol *mediaGalleryDelegate() const { return m_delegate; }
    void setMediaGalleryDelegate(MediaGalleryLayerProtocol *delegate) { m_delegate = delegate; }

    void beginConfiguration();
    void endConfiguration();
    bool isConfiguring() const { return m_configurationLevel > 0; }

    // The options.
    QSizeF imagesSize() const { return m_imagesSize; }
    void setImagesSize(const QSizeF &size);
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    int coloringMode() const { return m_coloringMode; }
    void setColoringMode(int mode);
    int sortingMode() const { return m_sortingMode; }
    void setSortingMode(int mode);
    int pinMode() const { return m_pinMode; }
    void setPinMode(int mode);
    bool irregularlyRotateImageLayers() const { return m_irregularlyRotate; }
    void setIrregularlyRotateImageLayers(bool rotate);
    bool fetchPersons() const { return m_fetch[HolderPerson]; }
    void setFetchPersons(bool fetch) { m_fetch[HolderPerson] = fetch; }
    // Events and facts of persons.
    bool fetchPersonEventsfromPersons() const { return m_fetch[HolderPersonEvent]; }
    void setFetchPersonEventsfromPersons(bool fetch) { m_fetch[HolderPersonEvent] = fetch; }
    bool fetchFamilies() const { return m_fetch[HolderFamily]; }
    void setFetchFamilies(bool fetch) { m_fetch[HolderFamily] = fetch; }
    bool fetchFamilyEventsfromPersons() const { return m_fetch[HolderFamilyEvent]; }
    void setFetchFamilyEventsfromPersons(bool fetch) { m_fetch[HolderFamilyEvent] = fetch; }
    bool fetchSources() const { return m_fetch[HolderSource]; }
    void setFetchSources(bool fetch) { m_fetch[HolderSource] = fetch; }
    bool fetchPlaces() const { return m_fetch[HolderPlace]; }
    void setFetchPlaces(bool fetch) { m_fetch[HolderPlace] = fetch; }
    bool showPictures() const { return m_showPictures; }
    void setShowPictures(bool show);
    bool showPDFs() const { return m_showPDFs; }
    void setShowPDFs(bool show);
    bool showAudio() const { return m_showAudio; }
    void setShowAudio(bool show);
    bool showVideos() const { return m_showVideos; }
    void setShowVideos(bool show);
    bool showURLs() const { return m_showURLs; }
    void setShowURLs(bool show);
    // Whether the preview comes and goes in an animation.
    bool animatesChanges() const { return m_animatesChanges; }
    void setAnimatesChanges(bool animates) { m_animatesChanges = animates; }

    // Fetches the media of the chosen holders anew and lays them out.
    void rebuild();
    int rebuildCount() const { return m_rebuildCount; }
    qreal requiredHeightForWidth(qreal width);
    // Puts the labels and images of the visible part where the layout for the frame's width has them
    // (the rows centred in the width), and the preview over the visible part.
    void align();
    // The visible part moved: layers come and go, and the preview follows.
    void visibleRectHasBeenChanged();
    // Places everything anew at the next pass of the event loop (or now, with layoutIfNeeded).
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    // How many media the gallery shows.
    int mediaLayersCount() const { return m_shownCount; }

    // The preview.
    bool currentlyHasPreviewLayer() const { return m_preview != nullptr; }
    MediaGalleryPreviewContainerLayer *currentPreviewContainerLayer() const { return m_preview; }
    void presentPreviewLayerForMediaContainer(
        MediaContainer *holder, BaseMedia *media, const QList<BaseMedia *> &mediaInScope);
    // Tells the delegate, then takes the preview away; nothing without one.
    void removeCurrentPreviewLayer();

    // What the gallery holds and shows.
    const QList<Section> &sections() const { return m_sections; }
    const Layout &currentLayout();
    QRectF visibleRect() const;
    // The mount of the medium shown with its holder (the first holder showing it when none is
    // given), in the gallery's space; null when it is not shown.
    QRectF rectOfMedia(BaseMedia *media, MediaContainer *holder = nullptr);
    QRectF rectOfHolderLabel(MediaContainer *holder);
    // The layers that exist now (those in and near the visible part).
    QList<MediaGalleryImageLayer *> imageLayers() const;
    QList<MediaGalleryHolderLayer *> holderLayers() const;
    MediaGalleryImageLayer *imageLayerForMedia(BaseMedia *media, MediaContainer *holder = nullptr) const;
    MediaGalleryHolderLayer *holderLayerForMediaContainer(MediaContainer *holder) const;
    // The colour of a holder by the colouring mode.
    QColor colorForSection(const Section &section) const;
    static QString editButtonNameForMedia(const BaseMedia *media);
    static QString editObjectButtonNameForMediaContainer(const MediaContainer *holder);
    // A holder's name as its label shows it (events and facts with their person or family).
    static QString titleForMediaContainer(const MediaContainer *holder);
    // The slight turn of an image when images are turned irregularly, in radians.
    static qreal irregularRotationForMedia(const BaseMedia *media);

    // Called by the layers.
    void imageLayerClicked(MediaGalleryImageLayer *layer);
    void holderLayerClicked(MediaGalleryHolderLayer *layer);
    void previewDidClickEdit(MediaGalleryPreviewContainerLayer *preview);
    void previewDidClickEditObject(MediaGalleryPreviewContainerLayer *preview);
    // Starts decoding the preview's picture at the size it shows in (device pixels).
    void requestPreviewPicture(MediaGalleryPreviewContainerLayer *preview, const QSize &size);

signals:
    // The gallery was fetched anew on its own (the database changed): its height may differ.
    void contentsDidChange();

private:
    struct Key
    {
        BaseMedia *media;
        MediaContainer *holder;
        bool operator==(const Key &other) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.media, key.holder); }

    QColor sectionColor(int section);
    void applyFilter();
    void sortSections();
    void invalidateLayout();
    void reportCountIfChanged();
    void refreshLook();
    void cull();
    void recycle(MediaGalleryImageLayer *layer);
    MediaGalleryImageLayer *takeImageLayer();
    void loadPicture(MediaGalleryImageLayer *layer);
    void placeImageLayer(MediaGalleryImageLayer *layer, const Layout::Slot &slot);
    void placePreview();
    void contextDidChange(const ObjectsChange &change);
    void forgetEverything();
    int sectionOfHolder(MediaContainer *holder) const;

    QPointer<ManagedObjectContext> m_context;
    MediaGalleryLayerProtocol *m_delegate = nullptr;
    int m_configurationLevel = 0;
    bool m_lookChangedWhileConfiguring = false;
    bool m_filterChangedWhileConfiguring = false;
    bool m_orderChangedWhileConfiguring = false;

    QSizeF m_imagesSize {200, 200};
    int m_spacing = 30;
    int m_coloringMode = ColoringByKindOfEntry;
    int m_sortingMode = SortByName;
    int m_pinMode = PinPushPin;
    bool m_irregularlyRotate = false;
    bool m_fetch[6] = {true, true, true, true, true, true};
    bool m_showPictures = true;
    bool m_showPDFs = true;
    bool m_showAudio = false;
    bool m_showVideos = false;
    bool m_showURLs = false;
    bool m_animatesChanges = true;

    QList<Section> m_sections;
    QHash<MediaContainer *, int> m_sectionOfHolder;
    int m_shownCount = 0;
    int m_reportedCount = -1;
    int m_rebuildCount = 0;
    Layout m_layout;
    bool m_layoutValid = false;
    bool m_needsLayout = false;

    QHash<Key, MediaGalleryImageLayer *> m_imageLayers;
    QList<MediaGalleryImageLayer *> m_reusableImageLayers;
    QHash<MediaContainer *, MediaGalleryHolderLayer *> m_holderLayers;
    QList<MediaGalleryHolderLayer *> m_reusableHolderLayers;
    // First pages of documents, made on the shared workers.
    QHash<BaseMedia *, QImage> m_documentPages;
    QHash<BaseMedia *, bool> m_documentPagesRequested;
    quint64 m_generation = 0;
    // Bumped by every change of what the layers show; a layer configured in an older state is
    // configured again when it is placed. The holders' colours are worked out once per state.
    quint64 m_lookGeneration = 1;
    QList<QColor> m_sectionColors;

    MediaGalleryPreviewContainerLayer *m_preview = nullptr;
};
