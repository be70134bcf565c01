#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"
#include "app/Application/Preferences/PreferencePaneDateFormatsTableView.h"
#include "app/Controls/TableViewDataSource.h"

#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>

namespace DateFormatsPreferenceKeys {
// Posted (no object) after the formats changed and the date parser was rebuilt.
inline constexpr char DateFormatsChangedNotification[] = "DateFormatsChanged";
// Drags inside the table carry the dragged row's index as a decimal number.
inline constexpr char DateIndexPasteboardType[] = "dateIndex";
} // namespace DateFormatsPreferenceKeys

// The date-format preferences: the ordered list of formats with which dates are read and written,
// with a sample of today's date in each. The user adds, removes, edits and reorders formats by
// dragging, or goes back to the standard list. Every change is stored at once and the date parser
// rebuilt.
//
// The list is read once, when the pane is made; it then shows what the pane last stored.
class PreferencePaneDateFormats : public BRPreferencePane, public TableViewDataSource
{
    Q_OBJECT
    Q_PROPERTY(PreferencePaneDateFormatsTableView *dateTableView READ dateTableView WRITE setDateTableView)
    Q_PROPERTY(QPushButton *removeButton READ removeButton WRITE setRemoveButton)
public:
    // The table's columns, by identifier.
    static constexpr char rowIndexColumn[] = "rowIndex";
    static constexpr char formatStringColumn[] = "formatString";
    static constexpr char sampleColumn[] = "sample";

    PreferencePaneDateFormats();
    ~PreferencePaneDateFormats() override;

    void awakeFromNib() override;

    void add(QObject *sender);
    void remove(QObject *sender);
    void setStandard(QObject *sender);

    void readArrayFromPrefs();
    void setArrayToPrefs();
    QVariantList dateFormats() const { return m_dateFormats; }

    // The table: "rowIndex" ("1." and on), "formatString" (editable) and "sample" (today's date in
    // the format). A drag carries the first selected row; it may be dropped between rows only, and
    // the entry then stands just before the one that was at the gap.
    int numberOfRowsInTableView() const override;
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    void tableViewSetObjectValue(const QVariant &value, const QString &column, int row) override;
    bool tableViewIsCellEditable(const QString &column, int row) const override;
    void tableViewSelectionDidChange();
    QStringList tableViewPasteboardTypes() const override;
    QMimeData *tableViewWriteRows(const QList<int> &rows) const override;
    bool tableViewValidateDrop(const QMimeData *data, int row, bool onRow) const override;
    bool tableViewAcceptDrop(const QMimeData *data, int row, bool onRow) override;

    PreferencePaneDateFormatsTableView *dateTableView() const { return m_dateTableView; }
    void setDateTableView(PreferencePaneDateFormatsTableView *view) { m_dateTableView = view; }
    QPushButton *removeButton() const { return m_removeButton; }
    void setRemoveButton(QPushButton *button) { m_removeButton = button; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void reloadData();
    int selectedRow() const;

    QVariantList m_dateFormats;
    QPointer<PreferencePaneDateFormatsTableView> m_dateTableView;
    QPointer<QPushButton> m_removeButton;
    TableViewDataSourceModel *m_model = nullptr;
};
