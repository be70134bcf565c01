// The options popovers of the rows of report and chart items: the generator's options in the same
// presenters the report and chart panes use, kept in the item.

#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Charts/DiagramOptionsPresenter.h"
#include "app/FunctionPanes/Charts/DiagramStyleOptionsPresenter.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListItemViews.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOptionsSaving.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Books/DiagramReportGenerator.h"
#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/FractalAncestorDiagramGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"

#include <QMetaObject>

namespace {
// One line of a lookup table: the generator class (by name, so that classes not built into this
// program yet cost nothing), and what it answers.
struct KindAnswer
{
    // Compared with QMetaObject::className(), so it must be spelled exactly as the class is,
    // including any namespace. A class declared without Q_OBJECT reports the name of its nearest
    // base that has it and could not be matched on its own.
    const char *generatorClass;
    const char *answer;
};

// The first line of the table whose class the object is a kind of. A line is passed over when the
// object is also a kind of another known class that derives from the line's (known: every class
// either table of its family names): several chart kinds derive from the family tree's generator
// here, and each must still find its own presenter, or the default one when it has none.
const char *answerForKind(const QObject *object, const QList<KindAnswer> &table,
    const QList<KindAnswer> &knownKinds, const char *otherwise)
{
    // Chart lookups pass null when the report has no diagram generator yet, and this turns that
    // into the fallback answer.
    if (!object)
        return otherwise;
    const QMetaObject *meta = object->metaObject();
    // The object's class chain, most derived first, and the first of them a known kind.
    int mostDerivedKnown = -1;
    // Walked by hand instead of calling inherits(), because the test below needs to know how far
    // up the chain a class sits, not just that it is there. Index 0 is the object's own class, and
    // larger indexes are its bases.
    QList<const QMetaObject *> chain;
    for (const QMetaObject *m = meta; m; m = m->superClass())
        chain << m;
    // The search goes up the chain and stops at the first class that any known kind names. It
    // leaves -1 when none is known, and then no line of a table drawn from those kinds can match
    // either.
    for (int i = 0; i < chain.size() && mostDerivedKnown < 0; ++i) {
        for (const KindAnswer &kind : knownKinds) {
            if (qstrcmp(chain.at(i)->className(), kind.generatorClass) == 0) {
                mostDerivedKnown = i;
                break;
            }
        }
    }
    for (const KindAnswer &line : table) {
        for (int i = 0; i < chain.size(); ++i) {
            if (qstrcmp(chain.at(i)->className(), line.generatorClass) != 0)
                continue;
            // A match further up than the most derived known kind belongs to a base and must not
            // answer for the object. For example, if a FanDiagramGenerator (index 0, known) had
            // AncestorDiagramGenerator at index 1, the ancestor line of the presenter table would
            // fail 1 <= 0. Fan has no line there, so the fallback is returned and not the ancestor
            // presenter.
            if (mostDerivedKnown < 0 || i <= mostDerivedKnown)
                return line.answer;
            // A class name occurs once in a chain, so nothing further up can match this line. The
            // search goes on with the next one.
            break;
        }
    }
    return otherwise;
}

// The interface files in the order the report table tests them.
const QList<KindAnswer> &reportNibTable()
{
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid. The table also serves as the list of known report kinds. A new report class
    // needs a line here even without a presenter of its own, or it may be given the presenter of
    // its base.
    static const QList<KindAnswer> table = {
        {"PersonReportGenerator", "PersonReportOptionsPresenter"},
        {"FamilyGroupReportGenerator", "FamilyGroupReportOptionsPresenter"},
        {"DescendancyReportGenerator", "DescendancyReportOptionsPresenter"},
        {"PlausibilityReportGenerator", "PlausibilityReportOptionsPresenter"},
        {"KinshipAnalyzerReportGenerator", "KinshipAnalyzerReportOptionsPresenter"},
        {"NarrativeReportGenerator", "NarrativeReportOptionsPresenter"},
        {"DistinctivePersonReportGenerator", "DistinctivePersonsReportOptionsPresenter"},
        {"ToDoReportGenerator", "ToDoReportOptionsPresenter"},
        {"EventsReportGenerator", "EventsReportOptionsPresenter"},
        {"AnniversaryReportGenerator", "AnniversaryReportOptionsPresenter"},
        {"PersonListReportGenerator", "PersonListReportOptionsPresenter"},
        {"MarriageListReportGenerator", "MarriageListReportOptionsPresenter"},
        {"SourcesReportGenerator", "SourcesReportOptionsPresenter"},
        {"AhnentafelReportGenerator", "AhnentafelReportOptionsPresenter"},
        {"TableOfContentsReportGenerator", "TableOfContentsReportOptionsPresenter"},
        {"PlacesReportGenerator", "PlacesReportOptionsPresenter"},
        {"CitationsReportGenerator", "CitationsReportOptionsPresenter"},
        {"MapReportGenerator", "MapReportOptionsPresenter"},
        {"MediaGalleryReportGenerator", "MediaGalleryReportOptionsPresenter"},
    };
    return table;
}

// Only the reports with a presenter class of their own, in the order the class chain tests them.
const QList<KindAnswer> &reportPresenterTable()
{
    // The class names here must also appear in reportNibTable(), because answerForKind() ranks the
    // object by that longer list. A kind listed only there, such as NarrativeReportGenerator or
    // MapReportGenerator, gets the plain OptionsPresenter together with its own interface file.
    static const QList<KindAnswer> table = {
        {"PersonReportGenerator", "PersonReportOptionsPresenter"},
        {"FamilyGroupReportGenerator", "FamilyGroupReportOptionsPresenter"},
        {"PlausibilityReportGenerator", "PlausibilityReportOptionsPresenter"},
        {"KinshipAnalyzerReportGenerator", "KinshipAnalyzerReportOptionsPresenter"},
        {"EventsReportGenerator", "EventsReportOptionsPresenter"},
        {"AnniversaryReportGenerator", "AnniversaryReportOptionsPresenter"},
        {"PlacesReportGenerator", "PlacesReportOptionsPresenter"},
        {"PersonListReportGenerator", "PersonListReportOptionsPresenter"},
        {"DistinctivePersonReportGenerator", "DistinctivePersonsReportOptionsPresenter"},
        {"MarriageListReportGenerator", "MarriageListReportOptionsPresenter"},
        {"ToDoReportGenerator", "ToDoReportOptionsPresenter"},
        {"SourcesReportGenerator", "SourceReportOptionsPresenter"},
    };
    return table;
}

// Interface files by chart kind, and at the same time the known kinds for both chart lookups. A
// chart class derived from another one must be listed here to be told apart from its base, whether
// or not it has a presenter class.
const QList<KindAnswer> &chartNibTable()
{
    static const QList<KindAnswer> table = {
        {"AncestorDiagramGenerator", "AncestorDiagramOptionsPresenter"},
        {"DescendantDiagramGenerator", "DescendantDiagramOptionsPresenter"},
        {"NameDistributionDiagramGenerator", "NameDistributionDiagramOptionsPresenter"},
        {"TreeDiagramGenerator", "TreeDiagramOptionsPresenter"},
        {"DoubleAncestorDiagramGenerator", "DoubleAncestorDiagramOptionsPresenter"},
        {"FanDiagramGenerator", "FanDiagramOptionsPresenter"},
        {"GenogramDiagramGenerator", "GenogramDiagramOptionsPresenter"},
        {"HourglassDiagramGenerator", "HourglassDiagramOptionsPresenter"},
        {"RelationshipDiagramGenerator", "RelationshipDiagramOptionsPresenter"},
        {"StatisticsDiagramGenerator", "StatisticsDiagramOptionsPresenter"},
        {"TimelineDiagramGenerator", "TimelineDiagramOptionsPresenter"},
        {"FractalAncestorDiagramGenerator", "FractalAncestorDiagramOptionsPresenter"},
    };
    return table;
}

// Presenter classes by chart kind. Tree, genogram and relationship charts share one class and
// differ in the interface file that chartNibTable() gives them. Name distribution, fan and
// statistics charts have no line and so fall back to plainChartPresenter.
const QList<KindAnswer> &chartPresenterTable()
{
    static const QList<KindAnswer> table = {
        {"AncestorDiagramGenerator", "AncestorDiagramOptionsPresenter"},
        {"DescendantDiagramGenerator", "DescendantDiagramOptionsPresenter"},
        {"TreeDiagramGenerator", "DiagramOptionsPresenterWithEventSelection"},
        {"DoubleAncestorDiagramGenerator", "DoubleAncestorDiagramOptionsPresenter"},
        {"GenogramDiagramGenerator", "DiagramOptionsPresenterWithEventSelection"},
        {"HourglassDiagramGenerator", "HourglassDiagramOptionsPresenter"},
        {"RelationshipDiagramGenerator", "DiagramOptionsPresenterWithEventSelection"},
        {"TimelineDiagramGenerator", "TimelineDiagramOptionsPresenter"},
        {"FractalAncestorDiagramGenerator", "FractalAncestorDiagramOptionsPresenter"},
    };
    return table;
}

// The fallbacks for a generator without a line in its presenter table. Charts need one of their
// own because openChartOptionsPopover() calls methods of DiagramOptionsPresenter on the result.
constexpr char plainPresenter[] = "OptionsPresenter";
constexpr char plainChartPresenter[] = "DiagramOptionsPresenter";

// Takes the pointer by reference so that the row's member is cleared too. Calling it with no
// popover open does nothing harmful, and the open methods rely on that by calling it each time.
void closePopover(QPointer<ExternalViewWidget> &popover)
{
    // Closed before its presenter goes, so that the view is handed back first.
    if (popover) {
        popover->close();
        // If close() has already destroyed the widget, the QPointer is null by now and the delete
        // has no effect. Otherwise the widget goes at once, not later from the event loop, so it
        // no longer exists when the caller replaces the presenter.
        delete popover;
    }
    popover = nullptr;
}

// The presenter's view in a popover at the anchor, below it, at the view's own size.
void showInPopover(QWidget *view, QWidget *anchor, QPointer<ExternalViewWidget> &popover, QObject *owner)
{
    // The callers have closed the previous popover by this point, so returning here leaves the row
    // with none and the pointer null.
    if (!view || !anchor)
        return;
    popover = new ExternalViewWidget(view, nullptr, owner);
    popover->showAttachedToView(anchor, QSizeF(-1, -1), 1);
}
} // namespace

