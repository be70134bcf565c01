/*
 * Builds the pane that shows a MapsController's map beside a list of its data sources, with a
 * button bar for slideshow, years, fitting and map type. The pane makes the controller in its
 * constructor, and the sub-views reach it through the pane. Choosing a row sets the controller's
 * current source; the controller's callbacks then refresh year control, legend and buttons.
 * Settings flow from the stored values to the controller and are replayed once the pane has been
 * added. On teardown the callbacks are cut before the widgets and the base class are taken down.
 */
#include "app/FunctionPanes/View/Maps/MapsDiagramPane.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/View/Maps/MapsTileSource.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Place.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"
#include "platform/Widgets/MapView.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QListWidget>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

KW_REGISTER_FUNCTION_PANE(MapsDiagramPane)
KW_REGISTER_SUBVIEW_CONTROLLER(MapsDiagramPane_MapView)
KW_REGISTER_SUBVIEW_CONTROLLER(MapsDiagramPane_EventSelectionView)
KW_REGISTER_OPTIONS_PRESENTER(MapsDiagramOptionsPresenter)

namespace {
namespace K = MapsPaneKeys;

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

QString text(const char *k)
{
    return ApplicationTexts::mainTableText(QString::fromLatin1(k));
}

// The name the delayed touch bar update is queued under. updateTouchBar and teardown must use the
// same one, or the pending call could not be cancelled.
const QString touchBarCall = QStringLiteral("delayedUpdateTouchBar");

QImage image(const char *name)
{
    return BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(name));
}

// Draws the legend layer into a widget (the full legend's popover and the annotation's).
class LegendLayerView : public QWidget
{
public:
    LegendLayerView(BaseMapsControllerLegendLayer *layer, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_layer(layer)
    {
        // The view becomes the layer's parent and deletes it along with itself. A caller therefore
        // has to hand over a layer that nothing else goes on using.
        layer->setParent(this);
    }
    BaseMapsControllerLegendLayer *layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // The legend keeps 8 points on each side, which is why callers make this view 16 larger
        // than the legend: 400 wide becomes 416.
        m_layer->setFrame(QRectF(8, 8, width() - 16, height() - 16));
        m_layer->render(&painter, event->rect());
    }
    // The scroll area scrolls; the legend itself takes no wheel.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }

private:
    BaseMapsControllerLegendLayer *m_layer;
};

// A row of the data-source list: the image at the left, the name in bold over the explanation.
class DataSourceCellDelegate : public QStyledItemDelegate
{
public:
    // Takes a lookup by row instead of the sources themselves, so that a row is resolved at the
    // moment it is measured or painted. The lookup may give null, and the methods below allow for
    // it.
    DataSourceCellDelegate(QListWidget *list, std::function<BaseMapsControllerDataSource *(int)> source)
        : QStyledItemDelegate(list)
        , m_source(std::move(source))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The height depends on how the texts wrap, so it is measured for the list's width; 300
        // stands in when there is no widget.
        const int width = option.widget ? option.widget->width() : 300;
        return QSize(
            width, MapsDiagramPane_EventSelectionView::requiredHeightForWidth(width, m_source(index.row())));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        BaseMapsControllerDataSource *source = m_source(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QRectF r = QRectF(option.rect).adjusted(4, 0, -4, 0);
        const QColor color = selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black);
        double nameHeight = 0;
        // With the 4 points taken off at each side, the text is 64 narrower than the row: 300
        // gives 292 and then 236. requiredHeightForWidth subtracts the same 64, and the two must
        // stay equal, or texts would wrap differently from how they were measured.
        const double textWidth = r.width() - 56;
        if (source && !source->displayName().isEmpty()) {
            const QFont font = MapsDiagramPane_EventSelectionView::displayNameFont();
            nameHeight = std::floor(
                QFontMetricsF(font)
                    .boundingRect(QRectF(0, 0, textWidth, 1000), Qt::TextWordWrap, source->displayName())
                    .height());
            painter->setFont(font);
            painter->setPen(color);
            // The extra point makes up for the fraction that floor cut from the height.
            painter->drawText(QRectF(r.x() + 56, r.y() + 4, textWidth, nameHeight + 1), Qt::TextWordWrap,
                source->displayName());
        }
        if (source && !source->displayExplanation().isEmpty()) {
            const QFont font = MapsDiagramPane_EventSelectionView::displayExplanationFont();
            const double height = std::floor(QFontMetricsF(font)
                                                 .boundingRect(QRectF(0, 0, textWidth, 1000),
                                                     Qt::TextWordWrap, source->displayExplanation())
                                                 .height());
            painter->setFont(font);
            painter->setPen(color);
            // Starts 4 below the name. Without a name nameHeight is 0 and the explanation moves up
            // to 8 below the top of the row.
            painter->drawText(QRectF(r.x() + 56, r.y() + 4 + nameHeight + 4, textWidth, height + 1),
                Qt::TextWordWrap, source->displayExplanation());
        }
        if (source) {
            const QImage picture = source->displayPlatformImage();
            if (!picture.isNull()) {
                const QRectF box(r.x() + 4, r.y() + 3, 40, r.height() - 6);
                // Fits the picture into a box 40 wide without distorting it, then centres it on
                // whole points. In a row 46 high the box is 40 by 40, so a picture of 80 by 40 is
                // drawn 40 by 20, starting 13 below the top of the row.
                QSizeF size = picture.size().scaled(box.size().toSize(), Qt::KeepAspectRatio);
                const QRectF fitted(QPointF(std::round(box.center().x() - size.width() / 2),
                                        std::round(box.center().y() - size.height() / 2)),
                    size);
                painter->drawImage(fitted, picture);
            }
        }
        painter->restore();
    }

