/*
 * Arranges three sub views, the person list, the search fields and the web page, and passes the
 * chosen person from the list to the fields. The choice runs through m_selection, which calls back
 * once it has settled the subject. m_layout divides the pane between the list and one content
 * area, and this class cuts that area at a fixed line into fields and page. The fields and the
 * page are looked up by name in the container at each use and can be null, so callers check them.
 */
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane.h"

#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane_SearchParameters.h"
#include "app/FunctionPanes/Edit/WebSearch/WebSearchPane_WebView.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

KW_REGISTER_FUNCTION_PANE(WebSearchPane)

namespace {
namespace K = WebSearchKeys;

// Built on first use and alive until the program ends, so the returned reference stays good
// however long it is kept.
const ListSubjectSelection::Kind &personKind()
{
    static const ListSubjectSelection::Kind kind {QStringLiteral("Person"),
        QString::fromLatin1(K::PersonObjectKey), QStringLiteral("personID"),
        QString::fromLatin1(K::PersonListName)};
    return kind;
}
} // namespace

// m_layout is told of the page as the only content beside the list. It knows nothing of the search
// fields, so rectOfSubViewController and the splitter methods add them.
WebSearchPane::WebSearchPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
    , m_layout(this, QString::fromLatin1(K::WebViewName), QString::fromLatin1(K::PersonListName),
          QString::fromLatin1(K::PersonSplitter))
    , m_selection(this, personKind(),
          {[](ManagedObjectContext *context) -> ManagedObject * { return context->startPerson(); },
              [](ManagedObjectContext *context) -> ManagedObject * {
                  return context->anyPersonInContext();
              }})
{
}

// teardown has to run here, while m_layout, m_selection and this class's overrides still exist. In
// the base destructor the members would be gone and virtual calls would reach the base versions.
WebSearchPane::~WebSearchPane()
{
    teardown();
}

QString WebSearchPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_WebSearchPaneName");
}

QImage WebSearchPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("WebSearchMaskIcon"));
}

// Since the position is what is remembered, a new engine belongs at the end.
// GeneralWebSearchEngine has index 13; a name inserted before it would make a remembered 13 select
// the newcomer.
QStringList WebSearchPane::searchEngineClassNames()
{
    return {QStringLiteral("CommercialRecordsCanadaSearchEngine"),
        QStringLiteral("CommercialRecordsUKSearchEngine"),
        QStringLiteral("CommercialRecordsAustraliaSearchEngine"),
        QStringLiteral("CommercialRecordsUSSearchEngine"),
        QStringLiteral("CommercialRecordsGermanySearchEngine"),
        QStringLiteral("USNationalArchivesSearchEngine"), QStringLiteral("NorwegianArchivesSearchEngine"),
        QStringLiteral("CanadianArchivesSearchEngine"), QStringLiteral("PassengerRecordsSearchEngine"),
        QStringLiteral("GraveRecordsSearchEngine"), QStringLiteral("UKRecordsSearchEngine"),
        QStringLiteral("HistoricalDocumentsSearchEngine"), QStringLiteral("GermanGenealogyMetaSearchEngine"),
        QStringLiteral("GeneralWebSearchEngine"), QStringLiteral("FamilyNetworkSearchEngine"),
        QStringLiteral("CollaborativeTreeSearchEngine"), QStringLiteral("VitalRecordsSearchEngine")};
}

namespace {
// Gives null when the content view is not set or not a container, when no part has that name, and
// when the part is of another class.
template<class T>
T *partNamed(const BaseFunctionPaneController *pane, const char *name)
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
    return container
        ? qobject_cast<T *>(container->functionPaneSubViewControllerWithName(QString::fromLatin1(name)))
        : nullptr;
}
} // namespace

SectionedListSubViewController *WebSearchPane::sectionedPersonList() const
{
    return m_selection.listSubViewController();
}

WebSearchPane_SearchParameters *WebSearchPane::searchParameters() const
{
    return partNamed<WebSearchPane_SearchParameters>(this, K::SearchParametersName);
}

WebSearchPane_WebView *WebSearchPane::webViewController() const
{
    return partNamed<WebSearchPane_WebView>(this, K::WebViewName);
}

Person *WebSearchPane::selectedPerson() const
{
    return dynamic_cast<Person *>(m_selection.selectedSubject());
}

