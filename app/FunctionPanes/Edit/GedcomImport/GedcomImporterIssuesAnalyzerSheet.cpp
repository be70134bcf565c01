/*
 * Shows what a GEDCOM import could not take in two searchable lists, and applies the chosen
 * resolve actions when the sheet closes. The view is built first, then filled from the analyzer:
 * unparsable tags go into a two-level tree model, date issues into a flat table model. Both models
 * keep the full data beside a list of shown indexes, so a search changes the indexes and leaves
 * the data alone. Selecting a row in the tree fills the resolve pop-up from the tag behind it, and
 * a choice there is stored in that tag. Nothing is resolved until the sheet is about to close, and
 * then once.
 */
#include "app/FunctionPanes/Edit/GedcomImport/GedcomImporterIssuesAnalyzerSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoOutlineView.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/TextExportWidget.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Gedcom/GedcomImporterIssuesAnalyzer.h"
#include "KinweaveCore/Gedcom/GedcomUnparsableTag.h"

#include "platform/Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QString text(const char *key)
{
    // Wraps the key as Latin-1, so the keys passed in must stay plain ASCII literals such as those
    // used below.
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

QString textWith(const char *key, const QString &argument)
{
    return text(key).replace(QLatin1String("%1"), argument);
}

// The first of an issue's lines (the one that was not taken), for a table cell.
QString firstLine(const GedcomIssue &issue)
{
    // With lines "2 FOO a\n3 BAR b" the break is at 7 and the cell gets "2 FOO a"; a text without
    // a break is returned whole.
    const qsizetype end = issue.lines.indexOf(u'\n');
    return end < 0 ? issue.lines : issue.lines.left(end);
}

// An occurrence as the report writes it: its line, what was wrong and the lines left out.
QString occurrenceText(const GedcomIssue &issue)
{
    QString entry = GedcomIssue::localizedText(QStringLiteral("_GedcomImporterIssuesAnalyzer_ReportLine"),
        {QString::number(issue.line), issue.localizedDescription()});
    // Splitting an empty string still yields one empty part, so without this check an issue with
    // no lines would end in a blank indented line.
    if (!issue.lines.isEmpty()) {
        for (const QString &line : issue.lines.split(u'\n'))
            entry += QStringLiteral("\n    ") + line;
    }
    return entry;
}

constexpr int groupRow = -1; // the internal id of a group row; an occurrence's is its group
} // namespace

// Ctrl+C in one of the sheet's lists copies its selected rows.
class GedcomImporterIssuesAnalyzerSheet_CopyKeys : public QObject
{
public:
    GedcomImporterIssuesAnalyzerSheet_CopyKeys(GedcomImporterIssuesAnalyzerSheet *sheet, QObject *parent)
        : QObject(parent)
        , m_sheet(sheet)
    {
    }

protected:
    // Qt first offers a key as ShortcutOverride and, if that is accepted, sends it as a normal
    // KeyPress instead of firing a shortcut. Both events must therefore be handled: the first
    // claims Ctrl+C for the list, the second does the copying.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // The cast relies on the type check above, since both event types left at this point are
        // QKeyEvents.
        if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy))
            return QObject::eventFilter(watched, event);
        event->accept();
        // Copying on KeyPress alone keeps one keystroke from copying twice.
        if (event->type() == QEvent::KeyPress && m_sheet)
            m_sheet->copySelection();
        // Returning true ends the event here, so the list does not then put its own text on the
        // clipboard over the sheet's.
        return true;
    }

private:
    // Becomes null when the sheet is destroyed; the filter belongs to the list and may outlast it.
    QPointer<GedcomImporterIssuesAnalyzerSheet> m_sheet;
};

// MARK: the lines not taken

GedcomImporterIssuesAnalyzerSheet_IssuesModel::GedcomImporterIssuesAnalyzerSheet_IssuesModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