private:
    std::function<BaseMapsControllerDataSource *(int)> m_source;
};
} // namespace

// MARK: the pane

MapsDiagramPane::MapsDiagramPane(const FunctionPaneDescription &description)
    : BaseOptionsFunctionPaneController(description)
    , m_layout(this, key(K::MapViewName), key(K::EventSelectionName), key(K::Splitter))
    , m_mapsController(new MapsController(managedObjectContext(), this))
    , m_tileSource(new MapsTileSource(this))
{
    // The list is 200 to 350 points wide.
    m_layout.setOffsetRange(minimumSplitterOffset, maximumSplitterOffset);
    m_mapsController->mapView()->setTileSource(m_tileSource);
    // The tile source keeps the callback for as long as it lives, so the callback holds a guarded
    // pointer: a tile that fails after the controller is gone does nothing.
    QPointer<MapsController> controller(m_mapsController);
    m_tileSource->tileFailed = [controller] {
        if (controller)
            controller->tilesFailedToLoad();
    };
    m_mapsController->setDelegate(this);
    connect(m_mapsController, &MapsController::slideshowRunningChanged, this,
        [this] { updateSlideshowButton(); });
    connect(m_mapsController, &MapsController::slideshowPossibleChanged, this,
        [this] { updateSlideshowButton(); });
    // Started last, with delegate and connections in place, so that callbacks made during the
    // start reach the pane. Button bar and sub-views do not exist yet at this point, which is one
    // reason why the callbacks test their pointers.
    m_mapsController->start();
}

MapsDiagramPane::~MapsDiagramPane()
{
    teardown();
}

QString MapsDiagramPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return text("_MapDiagramPaneName");
}

QImage MapsDiagramPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return image("MapsMaskIcon");
}

// The settings that are replayed into the controller after the pane has been added. Map type and
// last data source are not among them, as they are read where they are needed. A new controller
// setting needs an entry here, a default in defaultValueForKey and a branch in
// preferenceValueForKeyHasBeenChanged.
QStringList MapsDiagramPane::settingKeysInOrder()
{
    return {key(K::SlideshowYearStep), key(K::SlideshowStepDelay), key(K::ShowUserLocation),
        key(K::DisplayConnectionLinesIfPresent), key(K::AlwaysSizeToFitForNewDatasource),
        key(K::DisplayMinimalOrMaximalValuesIfPresent), key(K::JumpOverYearsWithoutEvents),
        key(K::SlideshowOnlyIncreaseToYear), key(K::SlideshowSizeToFitWithEachStep),
        key(K::SlideshowAlwaysStartsAtCurrentFromYear)};
}

bool MapsDiagramPane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(600, 400);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

FunctionPaneContainerView *MapsDiagramPane::containerView() const
{
    return qobject_cast<FunctionPaneContainerView *>(contentView());
}

// Looked up by name on each call instead of being stored. The result is null until the container
// and its sub-view exist, so callers have to check it.
MapsDiagramPane_MapView *MapsDiagramPane::mapView() const
{
    FunctionPaneContainerView *container = containerView();
    return container ? qobject_cast<MapsDiagramPane_MapView *>(
               container->functionPaneSubViewControllerWithName(key(K::MapViewName)))
                     : nullptr;
}

MapsDiagramPane_EventSelectionView *MapsDiagramPane::eventSelectionView() const
{
    FunctionPaneContainerView *container = containerView();
    return container ? qobject_cast<MapsDiagramPane_EventSelectionView *>(
               container->functionPaneSubViewControllerWithName(key(K::EventSelectionName)))
                     : nullptr;
}

OptionsPresenter *MapsDiagramPane::createOptionsPresenter(BaseOptionsController *controller)
{
    return new MapsDiagramOptionsPresenter(controller, optionsNibName());
}

// Keys not named here, the map type and the last data source among them, get whatever default the
// base class gives.
QVariant MapsDiagramPane::defaultValueForKey(const QString &k) const
{
    if (k == key(K::SlideshowYearStep))
        return 9;
    if (k == key(K::SlideshowStepDelay))
        return 4.0;
    if (k == key(K::ShowUserLocation) || k == key(K::DisplayConnectionLinesIfPresent)
        || k == key(K::JumpOverYearsWithoutEvents) || k == key(K::SlideshowOnlyIncreaseToYear)
        || k == key(K::SlideshowSizeToFitWithEachStep))
        return true;
    if (k == key(K::AlwaysSizeToFitForNewDatasource) || k == key(K::DisplayMinimalOrMaximalValuesIfPresent)
        || k == key(K::SlideshowAlwaysStartsAtCurrentFromYear))
        return false;
    return BaseOptionsFunctionPaneController::defaultValueForKey(k);
}

