/*
 * Keeps the list of preference panes and shows one of them at a time in a single window. Panes are
 * registered first; the first open builds the window with a toolbar item for each pane registered
 * by then and selects the first. Toolbar clicks, open and selectPaneWithIdentifier all end in
 * selectionChanged, which takes the old view out, sizes the window and puts the new view in. The
 * pane's file name links everything: it is the item's identifier and the key for finding the pane.
 * Views are only lent to the window and stay owned by their panes.
 */
#include "app/Application/Preferences/BRPreferenceWindowController.h"

#include "app/Application/Preferences/BRPreferencePane.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {
// The size of the empty window before the first pane is chosen.
constexpr int kInitialContentWidth = 400;
constexpr int kInitialContentHeight = 300;

// A main window that reports its closing through a callback. The callback runs before the base
// class handles the event, so the pane hears of it while the window is still up.
class PreferenceWindow : public QMainWindow
{
public:
    explicit PreferenceWindow(std::function<void()> willClose)
        : m_willClose(std::move(willClose))
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_willClose)
            m_willClose();
        QMainWindow::closeEvent(event);
    }

private:
    std::function<void()> m_willClose;
};
} // namespace

BRPreferenceWindowController::BRPreferenceWindowController(QObject *parent)
    : QObject(parent)
{
}

