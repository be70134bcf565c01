/*
 * Shows a MapKitView in a popover and passes the places picked on it to the opener. The map view
 * is made without parent in the constructor and moves into the content on the first showing, so
 * the destructor has to delete it for the case that it was never shown. The widget is the view's
 * delegate only between showing and closing.
 */
#include "app/FunctionPanes/View/Maps/MapKitWidget.h"

#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QVBoxLayout>

// These argument types have to match the ones isMapWidgetAvailable asks the registry for;
// otherwise the popover is not found by its name.
KW_REGISTER_CLASS(
    MapKitWidget, BaseFloatingWidget, QList<ManagedObject *>, ManagedObjectContext *, MapKitWidgetDelegate *)

namespace {
constexpr QSize contentSize(420, 320);
} // namespace

// Whether the opener is a QObject is recorded now, since a null m_delegateObject could later mean
// either that it never was one or that it has been destroyed.
MapKitWidget::MapKitWidget(
    const QList<ManagedObject *> &objects, ManagedObjectContext *context, MapKitWidgetDelegate *delegate)
    : m_delegate(delegate)
    , m_delegateObject(dynamic_cast<QObject *>(delegate))
    , m_delegateIsObject(m_delegateObject != nullptr)
{
    m_mapView = new MapKitView(QRect(0, 0, 200, 200), context);
    m_mapView->setObjectsForPlaces(objects);
    setContentViewSpacing(0);
}

MapKitWidget::~MapKitWidget()
{
    // The pointer is already null if the content took the view with it.
    if (m_mapView) {
        m_mapView->teardown();
        delete m_mapView;
    }
}

MapKitWidgetDelegate *MapKitWidget::mapKitWidgetDelegate() const
{
    // An opener that was a QObject and is gone gives null; one that never was a QObject is
    // returned as it is.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void MapKitWidget::showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge)
{
    // The content is made in code on the first showing, where an interface file would load.
    if (!contentView()) {
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("MapKitWidgetContent"));
        content->resize(contentSize);
        setContentView(content);
        nibDidLoad();
    }
    // Closing let go of the view's delegate; a widget shown again answers its view again.
    if (m_mapView && !isOpen())
        m_mapView->setDelegate(this);
    BaseFloatingWidget::showWithRect(rect, ofView, andPreferredEdge);
}

void MapKitWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    QWidget *content = contentView();
    if (!m_mapView || !content)
        return;
    // Set here as well as in showWithRect, so that the view has its delegate however the content
    // came to be loaded.
    m_mapView->setDelegate(this);
    m_mapView->setShowsBuildings(false);
    m_mapView->setShowsPointsOfInterest(false);
    m_mapView->setMapType(int(
        UserDefaults::standardUserDefaults()->integerForKey(QLatin1String(MapKitWidgetKeys::MapTypeKey))));
    m_mapView->setGeometry(content->rect());
    // Put into the popover, the view makes its pins again; it follows the content's size.
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mapView);
    m_mapView->show();
}

void MapKitWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    if (BrelinStats *stats = BrelinStats::sharedStats())
        stats->incrementCounterForStatsKey(QStringLiteral("MapKitWidget"));
}

void MapKitWidget::widgetWillClose()
{
    // The base class closes first, then the view lets go of its delegate; showWithRect sets it
    // again.
    BaseFloatingWidget::widgetWillClose();
    if (m_mapView)
        m_mapView->setDelegate(nullptr);
}

void MapKitWidget::mapKitViewDidSelectPlace(MapKitView *, Place *place)
{
    if (MapKitWidgetDelegate *delegate = mapKitWidgetDelegate())
        delegate->mapKitWidgetDidSelectPlace(this, place);
}