// partNamed depends on the content view being this container type; with another one the fields and
// the page would never be found.
bool WebSearchPane::manuallyCreateContentView()
{
    auto *view = new FunctionPaneContainerView;
    view->resize(300, 300);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

// These names are the ones partNamed and m_layout search by, so a name changed here alone would
// leave its part unfound.
QStringList WebSearchPane::subViewControllerClassNames() const
{
    return {QString::fromLatin1(K::SearchParametersName), QString::fromLatin1(K::WebViewName),
        QString::fromLatin1(K::PersonListName)};
}

QString WebSearchPane::subViewControllerNameToAttachBottomButtonBarTo() const
{
    return QString::fromLatin1(K::WebViewName);
}

QRectF WebSearchPane::rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
    const QRectF &forBounds, FunctionPaneContainerView *)
{
    // Needed before the comparisons below: a part that does not exist yet is null too, and a null
    // controller would match it.
    if (!controller)
        return QRectF();
    if (controller == sectionedPersonList())
        return m_layout.rectOfSubViewController(controller, forBounds);
    // The search fields and the page share the place beside the list, split at the fixed line.
    const QRectF beside = m_layout.rectOfSubViewController(webViewController(), forBounds);
    // The page's place in m_layout serves as the whole area for both parts. With an area at y 0
    // and 600 high, the fields get y 0 and height 169, the page y 170 and height 430, and the one
    // unit between them is left for the splitter.
    if (controller == searchParameters())
        return QRectF(beside.x(), beside.y(), beside.width(), parametersSplitterPosition - 1);
    if (controller == webViewController())
        return QRectF(beside.x(), beside.y() + parametersSplitterPosition, beside.width(),
            beside.height() - parametersSplitterPosition);
    return QRectF();
}

// Adds the line between fields and page to the splitters m_layout makes for the list.
QList<FunctionPaneContainerViewSplitterView *> WebSearchPane::subViewControllerSplittersForBounds(
    const QRectF &bounds)
{
    QList<FunctionPaneContainerViewSplitterView *> splitters =
        m_layout.subViewControllerSplittersForBounds(bounds);
    // positionOfSplitter tells this splitter from the list's by this identifier.
    auto *parameters = new FunctionPaneContainerViewSplitterView(
        QString::fromLatin1(K::ParametersSplitter), FunctionPaneContainerViewSplitterView::Horizontal, this);
    parameters->setAttachedSubViewControllerForVisualization(webViewController());
    parameters->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MinYEdge);
    splitters.append(parameters);
    return splitters;
}

// Uses the same constant as rectOfSubViewController, so the line stays on the border between
// fields and page. The two range pointers are left unwritten.
qint64 WebSearchPane::positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *, qint64 *,
    const QRectF &inBounds, FunctionPaneContainerView *)
{
    if (splitter && splitter->identifier() == QLatin1String(K::ParametersSplitter))
        return parametersSplitterPosition;
    return m_layout.positionOfSplitter(splitter, inBounds);
}

// Dragging cannot move the line below the fields, because its place is read from a constant and
// not from anything a drag changes.
void WebSearchPane::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    m_layout.splitterHasBeenDraggedByDelta(splitter, delta);
}

void WebSearchPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QList<ManagedObject *> WebSearchPane::objectsToAddToToDo() const
{
    if (Person *person = selectedPerson())
        return {person};
    return {};
}

// Says yes as soon as the page's part exists, whether or not a page has loaded;
// printNowWithoutDocument then reports what printPage returns.
bool WebSearchPane::handlesPrintingWithoutDocument() const
{
    return webViewController() != nullptr;
}

bool WebSearchPane::printNowWithoutDocument()
{
    WebSearchPane_WebView *web = webViewController();
    return web && web->printPage();
}

// The fields are filled from the subject m_selection settled on, not from objects directly. The
// cast gives null when that subject is no Person, and the null is passed on to fillInfoFromPerson.
void WebSearchPane::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    // A choice fills the fields; it starts no search and is no step of the history.
    m_selection.didSelectObjects(objects, false, nullptr, [this] {
        if (WebSearchPane_SearchParameters *parameters = searchParameters())
            parameters->fillInfoFromPerson(dynamic_cast<Person *>(m_selection.lastSubjectUsedForRebuild()));
    });
}

// Answered by the same m_selection that takes the later choices, so the list and the pane start
// from one subject.
std::optional<QVariantList> WebSearchPane::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    return m_selection.objectsToSelectInitially();
}
