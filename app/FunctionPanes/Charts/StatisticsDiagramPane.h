/*
 * Pairs a diagram pane with the list that picks its statistic. Neither class keeps the current
 * type in a member: it lives in the pane's options controller, and both read it there. The list
 * reaches the pane through functionPane(), and the pane finds the list through typeSelection().
 * Whoever changes the type from outside the list therefore has to call typeDidChange() afterwards,
 * or the old row stays selected.
 */
#pragma once

#include "app/FunctionPanes/Charts/BaseDiagramFunctionPaneController.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/ListBesideContentLayout.h"

#include <QImage>
#include <QPointer>

class QListWidget;
class StatisticsDiagramPane_StatisticsTypeSelection;
class WindowDocument;

namespace ChartPaneKeys {
// Spells the name of the list's class, under which the container looks it up; renaming the class
// means changing this string as well.
inline constexpr char StatisticsTypeSelectionSubViewControllerName[] =
    "StatisticsDiagramPane_StatisticsTypeSelection";
inline constexpr char TypeSplitter[] = "typeSplitter";
// Names the value both in the options and in the handoff map. With another key, values already
// stored and those sent by a device using the old key would not be found.
inline constexpr char StatisticsTypeKey[] = "type";
} // namespace ChartPaneKeys

// Charts ▸ Statistics: one statistic of the whole database, chosen in the list beside the chart. The
// statistic is the chart's option "type", kept like every option and handed off to other devices.
class StatisticsDiagramPane : public BaseDiagramFunctionPaneController
{
    Q_OBJECT
public:
    static constexpr char HandoffIdentifier[] = "StatisticsDiagramPane";

    explicit StatisticsDiagramPane(const FunctionPaneDescription &description);
    ~StatisticsDiagramPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool supportsHandoff() { return true; }
    static QString handoffFunctionPaneIdentifier() { return QString::fromLatin1(HandoffIdentifier); }
    // Accepts without looking at the map or the document.
    static bool canUpdateWithHandoffUserInformation(const QVariantMap &, WindowDocument *) { return true; }

    // Null until the content view and the list in it exist.
    StatisticsDiagramPane_StatisticsTypeSelection *typeSelection() const;

    std::unique_ptr<DiagramGeneratorClass> generatorClass() const override;
    QString optionsNibName() const override;
    OptionsPresenter *createOptionsPresenter(BaseOptionsController *controller) override;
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
    // The chart can be zoomed from a tenth of its size up to twice its size.
    float minimumZoomFactor() const override { return 0.1f; }
    float maximumZoomFactor() const override { return 2.0f; }
    // May return null, when the base class has no generator to offer.
    BaseDiagramGenerator *configuredDiagramGenerator() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    QVariantMap handoffUserInformation() const override;
    void updateWithHandoffUserInformation(const QVariantMap &userInfo) override;

private:
    // Built with a pointer to this pane and the names of both sub views and the splitter; the
    // geometry overrides above hand their work to it.
    ListBesideContentLayout m_layout;
};

// The list of the statistics beside the chart: each row the statistic's name over its description.
class StatisticsDiagramPane_StatisticsTypeSelection : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT
public:
    explicit StatisticsDiagramPane_StatisticsTypeSelection(
        FunctionPaneContainerView *functionPaneContainerView);
    ~StatisticsDiagramPane_StatisticsTypeSelection() override;

    QString subViewDisplayName() const override;
    // Static, so the name can be had without an instance; subViewDisplayName() returns the same
    // text.
    static QString classSubViewDisplayName();
    bool manuallyCreateContentView() override;
    bool showHeaderTab() const override { return false; }

    QListWidget *tableView() const { return m_tableView; }
    QList<int> statisticTypes() const { return m_statisticTypes; }
    // Selects the row of the pane's current type (none when the type is not listed).
    void typeDidChange();

private:
    // Does nothing while m_selecting is set.
    void selectionDidChange();

    // Null before the content view is made and again once the widget has been deleted, which is
    // why the methods using it test it first.
    QPointer<QListWidget> m_tableView;
    // Taken from the generator in the constructor; the index of a type is also its row in the
    // list.
    QList<int> m_statisticTypes;
    // True only while typeDidChange() sets the selection itself.
    bool m_selecting = false;
};