// The new value is read back through valueForKey, so a default applies where nothing is stored.
// After teardown the controller is left alone, but the base class still hears of the change.
void MapsDiagramPane::preferenceValueForKeyHasBeenChanged(const QString &k)
{
    if (m_mapsController && !m_tornDown) {
        const QVariant value = valueForKey(k);
        MapsController *c = m_mapsController;
        if (k == key(K::SlideshowYearStep))
            c->setSlideshowYearStep(value.toInt());
        else if (k == key(K::SlideshowStepDelay))
            c->setSlideshowStepDelay(double(value.toFloat()));
        else if (k == key(K::ShowUserLocation)) {
            // This setting has two receivers, the controller and the map widget. The widget may
            // not exist yet; the replay after the pane has been added reaches it then.
            c->setShowUserPosition(value.toBool());
            if (MapsDiagramPane_MapView *map = mapView(); map && map->mapView())
                map->mapView()->setShowsUserLocation(value.toBool());
        } else if (k == key(K::DisplayConnectionLinesIfPresent))
            c->setDisplayConnectionLinesIfPresent(value.toBool());
        else if (k == key(K::AlwaysSizeToFitForNewDatasource))
            c->setAlwaysSizeToFitForNewDatasource(value.toBool());
        else if (k == key(K::DisplayMinimalOrMaximalValuesIfPresent))
            c->setDisplayMinimalOrMaximalValuesIfPresent(value.toBool());
        else if (k == key(K::JumpOverYearsWithoutEvents))
            c->setSlideshowJumpOverYearsWithoutEvents(value.toBool());
        else if (k == key(K::SlideshowOnlyIncreaseToYear))
            c->setSlideshowOnlyIncreaseToYear(value.toBool());
        else if (k == key(K::SlideshowSizeToFitWithEachStep))
            c->setSlideshowSizeToFitWithEachStep(value.toBool());
        else if (k == key(K::SlideshowAlwaysStartsAtCurrentFromYear))
            c->setSlideshowAlwaysStartsAtCurrentFromYear(value.toBool());
    }
    BaseOptionsFunctionPaneController::preferenceValueForKeyHasBeenChanged(k);
}

// May run more than once: each control is made on the first call and kept in a member, while later
// calls only add it to the given bar again and refresh its state.
void MapsDiagramPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseOptionsFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    if (!m_slideshowButton) {
        m_slideshowButton =
            new ButtonBarButton(image("BottomBarPlayButton"), text("_MapDiagramPane_StartSlideshow"),
                QString(), this, [this](QWidget *) { toggleSlideshow(); });
        m_slideshowButton->setObjectName(QStringLiteral("slideshowButton"));
    }
    bar->addView(m_slideshowButton, true, ButtonBar::PositionCenter);
    updateSlideshowButton();
    if (!m_timeframeControl) {
        m_timeframeControl = new MapsDiagramPaneTimeframeControl;
        m_timeframeControl->setDelegate(this);
        // The controller was started in the constructor, so its report of a current source may
        // have come before this control existed; the source is therefore fetched here.
        m_timeframeControl->updateWithDataSource(m_mapsController->currentDataSource());
    }
    m_timeframeControl->resize(400, 40);
    bar->addView(m_timeframeControl, true, ButtonBar::PositionCenter);
    if (!m_showAllYearsButton) {
        m_showAllYearsButton =
            new ButtonBarButton(image("MapShowAllYearsButton"), text("_MapDiagramPane_ShowAllYearsButton"),
                QString(), this, [this](QWidget *) { showAllYears(); });
        m_showAllYearsButton->setObjectName(QStringLiteral("showAllYearsButton"));
    }
    bar->addView(m_showAllYearsButton, true, ButtonBar::PositionCenter);
    updateShowAllYearsButton();
    if (!m_sizeToFitButton) {
        m_sizeToFitButton = new ButtonBarButton(image("SizeToFitButton"),
            L("BaseReportAndDiagramPanes", "_BaseDiagramFunctionPaneController_SizeToFitButton"),
            L("BaseReportAndDiagramPanes", "_BaseDiagramFunctionPaneController_SizeToFitButtonToolTip"), this,
            [this](QWidget *) { sizeToFit(); });
        m_sizeToFitButton->setObjectName(QStringLiteral("sizeToFitButton"));
    }
    bar->addView(m_sizeToFitButton, true, ButtonBar::PositionLeft);
    if (!m_mapTypeButton) {
        m_mapTypeButton =
            new ButtonBarPopUpButton(image("MapTypeButton"), text("_MapDiagramPane_MapTypeButton"));
        m_mapTypeButton->setObjectName(QStringLiteral("mapTypeButton"));
        m_mapTypeMenu = new QMenu(m_mapTypeButton);
        m_mapTypeMenu->setObjectName(QStringLiteral("mapTypeMenu"));
        const char *titles[] = {"_MapDiagramPane_MapType_Standard", "_MapDiagramPane_MapType_Satellite",
            "_MapDiagramPane_MapType_Hybrid"};
        for (int type = 0; type < 3; ++type) {
            QAction *item = m_mapTypeMenu->addAction(text(titles[type]));
            // The position in the titles list is the map type itself: 0 standard, 1 satellite, 2
            // hybrid. Reordering the titles would change what stored values mean.
            item->setData(type);
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, [this, type] { mapTypeChanged(type); });
        }
        m_mapTypeButton->setMenu(m_mapTypeMenu);
    }
    bar->addView(m_mapTypeButton, true, ButtonBar::PositionRight);
    // Sets the check marks of a menu just made, and brings the tile source to the stored type.
    updateMapType();
}

void MapsDiagramPane::updateSlideshowButton()
{
    if (m_slideshowButton) {
        const bool running = m_mapsController->slideshowRunning();
        m_slideshowButton->setMaskImage(image(running ? "BottomBarStopButton" : "BottomBarPlayButton"));
        m_slideshowButton->setLabel(
            text(running ? "_MapDiagramPane_StopSlideshow" : "_MapDiagramPane_StartSlideshow"));
        m_slideshowButton->setGlows(running);
        // A running slideshow keeps the button enabled even if none could be started now, since
        // the same button stops it.
        m_slideshowButton->setEnabled(running || m_mapsController->slideshowPossible());
    }
    // Done even without a button: the touch bar shows the slideshow's state as well.
    updateTouchBar();
}

void MapsDiagramPane::updateShowAllYearsButton()
{
    if (!m_showAllYearsButton)
        return;
    const BaseMapsControllerDataSource *source = m_mapsController->currentDataSource();
    // Enabled only when there is something to widen. With data from 1700 to 1900, a chosen range
    // of 1750 to 1900 enables the button and 1700 to 1900 disables it, as does a first year of 0
    // or less.
    m_showAllYearsButton->setEnabled(source && source->fromYear() > 0
        && (source->fromYear() != source->minYear() || source->toYear() != source->maxYear()));
}

