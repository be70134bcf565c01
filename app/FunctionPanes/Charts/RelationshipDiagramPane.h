#pragma once

#include "app/FunctionPanes/Charts/BasePersonSelectDiagramFunctionPaneController.h"
#include "app/Lists/SectionedListSubViewController.h"

#include <functional>

namespace ChartPaneKeys {
inline constexpr char StartPersonObjectKey[] = "startPersonObject";
inline constexpr char TargetPersonObjectKey[] = "targetPersonObject";
inline constexpr char StartPersonListName[] = "RelationshipDiagramPane_StartPersonList";
inline constexpr char TargetPersonListName[] = "RelationshipDiagramPane_TargetPersonList";
inline constexpr char PersonSelectionSplitter[] = "personSelectionSplitter";
inline constexpr char TargetStartPersonSplitter[] = "targetStartPersonSplitter";
inline constexpr char RelationshipHandoffIdentifier[] = "RelationshipDiagramPane";
inline constexpr char HandoffStartPersonIDKey[] = "startPersonID";
inline constexpr char HandoffTargetPersonIDKey[] = "targetPersonID";
} // namespace ChartPaneKeys

// Charts ▸ Relationship: how two persons are related. The start and the target person are chosen in
// two lists stacked beside the chart and kept in the pane's description; the chart is built when both
// are chosen (or neither), and a new pair is a step of the history.
class RelationshipDiagramPane : public BasePersonSelectDiagramFunctionPaneController
{
    Q_OBJECT
public:
    // The list may be dragged 200 points wider and 50 narrower than its 300 points.
    static constexpr qint64 listMinimumOffset = -200;
    static constexpr qint64 listMaximumOffset = 50;

    explicit RelationshipDiagramPane(const FunctionPaneDescription &description);
    ~RelationshipDiagramPane() override;

    static QString displayNameOfChart();
    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool isPaneValidForFunctionPaneDescription(const FunctionPaneDescription &) { return true; }
    static QString handoffFunctionPaneIdentifier()
    {
        return QString::fromLatin1(ChartPaneKeys::RelationshipHandoffIdentifier);
    }
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &userInfo, WindowDocument *inDocument);

    // Where the target comes from when the description names none: an index below the count. The
    // program uses the C library's generator, seeded at start-up; tests give a source of their own.
    using RandomIndexSource = std::function<qsizetype(qsizetype count)>;
    static void setRandomIndexSource(RandomIndexSource source);

    SectionedListSubViewController *startPersonList() const;
    SectionedListSubViewController *targetPersonList() const;
    Person *lastStartPersonUsedForRebuild() const { return m_lastStartPersonUsedForRebuild; }
    Person *lastTargetPersonUsedForRebuild() const { return m_lastTargetPersonUsedForRebuild; }

    std::unique_ptr<DiagramGeneratorClass> generatorClass() const override;
    QString optionsNibName() const override;
    OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller) override;
    QStringList subViewControllerClassNames() const override;
    // Both lists are what the chart is made of: neither can be hidden.
    bool visibilityOfSubViewControllerCanBeToggled(BaseFunctionPaneContainerSubViewController *) override
    {
        return false;
    }
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
    bool canUpdateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    void updateWithFunctionPaneDescription(const FunctionPaneDescription &description) override;
    QVariantMap handoffUserInformation() const override;
    void updateWithHandoffUserInformation(const QVariantMap &userInfo) override;
    BaseDiagramGenerator *configuredDiagramGenerator() override;
    void rebuildAndSizeToFit(bool sizeToFit) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void teardown() override;

    void segmentedInspectorViewDidSelectObjects(
        SegmentedInspectorView *inspector, const QVariantList &objects) override;
    std::optional<QVariantList> objectsToSelectInitiallyForSegmentedInspectorView(
        SegmentedInspectorView *inspector) override;

private:
    static Person *personOfDescriptionKey(const FunctionPaneDescription &description, const char *key);
    static Person *firstSelectedPerson(SectionedListSubViewController *list);
    qint64 selectionSplitterPosition(const QRectF &bounds) const;

    Person *m_lastStartPersonUsedForRebuild = nullptr;
    Person *m_lastTargetPersonUsedForRebuild = nullptr;
    bool m_updatingFromDescription = false;
};

// The two lists of the relationship chart.
class RelationshipDiagramPane_StartPersonList : public SectionedPersonListSubViewController
{
    Q_OBJECT
public:
    using SectionedPersonListSubViewController::SectionedPersonListSubViewController;
    QString subViewDisplayName() const override;
    static QString classSubViewDisplayName();
};

class RelationshipDiagramPane_TargetPersonList : public SectionedPersonListSubViewController
{
    Q_OBJECT
public:
    using SectionedPersonListSubViewController::SectionedPersonListSubViewController;
    QString subViewDisplayName() const override;
    static QString classSubViewDisplayName();
};
