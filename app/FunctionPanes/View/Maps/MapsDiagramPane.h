#pragma once

#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/View/Maps/MapsDiagramPaneTimeframeControl.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseOptionsFunctionPaneController.h"
#include "app/MainWindow/ListBesideContentLayout.h"
#include "app/MainWindow/OptionsPresenter.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Geo/MapsController.h"

#include "platform/Widgets/MapView.h"

#include <QListWidget>
#include <QMenu>
#include <QPointer>

#include <optional>

class FunctionPaneContainerViewSplitterView;
class MapsDiagramPane_MapView;
class MapsDiagramPane_MapView_LegendView;
class MapsDiagramPane_EventSelectionView;
class MapsTileSource;

namespace MapsPaneKeys {
inline constexpr char SlideshowYearStep[] = "SlideshowYearStep";
inline constexpr char SlideshowStepDelay[] = "SlideshowStepDelay";
inline constexpr char ShowUserLocation[] = "ShowUserLocation";
inline constexpr char DisplayConnectionLinesIfPresent[] = "DisplayConnectionLinesIfPresent";
inline constexpr char AlwaysSizeToFitForNewDatasource[] = "AlwaysSizeToFitForNewDatasource";
inline constexpr char DisplayMinimalOrMaximalValuesIfPresent[] = "DisplayMinimalOrMaximalValuesIfPresent";
inline constexpr char JumpOverYearsWithoutEvents[] = "JumpOverYearsWithoutEvents";
inline constexpr char SlideshowOnlyIncreaseToYear[] = "SlideshowOnlyIncreaseToYear";
inline constexpr char SlideshowSizeToFitWithEachStep[] = "SlideshowSizeToFitWithEachStep";
inline constexpr char SlideshowAlwaysStartsAtCurrentFromYear[] = "SlideshowAlwaysStartsAtCurrentFromYear";
inline constexpr char MapType[] = "mapType";
inline constexpr char LastDataSourceIdentifier[] = "lastDataSourceIdentifier";
inline constexpr char MapViewName[] = "MapsDiagramPane_MapView";
inline constexpr char EventSelectionName[] = "MapsDiagramPane_EventSelectionView";
inline constexpr char Splitter[] = "eventSelectionSplitter";
inline constexpr char TouchBarSizeToFit[] = "sizeToFit";
inline constexpr char TouchBarStartStopSlideshow[] = "startStopSlideshow";
} // namespace MapsPaneKeys

// View ▸ Maps: the database's events on a map, one kind at a time (the list on the right) and
// within a span of years (the year control in the bottom bar), with a legend and a slideshow
// through the years. The map's content is the framework's MapsController; the pane hands it the
// ten settings of the options popover and answers its callbacks.
class MapsDiagramPane : public BaseOptionsFunctionPaneController,
                        public MapsControllerDelegate,
                        public MapsDiagramPaneTimeframeControlDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 minimumSplitterOffset = -50;
    static constexpr qint64 maximumSplitterOffset = 100;
    static constexpr int touchBarDelayMs = 100;

    explicit MapsDiagramPane(const FunctionPaneDescription &description);
    ~MapsDiagramPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool displayLoadingScreenPriorToOpen() { return true; }
    static QStringList settingKeysInOrder();

    MapsController *mapsController() const { return m_mapsController; }
    MapsDiagramPane_MapView *mapView() const;
    MapsDiagramPane_EventSelectionView *eventSelectionView() const;
    MapsDiagramPaneTimeframeControl *timeframeControl() const { return m_timeframeControl; }
    ButtonBarButton *slideshowButton() const { return m_slideshowButton; }
    ButtonBarButton *showAllYearsButton() const { return m_showAllYearsButton; }
    ButtonBarButton *sizeToFitButton() const { return m_sizeToFitButton; }
    ButtonBarPopUpButton *mapTypeButton() const { return m_mapTypeButton; }
    QMenu *mapTypeMenu() const { return m_mapTypeMenu; }
    MapsTileSource *tileSource() const { return m_tileSource; }

    // Commands.
    void toggleSlideshow();
    void showAllYears();
    void sizeToFit();
    void mapTypeChanged(int mapType);
    void updateMapType();
    void updateSlideshowButton();
    void updateShowAllYearsButton();

    // Pane hooks.
    QString nibName() const override { return QStringLiteral("MapsDiagramPane"); }
    bool manuallyCreateContentView() override;
    QString optionsNibName() const override { return QStringLiteral("MapsDiagramOptionsPresenter"); }
    OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller) override;
    QString nameForSavingPreferences() const override { return QStringLiteral("MapsDiagramPaneV2"); }
    QVariant defaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &key) override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    QStringList subViewControllerClassNames() const override;
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void teardown() override;

    // Touch Bar.
    QObject *touchBar() const override;
    std::optional<TouchBar::Item> touchBarMakeItemForIdentifier(const QString &identifier) const;
    void updateTouchBar();

    // MapsControllerDelegate.
    void mapsControllerDidChangeCurrentDataSource(
        MapsController *, BaseMapsControllerDataSource *source) override;
    void mapsControllerDidFinishRebuild(MapsController *, BaseMapsControllerDataSource *source) override;
    BaseMapsControllerDataSource *mapsControllerRequestsDataSourceToSelectFirst(
        MapsController *controller) override;
    void mapsControllerDidStartSlideshow(MapsController *) override;
    void mapsControllerDidStopSlideshow(MapsController *) override;
    void mapsControllerDidMinAndMaxYear(MapsController *, BaseMapsControllerDataSource *source) override;
    void mapsControllerDidFromAndToYear(MapsController *, BaseMapsControllerDataSource *source) override;
    void mapsControllerDidSelectAnnotation(
        MapsController *, const MapsAnnotation *annotation, int pinIndex) override;
    void mapsControllerDisplayMessage(MapsController *, const QString &message) override;
    void mapsControllerRequestsEditForObject(MapsController *, BaseObject *object) override;

    // MapsDiagramPaneTimeframeControlDelegate.
    void timeframeControlDidChangeFromYearTo(MapsDiagramPaneTimeframeControl *, qint64 year) override;
    void timeframeControlDidChangeToYearTo(MapsDiagramPaneTimeframeControl *, qint64 year) override;
    bool canTimeframeControlChangeTimeframe(MapsDiagramPaneTimeframeControl *) override;

    ExternalViewWidget *annotationLegendPopover() const { return m_annotationPopover; }
    bool didFinishAddingPane() const { return m_didFinishAddingPane; }