// Asks again whether a slideshow is possible, because the touch bar is renewed only after a delay
// and its button may still be there when the answer has changed.
void MapsDiagramPane::toggleSlideshow()
{
    if (m_mapsController->slideshowRunning())
        m_mapsController->stopSlideshow();
    else if (m_mapsController->slideshowPossible())
        m_mapsController->startSlideshow();
}

// The years are widened before the fit, so that the fit takes in the pins that come with them.
void MapsDiagramPane::showAllYears()
{
    m_mapsController->showAllYears();
    sizeToFit();
}

void MapsDiagramPane::sizeToFit()
{
    m_mapsController->sizeToFit();
}

// Stores the type first; updateMapType then reads it from there, so tile source and menu follow
// the stored value and not the clicked item.
void MapsDiagramPane::mapTypeChanged(int mapType)
{
    setValueForKey(mapType, key(K::MapType));
    updateMapType();
}

void MapsDiagramPane::updateMapType()
{
    const int type = valueForKey(key(K::MapType)).toInt();
    m_tileSource->setMapType(type);
    if (m_mapTypeMenu)
        for (QAction *item : m_mapTypeMenu->actions())
            item->setChecked(item->data().toInt() == type);
}

QStringList MapsDiagramPane::subViewControllerClassNames() const
{
    return {key(K::MapViewName), key(K::EventSelectionName)};
}

QString MapsDiagramPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return key(K::MapViewName);
}

QRectF MapsDiagramPane::rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
    const QRectF &forBounds, FunctionPaneContainerView *)
{
    return m_layout.rectOfSubViewController(controller, forBounds);
}

QList<FunctionPaneContainerViewSplitterView *> MapsDiagramPane::subViewControllerSplittersForBounds(
    const QRectF &bounds)
{
    return m_layout.subViewControllerSplittersForBounds(bounds);
}

// The two pointer arguments are left untouched; the permitted range was given to m_layout in the
// constructor.
qint64 MapsDiagramPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *,
    qint64 *, const QRectF &inBounds, FunctionPaneContainerView *)
{
    return m_layout.positionOfSplitter(splitter, inBounds);
}

void MapsDiagramPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    m_layout.splitterHasBeenDraggedByDelta(splitter, delta);
}

void MapsDiagramPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseOptionsFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    // Values stored earlier cause no change notice, so each setting is pushed as if it had just
    // changed. By now the sub-views can be found, which the user location needs.
    for (const QString &k : settingKeysInOrder())
        preferenceValueForKeyHasBeenChanged(k);
    updateMapType();
    if (MapsDiagramPane_MapView *map = mapView()) {
        // The controller may have finished its first rebuild before the map sub-view existed; the
        // legend gets its source here in that case.
        if (map->legendView())
            map->legendView()->updateWithDataSource(m_mapsController->currentDataSource());
    }
    // The view has its size now: the first data source is fitted to it.
    m_mapsController->sizeToFit();
    m_didFinishAddingPane = true;
    countPaneUsage();
}

// Also called by the destructor, so the flag is set at once and makes a second call return. It
// also stops preferenceValueForKeyHasBeenChanged from reaching the controller while the base class
// is taken down.
void MapsDiagramPane::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    if (m_mapsController) {
        m_mapsController->stopSlideshow();
        m_mapsController->setDelegate(nullptr);
        disconnect(m_mapsController, nullptr, this, nullptr);
    }
    if (m_tileSource)
        m_tileSource->tileFailed = nullptr;
    // Comes after the connections are cut: stopping the slideshow above can still queue an update
    // through updateSlideshowButton, and once cut nothing can queue another.
    Deferred::cancel(this, touchBarCall);
    delete m_touchBar;
    delete m_annotationPopover;
    BaseOptionsFunctionPaneController::teardown();
}

// MARK: Touch Bar

QObject *MapsDiagramPane::touchBar() const
{
    // The bar is made on demand and kept until updateTouchBar drops it.
    if (m_touchBar)
        return m_touchBar;
    auto *bar = new TouchBar(const_cast<MapsDiagramPane *>(this));
    const QStringList identifiers {key(K::TouchBarSizeToFit), key(K::TouchBarStartStopSlideshow)};
    bar->setDefaultItemIdentifiers(identifiers);
    // An identifier without item is passed over, which is how the slideshow button stays out while
    // no slideshow is possible.
    for (const QString &identifier : identifiers)
        if (std::optional<TouchBar::Item> item = touchBarMakeItemForIdentifier(identifier))
            bar->addItem(*item);
    m_touchBar = bar;
    return bar;
}

std::optional<TouchBar::Item> MapsDiagramPane::touchBarMakeItemForIdentifier(const QString &identifier) const
{
    // The item's action can be run after the pane has been destroyed, so it holds a guarded
    // pointer.
    QPointer<MapsDiagramPane> self(const_cast<MapsDiagramPane *>(this));
    if (identifier == key(K::TouchBarSizeToFit)) {
        TouchBar::Item item = TouchBar::buttonItem(identifier, QString(), QColor(), [self] {
            if (self)
                self->sizeToFit();
        });
        item.image = image("SizeToFitButton");
        return item;
    }
    if (identifier == key(K::TouchBarStartStopSlideshow) && m_mapsController->slideshowPossible()) {
        TouchBar::Item item = TouchBar::buttonItem(identifier, QString(), QColor(), [self] {
            if (self)
                self->toggleSlideshow();
        });
        // The picture is chosen once, when the item is made. A start or stop therefore needs a new
        // bar, which updateTouchBar brings about.
        item.image =
            image(m_mapsController->slideshowRunning() ? "BottomBarStopButton" : "BottomBarPlayButton");
        return item;
    }
    return std::nullopt;
}