// Replaces the tags but keeps the current search, which rebuild() applies to the new list. The
// model stores the bare pointers, so the tags must live until the next call; the sheet's
// destructor passes an empty list for that reason.
void GedcomImporterIssuesAnalyzerSheet_IssuesModel::setTags(const QList<GedcomUnparsableTag *> &tags)
{
    beginResetModel();
    m_tags = tags;
    // The cached texts are found by position in m_tags, so they would describe the wrong tags once
    // the list changes.
    m_haystacks.clear();
    rebuild();
    endResetModel();
}

void GedcomImporterIssuesAnalyzerSheet_IssuesModel::setSearchString(const QString &search)
{
    // " Foo " and "foo" both become "foo". Case folding here must match the folding of the texts
    // searched, or contains() would miss them.
    const QString folded = search.trimmed().toCaseFolded();
    // A model reset makes the view drop its selection and collapse its groups, so a change that
    // leaves the folded search the same, such as a trailing space, must not cause one.
    if (folded == m_search)
        return;
    beginResetModel();
    m_search = folded;
    rebuild();
    endResetModel();
}

// Returns the folded search text of one occurrence. The first call builds the texts for the whole
// list of tags, later calls just look them up. Both arguments are positions in the full data,
// m_tags and the tag's issues, not rows of the filtered tree.
const QString &GedcomImporterIssuesAnalyzerSheet_IssuesModel::haystack(int tag, int issue) const
{
    if (m_haystacks.empty()) {
        m_haystacks.resize(size_t(m_tags.size()));
        for (qsizetype t = 0; t < m_tags.size(); ++t) {
            std::vector<QString> &texts = m_haystacks[size_t(t)];
            for (const GedcomIssue &each : m_tags.at(t)->issues()) {
                texts.push_back((QString::number(each.line) + u'\n' + each.recordXref + u'\n'
                    + each.localizedDescription() + u'\n' + each.lines + u'\n' + each.value)
                                    .toCaseFolded());
            }
        }
    }
    return m_haystacks[size_t(tag)][size_t(issue)];
}

// Works out afresh which groups and occurrences are shown. It changes the rows without telling the
// view, so callers must put it between beginResetModel() and endResetModel().
void GedcomImporterIssuesAnalyzerSheet_IssuesModel::rebuild()
{
    m_groups.clear();
    m_groups.reserve(size_t(m_tags.size()));
    for (qsizetype t = 0; t < m_tags.size(); ++t) {
        GedcomUnparsableTag *tag = m_tags.at(t);
        Group group;
        group.tag = tag;
        // This count is used to index the tag's issues and their cached texts, so it must not
        // exceed the length of issues().
        const int count = tag->numberOfOccurrences();
        // A hit in the path or description belongs to the whole group, so its occurrences are
        // shown without looking at them one by one. An empty search counts as such a hit, which
        // also means the search texts are not built before someone searches.
        const bool wholeGroup = m_search.isEmpty()
            || (tag->path() + u'\n' + tag->issueDescription()).toCaseFolded().contains(m_search);
        group.shown.reserve(size_t(wholeGroup ? count : 0));
        for (int i = 0; i < count; ++i) {
            if (wholeGroup || haystack(int(t), i).contains(m_search))
                group.shown.push_back(i);
        }
        // A group without shown occurrences gets no row. A row number in m_groups can therefore
        // differ from the position in m_tags: if the first of three tags has no hit, the second
        // tag is at row 0.
        if (!group.shown.empty())
            m_groups.push_back(std::move(group));
    }
}

// Adds up the occurrences without the group rows: two groups showing 3 and 5 give 8. The sheet
// uses the sum to decide whether to expand the tree after a search.
int GedcomImporterIssuesAnalyzerSheet_IssuesModel::shownOccurrenceCount() const
{
    int count = 0;
    for (const Group &group : m_groups)
        count += int(group.shown.size());
    return count;
}

// Gives the tag for a group row as well as for an occurrence below it, so the resolve pop-up works
// with either selected. An invalid index or a group number out of range gives null.
GedcomUnparsableTag *GedcomImporterIssuesAnalyzerSheet_IssuesModel::tagForIndex(
    const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const int group = int(index.internalId()) == groupRow ? index.row() : int(index.internalId());
    return group >= 0 && group < int(m_groups.size()) ? m_groups[size_t(group)].tag : nullptr;
}

