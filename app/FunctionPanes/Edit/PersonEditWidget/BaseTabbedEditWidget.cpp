/*
 * Builds a tabbed edit popover from two interface files and fits it to the chosen tab.
 * nibDidLoad() empties the tab view, loads the subclass's file and calls nibForTabViewsDidLoad(),
 * in which the subclass hands over its views through addViewToTabView(). The list of sizes runs
 * parallel to the tabs, and the tab index links the two.
 */
#include "app/FunctionPanes/Edit/PersonEditWidget/BaseTabbedEditWidget.h"

#include "app/EditSheets/SharedContent/AddToDoWidget.h"
#include "app/MainWindow/PanesLogging.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"
#include "platform/Widgets/NibCache.h"

#include <QPushButton>
#include <QTabWidget>

BaseTabbedEditWidget::BaseTabbedEditWidget(ManagedObjectContext *context, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_context(context)
{
}

BaseTabbedEditWidget::~BaseTabbedEditWidget()
{
    // Views that became tabs have the tab view's parent by now, so this deletes the root with
    // whatever stayed in it.
    delete m_tabViewsRoot;
}

void BaseTabbedEditWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    if (!m_tabView)
        return;
    // removeTab() does not delete the page, so it is fetched first and deleted by hand.
    while (m_tabView->count() > 0) {
        QWidget *page = m_tabView->widget(0);
        m_tabView->removeTab(0);
        delete page;
    }
    const QString name = nibNameForTabViews();
    QWidget *root = name.isEmpty() ? nullptr : NibCache::instantiate(name, this);
    if (!root) {
        qCWarning(lcPanes).noquote() << QStringLiteral("Tab View NIB %1 not found").arg(name);
        return;
    }
    // The file's root only holds the tab views; the widget keeps it while it lives.
    m_tabViewsRoot = root;
    root->hide();
    nibForTabViewsDidLoad();
    // Connected after the tabs are made, because adding the first tab already emits
    // currentChanged. The first tab is therefore fitted by the call below.
    connect(
        m_tabView, &QTabWidget::currentChanged, this, &BaseTabbedEditWidget::tabViewWillSelectTabViewItem);
    if (m_tabView->count() > 0)
        tabViewWillSelectTabViewItem(0);
}

void BaseTabbedEditWidget::addViewToTabView(QWidget *view, const QString &displayName)
{
    if (!view || !m_tabView)
        return;
    // Read before addTab(), which lets the tab view resize the view.
    m_tabViewItemOriginalSizes.append(QSizeF(view->size()));
    view->setObjectName(view->objectName().isEmpty() ? displayName : view->objectName());
    m_tabView->addTab(view, displayName);
}

void BaseTabbedEditWidget::tabViewWillSelectTabViewItem(int index)
{
    // Also catches the index -1 that QTabWidget sends when no tab is left.
    if (!m_tabView || index < 0 || index >= m_tabViewItemOriginalSizes.size())
        return;
    // The subclass prepares the view first, but the size comes from the stored list: a view of 400
    // x 300 gives a popover of 416 x 316, whatever the hook does to the view.
    willDisplayView(m_tabView->widget(index));
    const QSizeF size = m_tabViewItemOriginalSizes.at(index);
    resizeToSize(QSizeF(size.width() + 16, size.height() + 16));
}

QWidget *BaseTabbedEditWidget::windowForSheet() const
{
    return m_delegate
        ? m_delegate->baseTabbedEditWidgetRequestsWindowForSheet(const_cast<BaseTabbedEditWidget *>(this))
        : nullptr;
}

void BaseTabbedEditWidget::addToDo(QWidget *sender)
{
    auto *widget = new AddToDoWidget(m_context, objectsToAddToToDo());
    widget->showAttachedToView(sender, QSizeF(), MinYEdge);
}

QPushButton *BaseTabbedEditWidget::makeBottomButton(
    const char *titleKey, const char *objectName, std::function<void(QWidget *)> action)
{
    auto *button = new QPushButton(L(TabbedEditWidgetKeys::TextTable, titleKey));
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(0, 0, 100, 10);
    QFont font = button->font();
    font.setPixelSize(11);
    button->setFont(font);
    button->setAttribute(Qt::WA_MacSmallSize);
    // The action receives the button itself, so it can attach a popover to it.
    connect(button, &QPushButton::clicked, this, [button, action = std::move(action)] { action(button); });
    return button;
}
