#pragma once

#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include <QList>
#include <QObject>

// The navigation path of one window with its back and forward history.
//
// The path is an ordered list of descriptions whose last one is the pane on screen. The history is a
// list of snapshots (copies of the path taken before changes), oldest first. The index is -1 while the
// path is live (newer than every snapshot); after back, forward or a jump it is the position of the
// snapshot the path was taken from, and the path holds that snapshot's very descriptions. The next
// change of the path, or the next snapshot, first drops that snapshot and all later ones, so the
// forward history ends where the user changes course, and a pane writing into its own description
// never alters a recorded snapshot.
//
// Every change of the path is bracketed by functionPaneDescriptionsWillChange() and
// functionPaneDescriptionsDidChange(), delivered synchronously. Operations with nothing to do send
// neither. Main thread only.
class FunctionPaneDescriptionsContainer : public QObject
{
    Q_OBJECT
public:
    explicit FunctionPaneDescriptionsContainer(QObject *parent = nullptr);
    ~FunctionPaneDescriptionsContainer() override;

    // A container whose path is that one description, without history (a pane in its own window).
    static FunctionPaneDescriptionsContainer *containerWithRootFunctionPaneDescription(
        const FunctionPaneDescription &description, QObject *parent = nullptr);

    const FunctionPaneDescriptionList &functionPaneDescriptions() const { return m_path; }
    const QList<FunctionPaneDescriptionList> &functionPaneDescriptionsHistory() const { return m_history; }
    int currentIndexInHistory() const { return m_currentIndexInHistory; }

    // Changing the path; with the flag, the path as it was before the change becomes a snapshot.
    void addFunctionPaneDescription(const FunctionPaneDescription &description, bool takeHistorySnapshot);
    // Refused (nothing happens) while the path holds one description or none.
    void removeLastFunctionPaneDescriptionAndTakeHistorySnapshot(bool takeHistorySnapshot);
    // Replaces the last description; refused on an empty path.
    void replaceFunctionPaneWithFunctionPaneDescription(
        const FunctionPaneDescription &description, bool takeHistorySnapshot);
    void replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
        const FunctionPaneDescriptionList &descriptions, bool takeHistorySnapshot);
    // Records the path as it is; a pane calls it before it changes its own parameters in place, so
    // back returns to the previous ones.
    void takeHistorySnapshotOfCurrentFunctionPaneDescriptions();

    bool canGoBackInHistory() const;
    bool canGoForwardInHistory() const;
    void goBackInHistory();
    void goForwardInHistory();
    void jumpToFunctionPaneDescriptionsInHistoryAtIndex(int index);
    // Jumps to the snapshot equal to snapshot (as handed out below); nothing when none is.
    void jumpToFunctionPaneDescriptionsInHistory(const FunctionPaneDescriptionList &snapshot);

    // For the back menu: the snapshots before the current one, newest first (empty when there are
    // none, also at index 0).
    QList<FunctionPaneDescriptionList> allFunctionPaneDescriptionsBeforeCurrentDescription() const;
    // For the forward menu: the snapshots after the current one, oldest first (empty while live).
    QList<FunctionPaneDescriptionList> allFunctionPaneDescriptionsAfterCurrentDescription() const;

signals:
    void functionPaneDescriptionsWillChange();
    void functionPaneDescriptionsDidChange();

private:
    void takeHistorySnapshot();
    void collapseHistoryIfNecessary();
    // Steps shared by every change of the path: notices, collapse and the optional snapshot.
    template<class Change>
    void changePath(bool takeHistorySnapshot, Change change);
    void showSnapshot(int index);

    FunctionPaneDescriptionList m_path;
    QList<FunctionPaneDescriptionList> m_history;
    int m_currentIndexInHistory = -1;
};