const GedcomIssue *GedcomImporterIssuesAnalyzerSheet_IssuesModel::issueForIndex(
    const QModelIndex &index) const
{
    if (!index.isValid() || int(index.internalId()) == groupRow)
        return nullptr;
    // The internal id is the group's row and index.row() counts within shown. With shown holding 1
    // and 4, row 1 stands for issue 4 of the tag. Neither is range-checked, so the index must come
    // from the model's present state, not from before a reset.
    const Group &group = m_groups[size_t(index.internalId())];
    return &group.tag->issues().at(group.shown[size_t(index.row())]);
}

// A group row stands for the occurrences shown below it, so under a search the hidden ones are not
// copied.
QString GedcomImporterIssuesAnalyzerSheet_IssuesModel::textForRows(const QModelIndexList &rows) const
{
    QStringList entries;
    for (const QModelIndex &row : rows) {
        // A selection may list a cell per column; taking column 0 alone gives one entry per row.
        if (row.column() != 0)
            continue;
        if (const GedcomIssue *issue = issueForIndex(row)) {
            entries.append(occurrenceText(*issue));
        } else if (int(row.internalId()) == groupRow) {
            const Group &group = m_groups[size_t(row.row())];
            for (int i : group.shown)
                entries.append(occurrenceText(group.tag->issues().at(i)));
        }
    }
    return entries.join(u'\n');
}

// Builds the two levels from the internal id: a group row carries groupRow, an occurrence the row
// of its group. Occurrence 3 of group 2 thus has row 3 and id 2. The other methods tell the levels
// apart by this id alone, so parent() and rowCount() must keep to the same scheme.
QModelIndex GedcomImporterIssuesAnalyzerSheet_IssuesModel::index(
    int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(m_groups.size()) ? createIndex(row, column, quintptr(groupRow)) : QModelIndex();
    // Occurrences have no children, so a parent that is not a group row gets an invalid index.
    if (int(parent.internalId()) != groupRow || parent.row() >= int(m_groups.size()))
        return {};
    if (row >= int(m_groups[size_t(parent.row())].shown.size()))
        return {};
    return createIndex(row, column, quintptr(parent.row()));
}

QModelIndex GedcomImporterIssuesAnalyzerSheet_IssuesModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || int(child.internalId()) == groupRow)
        return {};
    // The reverse of index(): an occurrence with id 2 has its parent at row 2, with groupRow as
    // id. The parent is given in column 0, the one column for which rowCount() reports children.
    return createIndex(int(child.internalId()), 0, quintptr(groupRow));
}

int GedcomImporterIssuesAnalyzerSheet_IssuesModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    // Zero for an occurrence ends the tree at two levels. Zero for columns other than the first
    // follows the Qt convention that children hang on column 0.
    if (int(parent.internalId()) != groupRow || parent.column() != 0)
        return 0;
    return int(m_groups[size_t(parent.row())].shown.size());
}

int GedcomImporterIssuesAnalyzerSheet_IssuesModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant GedcomImporterIssuesAnalyzerSheet_IssuesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Occurrence rows are answered here and group rows below, as issueForIndex() gives null for a
    // group. An occurrence has no text in the count column, and a group none in the text column.
    if (const GedcomIssue *issue = issueForIndex(index)) {
        if (role == Qt::ToolTipRole)
            return issue->lines.isEmpty() ? issue->localizedDescription() : issue->lines;
        switch (index.column()) {
        case TagColumn:
            // The record's xref is shown between @ signs, as GEDCOM writes it: I12 becomes @I12@.
            // Without an xref the path takes its place.
            return issue->recordXref.isEmpty() ? issue->path : QStringLiteral("@%1@").arg(issue->recordXref);
        case LineColumn:
            return issue->line;
        case IssueColumn:
            return issue->localizedDescription();
        case TextColumn:
            return firstLine(*issue);
        default:
            return {};
        }
    }
    const GedcomUnparsableTag *tag = tagForIndex(index);
    if (!tag)
        return {};
    // Here the index is a group row, so its row is the position in m_groups; for an occurrence it
    // would be a position within the group.
    const int shown = int(m_groups[size_t(index.row())].shown.size());
    if (role == Qt::ToolTipRole)
        return tag->issueDescription();
    switch (index.column()) {
    case TagColumn:
        return tag->path();
    case CountColumn:
        // Under a search the count shows how much of the group is left: 3 hits out of 12 read "3 /
        // 12", while a group shown whole reads "12".
        return shown == tag->numberOfOccurrences()
            ? QString::number(shown)
            : QStringLiteral("%1 / %2").arg(shown).arg(tag->numberOfOccurrences());
    case LineColumn:
        return tag->lineNumbers();
    case IssueColumn:
        return tag->issueDescription();
    default:
        return {};
    }
}