// Looks in three places in turn: the value stored in the item, the property of that name on the
// generator, and for the event selection a list made from the database. If none of them answers,
// the caller gets the invalid value back.
QVariant BookContentsListOptionsSaving::loadValueForKey(const QString &key)
{
    const QVariant stored = BookItemOptionsSaving::loadValueForKey(key);
    // The test is for validity and not for content, so a stored false, zero or empty list still
    // wins over the generator's value. m_defaults is a QPointer and turns null when the generator
    // is destroyed. From then on an option never stored comes back invalid.
    if (stored.isValid() || !m_defaults)
        return stored;
    const QByteArray property = key.toLatin1();
    // Only declared properties count here, so the option key has to equal the property name.
    // Without the check, property() would return an invalid value for an unknown name and the
    // event selection below would never be reached.
    if (m_defaults->metaObject()->indexOfProperty(property.constData()) >= 0)
        return m_defaults->property(property.constData());
    // Events never chosen are all shown, so the selector shows every kind checked.
    if (key == QLatin1String(ReportGeneratorKeys::EnabledEventIdentifiersOption)) {
        QStringList identifiers;
        // Without an item or a context the list stays empty, but it is returned as a valid value
        // and so reads as no event kind chosen.
        ManagedObjectContext *context = m_bookItem ? m_bookItem->managedObjectContext() : nullptr;
        if (context)
            for (ConclusionType *type :
                context->objectsOfEntityAs<ConclusionType>(QStringLiteral("ConclusionType")))
                identifiers << type->identifier();
        return identifiers;
    }
    return stored;
}