// Drops the bar after a delay rather than changing it; the next call of touchBar makes a new one
// from the state at that time.
void MapsDiagramPane::updateTouchBar()
{
    QPointer<MapsDiagramPane> self(this);
    Deferred::call(this, touchBarCall, touchBarDelayMs, [self] {
        if (!self)
            return;
        if (self->m_touchBar)
            self->m_touchBar->deleteLater();
        // Cleared before the signal goes out, so that a listener asking for the bar gets a new one
        // and not the one about to be deleted.
        self->m_touchBar = nullptr;
        emit self->touchBarDidChange();
    });
}

// MARK: the controller's callbacks

void MapsDiagramPane::mapsControllerDidChangeCurrentDataSource(
    MapsController *, BaseMapsControllerDataSource *source)
{
    if (m_timeframeControl)
        m_timeframeControl->updateWithDataSource(source);
    // Remembers the choice for mapsControllerRequestsDataSourceToSelectFirst. A source without
    // identifier leaves the former entry in place.
    if (source && !source->dataSourceIdentifier().isEmpty())
        setValueForKey(source->dataSourceIdentifier(), key(K::LastDataSourceIdentifier));
}

void MapsDiagramPane::mapsControllerDidFinishRebuild(MapsController *, BaseMapsControllerDataSource *source)
{
    if (MapsDiagramPane_MapView *map = mapView())
        if (map->legendView())
            map->legendView()->updateWithDataSource(source);
    // A rebuild can bring other first and last years, which the button's state is measured
    // against.
    updateShowAllYearsButton();
}

BaseMapsControllerDataSource *MapsDiagramPane::mapsControllerRequestsDataSourceToSelectFirst(
    MapsController *controller)
{
    // With nothing stored the pane names no source and answers null.
    const QVariant identifier = valueForKey(key(K::LastDataSourceIdentifier));
    if (!identifier.isValid() || identifier.toString().isEmpty())
        return nullptr;
    return controller->dataSourceForIdentifier(identifier.toString());
}

void MapsDiagramPane::mapsControllerDidStartSlideshow(MapsController *)
{
    // The control asks canTimeframeControlChangeTimeframe, whose answer depends on whether the
    // slideshow runs, so it is repainted at the start and at the stop.
    if (m_timeframeControl)
        m_timeframeControl->update();
}

void MapsDiagramPane::mapsControllerDidStopSlideshow(MapsController *)
{
    if (m_timeframeControl)
        m_timeframeControl->update();
}

void MapsDiagramPane::mapsControllerDidMinAndMaxYear(MapsController *, BaseMapsControllerDataSource *source)
{
    if (m_timeframeControl)
        m_timeframeControl->updateWithDataSource(source);
}

void MapsDiagramPane::mapsControllerDidFromAndToYear(MapsController *, BaseMapsControllerDataSource *source)
{
    if (m_timeframeControl)
        m_timeframeControl->updateWithDataSource(source);
    updateShowAllYearsButton();
}

