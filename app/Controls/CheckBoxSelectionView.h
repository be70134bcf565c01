#pragma once

#include <QIcon>
#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <functional>

class QTableWidget;
class QTableWidgetItem;

// A scrolling list of rows (check box, icon, label) that its owner fills; the checked rows are a list
// of row identifiers, bindable as "checkedIdentifiers". Rows cannot be selected: only the check boxes
// react.
class CheckBoxSelectionView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariantList checkedIdentifiers READ checkedIdentifiers WRITE setCheckedIdentifiers NOTIFY
            checkedIdentifiersDidChange USER true)
public:
    enum Column { CheckboxColumn = 0, IconColumn = 1, LabelColumn = 2 };

    explicit CheckBoxSelectionView(QWidget *parent = nullptr);
    ~CheckBoxSelectionView() override;

    // Appends a row (and, when checked, its identifier to the checked set) without showing it yet:
    // the owner calls finishedAdding() when done.
    void addRow(const QVariant &identifier, const QString &label, const QIcon &icon, bool checked);
    void finishedAdding();
    // Case-insensitive by label, without showing the new order until finishedAdding().
    void sortRowsByLabel();

    // In no defined order.
    QVariantList checkedIdentifiers() const { return m_checkedIdentifiersSet; }
    // Replaces the set and shows it, without announcing a change (how a binding pushes its value in).
    void setCheckedIdentifiers(const QVariantList &identifiers);

    QTableWidget *tableView() const { return m_tableView; }
    void setChangesAction(std::function<void(CheckBoxSelectionView *)> action)
    {
        m_changesAction = std::move(action);
    }

signals:
    void checkedIdentifiersDidChange();

private:
    struct Row
    {
        QVariant identifier;
        QString label;
        QIcon icon;
    };

    void reload();
    void cellEdited(QTableWidgetItem *item);
    void selectionChanged();
    bool isChecked(const QVariant &identifier) const { return m_checkedIdentifiersSet.contains(identifier); }

    QTableWidget *m_tableView = nullptr;
    QList<Row> m_items;
    QVariantList m_checkedIdentifiersSet;
    bool m_reloading = false;
    std::function<void(CheckBoxSelectionView *)> m_changesAction;
};
