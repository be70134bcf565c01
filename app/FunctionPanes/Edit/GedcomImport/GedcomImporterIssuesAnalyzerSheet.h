#pragma once

#include "app/Controls/AquaSelectionInfoOutlineView.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Gedcom/GedcomIssueProvider.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <vector>

class GedcomImporterIssuesAnalyzer;
class GedcomUnparsableTag;

// The lines of an import that were not taken, grouped by tag and place: a row per group with its
// count and the lines it occurs on, below it a row per occurrence with its line number, what was
// wrong and the GEDCOM text. A search narrows the groups and occurrences to those that hold it.
class GedcomImporterIssuesAnalyzerSheet_IssuesModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { TagColumn, CountColumn, LineColumn, IssueColumn, TextColumn, ColumnCount };

    explicit GedcomImporterIssuesAnalyzerSheet_IssuesModel(QObject *parent = nullptr);

    void setTags(const QList<GedcomUnparsableTag *> &tags);
    void setSearchString(const QString &search);
    QString searchString() const { return m_search; }
    // The groups and occurrences shown.
    int shownOccurrenceCount() const;

    GedcomUnparsableTag *tagForIndex(const QModelIndex &index) const;
    // The occurrence of a row below a group; null for a group row.
    const GedcomIssue *issueForIndex(const QModelIndex &index) const;
    // The text of the rows for the clipboard: each occurrence with its line number and lines.
    QString textForRows(const QModelIndexList &rows) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Group
    {
        GedcomUnparsableTag *tag = nullptr;
        std::vector<int> shown; // indexes into the tag's issues
    };
    void rebuild();
    const QString &haystack(int tag, int issue) const;

    QList<GedcomUnparsableTag *> m_tags;
    std::vector<Group> m_groups;
    QString m_search;
    // Lower-case search texts of each occurrence, made at the first search.
    mutable std::vector<std::vector<QString>> m_haystacks;
};

// The events whose dates could not be read: line, event, the date as written, whose event.
class GedcomImporterIssuesAnalyzerSheet_DatesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { LineColumn, EventColumn, DateColumn, OwnerColumn, ColumnCount };

    explicit GedcomImporterIssuesAnalyzerSheet_DatesModel(QObject *parent = nullptr);

    void setDateIssues(const GedcomDateIssueList &issues);
    void setSearchString(const QString &search);
    const GedcomDateIssue &dateIssue(int row) const;
    QString textForRows(const QModelIndexList &rows) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    GedcomDateIssueList m_issues;
    std::vector<int> m_shown;
};

// What the import of a GEDCOM file could not take, shown once the import is done: a file that was
// cut off first, then the lines not taken (each group with a way to resolve it) and the events
// whose dates could not be read. The lists can be searched and copied, and the whole report
// exported; however the sheet closes, the resolve actions chosen are applied.
class GedcomImporterIssuesAnalyzerSheet : public BaseSheet
{
    Q_OBJECT
public:
    // The analyser is not owned; it must outlive the sheet.
    explicit GedcomImporterIssuesAnalyzerSheet(
        GedcomImporterIssuesAnalyzer *analyzer, QObject *parent = nullptr);
    ~GedcomImporterIssuesAnalyzerSheet() override;

    GedcomImporterIssuesAnalyzer *gedcomImporterIssuesAnalyzer() const { return m_analyzer; }
    AquaSelectionInfoOutlineView *unparsableGedcomTagsTableView() const { return m_tagsView; }
    GedcomImporterIssuesAnalyzerSheet_IssuesModel *unparsableGedcomTagsArrayController() const
    {
        return m_tagsModel;
    }
    QComboBox *unparsableGedcomTagsResolveActionPopupButton() const { return m_resolvePopup; }
    AquaSelectionInfoTableView *unparsableDateEventsTableView() const { return m_datesView; }
    GedcomImporterIssuesAnalyzerSheet_DatesModel *unparsableDateEventsArrayController() const
    {
        return m_datesModel;
    }
    QLabel *cutOffTextField() const { return m_cutOffTextField; }
    QLineEdit *searchField() const { return m_searchField; }
    QPushButton *copyButton() const { return m_copyButton; }
    QPushButton *reportButton() const { return m_reportButton; }
    QPushButton *closeButton() const { return m_closeButton; }

    // Rebuilds the resolve pop-up for the selected tag.
    void updateUnparsableDatesEditSection();
    void unparsableGedcomTagsResolveActionPopupButtonChanged();
    // Shows the whole report in a popover attached to sender, to read, copy or save.
    void exportIssuesAsText(QWidget *sender);
    // Copies the selected rows of both lists (or, with none selected, the whole report) to the
    // clipboard.
    void copySelection();
    // The confirming button.
    void closeSheet();

    QString titleForHeader() const override;
    int headerStyle() const override { return 2; }
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(500, 400); }
    QSize maxSheetSize() const override { return QSize(2000, 2000); }
    void nibDidLoad() override;

protected:
    QWidget *manuallyCreateContentView() override;
    void sheetWillClose() override;

private:
    void searchChanged(const QString &text);
    // Ctrl+C in a list copies the selected rows of both lists.
    void addCopyAction(QWidget *list);

    GedcomImporterIssuesAnalyzer *m_analyzer;
    bool m_resolved = false;
    QPointer<GedcomImporterIssuesAnalyzerSheet_IssuesModel> m_tagsModel;
    QPointer<GedcomImporterIssuesAnalyzerSheet_DatesModel> m_datesModel;
    QPointer<AquaSelectionInfoOutlineView> m_tagsView;
    QPointer<AquaSelectionInfoTableView> m_datesView;
    QPointer<QComboBox> m_resolvePopup;
    QPointer<QLabel> m_cutOffTextField;
    QPointer<QLineEdit> m_searchField;
    QPointer<QPushButton> m_copyButton;
    QPointer<QPushButton> m_reportButton;
    QPointer<QPushButton> m_closeButton;
};