QVariant GedcomImporterIssuesAnalyzerSheet_IssuesModel::headerData(
    int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must follow the Column enum, since the section number is used directly as the
    // index.
    static const char *const keys[ColumnCount] = {"_GedcomImporterIssuesAnalyzerSheet_TagColumn",
        "_GedcomImporterIssuesAnalyzerSheet_CountColumn", "_GedcomImporterIssuesAnalyzerSheet_LineColumn",
        "_GedcomImporterIssuesAnalyzerSheet_IssueColumn", "_GedcomImporterIssuesAnalyzerSheet_TextColumn"};
    return section >= 0 && section < ColumnCount ? text(keys[section]) : QVariant();
}

// MARK: the events whose dates could not be read

GedcomImporterIssuesAnalyzerSheet_DatesModel::GedcomImporterIssuesAnalyzerSheet_DatesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Starts with every issue shown, whatever was searched before: this model does not store the
// search, it just filters when setSearchString() is called.
void GedcomImporterIssuesAnalyzerSheet_DatesModel::setDateIssues(const GedcomDateIssueList &issues)
{
    beginResetModel();
    m_issues = issues;
    m_shown.clear();
    for (int i = 0; i < int(m_issues.size()); ++i)
        m_shown.push_back(i);
    endResetModel();
}

// Filters from the full list each time, so shortening the search brings rows back. An empty search
// matches every issue.
void GedcomImporterIssuesAnalyzerSheet_DatesModel::setSearchString(const QString &search)
{
    const QString folded = search.trimmed().toCaseFolded();
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < int(m_issues.size()); ++i) {
        const GedcomDateIssue &issue = m_issues.at(i);
        // As in the tags model, the line breaks stop a search from matching across two
        // neighbouring fields.
        if (folded.isEmpty()
            || (QString::number(issue.line) + u'\n' + issue.date + u'\n' + issue.eventName + u'\n'
                + issue.ownerName)
                   .toCaseFolded()
                   .contains(folded))
            m_shown.push_back(i);
    }
    endResetModel();
}

// Turns a table row into an issue through m_shown: with m_shown holding 0 and 5, row 1 is issue 5.
// The row is not checked here, so callers compare it with m_shown.size() first.
const GedcomDateIssue &GedcomImporterIssuesAnalyzerSheet_DatesModel::dateIssue(int row) const
{
    return m_issues.at(m_shown[size_t(row)]);
}

QString GedcomImporterIssuesAnalyzerSheet_DatesModel::textForRows(const QModelIndexList &rows) const
{
    QStringList entries;
    for (const QModelIndex &row : rows) {
        if (row.column() != 0 || row.row() >= int(m_shown.size()))
            continue;
        const GedcomDateIssue &issue = dateIssue(row.row());
        // Uses the report's line format, with event, owner and date joined by dashes where the
        // tags list has the description.
        entries.append(GedcomIssue::localizedText(QStringLiteral("_GedcomImporterIssuesAnalyzer_ReportLine"),
            {QString::number(issue.line),
                QStringList({issue.eventName, issue.ownerName, issue.date})
                    .join(QStringLiteral(" \u2013 "))}));
    }
    return entries.join(u'\n');
}