// MARK: lookups

QString BookContentsListBaseItemView::optionsPresenterClassForReportGenerator(const QObject *generator)
{
    // The presenter table gives the answers, while the longer interface table decides how specific
    // a match must be. Passing the presenter table twice would let a kind without a presenter
    // inherit the one of its base class.
    return QString::fromLatin1(
        answerForKind(generator, reportPresenterTable(), reportNibTable(), plainPresenter));
}

QString BookContentsListBaseItemView::nibNameForReportGenerator(const QObject *generator)
{
    // With the same table in both roles, the answer is the line of the most derived listed class,
    // wherever it stands in the table.
    return QString::fromLatin1(answerForKind(generator, reportNibTable(), reportNibTable(), ""));
}

QString BookContentsListBaseItemView::optionsPresenterClassForDiagramReportGenerator(
    const DiagramReportGenerator *generator)
{
    // The report class is the same for different charts, so the lookup goes by the chart generator
    // inside it. Without a report or a chart the result is the plain chart presenter.
    const QObject *chart = generator ? generator->diagramGenerator() : nullptr;
    return QString::fromLatin1(
        answerForKind(chart, chartPresenterTable(), chartNibTable(), plainChartPresenter));
}

QString BookContentsListBaseItemView::nibNameForDiagramReportGenerator(
    const DiagramReportGenerator *generator)
{
    // Has to look at the same object as the presenter lookup above, since
    // openChartOptionsPopover() combines the two answers into one presenter.
    const QObject *chart = generator ? generator->diagramGenerator() : nullptr;
    return QString::fromLatin1(answerForKind(chart, chartNibTable(), chartNibTable(), ""));
}

