#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramFunctionPaneController.h"
#include "app/Lists/ListSubjectSelection.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"
#include "app/MainWindow/ListBesideContentLayout.h"

#include <QImage>

class WindowDocument;
class Person;
class SectionedListSubViewController;

namespace ChartPaneKeys {
// The chart's subject in the description, the splitter between chart and list, the Handoff key.
inline constexpr char PersonObjectKey[] = "personObject";
inline constexpr char PersonListSplitter[] = "personListSplitter";
inline constexpr char HandoffPersonIDKey[] = "personID";
inline constexpr char ChartSubViewControllerName[] = "PersonSelectDiagramFunctionPaneControllerDiagram";
inline constexpr char PersonListSubViewControllerName[] = "SectionedPersonListSubViewController";
} // namespace ChartPaneKeys

// The base of the charts of one person: the chart on the left, the list of all persons on the right.
// The person chosen in the list is the chart's subject; it is kept under "personObject" in the pane's
// description, so Back and Forward, Handoff and the window title follow it. Choosing another person
// is a step of the history; going back updates the pane in place.
//
// A kind answers displayNameOfChart and forwards its displayNameWithDescription to
// displayNameWithDescriptionOfChart (class operations do not reach a subclass by themselves).
class BasePersonSelectDiagramFunctionPaneController : public BaseDiagramFunctionPaneController,
                                                      public SegmentedInspectorViewSelectionDelegateProtocol
{
    Q_OBJECT
public:
    explicit BasePersonSelectDiagramFunctionPaneController(const FunctionPaneDescription &description);
    ~BasePersonSelectDiagramFunctionPaneController() override;

    // Class operations.
    static QString displayNameOfChart() { return QStringLiteral("NO NAME SET"); }
    static QString displayNameWithDescriptionOfChart(
        const QString &chartName, const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    SectionedListSubViewController *sectionedPersonListSubViewController() const;
    Person *selectedPerson() const;
    // Chooses the person in the list, which rebuilds the chart through the list's report; none is
    // ignored.
    void setSelectedPerson(Person *person);
    Person *lastPersonUsedForRebuild() const;
    ButtonBarButton *zoomToRootObjectButton() const { return m_zoomToRootObjectButton; }
    void zoomToRootObject();
    bool selectPersonInPane(Person *person) override;
    bool canZoomToRootObject() const override { return true; }
    void zoomToRootObjectFromTouchBar() override { zoomToRootObject(); }

    // The description's person, when it is alive.
    static Person *personOfDescription(const FunctionPaneDescription &description);
    static const ListSubjectSelection::Kind &subjectKind();

    // Pane hooks.
    QString nameForSavingPreferences() const override;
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
    DiagramView *diagramView() const override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    bool canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    void updateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    QVariantMap handoffUserInformation() const override;
    void updateWithHandoffUserInformation(const QVariantMap &userInfo) override;
    void teardown() override;

    // The chart of a chosen person: the person, and the header named after the chart and the person.
    BaseDiagramGenerator *configuredDiagramGenerator() override;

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
    QPointer<ButtonBarButton> m_zoomToRootObjectButton;
};