int GedcomImporterIssuesAnalyzerSheet_DatesModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below its cells, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int GedcomImporterIssuesAnalyzerSheet_DatesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GedcomImporterIssuesAnalyzerSheet_DatesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= int(m_shown.size()))
        return {};
    const GedcomDateIssue &issue = dateIssue(index.row());
    switch (index.column()) {
    case LineColumn:
        return issue.line;
    case EventColumn:
        return issue.eventName;
    case DateColumn:
        return issue.date;
    case OwnerColumn:
        return issue.ownerName;
    default:
        return {};
    }
}

QVariant GedcomImporterIssuesAnalyzerSheet_DatesModel::headerData(
    int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Same order as this model's own Column enum, which differs from that of the tags model.
    static const char *const keys[ColumnCount] = {"_GedcomImporterIssuesAnalyzerSheet_LineColumn",
        "_GedcomImporterIssuesAnalyzerSheet_EventColumn", "_GedcomImporterIssuesAnalyzerSheet_DateColumn",
        "_GedcomImporterIssuesAnalyzerSheet_OwnerColumn"};
    return section >= 0 && section < ColumnCount ? text(keys[section]) : QVariant();
}

// MARK: the sheet

GedcomImporterIssuesAnalyzerSheet::GedcomImporterIssuesAnalyzerSheet(
    GedcomImporterIssuesAnalyzer *analyzer, QObject *parent)
    : BaseSheet(parent)
    , m_analyzer(analyzer)
{
    init();
}

// Empties both models while the sheet still exists, so they stop holding tag pointers before the
// models themselves are destroyed as its children. They are null if the content view was never
// created.
GedcomImporterIssuesAnalyzerSheet::~GedcomImporterIssuesAnalyzerSheet()
{
    if (m_tagsModel)
        m_tagsModel->setTags({});
    if (m_datesModel)
        m_datesModel->setDateIssues({});
}

// The filter is created as a child of the list and is deleted with it.
void GedcomImporterIssuesAnalyzerSheet::addCopyAction(QWidget *list)
{
    // Before the list's own handling, which would copy the text of one cell.
    list->installEventFilter(new GedcomImporterIssuesAnalyzerSheet_CopyKeys(this, list));
}

QString GedcomImporterIssuesAnalyzerSheet::titleForHeader() const
{
    return text("_GedcomImporterIssuesAnalyzerSheet_Title");
}