// MARK: controllers and popovers

void BookContentsListBaseItemView::dropOptionsControllers()
{
    // The popover shows a view that belongs to a presenter, so it has to go before teardown() is
    // called on the controllers.
    closePopover(m_optionsPopover);
    // The presenters go before their controllers, and the controllers before the saving they call.
    if (m_optionsController)
        m_optionsController->teardown();
    if (m_styleOptionsController)
        m_styleOptionsController->teardown();
    m_optionsController.reset();
    m_styleOptionsController.reset();
    // The saving keeps the item it was made with, and the open methods make a new one only when
    // none exists. Unless it is dropped here before the row takes another item, changed options
    // would still be written to the old item.
    m_optionsSaving.reset();
}

namespace {
// The controller gets the saving as a plain pointer and does not own it, so the saving must
// outlive the controller. dropOptionsControllers() keeps to this by resetting the controllers
// first.
std::unique_ptr<BaseOptionsController> makeController(
    QObject *optionsObject, ManagedObjectContext *context, OptionsSavingDelegateProtocol *saving)
{
    auto controller = std::make_unique<BaseOptionsController>(optionsObject, context);
    controller->setOptionsSavingDelegate(saving);
    return controller;
}
} // namespace

// Joins four parts: the saving that reads and writes the item, a controller on the generator, a
// presenter picked by the generator's class, and the popover that shows the presenter's view.
// Saving and controller are kept between openings, while presenter and popover are made anew.
void BookContentsListBaseItemView::openReportOptionsPopover(QObject *generator, QWidget *anchor)
{
    // Null passes through the cast, so a row whose item has no generator simply opens nothing.
    auto *report = qobject_cast<BaseReportGenerator *>(generator);
    if (!report || !m_bookItem)
        return;
    // Made on first use. The callback captures this row, which is sound because the row owns the
    // saving and the saving is what calls it.
    if (!m_optionsSaving) {
        m_optionsSaving = std::make_unique<BookContentsListOptionsSaving>(m_bookItem,
            [this](BaseOptionsController *controller) { optionsDidChangeForOptionsController(controller); });
    }
    // Set at each opening and not just when the saving is made, because the item may hand out a
    // different generator object from one opening to the next.
    m_optionsSaving->setDefaultsObject(report);
    if (!m_optionsController)
        m_optionsController = makeController(report, report->context(), m_optionsSaving.get());
    OptionsPresenter *presenter =
        OptionsPresenter::presenterOfClassNamed(optionsPresenterClassForReportGenerator(report),
            m_optionsController.get(), nibNameForReportGenerator(report));
    // Must come before setOptionsPresenter(): the open popover may still show the view of the
    // presenter that is about to be replaced.
    closePopover(m_optionsPopover);
    // Ownership passes to the controller here. The plain pointer is used once more below and stays
    // usable because the controller keeps the presenter.
    m_optionsController->setOptionsPresenter(std::unique_ptr<BaseOptionsPresenter>(presenter));
    showInPopover(presenter->optionsView(), anchor, m_optionsPopover, this);
}

