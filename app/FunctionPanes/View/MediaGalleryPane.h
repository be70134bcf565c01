#pragma once

#include "app/MainWindow/BaseOptionsFunctionPaneController.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Media/MediaGalleryLayerProtocol.h"

#include <QImage>
#include <QPointer>

#include <optional>

class ErrorBadgeLayer;
class MediaGalleryLayer;
class MediaGalleryView;
class OverlayScroller;
class WindowDocument;

namespace MediaGalleryPaneKeys {
inline constexpr char TextTable[] = "MediaGalleryPane";
inline constexpr char OptionsNibName[] = "MediaGalleryOptionsPresenter";
// The last scroll position, in the pane's description.
inline constexpr char ScrollYOffsetKey[] = "scrollYOffset";
// The options.
inline constexpr char ImagesWidthKey[] = "imagesWidth";
inline constexpr char ImagesHeightKey[] = "imagesHeight";
inline constexpr char SpacingKey[] = "spacing";
inline constexpr char ColoringModeKey[] = "coloringMode";
inline constexpr char SortingModeKey[] = "sortingMode";
inline constexpr char PinModeKey[] = "pinMode";
inline constexpr char IrregularlyRotateImageLayersKey[] = "irregularlyRotateImageLayers";
inline constexpr char UsePersonsKey[] = "usePersons";
inline constexpr char UsePersonEventsKey[] = "usePersonEvents";
inline constexpr char UseFamiliesKey[] = "useFamilies";
inline constexpr char UseFamilyEventsKey[] = "useFamilyEvents";
inline constexpr char UseSourcesKey[] = "useSources";
inline constexpr char UsePlacesKey[] = "usePlaces";
inline constexpr char ShowPicturesKey[] = "showPictures";
inline constexpr char ShowPDFsKey[] = "showPDFs";
inline constexpr char ShowAudioKey[] = "showAudio";
inline constexpr char ShowVideosKey[] = "showVideos";
inline constexpr char ShowURLsKey[] = "showURLs";
// The Touch Bar's items while a preview shows.
inline constexpr char TouchBarClosePreview[] = "closePreview";
inline constexpr char TouchBarPreviousPicture[] = "previousPicture";
inline constexpr char TouchBarNextPicture[] = "nextPicture";
inline constexpr char TouchBarEditPicture[] = "editPicture";
inline constexpr char TouchBarOpenReferencedEntry[] = "openReferencedEntry";
} // namespace MediaGalleryPaneKeys

// The media gallery function: every medium of the database on one board (MediaGalleryLayer) in a
// MediaGalleryView, with a scroller beside it. A click on a medium opens its preview; the preview's
// buttons open the medium's editor and its holder's, a click on a holder's label the holder's editor.
// An empty board shows a badge instead. The options popover chooses the size, spacing, colouring,
// sorting and pins of the images and which holders and kinds of media show. The scroll position
// is kept in the pane's description, so that Back comes back to it; a new gallery starts at the top.
class MediaGalleryPane : public BaseOptionsFunctionPaneController, public MediaGalleryLayerProtocol
{
    Q_OBJECT
public:
    // The scroller's width; the view gives it room unless scroll bars show only while scrolling.
    static constexpr int scrollerWidth = 11;
    // Count changes and Touch Bar requests are gathered for this long.
    static constexpr int coalescingDelayMs = 100;

    explicit MediaGalleryPane(const FunctionPaneDescription &description);
    ~MediaGalleryPane() override;

    // The class operations.
    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool displayLoadingScreenPriorToOpen() { return true; }
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier() { return QStringLiteral("MediaGalleryPane"); }
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &, WindowDocument *) { return true; }

    // Pane hooks.
    QString nibName() const override { return QStringLiteral("MediaGalleryPane"); }
    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void paneWillBeRemoved() override;
    void teardown() override;
    int pathPaneBackgroundMode() const override { return 10; }
    QString optionsNibName() const override
    {
        return QString::fromLatin1(MediaGalleryPaneKeys::OptionsNibName);
    }
    void prepareOptionPresenterForPresentation(OptionsPresenter *presenter) override;
    // Closes the preview that the popover would cover.
    void openOptionsWidget(QWidget *sender) override;
    QString nameForSavingPreferences() const override;
    QVariant defaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &key) override;
    QVariantMap handoffUserInformation() const override { return {}; }
    void updateWithHandoffUserInformation(const QVariantMap &) override { }

    MediaGalleryView *mediaGalleryView() const { return m_mediaGalleryView; }
    MediaGalleryLayer *mediaGalleryLayer() const;
    OverlayScroller *scroller() const { return m_scroller; }
    ErrorBadgeLayer *errorBadgeLayer() const { return m_errorBadgeLayer; }
    bool didFinishAddingPanes() const { return m_didFinishAddingPanes; }

    // Scrolling.
    void scrollerChanged(int action);
    void scrollerStyleDidChange();
    void updateFramesOfSubViews();
    void checkErrorBadgeNecessary();

    // The Touch Bar: the five preview items while a preview shows, none otherwise.
    QObject *touchBar() const override;
    std::optional<TouchBar::Item> touchBarMakeItemForIdentifier(const QString &identifier) const;
    void updateTouchBar();
    void delayedUpdateTouchBar();
    void teardownTouchBar();

    // MediaGalleryLayerProtocol.
    void mediaGalleryLayerDidClickOnMediaContainer(
        MediaGalleryLayer *layer, MediaContainer *holder, const QList<BaseMedia *> &mediaInScope) override;
    void mediaGalleryLayerDidClickOnMedia(MediaGalleryLayer *layer, BaseMedia *media, MediaContainer *holder,
        const QList<BaseMedia *> &mediaInScope) override;
    void mediaGalleryLayerDidClickOnEditForMedia(MediaGalleryLayer *layer, BaseMedia *media,
        MediaContainer *holder, const QList<BaseMedia *> &mediaInScope) override;
    void mediaGalleryLayerWillDismissPreviewLayer(
        MediaGalleryLayer *layer, MediaGalleryPreviewContainerLayer *preview) override;
    QRectF visibleRectOfMediaGalleryLayer(MediaGalleryLayer *layer) override;
    void mediaGalleryLayerDidChangeGalleryLayerCount(MediaGalleryLayer *layer) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFetchOptions();
    void relayout();
    void presentEditorOfObject(ManagedObject *object);

    QPointer<QWidget> m_galleryContentView;
    QPointer<MediaGalleryView> m_mediaGalleryView;
    QPointer<OverlayScroller> m_scroller;
    QPointer<ErrorBadgeLayer> m_errorBadgeLayer;
    mutable QPointer<TouchBar> m_touchBar;
    bool m_didFinishAddingPanes = false;
};