// Builds the widgets and their connections but loads no data; nibDidLoad() fills them and needs
// the members set here.
QWidget *GedcomImporterIssuesAnalyzerSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 12, 16, 8);

    // A file that was cut off is what the user must know first: the tree lacks its end.
    m_cutOffTextField = new QLabel(view);
    m_cutOffTextField->setObjectName(QStringLiteral("cutOffTextField"));
    m_cutOffTextField->setWordWrap(true);
    m_cutOffTextField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cutOffTextField->setStyleSheet(QStringLiteral(
        "QLabel { background: #FFF4CE; border: 1px solid #E0B84C; border-radius: 4px; padding: 8px; }"));
    // Stays hidden unless nibDidLoad() finds a cut-off issue.
    m_cutOffTextField->hide();
    layout->addWidget(m_cutOffTextField);

    auto *searchRow = new QHBoxLayout;
    auto *intro = new QLabel(text("_GedcomImporterIssuesAnalyzerSheet_Message"), view);
    intro->setObjectName(QStringLiteral("messageTextField"));
    intro->setWordWrap(true);
    searchRow->addWidget(intro, 1);
    m_searchField = new QLineEdit(view);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(text("_GedcomImporterIssuesAnalyzerSheet_SearchPlaceholder"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedWidth(220);
    searchRow->addWidget(m_searchField);
    layout->addLayout(searchRow);

    auto *splitter = new QSplitter(Qt::Vertical, view);
    splitter->setObjectName(QStringLiteral("issuesSplitter"));
    splitter->setChildrenCollapsible(false);

    auto *tagsBox = new QWidget(splitter);
    auto *tagsLayout = new QVBoxLayout(tagsBox);
    tagsLayout->setContentsMargins(0, 0, 0, 0);
    auto *tagsTitle = new QLabel(text("_GedcomImporterIssuesAnalyzerSheet_TagsTitle"), tagsBox);
    tagsTitle->setObjectName(QStringLiteral("tagsTitle"));
    tagsLayout->addWidget(tagsTitle);
    // The sheet is the parent because setModel() does not take ownership of a model.
    m_tagsModel = new GedcomImporterIssuesAnalyzerSheet_IssuesModel(this);
    m_tagsView = new AquaSelectionInfoOutlineView(tagsBox);
    m_tagsView->setObjectName(QStringLiteral("unparsableGedcomTagsTableView"));
    // Lets the tree measure one row instead of each, which matters with long lists; it requires
    // rows of equal height.
    m_tagsView->setUniformRowHeights(true);
    m_tagsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tagsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // setModel() gives the view a new selection model, so connections to the selection have to be
    // made after this line, as nibDidLoad() does.
    m_tagsView->setModel(m_tagsModel);
    m_tagsView->header()->setStretchLastSection(true);
    addCopyAction(m_tagsView);
    tagsLayout->addWidget(m_tagsView, 1);
    auto *resolveRow = new QHBoxLayout;
    auto *resolveLabel = new QLabel(text("_GedcomImporterIssuesAnalyzerSheet_ResolveLabel"), tagsBox);
    resolveRow->addWidget(resolveLabel);
    m_resolvePopup = new QComboBox(tagsBox);
    m_resolvePopup->setObjectName(QStringLiteral("unparsableGedcomTagsResolveActionPopupButton"));
    m_resolvePopup->setMinimumWidth(200);
    resolveLabel->setBuddy(m_resolvePopup);
    resolveRow->addWidget(m_resolvePopup);
    resolveRow->addStretch();
    tagsLayout->addLayout(resolveRow);

    auto *datesBox = new QWidget(splitter);
    auto *datesLayout = new QVBoxLayout(datesBox);
    datesLayout->setContentsMargins(0, 4, 0, 0);
    auto *datesTitle = new QLabel(text("_GedcomImporterIssuesAnalyzerSheet_DatesTitle"), datesBox);
    datesTitle->setObjectName(QStringLiteral("datesTitle"));
    datesLayout->addWidget(datesTitle);
    m_datesModel = new GedcomImporterIssuesAnalyzerSheet_DatesModel(this);
    m_datesView = new AquaSelectionInfoTableView(datesBox);
    m_datesView->setObjectName(QStringLiteral("unparsableDateEventsTableView"));
    m_datesView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_datesView->setModel(m_datesModel);
    m_datesView->horizontalHeader()->setStretchLastSection(true);
    addCopyAction(m_datesView);
    datesLayout->addWidget(m_datesView, 1);
    // The order of these two calls fixes the places in the splitter, which the stretch factors
    // below address as 0 and 1.
    splitter->addWidget(tagsBox);
    splitter->addWidget(datesBox);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    auto *bar = new QWidget;
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    m_copyButton = new QPushButton(text("_GedcomImporterIssuesAnalyzerSheet_CopyButton"), bar);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_reportButton = new QPushButton(text("_GedcomImporterIssuesAnalyzerSheet_ReportButton"), bar);
    m_reportButton->setObjectName(QStringLiteral("reportButton"));
    m_closeButton = new QPushButton(L("CoreCommon", "_Common_OKButton"), bar);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setDefault(true);
    buttons->addWidget(m_copyButton);
    buttons->addWidget(m_reportButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    // Taken after the buttons are in the layout, so that the size hint includes them.
    bar->resize(760, bar->sizeHint().height());
    setBottomBarContentView(bar);

    connect(m_copyButton, &QPushButton::clicked, this, &GedcomImporterIssuesAnalyzerSheet::copySelection);
    // A lambda is needed because the export wants the widget to attach its popover to, which the
    // clicked signal does not pass.
    connect(m_reportButton, &QPushButton::clicked, this, [this] { exportIssuesAsText(m_reportButton); });
    connect(m_closeButton, &QPushButton::clicked, this, &GedcomImporterIssuesAnalyzerSheet::closeSheet);
    connect(m_searchField, &QLineEdit::textChanged, this, &GedcomImporterIssuesAnalyzerSheet::searchChanged);
    // activated is sent for a choice by the user, not for changes made by code. Refilling the
    // pop-up for another row therefore does not write an action into that row's tag.
    connect(m_resolvePopup, &QComboBox::activated, this,
        &GedcomImporterIssuesAnalyzerSheet::unparsableGedcomTagsResolveActionPopupButtonChanged);
    view->resize(760, 560);
    return view;
}

// Fills the view built by manuallyCreateContentView(). Without an analyzer both lists stay empty
// and show their informative text.
void GedcomImporterIssuesAnalyzerSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    m_tagsView->setEmptyListInformativeString(
        text("_GedcomImporterIssuesAnalyzerSheet_NoUnparsableGEDCOMTagsFoundMessage"));
    m_datesView->setEmptyListInformativeString(
        text("_GedcomImporterIssuesAnalyzerSheet_NoUnparsableDatesFoundMessage"));
    if (const GedcomIssue *cut = m_analyzer ? m_analyzer->cutOffIssue() : nullptr) {
        m_cutOffTextField->setText(cut->localizedDescription());
        m_cutOffTextField->show();
    }
    m_tagsModel->setTags(m_analyzer ? m_analyzer->unparsableTags() : QList<GedcomUnparsableTag *>());
    // The pop-up follows the selection from the start, so it is right before the sheet shows.
    connect(m_tagsView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &GedcomImporterIssuesAnalyzerSheet::updateUnparsableDatesEditSection);
    // A reset clears the selection without sending selectionChanged, so the pop-up has to listen
    // for it as well, or it would keep the actions of a row no longer selected after a search.
    connect(m_tagsModel, &QAbstractItemModel::modelReset, this,
        &GedcomImporterIssuesAnalyzerSheet::updateUnparsableDatesEditSection);
    // The tags were set before these connections existed, so the first update is made by hand.
    updateUnparsableDatesEditSection();
    const GedcomIssueProvider *importer = m_analyzer ? m_analyzer->gedcomImporter() : nullptr;
    m_datesModel->setDateIssues(importer ? importer->eventsWithDateIssues() : GedcomDateIssueList());
    // Columns fitted to what they hold (the views look at a bounded number of rows).
    for (int column = 0; column < GedcomImporterIssuesAnalyzerSheet_IssuesModel::TextColumn; ++column)
        m_tagsView->resizeColumnToContents(column);
    // An upper limit, not a fixed width: a fitted width of 420 becomes 300, while 180 stays. Long
    // descriptions would otherwise push the text column out of view.
    m_tagsView->setColumnWidth(GedcomImporterIssuesAnalyzerSheet_IssuesModel::IssueColumn,
        qMin(m_tagsView->columnWidth(GedcomImporterIssuesAnalyzerSheet_IssuesModel::IssueColumn), 300));
    // A group row lists the lines it occurs on, which can make this column very wide.
    m_tagsView->setColumnWidth(GedcomImporterIssuesAnalyzerSheet_IssuesModel::LineColumn,
        qMin(m_tagsView->columnWidth(GedcomImporterIssuesAnalyzerSheet_IssuesModel::LineColumn), 140));
    m_datesView->resizeColumnsToContents();
}

// Applies the search to both lists. The tags model's reset collapses the tree, so up to 200
// remaining occurrences are expanded again; with an empty search the groups are left collapsed.
void GedcomImporterIssuesAnalyzerSheet::searchChanged(const QString &search)
{
    m_tagsModel->setSearchString(search);
    m_datesModel->setSearchString(search);
    // A search that leaves few occurrences shows them at once.
    if (!m_tagsModel->searchString().isEmpty() && m_tagsModel->shownOccurrenceCount() <= 200)
        m_tagsView->expandAll();
}

// Runs on selection changes and model resets. With several rows selected, the first one returned
// decides whose actions are offered; with none, the pop-up is emptied and disabled.
void GedcomImporterIssuesAnalyzerSheet::updateUnparsableDatesEditSection()
{
    if (!m_resolvePopup)
        return;
    const QModelIndexList rows = m_tagsView->selectionModel()->selectedRows();
    GedcomUnparsableTag *tag = rows.isEmpty() ? nullptr : m_tagsModel->tagForIndex(rows.first());
    m_resolvePopup->clear();
    m_resolvePopup->setEnabled(tag != nullptr);
    if (!tag)
        return;
    const QList<QVariantMap> &actions = tag->possibleResolveActionDictionaries();
    int selected = -1;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // The position in the list is kept as item data, which the change handler reads back to
        // find the action.
        m_resolvePopup->addItem(actions.at(i).value(QStringLiteral("actionDisplayName")).toString(), int(i));
        // Compares addresses, not contents, so the selected action must be an element of this same
        // list. An equal copy held elsewhere would not be recognised.
        if (&actions.at(i) == tag->selectedResolveActionDictionary())
            selected = int(i);
    }
    // Qt makes the first item added to an empty combo box the current one. Setting -1 when no
    // action matched takes that back, so the pop-up does not suggest a choice that was not made.
    m_resolvePopup->setCurrentIndex(selected);
}