void MapsDiagramPane::mapsControllerDidSelectAnnotation(
    MapsController *, const MapsAnnotation *annotation, int pinIndex)
{
    BaseMapsControllerDataSource *source = m_mapsController->currentDataSource();
    MapsDiagramPane_MapView *map = mapView();
    if (!source || !map || !map->mapView())
        return;
    // No layer means there is nothing to tell about this pin, and no popover opens.
    BaseMapsControllerLegendLayer *layer = source->legendLayerForAnnotation(annotation);
    if (!layer)
        return;
    const int h = layer->requiredHeightForWidth(400) + 16;
    auto *content = new LegendLayerView(layer);
    content->resize(416, h);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("annotationLegendScrollView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    // A popover grows to 500 high at most, then scrolls. A legend of 300 gives h = 316 and an area
    // of 416 by 316; one of 600 gives h = 616 and an area of 430 by 500, the 14 extra leaving room
    // for the scroll bar.
    scroll->resize(416 + (h > 500 ? 14 : 0), std::min(h, 500));
    // Only one annotation popover exists at a time. Deleting the old one also removes its anchor,
    // through the connection made below.
    delete m_annotationPopover;
    m_annotationPopover = new ExternalViewWidget(scroll, this, this);
    m_annotationPopover->setObjectName(QStringLiteral("annotationLegendPopover"));
    // An anchor at the pin's head.
    auto *anchor = new QWidget(map->mapView());
    // The anchor covers the pin, so it has to let clicks through to the map.
    anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor->setGeometry(map->mapView()->rectOfPin(pinIndex));
    anchor->show();
    // The anchor is a child of the map, which outlives the popover; without this connection one
    // more invisible widget would stay behind with each pin shown.
    connect(m_annotationPopover, &QObject::destroyed, anchor, &QObject::deleteLater);
    m_annotationPopover->showAttachedToView(anchor, QSizeF(), 1);
}

void MapsDiagramPane::mapsControllerDisplayMessage(MapsController *, const QString &message)
{
    if (MapsDiagramPane_MapView *map = mapView())
        map->displayWarningMessage(message);
}

// Does nothing if the pane is in no path or the object has no editor, so the callout button may be
// clicked for any annotation.
void MapsDiagramPane::mapsControllerRequestsEditForObject(MapsController *, BaseObject *object)
{
    PathPaneContainerController *path = pathPaneContainerController();
    if (!object || !path || !ObjectEditDescriptions::hasEditorForObject(object))
        return;
    const FunctionPaneDescription description =
        ObjectEditDescriptions::objectEditFunctionPaneDescription(object);
    if (!description)
        return;
    // The popover over the map would cover the editor.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    path->modifyFunctionPaneDescriptionsToPresentFunctionPaneDescription(description);
}

// MARK: the year control's callbacks

void MapsDiagramPane::timeframeControlDidChangeFromYearTo(MapsDiagramPaneTimeframeControl *, qint64 year)
{
    // Only the source is changed here. The year control and the button that shows all years are
    // refreshed in mapsControllerDidFromAndToYear.
    if (BaseMapsControllerDataSource *source = m_mapsController->currentDataSource())
        source->setFromYear(year);
}

void MapsDiagramPane::timeframeControlDidChangeToYearTo(MapsDiagramPaneTimeframeControl *, qint64 year)
{
    if (BaseMapsControllerDataSource *source = m_mapsController->currentDataSource())
        source->setToYear(year);
}

// Years cannot be changed by hand while the slideshow runs.
bool MapsDiagramPane::canTimeframeControlChangeTimeframe(MapsDiagramPaneTimeframeControl *)
{
    return !m_mapsController->slideshowRunning();
}

// MARK: the map sub-view

MapsDiagramPane_MapView::MapsDiagramPane_MapView(FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

MapsDiagramPane_MapView::~MapsDiagramPane_MapView() = default;

// Null if the sub-view sits in another kind of pane; manuallyCreateContentView then makes a map
// without canvas and connects nothing.
MapsController *MapsDiagramPane_MapView::mapsController() const
{
    auto *pane = qobject_cast<MapsDiagramPane *>(functionPane());
    return pane ? pane->mapsController() : nullptr;
}

bool MapsDiagramPane_MapView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("MapsDiagramPane_MapViewContent"));
    content->resize(400, 400);
    MapsController *controller = mapsController();
    m_mapView = new MapView(controller ? controller->mapView() : nullptr, content);
    m_legendView = new MapsDiagramPane_MapView_LegendView(content);
    // The panel is 350 wide, centred, with its lower edge 10 above that of the content: in 400 by
    // 400 it starts at x = 200 - 175 = 25 and y = 400 - 10 - 60 = 330.
    m_legendView->setGeometry(content->width() / 2 - 175, content->height() - 10 - 60, 350, 60);
    // Stays hidden until updateLayer finds a legend with something in it.
    m_legendView->hide();
    // The content is a plain widget, so its size changes are caught by a filter; eventFilter
    // passes them to layoutViews.
    content->installEventFilter(this);
    setContentView(content);
    if (controller) {
        QPointer<MapsController> c(controller);
        // The click goes straight to the controller's delegate, which is the pane. After the
        // pane's teardown the delegate is null and a click does nothing.
        connect(m_mapView, &MapView::pinSelected, this, [c](int index) {
            if (c && c->delegate())
                c->delegate()->mapsControllerDidSelectAnnotation(c, c->annotationForPin(index), index);
        });
        connect(m_mapView, &MapView::calloutAccessoryClicked, this, [c](int index) {
            const MapsAnnotation *annotation = c ? c->annotationForPin(index) : nullptr;
            if (annotation && c->delegate())
                c->delegate()->mapsControllerRequestsEditForObject(c, annotation->place);
        });
    }
    // Must follow setContentView, because layoutViews takes its measures from contentView and
    // returns at once without one.
    layoutViews();
    return true;
}

// Places the legend by its current height, so that its lower edge stays 10 above the content's.
// The badge is a fixed 600 by 600 around the centre: in 1000 by 800 it starts at 200, 100, and in
// a smaller content it hangs over evenly on both sides.
void MapsDiagramPane_MapView::layoutViews()
{
    QWidget *content = contentView();
    if (!content)
        return;
    if (m_mapView)
        m_mapView->setGeometry(content->rect());
    if (m_legendView)
        m_legendView->move(content->width() / 2 - 175, content->height() - 10 - m_legendView->height());
    if (m_errorBadgeView)
        m_errorBadgeView->move(content->width() / 2 - 300, content->height() / 2 - 300);
}

bool MapsDiagramPane_MapView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == contentView() && event->type() == QEvent::Resize)
        layoutViews();
    // The event is only watched, not consumed, so the content still handles its own resize.
    return BaseFunctionPaneContainerSubViewController::eventFilter(watched, event);
}

// An empty message takes the badge away. Any other replaces it, except the one already shown, so a
// message repeated for tile after tile does not build the badge again.
void MapsDiagramPane_MapView::displayWarningMessage(const QString &message)
{
    if (message.isEmpty()) {
        delete m_errorBadgeView;
        m_errorBadgeView = nullptr;
        m_errorBadgeLayer = nullptr;
        return;
    }
    if (m_errorBadgeLayer && m_errorBadgeLayer->errorString() == message)
        return;
    delete m_errorBadgeView;
    QWidget *content = contentView();
    if (!content)
        return;
    m_errorBadgeView = new QWidget(content);
    m_errorBadgeView->setObjectName(QStringLiteral("errorBadgeView"));
    // The badge covers a large part of the map, which must stay usable underneath it.
    m_errorBadgeView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_errorBadgeView->setGeometry(content->width() / 2 - 300, content->height() / 2 - 300, 600, 600);
    m_errorBadgeLayer = ErrorBadgeLayer::showErrorBadgeWithString(message, m_errorBadgeView);
    m_errorBadgeView->show();
}

void MapsDiagramPane_MapView::teardown()
{
    // The filter goes first, so that no resize during the teardown reaches layoutViews.
    if (QWidget *content = contentView())
        content->removeEventFilter(this);
    delete m_errorBadgeView;
    delete m_legendView;
    BaseFunctionPaneContainerSubViewController::teardown();
}