private:
    FunctionPaneContainerView *containerView() const;

    ListBesideContentLayout m_layout;
    MapsController *m_mapsController;
    MapsTileSource *m_tileSource;
    QPointer<MapsDiagramPaneTimeframeControl> m_timeframeControl;
    QPointer<ButtonBarButton> m_sizeToFitButton;
    QPointer<ButtonBarPopUpButton> m_mapTypeButton;
    QPointer<ButtonBarButton> m_slideshowButton;
    QPointer<ButtonBarButton> m_showAllYearsButton;
    QPointer<QMenu> m_mapTypeMenu;
    QPointer<ExternalViewWidget> m_annotationPopover;
    mutable QPointer<TouchBar> m_touchBar;
    bool m_tornDown = false;
    bool m_didFinishAddingPane = false;
};

// The map on the left of the pane: the controller's map in a map view, the legend panel floating
// over its bottom, and a warning badge for the controller's messages.
class MapsDiagramPane_MapView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit MapsDiagramPane_MapView(FunctionPaneContainerView *functionPaneContainerView);
    ~MapsDiagramPane_MapView() override;

    bool manuallyCreateContentView() override;
    bool showHeaderTab() const override { return false; }
    void teardown() override;

    MapsController *mapsController() const;
    MapView *mapView() const { return m_mapView; }
    MapsDiagramPane_MapView_LegendView *legendView() const { return m_legendView; }
    ErrorBadgeLayer *errorBadgeLayer() const { return m_errorBadgeLayer; }
    // An empty message removes the badge; the same message again leaves it.
    void displayWarningMessage(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutViews();

    QPointer<MapView> m_mapView;
    QPointer<MapsDiagramPane_MapView_LegendView> m_legendView;
    QPointer<QWidget> m_errorBadgeView;
    QPointer<ErrorBadgeLayer> m_errorBadgeLayer;
};

// The legend panel over the map: the current data source's legend in a translucent rounded panel,
// as high as the legend needs up to 100 points, hidden while the legend is empty. A click opens the
// whole legend in a popover when it does not fit.
class MapsDiagramPane_MapView_LegendView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maximumHeight = 100;
    explicit MapsDiagramPane_MapView_LegendView(QWidget *parent = nullptr);
    ~MapsDiagramPane_MapView_LegendView() override;

    // The panel's height for a legend of that required height.
    static int panelHeightForLegendHeight(int legendHeight)
    {
        return std::min(legendHeight + 16, maximumHeight);
    }

    void updateWithDataSource(BaseMapsControllerDataSource *dataSource);
    void updateLayer();
    BaseMapsControllerLegendLayer *currentLegendLayer() const { return m_currentLegendLayer; }
    ExternalViewWidget *fullLegendPopover() const { return m_fullLegendPopover; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<BaseMapsControllerDataSource> m_dataSource;
    QPointer<BaseMapsControllerLegendLayer> m_currentLegendLayer;
    QMetaObject::Connection m_legendConnection;
    QPointer<ExternalViewWidget> m_fullLegendPopover;
};

// The list of the data sources beside the map: each row the data source's pin, name and explanation.
// It follows the controller's current data source; choosing a row makes it current.
class MapsDiagramPane_EventSelectionView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit MapsDiagramPane_EventSelectionView(FunctionPaneContainerView *functionPaneContainerView);
    ~MapsDiagramPane_EventSelectionView() override;

    static QString classSubViewDisplayName();
    QString subViewDisplayName() const override { return classSubViewDisplayName(); }
    bool showHeaderTab() const override { return true; }
    bool manuallyCreateContentView() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void teardown() override;

    QListWidget *outlineView() const { return m_outlineView; }
    // The row height of a data source at a list width: the name and the explanation as drawn, wrapped
    // to the width less the image's room, plus 12.
    static int requiredHeightForWidth(int width, const BaseMapsControllerDataSource *dataSource);
    static QFont displayNameFont();
    static QFont displayExplanationFont();

    void followCurrentDataSource();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadData();
    void selectionDidChange();

    QPointer<QListWidget> m_outlineView;
    QPointer<MapsController> m_mapsController;
    bool m_isInitialReloadData = false;
    bool m_following = false;
    int m_lastWidth = -1;
};

// The options popover of the map pane: the ten settings; the user-location box is on only where the
// computer tells its position.
class MapsDiagramOptionsPresenter : public OptionsPresenter
{
    Q_OBJECT
public:
    using OptionsPresenter::OptionsPresenter;
    void nibDidLoad() override;
};