// Looks up the tag by the same first-row rule as the refill, so the choice goes to the tag whose
// actions are listed. It is just stored here; sheetWillClose() has it applied.
void GedcomImporterIssuesAnalyzerSheet::unparsableGedcomTagsResolveActionPopupButtonChanged()
{
    const QModelIndexList rows = m_tagsView->selectionModel()->selectedRows();
    GedcomUnparsableTag *tag = rows.isEmpty() ? nullptr : m_tagsModel->tagForIndex(rows.first());
    if (!tag || m_resolvePopup->currentIndex() < 0)
        return;
    const int action = m_resolvePopup->currentData().toInt();
    const QList<QVariantMap> &actions = tag->possibleResolveActionDictionaries();
    // The tag is given the address of an element in its own list, which the comparison in
    // updateUnparsableDatesEditSection() depends on.
    if (action >= 0 && action < actions.size())
        tag->setSelectedResolveActionDictionary(&actions.at(action));
}

void GedcomImporterIssuesAnalyzerSheet::exportIssuesAsText(QWidget *sender)
{
    if (!m_analyzer)
        return;
    auto *widget = new TextExportWidget(m_analyzer->generateGedcomErrorReport());
    widget->setObjectName(QStringLiteral("GedcomIssuesReportWidget"));
    widget->showAttachedToView(sender, QSizeF(0, 0), 1);
}

