/*
 * Keeps the pane path of a window and replays earlier states of it. Edits check their input first
 * and then go through changePath(), which puts the two notices around the edit, drops outdated
 * snapshots and records the old path if asked. Back, forward and jumps use showSnapshot() instead,
 * which loads a recorded path and moves the index without dropping anything. Both routes turn on
 * m_currentIndexInHistory: at -1 there is nothing to collapse, and leaving that state first
 * records the live path.
 */
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"

#include "app/MainWindow/PanesLogging.h"

#include <QDebug>

FunctionPaneDescriptionsContainer::FunctionPaneDescriptionsContainer(QObject *parent)
    : QObject(parent)
{
}

FunctionPaneDescriptionsContainer::~FunctionPaneDescriptionsContainer() = default;

FunctionPaneDescriptionsContainer *
FunctionPaneDescriptionsContainer::containerWithRootFunctionPaneDescription(
    const FunctionPaneDescription &description, QObject *parent)
{
    // Without a parent the caller has to delete the container. A description that is none leaves
    // its path empty.
    auto *container = new FunctionPaneDescriptionsContainer(parent);
    if (description)
        container->m_path.append(description);
    return container;
}

// Example: with snapshots A, B, C and index 1 the path is B. Adding D with the flag drops B and C,
// records a copy of B and leaves A, B with index -1. Without the flag only A remains, so back then
// leads to A; that is why the collapse runs in either case.
template<class Change>
void FunctionPaneDescriptionsContainer::changePath(bool takeHistorySnapshot, Change change)
{
    emit functionPaneDescriptionsWillChange();
    collapseHistoryIfNecessary();
    // The snapshot holds the path as it was before this change.
    if (takeHistorySnapshot)
        this->takeHistorySnapshot();
    change();
    emit functionPaneDescriptionsDidChange();
}

void FunctionPaneDescriptionsContainer::addFunctionPaneDescription(
    const FunctionPaneDescription &description, bool takeHistorySnapshot)
{
    // Refused before changePath(), so a bad call sends no notice and keeps the forward history.
    if (!description) {
        qCWarning(lcPanes) << "FunctionPaneDescriptionsContainer: no description to add";
        return;
    }
    // A handle of our own: the caller's may be an element of the path itself.
    const FunctionPaneDescription added = description;
    changePath(takeHistorySnapshot, [&] { m_path.append(added); });
}

void FunctionPaneDescriptionsContainer::removeLastFunctionPaneDescriptionAndTakeHistorySnapshot(
    bool takeHistorySnapshot)
{
    // The last pane can never be closed.
    if (m_path.size() <= 1)
        return;
    changePath(takeHistorySnapshot, [&] { m_path.removeLast(); });
}

void FunctionPaneDescriptionsContainer::replaceFunctionPaneWithFunctionPaneDescription(
    const FunctionPaneDescription &description, bool takeHistorySnapshot)
{
    if (m_path.isEmpty() || !description) {
        qCWarning(lcPanes) << "FunctionPaneDescriptionsContainer: cannot replace the last pane of"
                           << (m_path.isEmpty() ? "an empty path" : "a path by none");
        return;
    }
    // Taken before the change, since the argument may refer to the very entry being overwritten or
    // to one in a snapshot that the collapse erases.
    const FunctionPaneDescription replacement = description;
    changePath(takeHistorySnapshot, [&] { m_path.last() = replacement; });
}

void FunctionPaneDescriptionsContainer::replaceFunctionPaneDescriptionsWithFunctionPaneDescriptions(
    const FunctionPaneDescriptionList &descriptions, bool takeHistorySnapshot)
{
    // Built apart from the argument, which may be the path itself or an entry of the history. An
    // empty list is accepted and empties the path.
    FunctionPaneDescriptionList path;
    for (const FunctionPaneDescription &description : descriptions) {
        if (description)
            path.append(description);
    }
    if (path.size() != descriptions.size())
        qCWarning(lcPanes)
            << "FunctionPaneDescriptionsContainer: descriptions that are none are left out of the path";
    changePath(takeHistorySnapshot, [&] { m_path = path; });
}

void FunctionPaneDescriptionsContainer::takeHistorySnapshotOfCurrentFunctionPaneDescriptions()
{
    takeHistorySnapshot();
}

