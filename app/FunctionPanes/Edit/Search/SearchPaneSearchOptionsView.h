#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class SearchPane;

// One row of search criteria: its title and its controls (text fields, date fields, a label pop-up)
// laid out side by side. Each change is kept in the search's description, under the row identifier,
// an underscore and the control's index, so going back in the window's history shows it again.
class SearchPaneSearchOptionsViewRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 32;

    SearchPaneSearchOptionsViewRow(
        const QString &title, const QString &identifier, SearchPane *delegate, bool bold);

    QLineEdit *addTextField();
    QLineEdit *addDateField();
    QComboBox *addPopupButton();

    QString identifier() const { return m_identifier; }
    const QList<QPointer<QWidget>> &valueFields() const { return m_valueFields; }
    // One value per control: a field's trimmed text, the represented object of the chosen item.
    QVariantList fieldValues() const;
    // The key of control index among the description's attributes.
    QString keyForField(int index) const;

    void changed();
    void setDefaultValuesToDelegate();
    void readDefaultValuesFromPreferences();
    void alignFields();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_identifier;
    SearchPane *m_delegate = nullptr; // the pane, which outlives its rows
    bool m_isBold = false;
    QLabel *m_titleLabel = nullptr;
    QList<QPointer<QWidget>> m_valueFields;
    bool m_restoring = false;
};

// The area of criteria rows above the results, under the band of search modes.
class SearchPaneSearchOptionsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int bandHeight = 50;
    static constexpr int rowWidth = 520;

    explicit SearchPaneSearchOptionsView(QWidget *parent = nullptr);

    void addRow(SearchPaneSearchOptionsViewRow *row);
    void removeRows();
    QList<SearchPaneSearchOptionsViewRow *> rows() const;
    int requiredHeight() const;
    // Every row's values by its identifier.
    QHash<QString, QVariantList> allValues() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QPointer<SearchPaneSearchOptionsViewRow>> m_rows;
};
