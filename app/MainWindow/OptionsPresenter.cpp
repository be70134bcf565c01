#include "app/MainWindow/OptionsPresenter.h"

#include "platform/ObjectController.h"
#include "platform/Widgets/Binding.h"
#include "platform/Widgets/NibCache.h"

OptionsPresenter::OptionsPresenter(BaseOptionsController *optionsController, const QString &nibName)
    : m_nibName(nibName)
    , m_optionsController(optionsController)
    , m_bindingsController(new ObjectController(this))
{
}

OptionsPresenter::~OptionsPresenter()
{
    disableUIBindings();
    delete m_optionsView;
}

QWidget *OptionsPresenter::optionsView()
{
    if (!m_optionsView && !m_triedLoading) {
        m_triedLoading = true;
        loadNib();
    }
    return m_optionsView;
}

void OptionsPresenter::setOptionsView(QWidget *view)
{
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
    const int top = options->height();
    options->resize(options->width(), top + view->height());
    view->setParent(options);
    // Widgets grow downward here, so the new view goes beneath the old content.
    view->setGeometry(0, top, options->width(), view->height());
    view->show();
}