void FunctionPaneDescriptionsContainer::takeHistorySnapshot()
{
    collapseHistoryIfNecessary();
    FunctionPaneDescriptionList snapshot;
    snapshot.reserve(m_path.size());
    // The path keeps its own handles, and a pane may go on writing into those; sharing them would
    // change the record as well.
    for (const FunctionPaneDescription &description : std::as_const(m_path))
        snapshot.append(description.copy());
    m_history.append(snapshot);
}

void FunctionPaneDescriptionsContainer::collapseHistoryIfNecessary()
{
    if (m_currentIndexInHistory < 0)
        return;
    // The shown snapshot goes too, because the path holds its descriptions and is about to differ
    // from it. The path's handles keep those descriptions alive.
    m_history.erase(m_history.begin() + m_currentIndexInHistory, m_history.end());
    m_currentIndexInHistory = -1;
}

void FunctionPaneDescriptionsContainer::showSnapshot(int index)
{
    emit functionPaneDescriptionsWillChange();
    // A new list holding the snapshot's own descriptions.
    m_path = FunctionPaneDescriptionList(m_history.at(index));
    // Set before the second notice, so that listeners asking for the index or canGoBackInHistory()
    // get answers that fit the new path.
    m_currentIndexInHistory = index;
    emit functionPaneDescriptionsDidChange();
}

bool FunctionPaneDescriptionsContainer::canGoBackInHistory() const
{
    if (m_currentIndexInHistory < 0)
        return !m_history.isEmpty();
    return m_currentIndexInHistory > 0;
}

bool FunctionPaneDescriptionsContainer::canGoForwardInHistory() const
{
    // With three snapshots, index 1 can go forward and index 2 cannot.
    return m_currentIndexInHistory >= 0 && m_currentIndexInHistory + 1 < m_history.size();
}

void FunctionPaneDescriptionsContainer::goBackInHistory()
{
    // While live, the position counts as one past the newest snapshot. With two snapshots a is 2,
    // the live path is stored at index 2 and snapshot 1 is shown.
    const int a = m_currentIndexInHistory < 0 ? int(m_history.size()) : m_currentIndexInHistory;
    if (a <= 0)
        return;
    // The live path becomes the newest snapshot, so forward can return to it.
    if (m_currentIndexInHistory < 0)
        takeHistorySnapshot();
    showSnapshot(a - 1);
}

void FunctionPaneDescriptionsContainer::goForwardInHistory()
{
    if (!canGoForwardInHistory())
        return;
    showSnapshot(m_currentIndexInHistory + 1);
}

void FunctionPaneDescriptionsContainer::jumpToFunctionPaneDescriptionsInHistoryAtIndex(int index)
{
    if (index < 0 || index >= m_history.size())
        return;
    // Appended at the end, so index still names the same snapshot.
    if (m_currentIndexInHistory < 0)
        takeHistorySnapshot();
    showSnapshot(index);
}

void FunctionPaneDescriptionsContainer::jumpToFunctionPaneDescriptionsInHistory(
    const FunctionPaneDescriptionList &snapshot)
{
    // Of several equal snapshots the first, and so the oldest, is found.
    const qsizetype index = m_history.indexOf(snapshot);
    if (index >= 0)
        jumpToFunctionPaneDescriptionsInHistoryAtIndex(int(index));
}

QList<FunctionPaneDescriptionList>
FunctionPaneDescriptionsContainer::allFunctionPaneDescriptionsBeforeCurrentDescription() const
{
    QList<FunctionPaneDescriptionList> result;
    // With three snapshots this gives 2, 1, 0 while live, and 1, 0 at index 2.
    const int n = m_currentIndexInHistory < 0 ? int(m_history.size()) : m_currentIndexInHistory;
    for (int i = n - 1; i >= 0; --i)
        result.append(m_history.at(i));
    return result;
}

QList<FunctionPaneDescriptionList>
FunctionPaneDescriptionsContainer::allFunctionPaneDescriptionsAfterCurrentDescription() const
{
    QList<FunctionPaneDescriptionList> result;
    if (m_currentIndexInHistory < 0)
        return result;
    for (int i = m_currentIndexInHistory + 1; i < m_history.size(); ++i)
        result.append(m_history.at(i));
    return result;
}
