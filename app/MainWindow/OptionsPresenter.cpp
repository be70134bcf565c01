/*
 * Loads an options view on demand and connects its controls to an options controller through an
 * object controller in between. The view is loaded once, its controls are bound, and only then
 * does the object controller receive its content; switching the bindings off just takes that
 * content away. The rest builds menus of numbered settings and copies such menus into combo boxes,
 * where the number travels as item data.
 */
#include "app/MainWindow/OptionsPresenter.h"

#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"

#include "platform/ObjectController.h"
#include "platform/Widgets/Binding.h"
#include "platform/Widgets/NibCache.h"

#include <QComboBox>
#include <QMenu>

namespace {
// Keeps the order of values and stores each number as its action's data, which
// setMenuOfPopUpButton later copies into the combo box. The menu has no parent, so nothing deletes
// it for the caller.
QMenu *menuOfValues(const QList<int> &values, QString (*titleOf)(int))
{
    auto *menu = new QMenu;
    for (const int value : values)
        menu->addAction(titleOf(value))->setData(value);
    return menu;
}
} // namespace

KW_REGISTER_OPTIONS_PRESENTER(OptionsPresenter)

OptionsPresenter *OptionsPresenter::presenterOfClassNamed(
    const QString &className, BaseOptionsController *optionsController, const QString &nibName)
{
    // An empty name, an unregistered class and a factory that returns null all end at the plain
    // presenter below, so the result is never null.
    if (!className.isEmpty()
        && ClassRegistry::canCreate<OptionsPresenter, BaseOptionsController *, QString>(className))
        if (OptionsPresenter *made =
                ClassRegistry::create<OptionsPresenter, BaseOptionsController *, QString>(
                    className, optionsController, nibName))
            return made;
    return new OptionsPresenter(optionsController, nibName);
}

OptionsPresenter::OptionsPresenter(BaseOptionsController *optionsController, const QString &nibName)
    : m_nibName(nibName)
    , m_optionsController(optionsController)
    , m_bindingsController(new ObjectController(this))
{
}

OptionsPresenter::~OptionsPresenter()
{
    // Content goes first, so that controls being torn down have nothing to write to. The object
    // controller is a child of this presenter and is destroyed only after the view.
    disableUIBindings();
    delete m_optionsView;
}

QWidget *OptionsPresenter::optionsView()
{
    if (!m_optionsView && !m_triedLoading) {
        // Set before loading, so a file that failed to load is not tried again on each call.
        m_triedLoading = true;
        loadNib();
    }
    return m_optionsView;
}

void OptionsPresenter::setOptionsView(QWidget *view)
{
    // Counts as the one loading attempt: even after a null view, optionsView will not turn to the
    // interface file.
    m_triedLoading = true;
    m_optionsView = view;
    if (view)
        nibDidLoad();
}

bool OptionsPresenter::loadNib()
{
    if (m_nibName.isEmpty())
        return false;
    QWidget *view = NibCache::instantiate(m_nibName, this);
    if (!view)
        return false;
    m_optionsView = view;
    nibDidLoad();
    return true;
}

void OptionsPresenter::nibDidLoad()
{
    if (m_optionsView)
        Binding::bindAll(m_optionsView, m_bindingsController);
    enableUIBindings();
}

void OptionsPresenter::enableUIBindings()
{
    // The options controller is held weakly; once it is deleted this passes null, which equals
    // switching the bindings off.
    m_bindingsController->setContent(m_optionsController.data());
}

void OptionsPresenter::disableUIBindings()
{
    // The bindings stay; with no content they show nothing and write nothing until switched on again.
    m_bindingsController->setContent(nullptr);
}

void OptionsPresenter::addViewToOptionsView(QWidget *view)
{
    QWidget *options = optionsView();
    if (!options || !view)
        return;
    // The old height must be read before the resize. With options 200 high and a view of 80, the
    // options grow to 280 and the view sits at y 200.
    const int top = options->height();
    options->resize(options->width(), top + view->height());
    view->setParent(options);
    // Widgets grow downward here, so the new view goes beneath the old content.
    view->setGeometry(0, top, options->width(), view->height());
    // Changing a widget's parent hides it, so it has to be shown again.
    view->show();
}

QMenu *OptionsPresenter::diagramPersonBoxStyleMenu()
{
    return menuOfValues(
        DiagramPersonBoxObject::allStyleEnumsAsNumbers(), DiagramPersonBoxObject::localizedTitleOfStyle);
}

QMenu *OptionsPresenter::diagramPersonBoxColoringMenu()
{
    return menuOfValues(DiagramPersonBoxObject::allColoringEnumsAsNumbers(),
        DiagramPersonBoxObject::localizedTitleOfColoring);
}

QMenu *OptionsPresenter::diagramPersonBoxShadowMenu()
{
    return menuOfValues(
        DiagramPersonBoxObject::allShadowEnumsAsNumbers(), DiagramPersonBoxObject::localizedTitleOfShadow);
}

QMenu *OptionsPresenter::fanDiagramPersonObjectColoringMenu()
{
    // The values come from the fan diagram but the titles from the person box, so a colouring
    // number has to mean the same in both classes.
    return menuOfValues(FanDiagramPersonObject::allColoringEnumsAsNumbers(),
        DiagramPersonBoxObject::localizedTitleOfColoring);
}

void OptionsPresenter::setMenuOfPopUpButton(QComboBox *popUpButton, const QMenu *menu)
{
    if (!popUpButton)
        return;
    // Emptied before the menu is checked, so passing no menu leaves an empty pop-up. Items are
    // copied, and the menu may be deleted afterwards.
    popUpButton->clear();
    if (!menu)
        return;
    for (const QAction *item : menu->actions()) {
        if (item->isSeparator())
            popUpButton->insertSeparator(popUpButton->count());
        else
            popUpButton->addItem(item->icon(), item->text(), item->data());
    }
}