// Gives null when the row has no item or when its generator is not a chart report. Both chart
// popovers then stay closed.
DiagramReportGenerator *BookContentsListBaseItemView::chartReportGenerator() const
{
    return m_bookItem ? qobject_cast<DiagramReportGenerator *>(m_bookItem->configuredReportGenerator())
                      : nullptr;
}

// Works like the report popover, but the options are those of the chart generator inside the
// report, and the report supplies only the context. The presenter also has to be a chart
// presenter, which is enforced before it is shown.
void BookContentsListBaseItemView::openChartOptionsPopover(QWidget *anchor)
{
    DiagramReportGenerator *report = chartReportGenerator();
    BaseDiagramGenerator *chart = report ? report->diagramGenerator() : nullptr;
    if (!chart)
        return;
    if (!m_optionsSaving) {
        m_optionsSaving = std::make_unique<BookContentsListOptionsSaving>(m_bookItem,
            [this](BaseOptionsController *controller) { optionsDidChangeForOptionsController(controller); });
    }
    m_optionsSaving->setDefaultsObject(chart);
    if (!m_optionsController)
        m_optionsController = makeController(chart, report->context(), m_optionsSaving.get());
    const QString className = optionsPresenterClassForDiagramReportGenerator(report);
    const QString nibName = nibNameForDiagramReportGenerator(report);
    OptionsPresenter *made =
        OptionsPresenter::presenterOfClassNamed(className, m_optionsController.get(), nibName);
    // Null when the registry returned nothing or an object of another class. In the latter case
    // the object still belongs to this method, as no controller has taken it over, so it is
    // deleted before the replacement is made. The replacement keeps the same interface file.
    auto *presenter = qobject_cast<DiagramOptionsPresenter *>(made);
    if (!presenter) {
        // Every chart presenter is a chart one, whatever was registered under the name.
        delete made;
        presenter = new DiagramOptionsPresenter(m_optionsController.get(), nibName);
    }
    // The presenter and the generator are tested separately, as they are chosen by different means
    // and may not agree. The modes are set before optionsView() is asked for below.
    if (auto *fractal = qobject_cast<FractalAncestorDiagramOptionsPresenter *>(presenter)) {
        if (qobject_cast<FractalAncestorDiagramGenerator *>(chart))
            fractal->setAllowedAlignModes(FractalAncestorDiagramGenerator::allowedAlignModes());
    }
    presenter->setShowHeaderConfigurationView(false);
    closePopover(m_optionsPopover);
    m_optionsController->setOptionsPresenter(std::unique_ptr<BaseOptionsPresenter>(presenter));
    showInPopover(presenter->optionsView(), anchor, m_optionsPopover, this);
}

// Shares the saving and the popover member with the chart options, so opening one closes the
// other. Presenter and interface file are the same for each chart kind, so no table is consulted.
void BookContentsListBaseItemView::openChartStyleOptionsPopover(QWidget *anchor)
{
    DiagramReportGenerator *report = chartReportGenerator();
    BaseDiagramGenerator *chart = report ? report->diagramGenerator() : nullptr;
    if (!chart)
        return;
    if (!m_optionsSaving) {
        m_optionsSaving = std::make_unique<BookContentsListOptionsSaving>(m_bookItem,
            [this](BaseOptionsController *controller) { optionsDidChangeForOptionsController(controller); });
    }
    m_optionsSaving->setDefaultsObject(chart);
    // A controller of its own, because a controller holds one presenter at a time and the style
    // presenter would otherwise push out that of the chart options.
    if (!m_styleOptionsController)
        m_styleOptionsController = makeController(chart, report->context(), m_optionsSaving.get());
    auto *presenter = new DiagramStyleOptionsPresenter(
        m_styleOptionsController.get(), QString::fromLatin1(ChartStyleKeys::NibName));
    closePopover(m_optionsPopover);
    m_styleOptionsController->setOptionsPresenter(std::unique_ptr<BaseOptionsPresenter>(presenter));
    showInPopover(presenter->styleOptionsView(), anchor, m_optionsPopover, this);
}

// MARK: a change

