#pragma once

#include <QImage>
#include <QSet>
#include <QString>
#include <QTableWidget>

#include <functional>
#include <vector>

// A bordered, scrolling list of rows with a check box, an icon and a text, in alternating colours.
// Rows are not selected, only ticked: a click anywhere on a row (or Space on the current row) ticks
// or unticks it and tells the changes action.
class CheckBoxSelectionView : public QTableWidget
{
    Q_OBJECT
public:
    explicit CheckBoxSelectionView(QWidget *parent = nullptr);

    void addRowWithIdentifier(
        const QString &identifier, const QString &label, const QImage &icon, bool checked);
    // Sorts the rows added so far by text, ignoring case.
    void sortRowsByLabel();
    // Shows the rows added.
    void finishedAdding();

    void setChangesAction(std::function<void(CheckBoxSelectionView *)> action)
    {
        m_changesAction = std::move(action);
    }
    // The ticked identifiers, in no defined order.
    QStringList checkedIdentifiers() const;

    QString identifierAtRow(int row) const;
    bool isRowChecked(int row) const;
    void toggleRow(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Row
    {
        QString identifier;
        QString label;
        QImage icon;
    };
    std::vector<Row> m_rows;
    QSet<QString> m_checked;
    std::function<void(CheckBoxSelectionView *)> m_changesAction;
};
