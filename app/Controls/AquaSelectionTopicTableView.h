#pragma once

#include "app/Controls/AquaSelectionContextualTableView.h"

#include <memory>
#include <vector>

class AquaSelectionTopicTableView_BaseRow;
class AquaSelectionTopicTableViewDelegate;
class AquaSelectionTopicTableView_Model;

// A self-contained list of heading rows and person rows: it holds its items, each row as high as
// its item and drawn by it. The delegate (not owned) decides which rows can be selected and hears
// the selection.
class AquaSelectionTopicTableView : public AquaSelectionContextualTableView
{
    Q_OBJECT
public:
    using Items = std::vector<std::shared_ptr<AquaSelectionTopicTableView_BaseRow>>;

    explicit AquaSelectionTopicTableView(QWidget *parent = nullptr);
    ~AquaSelectionTopicTableView() override;

    // Replaces the items, reloads and leaves no row selected.
    void setItems(const Items &items);
    const Items &items() const;
    AquaSelectionTopicTableView_BaseRow *itemAtRow(int row) const;

    void setTopicTableViewDelegate(AquaSelectionTopicTableViewDelegate *delegate)
    {
        m_topicDelegate = delegate;
    }
    AquaSelectionTopicTableViewDelegate *topicTableViewDelegate() const { return m_topicDelegate; }
    bool shouldSelectRow(int row) const;
    // Detaches the list from its delegate.
    void removeDelegateAndDataSource();

private:
    friend class AquaSelectionTopicTableView_Model;
    void selectionDidChange();

    AquaSelectionTopicTableView_Model *m_items = nullptr;
    AquaSelectionTopicTableViewDelegate *m_topicDelegate = nullptr;
};
