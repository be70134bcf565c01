/*
 * Connects the option views of two reports to their settings. Once the interface is loaded, the
 * presenters fill the person-box pop-ups, bind the event selector and, for the person report, put
 * a category selector in place of a placeholder. Only then does the base class's nibDidLoad run,
 * so that the controls are ready for its bindings. The destructors undo the bindings made here.
 */
#include "app/FunctionPanes/Reports/ReportOptionsPresenters.h"

#include "app/Controls/ApplicationTexts.h"

#include "platform/ClassRegistry.h"
#include "platform/ObjectController.h"
#include "platform/Widgets/Binding.h"

#include <QMenu>

#include <memory>

namespace K = ReportOptionsKeys;

KW_REGISTER_OPTIONS_PRESENTER(FamilyGroupReportOptionsPresenter)
KW_REGISTER_OPTIONS_PRESENTER(PersonReportOptionsPresenter)

void ReportOptionsWiring::bindEventSelector(EventSelectorView *view, OptionsPresenter *presenter)
{
    if (!view || !presenter)
        return;
    // The reports list facts beside events, so the selector offers both.
    view->setAlsoDisplaysPersonFacts(true);
    BaseOptionsController *controller = presenter->optionsController();
    // The selector gets its database before the binding, so it is there when the bound identifiers
    // arrive. Without a controller the database is null.
    view->setManagedObjectContext(controller ? controller->managedObjectContext() : nullptr);
    Binding::bind(view, QString::fromLatin1(K::EnabledEventIdentifiersBinding),
        presenter->UIBindingsController(), QString::fromLatin1(K::EnabledEventIdentifiersKeyPath));
}

void ReportOptionsWiring::unbindEventSelector(EventSelectorView *view)
{
    if (view)
        Binding::unbind(view, QString::fromLatin1(K::EnabledEventIdentifiersBinding));
}

FamilyGroupReportOptionsPresenter::FamilyGroupReportOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName)
    : OptionsPresenter(optionsController, nibName)
{
}

FamilyGroupReportOptionsPresenter::~FamilyGroupReportOptionsPresenter()
{
    unbindEvents();
}

void FamilyGroupReportOptionsPresenter::wirePersonBoxMenusAndEvents()
{
    if (QWidget *view = optionsView())
        ApplicationTexts::localizeInterfaceTexts(view, QString::fromLatin1(K::TextTable));
    // The menus' tags are the box settings' values; the pop-ups' choice is bound in the file.
    const std::pair<QComboBox *, QMenu *(*)()> menus[] = {
        {m_hourglassPersonBoxStylePopupButton, &OptionsPresenter::diagramPersonBoxStyleMenu},
        {m_hourglassPersonBoxShadowPopupButton, &OptionsPresenter::diagramPersonBoxShadowMenu},
        {m_hourglassPersonBoxColoringPopupButton, &OptionsPresenter::diagramPersonBoxColoringMenu},
    };
    // Outlets are guarded pointers and may be null if the interface lacks a pop-up or it was
    // destroyed; such entries are skipped.
    for (const auto &[button, makeMenu] : menus) {
        if (!button)
            continue;
        // The menu is deleted at the end of each round, so setMenuOfPopUpButton must take what it
        // needs from it and not hold on to it.
        const std::unique_ptr<QMenu> menu(makeMenu());
        setMenuOfPopUpButton(button, menu.get());
    }
    ReportOptionsWiring::bindEventSelector(m_eventSelectorView, this);
}

void FamilyGroupReportOptionsPresenter::unbindEvents()
{
    ReportOptionsWiring::unbindEventSelector(m_eventSelectorView);
}

void FamilyGroupReportOptionsPresenter::nibDidLoad()
{
    // The pop-ups need their items before the base class binds the choice among them.
    wirePersonBoxMenusAndEvents();
    OptionsPresenter::nibDidLoad();
}

PersonReportOptionsPresenter::PersonReportOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName)
    : FamilyGroupReportOptionsPresenter(optionsController, nibName)
{
}

PersonReportOptionsPresenter::~PersonReportOptionsPresenter()
{
    // The event selector's binding goes first, then the categories', then the base's.
    unbindEvents();
    // Null if no selector was placed or if the view was destroyed first; there is then nothing to
    // unbind.
    if (m_historyDatabaseCategorySelectorView)
        Binding::unbind(
            m_historyDatabaseCategorySelectorView, QString::fromLatin1(K::EnabledHistoryCategoriesBinding));
}

void PersonReportOptionsPresenter::placeHistoryCategorySelector()
{
    // A selector that came through the outlet or was placed earlier is kept.
    if (m_historyDatabaseCategorySelectorView)
        return;
    QWidget *view = optionsView();
    QWidget *place =
        view ? view->findChild<QWidget *>(QString::fromLatin1(K::HistoryCategoriesPlaceholderName)) : nullptr;
    const QString className = QString::fromLatin1(K::HistoryDatabaseCategorySelectorViewClassName);
    // Nothing is shown while the research tools offer no such view.
    if (!place || !ClassRegistry::canCreate<QWidget, QWidget *>(className)) {
        // The options end above the categories' place, with their title gone too.
        QWidget *title =
            view ? view->findChild<QWidget *>(QString::fromLatin1(K::HistoryCategoriesTitleName)) : nullptr;
        // The title's top edge is preferred, then the placeholder's. With the title at 300 and the
        // placeholder at 320 the view is cut to a height of 300; with neither, -1 leaves the
        // height unchanged.
        const int top = title ? title->y() : place ? place->y() : -1;
        for (QWidget *gone : {title, place})
            if (gone)
                gone->hide();
        if (view && top > 0)
            view->resize(view->width(), top);
        return;
    }
    // The selector shares the placeholder's parent, so the geometry copied below is in the same
    // coordinates.
    QWidget *selector = ClassRegistry::create<QWidget, QWidget *>(className, place->parentWidget());
    if (!selector)
        return;
    selector->setObjectName(className);
    selector->setGeometry(place->geometry());
    // A child added to a parent that is already visible stays hidden until it is shown.
    selector->show();
    place->hide();
    m_historyDatabaseCategorySelectorView = selector;
}

void PersonReportOptionsPresenter::nibDidLoad()
{
    // Repeats the parent presenter's wiring step, because the call at the end goes straight to
    // OptionsPresenter. Calling the parent's nibDidLoad as well would wire the menus and events
    // twice.
    wirePersonBoxMenusAndEvents();
    placeHistoryCategorySelector();
    if (m_historyDatabaseCategorySelectorView)
        Binding::bind(m_historyDatabaseCategorySelectorView,
            QString::fromLatin1(K::EnabledHistoryCategoriesBinding), UIBindingsController(),
            QString::fromLatin1(K::EnabledHistoryCategoriesKeyPath));
    OptionsPresenter::nibDidLoad();
}
