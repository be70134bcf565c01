#pragma once

#include "app/Lists/ListSubjectSelection.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/ListBesideContentLayout.h"

class Person;
class SectionedListSubViewController;
class WebSearchPane_SearchParameters;
class WebSearchPane_WebView;

namespace WebSearchKeys {
inline constexpr char TextTable[] = "WebSearchPane";
inline constexpr char PersonObjectKey[] = "personObject";
inline constexpr char LastUsedURLKey[] = "lastUsedURL";
inline constexpr char SearchParametersName[] = "WebSearchPane_SearchParameters";
inline constexpr char WebViewName[] = "WebSearchPane_WebView";
inline constexpr char PersonListName[] = "SectionedPersonListSubViewController";
inline constexpr char PersonSplitter[] = "personSplitter";
inline constexpr char ParametersSplitter[] = "parametersSplitter";
} // namespace WebSearchKeys

// Searches genealogy web sites for a person: the search fields on top (filled from the person chosen
// in the list on the right, with the site to search), the result page below, where the user browses
// on and takes selected text into the person. The chosen person is kept under "personObject" in the
// description, the last result address under "lastUsedURL", so Back returns to it (loaded again
// as a plain request: a form is sent only by the user's search).
class WebSearchPane : public BaseFunctionPaneController,
                      public SegmentedInspectorViewSelectionDelegateProtocol
{
    Q_OBJECT
public:
    // The fixed place of the splitter below the search fields.
    static constexpr qint64 parametersSplitterPosition = 170;

    explicit WebSearchPane(const FunctionPaneDescription &description);
    ~WebSearchPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool displayLoadingScreenPriorToOpen() { return false; }

    // The engines' class names in menu order (the index is the remembered choice).
    static QStringList searchEngineClassNames();

    SectionedListSubViewController *sectionedPersonList() const;
    WebSearchPane_SearchParameters *searchParameters() const;
    WebSearchPane_WebView *webViewController() const;
    Person *selectedPerson() const;

    bool manuallyCreateContentView() override;
    QStringList subViewControllerClassNames() const override;
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
    int pathPaneBackgroundMode() const override { return 1000; }
    void pathPaneContainerControllerDidFinishAddingPane() override;
    QList<ManagedObject *> objectsToAddToToDo() const override;
    bool shouldShowAddToDoButtonInBottomBar() const override { return true; }

    // Printing prints the page shown.
    bool handlesPrintingWithoutDocument() const override;
    bool printNowWithoutDocument() override;

    // SegmentedInspectorViewSelectionDelegateProtocol.
    bool segmentedInspectorViewShouldAllowMultiSelection(SegmentedInspectorView *) override { return false; }
    bool segmentedInspectorViewShouldAllowEmptySelection(SegmentedInspectorView *) override { return false; }
    bool segmentedInspectorViewShouldRunInReadOnlyMode(SegmentedInspectorView *) override
    {
        return isInReadOnlyMode();
    }
    void segmentedInspectorViewDidSelectObjects(
        SegmentedInspectorView *inspector, const QVariantList &objects) override;
    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *) override;

private:
    ListBesideContentLayout m_layout;
    ListSubjectSelection m_selection;
};