bool BookContentsListBaseItemView::optionsChangeConcernsPreviewOfItem(BookBaseItem *visibleItem) const
{
    // The first test keeps a row without an item from matching a preview without one, as two null
    // pointers would compare equal.
    return visibleItem && visibleItem == m_bookItem;
}

// Reached through the callback of the saving, for both the options and the style controller. The
// argument is ignored because both write to the same item.
void BookContentsListBaseItemView::optionsDidChangeForOptionsController(BaseOptionsController *)
{
    if (!m_bookItem || !m_controller)
        return;
    // May be null. The stop and start calls below form a pair, so no return may be put between
    // them, or the book would go on unobserved.
    BookController *bookController = m_controller->bookController();
    // The item's own write must not come back as a change of the book from outside.
    if (bookController)
        bookController->stopObservingContext();
    m_bookItem->reportGeneratorOptionsChanged();
    BookEditorPane *pane = m_controller->bookEditorPane();
    BookPreviewViewSubViewController *preview = pane ? pane->bookPreviewViewSubViewController() : nullptr;
    // Asked through a virtual method because a section's options affect the entries below it,
    // while other rows affect just their own item. The rebuild is started after the item has been
    // told of the change.
    if (preview && optionsChangeConcernsPreviewOfItem(preview->currentlyVisibleBookItem()))
        preview->startRebuild();
    if (bookController)
        bookController->startObservingContext();
    // Runs once observing is back on, so a subclass refreshing its rows here does so in the normal
    // state.
    updateViewsAfterOptionsChange();
}

// MARK: the five kinds of row

void BookContentsListGenericItemView::openOptionsAttachedToView(QWidget *view)
{
    if (BookBaseItem *item = bookItem())
        openReportOptionsPopover(item->configuredReportGenerator(), view);
}

void BookContentsListBaseObjectReportGeneratorItemView::openOptionsAttachedToView(QWidget *view)
{
    if (BookBaseItem *item = bookItem())
        openReportOptionsPopover(item->configuredReportGenerator(), view);
}

void BookBaseObjectsBasedReportGeneratorSectionItemView::openOptionsAttachedToView(QWidget *view)
{
    // The generator comes from the section itself and not from configuredReportGenerator() as in
    // the rows above. An item of another type fails the cast and nothing opens.
    if (auto *section = dynamic_cast<BookBaseReportGeneratorSection *>(bookItem()))
        openReportOptionsPopover(section->reportGenerator(), view);
}

void BookBaseReportGeneratorSectionItemView::openOptionsAttachedToView(QWidget *view)
{
    if (auto *section = dynamic_cast<BookBaseReportGeneratorSection *>(bookItem()))
        openReportOptionsPopover(section->reportGenerator(), view);
}

bool BookBaseReportGeneratorSectionItemView::optionsChangeConcernsPreviewOfItem(
    BookBaseItem *visibleItem) const
{
    // The preview shows one entry of the section at a time.
    BookBaseItem *item = bookItem();
    // Looks at direct children only. With entries A and B, a preview showing B is rebuilt, while
    // one showing an item of another section is left alone.
    return visibleItem && item && item->orderedChildren().contains(visibleItem);
}

void BookBaseReportGeneratorSectionItemView::updateViewsAfterOptionsChange()
{
    // The section's own row is refreshed first, so that it is up to date even if the method
    // returns early below.
    updateView();
    BookContentsListSubViewController *list = bookContentsListSubViewController();
    BookBaseItem *item = bookItem();
    if (!list || !item)
        return;
    // The entries' warnings and counters depend on the section's options too.
    for (BookBaseItem *child : item->orderedChildren()) {
        // Rows that have no view at the moment give null and are skipped, and no view is created
        // just to be refreshed.
        if (BookContentsListBaseItemView *view = list->existingViewForBookItem(child))
            view->updateView();
    }
}

void BookContentsListDiagramReportGeneratorItemView::openOptionsAttachedToView(QWidget *view)
{
    // No generator is passed along, since the chart is looked up from the row's item at the moment
    // of opening.
    openChartOptionsPopover(view);
}

void BookContentsListDiagramReportGeneratorItemView::openStyleOptionsAttachedToView(QWidget *view)
{
    openChartStyleOptionsPopover(view);
}
