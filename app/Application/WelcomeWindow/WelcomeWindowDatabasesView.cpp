/*
 * Keeps a list of tiles in step with the databases manager and lays them out inside a scroll area.
 * Getting a parent starts the work: attachmentChanged() watches the viewport and the manager's
 * notification, then rebuildViews() finds or makes tiles, drops stale ones, sorts, places and
 * updates them. A viewport resize repeats just the layout. Tiles are held by QPointer, so one
 * deleted elsewhere leaves a null entry until the next rebuild erases it. Drops go their own way,
 * from droppedPath() through acceptsDroppedPath() to the document controller.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesView.h"

#include "app/Application/Documents/MyDocumentController.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesCreateTreeFileView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesDatabaseFileView.h"
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesImportTreeFileView.h"

#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Packages/DatabasesManagerDatabaseInfo.h"

#include "platform/Deferred.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {
const QString rebuildCall = QStringLiteral("rebuildViews");
} // namespace

// Makes no tiles and observes nothing yet; both wait until the view is given a parent.
WelcomeWindowDatabasesView::WelcomeWindowDatabasesView(const QRect &frame)
{
    setObjectName(QStringLiteral("WelcomeWindowDatabasesView"));
    setGeometry(frame);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
}

WelcomeWindowDatabasesView::~WelcomeWindowDatabasesView()
{
    // The postponed rebuild and the notification callback both capture this, so neither may
    // outlive the view.
    Deferred::cancelAll(this);
    stopObserving();
}

// Returns a copy without the null entries, so a caller can loop over it while the member list
// changes. The pointers are plain ones and should not be kept past the current call.
QList<WelcomeWindowDatabasesBaseFileView *> WelcomeWindowDatabasesView::currentFileViews() const
{
    QList<WelcomeWindowDatabasesBaseFileView *> tiles;
    for (const auto &tile : m_currentFileViews) {
        if (tile)
            tiles.append(tile);
    }
    return tiles;
}

QScrollArea *WelcomeWindowDatabasesView::enclosingScrollArea() const
{
    // A scroll area's widget is a child of its viewport, so the direct parent is not the area
    // itself and the chain has to be walked. The nearest area wins.
    for (QWidget *parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent))
            return area;
    }
    return nullptr;
}

bool WelcomeWindowDatabasesView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Qt sends this to the reparented widget alone. Putting an ancestor into a scroll area later
    // does not come through here, so the area should already be above the view when its own parent
    // is set.
    if (event->type() == QEvent::ParentChange)
        attachmentChanged();
    return handled;
}

void WelcomeWindowDatabasesView::stopObserving()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    // Null when the viewport was destroyed first, which took the filter with it.
    if (m_observedViewport)
        m_observedViewport->removeEventFilter(this);
    m_observedViewport = nullptr;
    m_observing = false;
}

void WelcomeWindowDatabasesView::attachmentChanged()
{
    // Runs before the parent check, so a view taken out of its parent stops observing, and one
    // moved to another parent is not registered twice.
    stopObserving();
    if (!parentWidget())
        return;
    if (QScrollArea *area = enclosingScrollArea()) {
        m_observedViewport = area->viewport();
        m_observedViewport->installEventFilter(this);
    }
    NotificationCenter::defaultCenter()->addObserver(this,
        QLatin1String(PackageKeys::AvailableDatabasesChangedNotification),
        [this](const Notification &) { rebuildViews(); });
    m_observing = true;
    // Catches up with whatever changed while the view had no parent and heard no notifications.
    rebuildViews();
}

bool WelcomeWindowDatabasesView::eventFilter(QObject *watched, QEvent *event)
{
    // Without animation the tiles keep up with a window being dragged larger or smaller. The event
    // is only watched, and still reaches the viewport.
    if (watched == m_observedViewport && event->type() == QEvent::Resize)
        layoutViewsWithAnimationsEnabled(false);
    return QWidget::eventFilter(watched, event);
}

// The identifier passed in must be the one Tile::identifier() returns. Otherwise the lookup misses
// on each rebuild and the tile is thrown away and made anew.
template<class Tile>
WelcomeWindowDatabasesBaseFileView *WelcomeWindowDatabasesView::findOrCreate(const QString &identifier)
{
    if (WelcomeWindowDatabasesBaseFileView *tile = findFileViewForIdentifier(identifier))
        return tile;
    auto *tile = new Tile(QRect(), this);
    m_currentFileViews.append(tile);
    // A child added to a parent that is already visible stays hidden until it is shown. Its empty
    // rectangle is replaced by the next layout.
    tile->show();
    return tile;
}

WelcomeWindowDatabasesBaseFileView *WelcomeWindowDatabasesView::findFileViewForIdentifier(
    const QString &identifier) const
{
    for (const auto &tile : m_currentFileViews) {
        if (tile && tile->identifier() == identifier)
            return tile;
    }
    return nullptr;
}

WelcomeWindowDatabasesDatabaseFileView *
WelcomeWindowDatabasesView::findOrCreateDatabaseFileViewForDatabaseInfo(DatabasesManagerDatabaseInfo *info)
{
    if (!info)
        return nullptr;
    if (auto *tile = qobject_cast<WelcomeWindowDatabasesDatabaseFileView *>(
            findFileViewForIdentifier(info->databaseInfoIdentifier()))) {
        if (tile->databaseInfo() == info)
            return tile;
        // A database that went and came back at the same place has a new info: a tile of the old
        // one would show nothing.
        m_currentFileViews.removeAll(tile);
        // deleteLater() acts only once control is back in the event loop; until then the old tile
        // would be seen beside its replacement.
        tile->hide();
        tile->deleteLater();
    }
    auto *tile = new WelcomeWindowDatabasesDatabaseFileView(QRect(), info, this);
    m_currentFileViews.append(tile);
    tile->show();
    return tile;
}

WelcomeWindowDatabasesBaseFileView *WelcomeWindowDatabasesView::findOrCreateCreateTreeFileView()
{
    return findOrCreate<WelcomeWindowDatabasesCreateTreeFileView>(QStringLiteral("newtree"));
}

WelcomeWindowDatabasesBaseFileView *WelcomeWindowDatabasesView::findOrCreateImportTreeFileView()
{
    return findOrCreate<WelcomeWindowDatabasesImportTreeFileView>(QStringLiteral("importtree"));
}

void WelcomeWindowDatabasesView::rebuildViews()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The extra 500 ms carries the retry past the end, as a rebuild at exactly that time still
    // counts as paused. With 2000 ms left, the delay is 2500. The retry checks again, so a pause
    // extended meanwhile is kept.
    if (m_suspendUpdatesUntilDate.isValid() && now <= m_suspendUpdatesUntilDate) {
        // Once, half a second after the pause ends, however often it was asked for meanwhile.
        const qint64 delay = now.msecsTo(m_suspendUpdatesUntilDate) + 500;
        Deferred::call(this, rebuildCall, int(delay), [this] { rebuildViews(); });
        return;
    }
    ++m_rebuildCount;
    // Counted before the lookups below, which append the tiles they create.
    const qsizetype tilesBefore = m_currentFileViews.size();
    DatabasesManager *manager = DatabasesManager::sharedDatabasesManager();
    // Until the manager has started there are no infos, and just the create and import tiles
    // remain.
    const QList<DatabasesManagerDatabaseInfo *> infos = manager->isStarted()
        ? manager->allDatabaseInfosIncludingPartialiCloudDatabasesAndNotDownloadedCloudKitDatabases()
        : QList<DatabasesManagerDatabaseInfo *>();

    QSet<WelcomeWindowDatabasesBaseFileView *> inUse {
        findOrCreateCreateTreeFileView(), findOrCreateImportTreeFileView()};
    QSet<QString> names;
    for (DatabasesManagerDatabaseInfo *info : infos) {
        inUse.insert(findOrCreateDatabaseFileViewForDatabaseInfo(info));
        if (!info->databaseName().isNull())
            names.insert(info->databaseName());
    }
    // Has to come before the sort, whose comparison dereferences both entries without a null
    // check.
    for (auto it = m_currentFileViews.begin(); it != m_currentFileViews.end();) {
        WelcomeWindowDatabasesBaseFileView *tile = *it;
        if (!tile || !inUse.contains(tile)) {
            if (tile) {
                tile->hide();
                // The tile may be the one whose action led here: it goes once that is over.
                tile->deleteLater();
            }
            it = m_currentFileViews.erase(it);
        } else {
            ++it;
        }
    }
    // Later dates come first. Stable, so tiles with equal dates do not change places from one
    // rebuild to the next.
    std::stable_sort(m_currentFileViews.begin(), m_currentFileViews.end(),
        [](const QPointer<WelcomeWindowDatabasesBaseFileView> &a,
            const QPointer<WelcomeWindowDatabasesBaseFileView> &b) {
            return a->dateForSorting() > b->dateForSorting();
        });
    layoutViewsWithAnimationsEnabled(true);
    for (WelcomeWindowDatabasesBaseFileView *tile : currentFileViews())
        tile->update();
    // Compares totals: one database replaced by another leaves the count as it was and the window
    // alone.
    if (m_currentFileViews.size() > tilesBefore)
        growWindowToShowEveryTile();
    m_names = names;
}

// Walks the rows without moving anything. With width 400 and three tiles of 120 by 100, the third
// would end at 384, beyond 376, and wraps: y goes from 32 to 164, and the result is 164 + 100 + 32
// = 296.
int WelcomeWindowDatabasesView::requiredHeightForWidth(int width) const
{
    const QList<WelcomeWindowDatabasesBaseFileView *> tiles = currentFileViews();
    if (tiles.isEmpty())
        return emptyHeight;
    int x = sideMargin;
    int y = topMargin;
    int tallest = 0;
    for (WelcomeWindowDatabasesBaseFileView *tile : tiles) {
        const QSize size = tile->requiredSize();
        if (x + size.width() > width - sideMargin) {
            y += tallest + rowGap;
            x = sideMargin;
        }
        tallest = qMax(tallest, size.height());
        x += size.width();
    }
    return y + tallest + bottomMargin;
}

void WelcomeWindowDatabasesView::layoutViewsWithAnimationsEnabled(bool animationsEnabled)
{
    int width = 0;
    int visibleHeight = 0;
    if (QScrollArea *area = enclosingScrollArea()) {
        width = area->viewport()->width();
        visibleHeight = area->viewport()->height();
    }
    const int required = requiredHeightForWidth(width);
    // The required height includes both margins, so the top margin is added back after centring.
    // With 500 visible and 296 required, top is 250 - 148 + 32 = 134, which leaves 134 below the
    // last row too.
    const int top = visibleHeight > required ? visibleHeight / 2 - required / 2 + topMargin : topMargin;

    const QList<WelcomeWindowDatabasesBaseFileView *> tiles = currentFileViews();
    int x = sideMargin;
    int rowTop = top;
    int tallest = 0;
    for (int i = 0; i < tiles.size(); ++i) {
        WelcomeWindowDatabasesBaseFileView *tile = tiles.at(i);
        const QSize size = tile->requiredSize();
        tallest = qMax(tallest, size.height());
        bool rowStart = i == 0;
        if (i > 0 && x + size.width() > width - sideMargin) {
            rowTop += tallest + rowGap;
            x = sideMargin;
            rowStart = true;
        }
        // Looks ahead for the tiles that fit this row, then centres their sum. At width 400, two
        // tiles of 120 sum to 240 of the 352 available, so x starts at 24 + 56 = 80.
        if (rowStart) {
            int sum = 0;
            for (int j = i; j < tiles.size(); ++j) {
                const int w = tiles.at(j)->requiredSize().width();
                if (sum + w > width - 2 * sideMargin)
                    break;
                sum += w;
            }
            x = sideMargin + (width - 2 * sideMargin - sum) / 2;
        }
        const QRect place(x, rowTop, size.width(), size.height());
        const bool isNew = tile->property("kwPlaced").isNull();
        // In mid-move the geometry is an intermediate one, so the old animation is stopped before
        // another starts, or two would pull at the same tile. With no start value set, the new
        // move begins where the tile is now.
        if (tile->geometry() != place || isNew) {
            auto *running = tile->findChild<QPropertyAnimation *>(
                QStringLiteral("moveAnimation"), Qt::FindDirectChildrenOnly);
            if (running)
                running->stop();
            if (animationsEnabled && !isNew) {
                auto *move = new QPropertyAnimation(tile, "geometry", tile);
                move->setObjectName(QStringLiteral("moveAnimation"));
                move->setDuration(250);
                move->setEasingCurve(QEasingCurve::InOutCubic);
                move->setEndValue(place);
                move->start(QAbstractAnimation::DeleteWhenStopped);
            } else {
                tile->setGeometry(place);
            }
            tile->layoutTile();
        }
        // The property marks a tile as placed: its first placement is immediate, not a slide from
        // the empty rectangle, and it is told just once that it appears.
        if (isNew) {
            tile->setProperty("kwPlaced", true);
            tile->willAppearInDatabasesView();
        }
        x += size.width();
    }
    // At least as tall as the visible area, so a drop below the last row still lands on this view.
    const int height = tiles.isEmpty() ? qMax(visibleHeight, top + bottomMargin)
                                       : qMax(visibleHeight, rowTop + tallest + bottomMargin);
    resize(width, height);
}

void WelcomeWindowDatabasesView::growWindowToShowEveryTile()
{
    QScrollArea *area = enclosingScrollArea();
    QWidget *window = this->window();
    if (!area || !window || window == this || !window->isVisible()
        || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // The width without a scroll bar: once the window is tall enough, there is none.
    const int missing = requiredHeightForWidth(area->width()) - area->viewport()->height();
    if (missing <= 0)
        return;
    const QScreen *screen = window->screen();
    const int frame = window->frameGeometry().height() - window->height();
    // The tallest the window's inside can be from its present top edge. With the screen's bottom
    // at 1079, a frame of 30 and y at 300, that is 749; a window of 600 missing 200 then grows to
    // 749, not 800. The inner maximum keeps a window that already reaches lower from shrinking.
    const int room =
        screen ? screen->availableGeometry().bottom() - frame - window->y() : window->height() + missing;
    const int grown = std::min(window->height() + missing, std::max(window->height(), room));
    if (grown > window->height())
        window->resize(window->width(), grown);
}

void WelcomeWindowDatabasesView::scrollTileIntoView(QWidget *tile)
{
    if (QScrollArea *area = enclosingScrollArea())
        area->ensureWidgetVisible(tile, 0, 0);
}

bool WelcomeWindowDatabasesView::acceptsDroppedPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Exactly these, as they are written: other files are not ours to open.
    static const QStringList extensions {
        QStringLiteral("kwvpkg"), QStringLiteral("kwv"), QStringLiteral("kwvsql"), QStringLiteral("ged")};
    // suffix() is what follows the last dot, and case counts: "a.b.ged" is accepted, "a.GED" is
    // not.
    return extensions.contains(QFileInfo(path).suffix(), Qt::CaseSensitive);
}

// Only the first URL counts. An empty result stands for nothing usable, and acceptsDroppedPath()
// refuses it. Cleaning strips a folder URL's trailing slash, which would otherwise leave no file
// name to take an extension from.
QString WelcomeWindowDatabasesView::droppedPath(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

void WelcomeWindowDatabasesView::dragEnterEvent(QDragEnterEvent *event)
{
    if ((event->possibleActions() & Qt::CopyAction) && acceptsDroppedPath(droppedPath(event->mimeData()))) {
        // accept() keeps the action set here, whereas acceptProposedAction() could report a move,
        // after which the source may remove its file.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void WelcomeWindowDatabasesView::dragMoveEvent(QDragMoveEvent *event)
{
    // Copying was already required on entry, so only the path is tested again.
    if (acceptsDroppedPath(droppedPath(event->mimeData()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void WelcomeWindowDatabasesView::dropEvent(QDropEvent *event)
{
    const QString path = droppedPath(event->mimeData());
    if (!acceptsDroppedPath(path)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // After the drop has ended: the open may run modal sheets and close this window.
    QMetaObject::invokeMethod(
        this,
        [path] {
            MyDocumentController *controller = MyDocumentController::sharedDocumentController();
            if (!controller)
                return;
            // A failed open is told; the document controller leaves that to its callers.
            controller->openDocumentWithContentsOfURL(
                path, true, [controller](MyDocument *document, bool, const DocumentError &error) {
                    if (!document && !error.isEmpty())
                        controller->presentError(error);
                });
        },
        Qt::QueuedConnection);
}