BRPreferenceWindowController::~BRPreferenceWindowController()
{
    // The panes own their views; the window must not take them along.
    if (QWidget *content = windowContentView()) {
        for (QWidget *child : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->setParent(nullptr);
    }
    // The window goes before the panes and takes the toolbar, its items and their group with it.
    // The views were detached above, so each pane can then delete its own.
    delete m_preferenceWindow;
    qDeleteAll(m_panes);
}

BRPreferencePane *BRPreferenceWindowController::addPreferencePaneFromNibFileNamed(
    const QString &nibName, const QString &paneName, const QImage &icon, const QString &customPaneClassName)
{
    BRPreferencePane *pane = nullptr;
    if (ClassRegistry::canCreate<BRPreferencePane>(customPaneClassName))
        pane = ClassRegistry::create<BRPreferencePane>(customPaneClassName);
    if (!pane)
        pane = new BRPreferencePane;
    // All three values must be in place before loadNib: the file name decides which interface file
    // is looked up, and the view built in code shows the pane name. A pane added after the window
    // was built gets no toolbar item, since items are made only in buildWindow.
    pane->setValueForKey(paneName, QStringLiteral("paneName"));
    pane->setValueForKey(nibName, QStringLiteral("nibName"));
    pane->setValueForKey(QVariant::fromValue(icon), QStringLiteral("icon"));
    m_panes.append(pane);
    pane->loadNib();
    return pane;
}

// File names have to be unique among the panes: with two alike, the search stops at the first and
// the second cannot be reached by identifier.
BRPreferencePane *BRPreferenceWindowController::paneForNibName(const QString &nibName) const
{
    for (BRPreferencePane *pane : m_panes) {
        if (pane->nibName() == nibName)
            return pane;
    }
    return nullptr;
}

QStringList BRPreferenceWindowController::toolbarAllowedItemIdentifiers() const
{
    QStringList identifiers;
    for (BRPreferencePane *pane : m_panes)
        identifiers.append(pane->nibName());
    return identifiers;
}

QAction *BRPreferenceWindowController::toolbarItemForItemIdentifier(const QString &identifier)
{
    BRPreferencePane *pane = paneForNibName(identifier);
    if (!pane)
        return nullptr;
    // With a toolbar the item belongs to it and goes when the window does; before the window
    // exists, the controller is the parent.
    auto *item = new QAction(pane->paneName(), m_toolbar ? static_cast<QObject *>(m_toolbar) : this);
    item->setObjectName(identifier);
    item->setData(identifier);
    item->setCheckable(true);
    if (!pane->icon().isNull())
        item->setIcon(QIcon(QPixmap::fromImage(pane->icon())));
    // The triggered signal comes from a user's choice but not from setChecked, which is why open
    // and selectPaneWithIdentifier call selectionChanged themselves.
    connect(item, &QAction::triggered, this, [this, item] { selectionChanged(item); });
    return item;
}

QAction *BRPreferenceWindowController::toolbarItem(const QString &identifier) const
{
    // The group is made in buildWindow, so before the first open no item is found and
    // selectPaneWithIdentifier has no effect.
    if (!m_toolbarItems)
        return nullptr;
    for (QAction *item : m_toolbarItems->actions()) {
        if (item->data().toString() == identifier)
            return item;
    }
    return nullptr;
}

QWidget *BRPreferenceWindowController::windowContentView() const
{
    return m_preferenceWindow ? m_preferenceWindow->centralWidget() : nullptr;
}

void BRPreferenceWindowController::buildWindow()
{
    auto *window = new PreferenceWindow([this] { windowWillClose(); });
    m_preferenceWindow = window;
    window->setObjectName(QLatin1String(PreferenceWindowKeys::PreferenceWindowObjectName));
    window->setWindowTitle(L(PreferenceWindowKeys::BRPreferencesTable, "_PREFERENCES"));
    // CustomizeWindowHint switches off the default title bar buttons, so only those listed here
    // appear and there is none to maximize.
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    // The toolbar stays: no context menu to hide it.
    window->setContextMenuPolicy(Qt::PreventContextMenu);
    // The window has no menu bar of its own to close it from.
    auto *closeShortcut = new QShortcut(QKeySequence::Close, window);
    connect(closeShortcut, &QShortcut::activated, window, &QWidget::close);

    auto *content = new QWidget(window);
    content->setObjectName(QStringLiteral("preferenceWindowContentView"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    window->setCentralWidget(content);

    m_toolbar = new QToolBar(window);
    m_toolbar->setObjectName(QLatin1String(PreferenceWindowKeys::PreferenceToolbarIdentifier));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->toggleViewAction()->setVisible(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbarItems = new QActionGroup(m_toolbar);
    // Exclusive, so checking one item unchecks the former one and the toolbar marks a single pane.
    m_toolbarItems->setExclusive(true);
    for (const QString &identifier : toolbarDefaultItemIdentifiers()) {
        if (QAction *item = toolbarItemForItemIdentifier(identifier)) {
            m_toolbarItems->addAction(item);
            m_toolbar->addAction(item);
        }
    }
    window->addToolBar(Qt::TopToolBarArea, m_toolbar);

    // The toolbar's height is added to the content's: 60 pixels of toolbar make a window of 400 by
    // 360. On an available area of 1920 by 1080 starting at 0, 0 it is placed at 760, 360. Later
    // resizing starts from this position, as selectionChanged keeps the top edge and the centre.
    const int toolbarHeight = m_toolbar->sizeHint().height();
    window->setFixedSize(kInitialContentWidth, kInitialContentHeight + toolbarHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void BRPreferenceWindowController::open(QObject *)
{
    if (m_preferenceWindow) {
        if (m_currentPane)
            m_currentPane->update();
    } else {
        buildWindow();
    }
    // True at the first open, when no item is checked yet. After a close the item is still checked
    // and the view still in place, so the update above is enough.
    if (m_toolbarItems && !m_toolbarItems->checkedAction() && !m_toolbarItems->actions().isEmpty()) {
        QAction *first = m_toolbarItems->actions().constFirst();
        first->setChecked(true);
        selectionChanged(first);
    }
    m_preferenceWindow->show();
    m_preferenceWindow->raise();
    m_preferenceWindow->activateWindow();
}

void BRPreferenceWindowController::selectPaneWithIdentifier(const QString &identifier)
{
    QAction *item = toolbarItem(identifier);
    if (!item)
        return;
    item->setChecked(true);
    selectionChanged(item);
}

// The pane is told first, while its view is still in the window. The views are then detached
// rather than deleted, because their panes own them and show them again later.
void BRPreferenceWindowController::removeCurrentPane()
{
    if (m_currentPane)
        m_currentPane->paneWillBeRemoved();
    m_currentPane = nullptr;
    if (QWidget *content = windowContentView()) {
        for (QWidget *child : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            content->layout()->removeWidget(child);
            child->hide();
            child->setParent(nullptr);
        }
    }
}

// The old pane is removed before the new one is looked up, so a null item or an unknown identifier
// leaves the window empty and without a current pane.
void BRPreferenceWindowController::selectionChanged(QAction *item)
{
    removeCurrentPane();
    BRPreferencePane *pane = item ? paneForNibName(item->data().toString()) : nullptr;
    if (!pane || !m_preferenceWindow)
        return;
    m_currentPane = pane;
    QWidget *view = pane->contentView();
    if (!view)
        return;

    // The window grows or shrinks around its horizontal centre, its top edge staying in place.
    const QSize paneSize = view->sizeHint().expandedTo(view->minimumSize()).expandedTo(QSize(1, 1));
    // At the first open this runs before the window is shown. isVisibleTo asks whether the toolbar
    // would be visible once the window is, so its height is counted then too.
    const int toolbarAllowance =
        m_toolbar && m_toolbar->isVisibleTo(m_preferenceWindow) ? m_toolbar->sizeHint().height() : 0;
    const QRect old = m_preferenceWindow->geometry();
    // Every pane's item stays in sight: the window is never narrower than its toolbar.
    const int width = std::max(paneSize.width(), m_toolbar ? m_toolbar->sizeHint().width() : 0);
    const int height = paneSize.height() + toolbarAllowance;
    // Half the change in width goes to each side. A window at x 760 and 400 wide that becomes 500
    // wide moves to 760 - 50 = 710, and its centre stays at 960.
    const int x = old.x() - (width - old.width()) / 2;
    // The old fixed size has to be replaced first, since it would otherwise hold setGeometry to
    // the former width and height.
    m_preferenceWindow->setFixedSize(width, height);
    m_preferenceWindow->setGeometry(x, old.y(), width, height);

    windowContentView()->layout()->addWidget(view);
    // Needed because removeCurrentPane hid the view explicitly when it was last taken out. The
    // update follows once the view is in the window, so the pane's window() already answers it.
    view->show();
    pane->update();
}

// Unlike removeCurrentPane, this leaves the view in the window; the update in the next open is the
// counterpart of this paneWillBeRemoved.
void BRPreferenceWindowController::windowWillClose()
{
    // The pane stays current: the next open shows it again.
    if (m_currentPane)
        m_currentPane->paneWillBeRemoved();
}
