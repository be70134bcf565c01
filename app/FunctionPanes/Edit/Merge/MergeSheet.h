#pragma once

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Merge/MergeControllerDelegateProtocol.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class ManagedObjectContext;
class MergeContentView;
class MergeController;
class MergeSheetBottomBar;
class QAbstractButton;

// The merge wizard: a sheet on the document's window that shows, one page at a time, what the merge
// controller asks for. Each request puts a page on screen (sliding in from the right, the first one
// placed), lays its buttons out in the bottom bar with Cancel beside them, and the sheet closes when
// the controller says so. The pages answer the controller; the sheet never reads an answer.
class MergeSheet : public BaseSheet, public MergeControllerDelegateProtocol
{
    Q_OBJECT
public:
    enum Animation : int { NoAnimation = 0, Fade = 1, SlideRight = 2, SlideLeft = 3 };
    static constexpr int transitionMilliseconds = 500;
    // The pages of the questions and conflicts, made by these names when registered.
    static constexpr char matchingQueryViewClassName[] = "MergeQueryMatchingObjectView";
    static constexpr char selectCorrectObjectViewClassName[] = "MergeSelectCorrectObjectView";
    static constexpr char conflictViewClassName[] = "MergeConflictView";

    explicit MergeSheet(ManagedObjectContext *context, QObject *parent = nullptr);
    ~MergeSheet() override;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(1024, 600); }
    void sheetDidAppear() override;

    void cancelMerge();
    // A page of the class, made by factory unless a page of exactly that class is on screen.
    void presentContentViewWithClass(const QMetaObject *viewClass,
        const std::function<MergeContentView *(const QRect &)> &factory, int animation);
    void replaceCurrentContentViewWithContentView(MergeContentView *view, int animation);
    void updateBottomButtons();
    void teardown();

    MergeContentView *currentContentView() const { return m_currentContentView; }
    MergeController *mergeController() const { return m_mergeController; }
    QList<QAbstractButton *> rightAlignedBottomButtons() const;
    QList<QAbstractButton *> leftAlignedBottomButtons() const;

    // The controller's requests.
    CoreDataPackageController *currentCoreDataPackageController() override;
    void askDelegateForMergeModeForMergeController(MergeController *controller) override;
    void askDelegateForFileURLForMergeMode(int mode, MergeController *controller) override;
    void askDelegateForGedcomMediaFolderURLForMergeController(
        MergeController *controller, MergeControllerDatabase *database) override;
    ProgressWindowProtocol *showAndReturnProgressForGedcomImportForMergeController(
        MergeController *controller) override;
    void mergeControllerStartedMerging(MergeController *controller) override;
    void mergeControllerWillCancelMerging(MergeController *controller) override;
    void mergeControllerCanceledMerging(MergeController *controller) override;
    void mergeControllerFailedMerging(MergeController *controller, const Message &error) override;
    void mergeControllerFinishedMerging(MergeController *controller) override;
    void mergeControllerDidMerge(MergeController *controller, int merged, int total,
        const QString &primaryObjectID, const QString &secondaryObjectID, bool wasAdded) override;
    void mergeControllerRequestsClose(MergeController *controller) override;
    void presentUserQuery(MergeUserQuery *query, MergeController *controller) override;
    void presentConflict(
        ConflictResolutionControllerConflict *conflict, MergeController *controller) override;
    void showProgressForMergeController(MergeController *controller) override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    // Requests that arrive while a page moves wait for the move to end, in their order.
    bool deferWhileMoving(std::function<void()> request);
    void runDeferred();
    QRect hostBounds() const;
    void removeCurrentContentView();
    void discardPage(MergeContentView *page);
    void closeWizard();

    QPointer<ManagedObjectContext> m_context;
    QPointer<MergeController> m_mergeController;
    QPointer<MergeContentView> m_currentContentView;
    QPointer<QWidget> m_host;
    QPointer<MergeSheetBottomBar> m_bottomBar;
    QList<QPointer<QAbstractButton>> m_leftAlignedBottomButtons;
    QList<QPointer<QAbstractButton>> m_rightAlignedBottomButtons;
    QPointer<QAbstractButton> m_cancelButton;
    bool m_moving = false;
    std::vector<std::function<void()>> m_deferred;
};