void GedcomImporterIssuesAnalyzerSheet::copySelection()
{
    QStringList copied;
    if (m_tagsView)
        copied.append(m_tagsModel->textForRows(m_tagsView->selectionModel()->selectedRows()));
    if (m_datesView)
        copied.append(m_datesModel->textForRows(m_datesView->selectionModel()->selectedRows()));
    // A list without selected rows gives an empty string. Removing these avoids stray line breaks
    // and lets the check below tell that nothing was selected in either list.
    copied.removeAll(QString());
    if (copied.isEmpty() && m_analyzer)
        copied.append(m_analyzer->generateGedcomErrorReport());
    QApplication::clipboard()->setText(copied.join(u'\n'));
}

void GedcomImporterIssuesAnalyzerSheet::closeSheet()
{
    // Resolving is left to sheetWillClose(), so that this button has no path of its own.
    close(m_closeButton);
}

void GedcomImporterIssuesAnalyzerSheet::sheetWillClose()
{
    BaseSheet::sheetWillClose();
    // However the sheet ends (the button, Escape, the close box), what was chosen is applied.
    if (!m_resolved && m_analyzer) {
        // Set before the call, so that a second close, even one set off by resolve() itself, does
        // not apply the actions again.
        m_resolved = true;
        m_analyzer->resolve();
    }
}