// MARK: the legend panel

MapsDiagramPane_MapView_LegendView::MapsDiagramPane_MapView_LegendView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MapsDiagramPane_MapView_LegendView"));
    setAttribute(Qt::WA_TranslucentBackground);
}

MapsDiagramPane_MapView_LegendView::~MapsDiagramPane_MapView_LegendView()
{
    disconnect(m_legendConnection);
    delete m_fullLegendPopover;
}

// The old source is disconnected first, or its legend changes would go on refreshing a panel that
// shows another source. On the first call there is no connection yet, and disconnecting does
// nothing. A null source hides the panel.
void MapsDiagramPane_MapView_LegendView::updateWithDataSource(BaseMapsControllerDataSource *dataSource)
{
    disconnect(m_legendConnection);
    m_dataSource = dataSource;
    if (dataSource)
        m_legendConnection = connect(dataSource, &BaseMapsControllerDataSource::legendLayerChanged, this,
            &MapsDiagramPane_MapView_LegendView::updateLayer);
    updateLayer();
}

void MapsDiagramPane_MapView_LegendView::updateLayer()
{
    m_currentLegendLayer = m_dataSource ? m_dataSource->legendLayer() : nullptr;
    if (!m_currentLegendLayer) {
        hide();
        return;
    }
    // The width without the margins of 16 on each side that the layer's frame gets below; both
    // must change together.
    const int h = m_currentLegendLayer->requiredHeightForWidth(width() - 32);
    const int bottom = geometry().bottom();
    // The panel grows upwards and its lower edge stays where it is. QRect's bottom is one less
    // than the edge, hence the + 1: at y = 330 and 60 high, bottom is 389 and the edge 390, so a
    // panel of 100 starts at 290.
    setGeometry(x(), bottom + 1 - panelHeightForLegendHeight(h), width(), panelHeightForLegendHeight(h));
    // Set here too, because resizeEvent does not come when a new layer needs the same size as the
    // last one.
    m_currentLegendLayer->setFrame(QRectF(rect()).adjusted(16, 8, -16, -8));
    setVisible(m_currentLegendLayer->hasAnyInformation());
    update();
}

void MapsDiagramPane_MapView_LegendView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_currentLegendLayer)
        m_currentLegendLayer->setFrame(QRectF(rect()).adjusted(16, 8, -16, -8));
}

void MapsDiagramPane_MapView_LegendView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 16, 16);
    // The shadow is the same shape one point lower, painted first so that the panel covers all but
    // its lower rim. The margin of 4 leaves room for it inside the widget.
    painter.fillPath(panel.translated(0, 1), QColor(0, 0, 0, 50));
    painter.fillPath(panel, QColor(255, 255, 255, 230));
    if (m_currentLegendLayer)
        m_currentLegendLayer->render(&painter, event->rect());
}

// Opens the full legend, but only if the layer has more to show than fits its present frame.
void MapsDiagramPane_MapView_LegendView::mousePressEvent(QMouseEvent *)
{
    if (!m_currentLegendLayer || !m_currentLegendLayer->canShowMoreInformationForCurrentBounds()
        || !m_dataSource)
        return;
    BaseMapsControllerLegendLayer *source = m_dataSource->legendLayer();
    if (!source)
        return;
    // The popover gets a legend of its own: the panel's stays where it is.
    auto *layer = new BaseMapsControllerLegendLayer(source->lines());
    const int h = layer->requiredHeightForWidth(600);
    auto *view = new LegendLayerView(layer);
    view->setObjectName(QStringLiteral("fullLegendView"));
    // The legend is measured for 600; the 16 more each way are the margins of 8 that
    // LegendLayerView puts around it.
    view->resize(616, h + 16);
    delete m_fullLegendPopover;
    m_fullLegendPopover = new ExternalViewWidget(view, nullptr, this);
    m_fullLegendPopover->setObjectName(QStringLiteral("fullLegendPopover"));
    m_fullLegendPopover->showAttachedToView(this, QSizeF(), 1);
}

// Empty on purpose, like the move handler below: the event then counts as accepted, whereas
// QWidget's own handler would ignore it and let it go on to the parent widget.
void MapsDiagramPane_MapView_LegendView::mouseReleaseEvent(QMouseEvent *) { }

void MapsDiagramPane_MapView_LegendView::mouseMoveEvent(QMouseEvent *) { }

// MARK: the data-source list

MapsDiagramPane_EventSelectionView::MapsDiagramPane_EventSelectionView(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

MapsDiagramPane_EventSelectionView::~MapsDiagramPane_EventSelectionView() = default;

QString MapsDiagramPane_EventSelectionView::classSubViewDisplayName()
{
    return ApplicationTexts::mainTableText(QStringLiteral("MapsDiagramPane_EventSelectionViewSubViewName"));
}

// Used for measuring in requiredHeightForWidth and for drawing in the cell delegate. Both have to
// take the font from here, or rows would get the wrong height.
QFont MapsDiagramPane_EventSelectionView::displayNameFont()
{
    QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(13);
    font.setBold(true);
    return font;
}

QFont MapsDiagramPane_EventSelectionView::displayExplanationFont()
{
    return BRDrawing_FontsHelper::defaultPlattformFontOfSize(11);
}

int MapsDiagramPane_EventSelectionView::requiredHeightForWidth(
    int width, const BaseMapsControllerDataSource *dataSource)
{
    const double w = width - 64;
    // The 12 are 4 above the name, 4 between the texts and 4 below, as the cell delegate draws
    // them. Texts of 16 and 28 give 56; without texts the 12 are raised to 46, which leaves 40 for
    // the image after its margins of 3.
    int height = 12;
    if (dataSource && !dataSource->displayName().isEmpty())
        height += int(QFontMetricsF(displayNameFont())
                          .boundingRect(QRectF(0, 0, w, 1000), Qt::TextWordWrap, dataSource->displayName())
                          .height());
    if (dataSource && !dataSource->displayExplanation().isEmpty())
        height +=
            int(QFontMetricsF(displayExplanationFont())
                    .boundingRect(QRectF(0, 0, w, 1000), Qt::TextWordWrap, dataSource->displayExplanation())
                    .height());
    // Room for the image (40 high) when the texts are short.
    return std::max(height, 46);
}

bool MapsDiagramPane_EventSelectionView::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->resize(300, 300);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_outlineView = new QListWidget(content);
    m_outlineView->setObjectName(QStringLiteral("outlineView"));
    m_outlineView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outlineView->setUniformItemSizes(false);
    m_outlineView->setResizeMode(QListView::Adjust);
    QPointer<MapsDiagramPane_EventSelectionView> self(this);
    m_outlineView->setItemDelegate(new DataSourceCellDelegate(m_outlineView, [self](int row) {
        // A row outside the list gives null through value(), as does a controller not yet set or
        // already dropped; the cell delegate then draws no more than the selection.
        return self && self->m_mapsController ? self->m_mapsController->availableDataSources().value(row)
                                              : nullptr;
    }));
    // The viewport is watched rather than the list, because its width is the one the rows really
    // have.
    m_outlineView->viewport()->installEventFilter(this);
    layout->addWidget(m_outlineView);
    setContentView(content);
    connect(m_outlineView, &QListWidget::itemSelectionChanged, this, [this] { selectionDidChange(); });
    return true;
}

// The controller is taken over only once; a further call returns before it could connect the
// signal a second time.
void MapsDiagramPane_EventSelectionView::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneContainerSubViewController::pathPaneContainerControllerDidFinishAddingPane();
    auto *pane = qobject_cast<MapsDiagramPane *>(functionPane());
    if (!pane || m_mapsController)
        return;
    m_mapsController = pane->mapsController();
    m_isInitialReloadData = true;
    reloadData();
    m_isInitialReloadData = false;
    connect(m_mapsController, &MapsController::currentDataSourceChanged, this,
        &MapsDiagramPane_EventSelectionView::followCurrentDataSource);
    // The current source may have been set before the connection was made, so its row is selected
    // by hand once.
    followCurrentDataSource();
}

void MapsDiagramPane_EventSelectionView::reloadData()
{
    if (!m_outlineView || !m_mapsController)
        return;
    // Clearing and filling can change the selection, which selectionDidChange would take for the
    // user's choice and pass to the controller.
    m_following = true;
    m_outlineView->clear();
    // Rows keep the order of availableDataSources. The delegate, followCurrentDataSource and
    // selectionDidChange all turn a row into a source by this position.
    for (BaseMapsControllerDataSource *source : m_mapsController->availableDataSources()) {
        auto *item = new QListWidgetItem(source->displayName(), m_outlineView);
        item->setData(Qt::UserRole, source->dataSourceIdentifier());
        item->setToolTip(source->displayExplanation());
    }
    m_following = false;
}

void MapsDiagramPane_EventSelectionView::followCurrentDataSource()
{
    if (!m_outlineView || !m_mapsController)
        return;
    // Gives -1 if there is no current source or it is not in the list; the selection then stays as
    // it is.
    const qsizetype row =
        m_mapsController->availableDataSources().indexOf(m_mapsController->currentDataSource());
    if (row < 0)
        return;
    // Breaks the circle in which the controller selects a row and the row sets the controller's
    // source again.
    m_following = true;
    m_outlineView->setCurrentRow(int(row), QItemSelectionModel::ClearAndSelect);
    m_outlineView->scrollToItem(m_outlineView->item(int(row)));
    m_following = false;
}

void MapsDiagramPane_EventSelectionView::selectionDidChange()
{
    if (m_following || m_isInitialReloadData || !m_outlineView || !m_mapsController)
        return;
    const QList<QListWidgetItem *> selected = m_outlineView->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = m_outlineView->row(selected.first());
    // A row without a source changes nothing; the controller keeps its current one.
    if (BaseMapsControllerDataSource *source = m_mapsController->availableDataSources().value(row))
        m_mapsController->setCurrentDataSource(source);
}

bool MapsDiagramPane_EventSelectionView::eventFilter(QObject *watched, QEvent *event)
{
    // Row heights follow the width: a new width measures them again and keeps the chosen row.
    if (m_outlineView && watched == m_outlineView->viewport() && event->type() == QEvent::Resize
        && m_outlineView->viewport()->width() != m_lastWidth) {
        // The last width is remembered so that a change in height alone does not lay out all rows
        // again.
        m_lastWidth = m_outlineView->viewport()->width();
        m_outlineView->doItemsLayout();
    }
    return BaseFunctionPaneContainerSubViewController::eventFilter(watched, event);
}

void MapsDiagramPane_EventSelectionView::teardown()
{
    // Disconnected while the pointer is still set. Once it is null, the cell delegate's lookup
    // gives no source and the other methods return early.
    if (m_mapsController)
        disconnect(m_mapsController, nullptr, this, nullptr);
    m_mapsController = nullptr;
    BaseFunctionPaneContainerSubViewController::teardown();
}

// MARK: options

void MapsDiagramOptionsPresenter::nibDidLoad()
{
    OptionsPresenter::nibDidLoad();
    QWidget *view = optionsView();
    // Only the box is disabled when location services are off; the stored setting keeps its value.
    if (auto *box = view ? view->findChild<QCheckBox *>(QStringLiteral("showUserLocationButton")) : nullptr)
        box->setEnabled(MapView::locationServicesEnabled());
}
