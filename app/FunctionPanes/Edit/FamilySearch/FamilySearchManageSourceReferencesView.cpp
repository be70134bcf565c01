/*
 * Shows the source references of one entry on the service beside the citations of a local record,
 * and lets the user attach, create, tag, delete, move and copy between the two. When the
 * controller is ready, reloadTables takes over its two lists, whose indexes are the table rows,
 * and cells are built from them. Selecting a row stores the chosen reference or relation, and
 * updateButtons derives the buttons from it. Attaching, uploading and deleting a reference first
 * go through askForReason, whose record comes back in
 * familySearchActionReasonSheetDidSubmitReason, where the controller is called. The floating
 * widgets work on their own copies, which are read when they commit. A sheet wraps the view for
 * use over a window.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageSourceReferencesView.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/InlineHelpWidgetButton.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageSourcesView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

// The argument types listed after the base type repeat the parameters of the sheet's constructor
// in the same order: coordinator, object type, ID, grayed out tags and local person. Changing that
// constructor means changing this list and whoever creates the sheet by its name.
KW_REGISTER_CLASS(FamilySearchManageSourceReferencesViewSheet, QObject, FamilySearchCoordinator *, int,
    QString, int, Person *)

namespace {

// Looks a key up in the table of this feature. Labels shared across the program, such as OK and
// Cancel, come from commonText instead, so a key has to be asked for in the right one of the two.
QString text(const char *key)
{
    return L("FamilySearch", key);
}

QString commonText(const char *key)
{
    return L("CoreCommon", key);
}

using FamilySearchSourceTables::button;

// Pairs a getter of Source with the name its label is found by, so that
// sourceInformationStringForSourceRelation can go through the facts in one loop.
struct LocalField
{
    // Completes the localization key: "author" becomes "_ObjectProperty_Source_author". It is
    // therefore not free text, and a changed name needs a matching label.
    const char *key;
    QString (Source::*value)() const;
};
// The facts of a local source a row shows, in this order.
const LocalField localFields[] = {{"abbreviation", &Source::abbreviation}, {"agency", &Source::agency},
    {"author", &Source::author}, {"date", &Source::date}, {"place", &Source::place},
    {"referenceNumber", &Source::referenceNumber}, {"referenceType", &Source::referenceType},
    {"publication", &Source::publication}};

// The position in this array is the bit number in tagsBitMask: name is 1, gender 2, birth 4,
// christening 8, death 16 and burial 32. Reordering the keys would put the labels on the wrong
// bits, so a new tag belongs at the end, with the next bit.
const char *const tagKeys[] = {"_SourceReferenceTag_Name", "_SourceReferenceTag_Gender",
    "_SourceReferenceTag_Birth", "_SourceReferenceTag_Christening", "_SourceReferenceTag_Death",
    "_SourceReferenceTag_Burial"};

} // namespace

// MARK: Rows of the service

FamilySearchManageSourceReferencesTableViewFamilySearchCellView::
    FamilySearchManageSourceReferencesTableViewFamilySearchCellView(
        const std::optional<SourceDescriptionFamilySearchEntry> &sourceDescription,
        const SourceReferenceFamilySearchEntry &sourceReference, FamilySearchManageSourceReferencesView *view)
    : m_view(view)
    , m_description(sourceDescription)
    , m_reference(sourceReference)
{
    // The cell keeps its own copies of the reference and the description, so it can draw and
    // answer clicks without asking the controller again. What it shows is the state at the time it
    // was made; newer data needs a new cell.
    setObjectName(QStringLiteral("FamilySearchManageSourceReferencesTableViewFamilySearchCellView"));
    resize(400, 100);
    // The reason is fetched once here and kept as text. Without a view or controller it stays
    // empty, and blocks() then gives it no room.
    if (view && view->sourceReferenceController())
        m_reasonString =
            view->sourceReferenceController()->latestChangeResultReasonWithPrefixForSourceReference(
                sourceReference);
    // Worked out once as well, since neither the tags of this copy nor the grayed out tags are
    // read again while drawing.
    m_dimmed = view && isDimmed(sourceReference.tagsBitMask, view->grayedOutSourceReferenceTags());
    m_editTagsButton = addButton(text("_FamilySearchManageSourceReferencesTableViewCellView_EditTagsButton"),
        "editTagsButton", 82, 190, 8);
    // Hands over the whole reference and its description, not a row number, so the click still
    // means this reference if the rows have changed in the meantime.
    connect(m_editTagsButton, &QPushButton::clicked, this, [this] {
        if (m_view)
            m_view->editTagsButtonClicked(m_editTagsButton, m_reference, m_description);
    });
    // Both optional buttons depend on the description: one needs an address, the other a
    // contributor. A reference whose description is missing gets neither, just the button for its
    // tags.
    const bool web = m_description && !m_description->about.isEmpty();
    if (web) {
        m_showWebsiteButton =
            addButton(text("_FamilySearchManageSourceReferencesTableViewCellView_ShowWebSiteButton"),
                "showWebsiteButton", 92, 100, 8);
        connect(
            m_showWebsiteButton, &QPushButton::clicked, this, [this] { showWebsite(m_showWebsiteButton); });
    }
    if (m_description && !m_description->contributorID.isEmpty()) {
        // With a website button above it, this one gets 32 as its last value; without one it gets
        // 8, the value the website button would have had, so no gap is left. requiredHeight
        // reserves the room for the case of both.
        m_agentButton =
            addButton(text("_FamilySearchManageSourceReferencesTableViewCellView_ContributorButton"),
                "agentButton", 92, 100, web ? 32 : 8);
        // The contributor's widget is created by class name, so the button is enabled only if the
        // registry can make that class with these argument types. showContributor then passes the
        // same two arguments.
        m_agentButton->setEnabled(
            ClassRegistry::canCreate<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
                QLatin1String(FamilySearchPaneKeys::DisplayAgentViewWidgetClassName)));
        connect(m_agentButton, &QPushButton::clicked, this, [this] {
            if (m_view && m_description)
                m_view->showContributor(m_description->contributorID, m_agentButton);
        });
    }
}

// A row is dimmed when its tags all lie within the grayed out ones. With grayed out tags 6 (gender
// and birth), tags 2 give 2 & ~6 = 0 and dim the row, while tags 3 leave bit 1 and keep it at full
// strength. A reference with no tags is dimmed too, as soon as some tag is grayed out; with a
// grayed out mask of 0 nothing is.
bool FamilySearchManageSourceReferencesTableViewFamilySearchCellView::isDimmed(
    int tagsBitMask, int grayedOutTags)
{
    return grayedOutTags != 0 && (tagsBitMask & ~grayedOutTags) == 0;
}

qreal FamilySearchManageSourceReferencesTableViewFamilySearchCellView::textAlpha() const
{
    if (!m_dimmed)
        return 1.0;
    // A dimmed row on background style 1 is drawn a little stronger, 0.6 against 0.4. The style is
    // asked for at each call, so the value follows it without the cell being rebuilt.
    return backgroundStyle() == 1 ? 0.6 : 0.4;
}

// Reached from the website button and from a double click on the row, so the address is checked
// here again: a row without one has no button but can still be double clicked. The view's size is
// passed along, or 800 by 500 when there is no view.
void FamilySearchManageSourceReferencesTableViewFamilySearchCellView::showWebsite(QWidget *anchor)
{
    if (m_description && !m_description->about.isEmpty())
        FamilySearchSourceLinks::openAboutAddress(
            m_description->about, anchor, m_view ? m_view->size() : QSize(800, 500));
}

// Lays out title and tags side by side, then citation, note and reason below each other.
// requiredHeight repeats this arithmetic to size the row, so a changed margin, column or gap must
// be changed in both, or text is cut off or leaves a hole.
QList<FamilySearchSourceCellView::Block>
FamilySearchManageSourceReferencesTableViewFamilySearchCellView::blocks() const
{
    const QRectF inset = QRectF(rect()).adjusted(8, 8, -8, -8);
    // For a cell 400 wide the inset is 384, which gives a text column of 186 and a title column of
    // 78. The title then runs from 8 to 86 and the tags from 94 to 178, which keeps 8 between
    // them. A cell of 322 or less leaves no width for the title.
    const int textColumn = int(inset.width()) - 198;
    const int titleColumn = textColumn - 108;
    const qreal tagsLeft = inset.right() - 298;
    const QString title = m_description ? m_description->title : QString();
    const int titleHeight = measuredHeight(title, largeBoldFont(), titleColumn, 500);
    const int tagsHeight = measuredHeight(m_reference.displayTagsString(), normalFont(), 84, 500);
    QList<Block> list;
    list.append({title, largeBoldFont(), false,
        QRectF(inset.left(), inset.top(), titleColumn, inset.height()), 0, 0});
    list.append({m_reference.displayTagsString(), normalFont(), false,
        QRectF(tagsLeft, inset.top(), 84, inset.height()), 0, 0});
    // The lower blocks start below the taller of title and tags, as either of them can wrap onto
    // more lines than the other.
    qreal top = inset.top() + std::max(titleHeight, tagsHeight) + 8;
    // Adds one block below the last and moves the top down by its height and a gap of 8. A text
    // without height is skipped together with its gap, so a missing citation or note doesn't push
    // the rest down.
    const auto add = [&](const QString &string, const QFont &font, bool secondary) {
        const int height = measuredHeight(string, font, textColumn, 500);
        if (height <= 0)
            return;
        // The rectangle reaches to the bottom of the inset and not just as far as the measured
        // height; the next block's place comes from top alone.
        list.append(
            {string, font, secondary, QRectF(inset.left(), top, textColumn, inset.bottom() - top), 0, 0});
        top += height + 8;
    };
    if (m_description) {
        add(m_description->citation, normalFont(), true);
        add(m_description->note, normalFont(), true);
    }
    add(m_reasonString, largeFont(), false);
    return list;
}

// Gives the height that blocks() will fill at this width, without making a cell. The subtracted
// 322 and 214 are the same columns written out: 16 for the margins and 198 for the text, and a
// further 108 for the title.
int FamilySearchManageSourceReferencesTableViewFamilySearchCellView::requiredHeight(
    const SourceDescriptionFamilySearchEntry *description, const SourceReferenceFamilySearchEntry &reference,
    const QString &reason, int width)
{
    const int title =
        measuredHeight(description ? description->title : QString(), largeBoldFont(), width - 322, 500);
    const int tags = measuredHeight(reference.displayTagsString(), normalFont(), 84, 500);
    int total = std::max(title, tags);
    // The same three texts in the same fonts as in blocks(), each with its gap of 8. The order
    // doesn't matter for the sum, but a text added there must be added here too.
    for (const std::pair<QString, QFont> &block :
        {std::pair(description ? description->citation : QString(), normalFont()),
            std::pair(description ? description->note : QString(), normalFont()),
            std::pair(reason, largeFont())}) {
        if (const int height = measuredHeight(block.first, block.second, width - 214, 500); height > 0)
            total += height + 8;
    }
    const bool both = description && !description->about.isEmpty() && !description->contributorID.isEmpty();
    // A row with both the website and the contributor button is at least 64 high. A total of 30
    // would make 46 and is raised to 64; from 48 on the text decides by itself, as 48 + 16 is 64
    // already. Other rows get the text and 16 for the margins.
    return total <= 47 && both ? 64 : total + 16;
}

// MARK: Local rows

FamilySearchManageSourceReferencesTableViewLocalCellView::
    FamilySearchManageSourceReferencesTableViewLocalCellView(SourceRelation *relation)
    : m_relation(relation)
{
    // The three texts are taken from the relation now and kept as strings, so drawing the row
    // later doesn't touch the relation, which may be deleted while the cell still stands. A
    // missing or deleted relation gives empty texts.
    setObjectName(QStringLiteral("FamilySearchManageSourceReferencesTableViewLocalCellView"));
    resize(400, 100);
    Source *source = relation && relation->isAlive() ? relation->source() : nullptr;
    m_title = source ? source->title() : QString();
    m_information = sourceInformationStringForSourceRelation(relation);
    m_citationLine = sourceRelationInformationForSourceRelation(relation);
}

// Builds a label and value for each fact the source has, separated by carriage returns: an author
// and a date alone make two lines. Returns an empty string when the relation is null or deleted or
// has no source. The constructor and requiredHeight both use it, so the text measured is the text
// drawn.
QString FamilySearchManageSourceReferencesTableViewLocalCellView::sourceInformationStringForSourceRelation(
    const SourceRelation *relation)
{
    const Source *source = relation && relation->isAlive() ? relation->source() : nullptr;
    QString information;
    if (!source)
        return information;
    for (const LocalField &field : localFields) {
        const QString value = (source->*field.value)();
        if (value.isEmpty())
            continue;
        // The separator goes in front of each fact but the first one found, so skipped empty facts
        // leave no blank line and the text doesn't end in a separator.
        if (!information.isEmpty())
            information += QLatin1Char('\r');
        // Both places are filled in by one call of arg, so a value that itself contains %1 or %2
        // is shown as it is. With two calls in a row the second could replace such characters
        // inside the value.
        information += QStringLiteral("%1: %2").arg(
            L("CoreObjectDescriptions", (QByteArray("_ObjectProperty_Source_") + field.key).constData()),
            value);
    }
    return information;
}

// One line that names the container the citation hangs on, behind the label for a citation. It is
// empty when there is no live relation or no container, and the row then leaves the line out.
QString FamilySearchManageSourceReferencesTableViewLocalCellView::sourceRelationInformationForSourceRelation(
    const SourceRelation *relation)
{
    const SourceContainer *container =
        relation && relation->isAlive() ? relation->sourceContainer() : nullptr;
    if (!container)
        return QString();
    return QStringLiteral("%1: %2").arg(
        L("CoreObjectDescriptions", "_ObjectType_SourceRelation"), container->objectDescription());
}

// Stacks title, facts and citation line over the full width of the inset. Unlike the rows of the
// service there are no buttons or tags to leave room for, so one column serves all three.
QList<FamilySearchSourceCellView::Block>
FamilySearchManageSourceReferencesTableViewLocalCellView::blocks() const
{
    using Fonts = FamilySearchManageSourceReferencesTableViewFamilySearchCellView;
    const QRectF inset = QRectF(rect()).adjusted(8, 8, -8, -8);
    const int column = int(inset.width());
    QList<Block> list;
    qreal top = inset.top();
    const int titleHeight = measuredHeight(m_title, Fonts::largeBoldFont(), column, 500);
    // The title's block is added even when it is empty, while the two texts below are left out
    // when they have no height. requiredHeight likewise counts the title without a condition.
    list.append(
        {m_title, Fonts::largeBoldFont(), false, QRectF(inset.left(), top, column, titleHeight), 0, 0});
    top += titleHeight + 8;
    for (const QString &string : {m_information, m_citationLine}) {
        const int height = measuredHeight(string, Fonts::normalFont(), column, 500);
        if (height <= 0)
            continue;
        list.append({string, Fonts::normalFont(), true, QRectF(inset.left(), top, column, height), 0, 0});
        top += height + 8;
    }
    return list;
}

// Must agree with blocks(): 16 for the margins, the title, and 8 more for each text that follows.
// A title of 20, facts of 30 and a citation line of 15 make 36 + 38 + 23 = 97, and in blocks() the
// last line ends at 89, which leaves the lower margin of 8.
int FamilySearchManageSourceReferencesTableViewLocalCellView::requiredHeight(
    const SourceRelation *relation, int width)
{
    using Fonts = FamilySearchManageSourceReferencesTableViewFamilySearchCellView;
    const Source *source = relation && relation->isAlive() ? relation->source() : nullptr;
    const int measuring = width - 16;
    int height =
        measuredHeight(source ? source->title() : QString(), Fonts::largeBoldFont(), measuring, 500) + 16;
    const QString information = sourceInformationStringForSourceRelation(relation);
    if (!information.isEmpty())
        height += measuredHeight(information, Fonts::normalFont(), measuring, 500) + 8;
    const QString citation = sourceRelationInformationForSourceRelation(relation);
    if (!citation.isEmpty())
        height += measuredHeight(citation, Fonts::normalFont(), measuring, 500) + 8;
    return height;
}

// MARK: Tags

FamilySearchEditSourceReferenceTagsWidget::FamilySearchEditSourceReferenceTagsWidget(
    const SourceReferenceFamilySearchEntry &sourceReference,
    const std::optional<SourceDescriptionFamilySearchEntry> &sourceDescription)
    : m_reference(sourceReference)
    , m_description(sourceDescription)
{
    // The widget changes its own copy of the reference. Nothing reaches the controller until OK
    // commits and editTagsButtonClicked reads the copy, so closing the widget without committing
    // drops the changes.
    setObjectName(QStringLiteral("FamilySearchEditSourceReferenceTagsWidget"));
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchEditSourceReferenceTagsWidget"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchEditSourceReferenceTagsWidgetContent"));
    auto *layout = new QVBoxLayout(content);
    auto *headline = new QLabel(text("_FamilySearchEditSourceReferenceTagsWidget_Headline"), content);
    headline->setWordWrap(true);
    layout->addWidget(headline);
    for (int index = 0; index < int(std::size(tagKeys)); ++index) {
        // One bit for each box, taken from its position in tagKeys.
        const int tag = 1 << index;
        auto *box = new QCheckBox(L("CoreFamilySearch", tagKeys[index]), content);
        box->setObjectName(QStringLiteral("tagCheckBox%1").arg(index));
        // Set before the signal is connected, so filling in the present tags doesn't run the
        // handler below.
        box->setChecked(m_reference.tagsBitMask & tag);
        connect(box, &QCheckBox::toggled, this, [this, tag](bool on) {
            // Changes just this box's bit. From 5 (name and birth), clearing birth gives 5 & ~4 =
            // 1, and ticking gender then gives 1 | 2 = 3. Bits that have no box here are kept as
            // they came.
            m_reference.tagsBitMask = on ? (m_reference.tagsBitMask | tag) : (m_reference.tagsBitMask & ~tag);
        });
        m_checkBoxes.append(box);
        layout->addWidget(box);
    }
    m_okButton = new QPushButton(commonText("_Common_OKButton"), content);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    layout->addWidget(m_okButton, 0, Qt::AlignRight);
    connect(m_okButton, &QPushButton::clicked, this, [this] { commit(m_okButton); });
    setContentView(content);
}

// Expects a single bit, so 4 finds the third box. A combined value such as 3, or a bit without a
// box, matches none and gives null.
QCheckBox *FamilySearchEditSourceReferenceTagsWidget::tagCheckBox(int tag) const
{
    for (int index = 0; index < m_checkBoxes.size(); ++index) {
        if (tag == (1 << index))
            return m_checkBoxes.at(index);
    }
    return nullptr;
}

// MARK: Choosing from the source box

FamilySearchChooseSourceView::FamilySearchChooseSourceView(QWidget *superview, Delegate delegate,
    FamilySearchCoordinator *coordinator, const QSet<QString> &hiddenSourceIdentifiers)
    : QWidget(superview)
    , m_delegate(std::move(delegate))
    , m_coordinator(coordinator)
    , m_hiddenSourceIdentifiers(hiddenSourceIdentifiers)
{
    // The controls are built first, the controller is connected next and started near the end,
    // because its state changes run methods that use the table, the progress bar and the button.
    setObjectName(QStringLiteral("FamilySearchChooseSourceView"));
    auto *layout = new QVBoxLayout(this);
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(text("_FamilySearchChooseSourceView_SearchPlaceholder"));
    m_searchField->setClearButtonEnabled(true);
    layout->addWidget(m_searchField);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("listsContainerProgressIndicator"));
    // A range from 0 to 0 makes the bar show that work is going on, without a percentage.
    m_progress->setRange(0, 0);
    layout->addWidget(m_progress);
    m_listsContainerView = new QWidget(this);
    m_listsContainerView->setObjectName(QStringLiteral("listsContainerView"));
    auto *lists = new QVBoxLayout(m_listsContainerView);
    lists->setContentsMargins(0, 0, 0, 0);
    m_model = new QStandardItemModel(0, 1, this);
    m_tableView = FamilySearchSourceTables::makeTable(m_model, "tableView", m_listsContainerView);
    lists->addWidget(m_tableView);
    layout->addWidget(m_listsContainerView, 1);
    auto *buttons = new QHBoxLayout;
    auto *help = new InlineHelpWidgetButton(this);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setHelpStringToDisplayInWidget(L("InlineHelp", "_FamilySearchChooseSourceView_HelpString"));
    buttons->addWidget(help);
    buttons->addStretch(1);
    m_selectSourceButton = new QPushButton(commonText("_Common_SelectButton"), this);
    m_selectSourceButton->setObjectName(QStringLiteral("selectSourceButton"));
    buttons->addWidget(m_selectSourceButton);
    layout->addLayout(buttons);

    m_controller = new FamilySearchSourcesListController(coordinator, hiddenSourceIdentifiers, this);
    connect(m_controller, &FamilySearchSourcesListController::stateChanged, this,
        &FamilySearchChooseSourceView::controllerStateDidChange);
    // Connected after the table has its model, because Qt gives a view a new selection model when
    // a model is set; a connection to an earlier one would hear nothing.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &FamilySearchChooseSourceView::selectionDidChange);
    // A double click does the same as the Select button, but isn't held back when that button is
    // disabled. It can therefore hand over an empty choice, which whoever receives it has to
    // expect.
    connect(m_tableView, &QAbstractItemView::doubleClicked, this, [this] { selectSource(); });
    connect(m_selectSourceButton, &QPushButton::clicked, this, &FamilySearchChooseSourceView::selectSource);
    // The list is refreshed right after the filter is set, and refreshResults also drops the
    // selection: a source chosen before typing has to be chosen again.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString &filter) {
        if (m_controller)
            m_controller->setFilterString(filter);
        refreshResults();
    });
    // Shows the state the controller has now, since the connection above reports later changes
    // only. start() follows, so its first change already finds the view in order.
    controllerStateDidChange(m_controller->state());
    m_controller->start();
    m_selectSourceButton->setEnabled(false);
}

// The signals are cut before the controller is stopped, so a state change caused by stop() can't
// call back into a view that is being destroyed.
FamilySearchChooseSourceView::~FamilySearchChooseSourceView()
{
    if (m_controller) {
        m_controller->disconnect(this);
        m_controller->stop();
    }
}

// Loading shows the progress bar in place of the list and Ready the reverse. The list is filled on
// each change to Ready, so it follows a repeated load too.
void FamilySearchChooseSourceView::controllerStateDidChange(int state)
{
    if (state == FamilySearchSourcesListController::Ready) {
        m_progress->hide();
        m_listsContainerView->show();
        refreshResults();
    } else if (state == FamilySearchSourcesListController::Loading) {
        m_progress->show();
        m_listsContainerView->hide();
    }
}

// Takes the controller's flat list of collections and their sources and makes one table row for
// each entry. m_results and the model must stay in step, because selectionDidChange uses the table
// row as an index into m_results.
void FamilySearchChooseSourceView::refreshResults()
{
    m_results = m_controller ? m_controller->flattenedFilteredSourceDescriptionsWithCollectionsList()
                             : QList<FamilySearchSourcesListController::Row>();
    // Removing the rows would otherwise report selection changes while m_results is already new
    // and the model still old. As selectionDidChange doesn't run here, the choice and the button
    // are reset by hand at the end.
    QSignalBlocker quiet(m_tableView->selectionModel());
    m_model->setRowCount(0);
    for (const FamilySearchSourcesListController::Row &row : std::as_const(m_results)) {
        auto *item =
            new QStandardItem(row.isCollection ? row.collection.displayTitle() : row.description.title);
        if (row.isCollection) {
            // A heading: shown in bold, never chosen.
            item->setFlags(Qt::ItemIsEnabled);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        m_model->appendRow(item);
    }
    m_tableView->reloadData();
    m_selectedSource.reset();
    m_selectSourceButton->setEnabled(false);
}

// Copies the chosen source out of m_results, so the choice outlives a later change of the list. No
// selection, a row beyond the list or a collection heading leaves it empty and disables the Select
// button.
void FamilySearchChooseSourceView::selectionDidChange()
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    if (row >= 0 && row < m_results.size() && !m_results.at(row).isCollection)
        m_selectedSource = m_results.at(row).description;
    else
        m_selectedSource.reset();
    m_selectSourceButton->setEnabled(m_selectedSource.has_value());
}

// Passes the choice on as it stands, which includes an empty one; the check is left to the
// receiver. The owner of the view decides through the delegate what choosing means.
void FamilySearchChooseSourceView::selectSource()
{
    if (m_delegate)
        m_delegate(m_selectedSource);
}

FamilySearchChooseSourceViewWidget::FamilySearchChooseSourceViewWidget(
    FamilySearchCoordinator *coordinator, const QSet<QString> &hiddenSourceIdentifiers)
{
    // Wraps the choosing view in a floating widget. The commit action finds the result in
    // selectedSource(), so the widget itself keeps the choice.
    setObjectName(QStringLiteral("FamilySearchChooseSourceViewWidget"));
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchChooseSourceViewWidget"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchChooseSourceViewWidgetContent"));
    content->resize(400, 500);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chooseSourceView = new FamilySearchChooseSourceView(
        content,
        [this](const std::optional<SourceDescriptionFamilySearchEntry> &source) {
            // Stored before commit(), because the commit action reads selectedSource(); the other
            // way round it would see the previous value. m_chooseSourceView is set by then, since
            // the delegate runs on a click and not during construction.
            m_selectedSource = source;
            commit(m_chooseSourceView);
        },
        coordinator, hiddenSourceIdentifiers);
    layout->addWidget(m_chooseSourceView);
    setContentView(content);
}

// MARK: The references view

FamilySearchManageSourceReferencesView::FamilySearchManageSourceReferencesView(
    FamilySearchCoordinator *coordinator, int objectType, const QString &familySearchID,
    int grayedOutSourceReferenceTags, SourceContainer *localSourceContainer, QWidget *superview)
    : FamilySearchSourceListsView(superview,
        {FamilySearchManageSourceReferencesController::Loading,
            FamilySearchManageSourceReferencesController::Ready,
            FamilySearchManageSourceReferencesController::Failed})
    , m_grayedOutSourceReferenceTags(grayedOutSourceReferenceTags)
{
    // Builds the controller, both lists and the buttons, then connects them and starts loading.
    // The three states given to the base class are this controller's own values for loading, ready
    // and failed, in that order.
    setObjectName(QStringLiteral("FamilySearchManageSourceReferencesView"));
    m_controller = new FamilySearchManageSourceReferencesController(
        coordinator, objectType, familySearchID, localSourceContainer, this);

    auto *lists = new QHBoxLayout(m_listsContainerView);
    lists->setContentsMargins(0, 0, 0, 0);

    auto *left = new QVBoxLayout;
    left->addWidget(
        new QLabel(text("_FamilySearchManageSourceReferencesView_FamilySearchTitle"), m_listsContainerView));
    m_familySearchModel = new QStandardItemModel(0, 1, this);
    m_familySearchTableView = FamilySearchSourceTables::makeTable(
        m_familySearchModel, "familySearchTableView", m_listsContainerView);
    m_familySearchTableView->setEmptyListInformativeString(
        text("_FamilySearchManageSourceReferencesView_EmptyListString"));
    left->addWidget(m_familySearchTableView, 1);
    auto *familySearchButtons = new QHBoxLayout;
    m_attachButton = button("_FamilySearchManageSourceReferencesView_AttachFromSourceBoxButton",
        "attachSourceFromSourceBoxButton", m_listsContainerView);
    m_createButton = button("_FamilySearchManageSourceReferencesView_CreateNewSourceButton",
        "createNewSourceAndAttachButton", m_listsContainerView);
    m_deleteReferenceButton = button("_FamilySearchManageSourceReferencesView_DeleteReferenceButton",
        "deleteSourceReferenceButton", m_listsContainerView);
    m_moveButton = button("_FamilySearchManageSourceReferencesView_MoveToMySourceBoxButton",
        "moveSourceToMySourceBoxButton", m_listsContainerView);
    m_copyToLocalButton = button("_FamilySearchManageSourceReferencesView_CopyToLocalButton",
        "copyFamilySearchSourceToLocalButton", m_listsContainerView);
    for (QPushButton *made : {m_attachButton.data(), m_createButton.data(), m_deleteReferenceButton.data()})
        familySearchButtons->addWidget(made);
    familySearchButtons->addStretch(1);
    left->addLayout(familySearchButtons);
    auto *familySearchMoreButtons = new QHBoxLayout;
    familySearchMoreButtons->addWidget(m_moveButton);
    familySearchMoreButtons->addWidget(m_copyToLocalButton);
    familySearchMoreButtons->addStretch(1);
    left->addLayout(familySearchMoreButtons);
    // The list of the service gets three parts of the width and the local list two, as its rows
    // also hold a column of tags and buttons.
    lists->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    right->addWidget(
        new QLabel(text("_FamilySearchManageSourceReferencesView_LocalTitle"), m_listsContainerView));
    m_localModel = new QStandardItemModel(0, 1, this);
    m_localTableView =
        FamilySearchSourceTables::makeTable(m_localModel, "localTableView", m_listsContainerView);
    right->addWidget(m_localTableView, 1);
    auto *localButtons = new QHBoxLayout;
    m_addLocalButton = button("_FamilySearchManageSourceReferencesView_AddLocalCitationButton",
        "addLocalSourceRelationButton", m_listsContainerView);
    m_deleteLocalButton = button("_FamilySearchManageSourceReferencesView_DeleteLocalCitationButton",
        "deleteLocalSourceRelationButton", m_listsContainerView);
    m_uploadLocalButton = button("_FamilySearchManageSourceReferencesView_UploadLocalCitationButton",
        "copyLocalSourceToFamilySearchButton", m_listsContainerView);
    for (QPushButton *made : {m_addLocalButton.data(), m_deleteLocalButton.data()})
        localButtons->addWidget(made);
    localButtons->addStretch(1);
    right->addLayout(localButtons);
    auto *localMoreButtons = new QHBoxLayout;
    localMoreButtons->addWidget(m_uploadLocalButton);
    localMoreButtons->addStretch(1);
    right->addLayout(localMoreButtons);
    lists->addLayout(right, 2);

    // These helpers make and hold the row widgets for a table and its model, so both must exist
    // first. reloadTables gives them the row count, the heights and a way to make a cell.
    m_familySearchCells =
        new FamilySearchSourceTables::LazyCells(m_familySearchTableView, m_familySearchModel);
    m_localCells = new FamilySearchSourceTables::LazyCells(m_localTableView, m_localModel);
    connect(m_familySearchTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &FamilySearchManageSourceReferencesView::familySearchSelectionDidChange);
    connect(m_localTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &FamilySearchManageSourceReferencesView::localSelectionDidChange);
    // The viewport is watched because a new width wraps the texts differently; eventFilter then
    // measures the rows again.
    m_familySearchTableView->viewport()->installEventFilter(this);
    // Double clicks are connected for the references alone, where they open the source's website.
    // Local rows have no such action.
    connect(m_familySearchTableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { doubleClick(index.row()); });
    connect(m_attachButton, &QPushButton::clicked, this,
        &FamilySearchManageSourceReferencesView::attachSourceFromSourceBox);
    connect(m_createButton, &QPushButton::clicked, this,
        &FamilySearchManageSourceReferencesView::createNewSourceAndAttach);
    connect(m_deleteReferenceButton, &QPushButton::clicked, this,
        &FamilySearchManageSourceReferencesView::deleteSourceReference);
    connect(m_moveButton, &QPushButton::clicked, this,
        &FamilySearchManageSourceReferencesView::moveSourceToMySourceBox);
    connect(m_copyToLocalButton, &QPushButton::clicked, this,
        &FamilySearchManageSourceReferencesView::copyFamilySearchSourceToLocal);
    connect(m_addLocalButton, &QPushButton::clicked, this,
        &FamilySearchManageSourceReferencesView::addLocalSource);
    connect(m_deleteLocalButton, &QPushButton::clicked, this,
        &FamilySearchManageSourceReferencesView::deleteLocalSourceRelation);
    connect(m_uploadLocalButton, &QPushButton::clicked, this,
        &FamilySearchManageSourceReferencesView::copyLocalSourceToFamilySearchAndAttach);

    // Has to stay last: once the controller is ready, reloadTables uses both tables, the cell
    // helpers and the controller, so each of them must be in place.
    startController(m_controller);
}

FamilySearchManageSourceReferencesView::~FamilySearchManageSourceReferencesView() = default;

void FamilySearchManageSourceReferencesView::controllerDidBecomeReady()
{
    reloadTables();
}

// Acts on a new width when the controller is ready, and passes the event on in either case. A
// change of height alone does nothing, as the row heights depend on the width. reloadTables
// records the width, so further resize events at the same width don't reload again.
bool FamilySearchManageSourceReferencesView::eventFilter(QObject *watched, QEvent *event)
{
    // A new width of the references measures their rows again; the selections stay.
    if (event->type() == QEvent::Resize && m_familySearchTableView
        && watched == m_familySearchTableView->viewport()
        && m_familySearchTableView->width() != m_lastFamilySearchWidth && m_controller
        && m_controller->state() == FamilySearchManageSourceReferencesController::Ready) {
        // Both selections are saved first because reloadTables clears them.
        const std::optional<SourceReferenceFamilySearchEntry> reference = m_selectedReference;
        SourceRelation *relation = m_selectedRelation;
        reloadTables();
        // The reference is found again by its ID rather than by its old row. Selecting the row
        // also runs familySearchSelectionDidChange, which sets m_selectedReference anew and
        // updates the buttons.
        for (int row = 0; reference && row < m_shownReferences.size(); ++row) {
            if (m_shownReferences.at(row).familySearchID == reference->familySearchID)
                m_familySearchTableView->selectRow(row);
        }
        // The relation is looked for by its pointer without reading from it, so this works even if
        // it has gone from the list: indexOf gives -1 and nothing is selected.
        if (const qsizetype row = m_shownRelations.indexOf(relation); relation && row >= 0)
            m_localTableView->selectRow(int(row));
    }
    return QWidget::eventFilter(watched, event);
}

// Replaces the contents of both tables with the controller's present lists and forgets both
// selections. It uses the controller without a check, so it may be called only while there is one;
// eventFilter tests for it first. Row numbers from before the call no longer mean anything.
void FamilySearchManageSourceReferencesView::reloadTables()
{
    m_lastFamilySearchWidth = m_familySearchTableView->width();
    // These copies fix the meaning of a row until the next reload: heights, cells and selections
    // all index them and not the controller's lists, which can change in between.
    m_shownReferences = m_controller->personSourceReferencesReadJobResults();
    m_shownRelations = m_controller->localSourcesRelationsToDisplay();
    m_selectedReference.reset();
    m_selectedRelation = nullptr;
    const int width = std::max(0, m_familySearchTableView->width() - 4);
    {
        // Silences this table's selection until the block ends. Otherwise the rows going away
        // could set a selection from a row number that belongs to the old contents.
        QSignalBlocker quiet(m_familySearchTableView->selectionModel());
        m_familySearchCells->reload(
            int(m_shownReferences.size()),
            [this, width](int row) {
                const SourceReferenceFamilySearchEntry &reference = m_shownReferences.at(row);
                // The description may be null when the source isn't known, and requiredHeight
                // accepts that. The reason is fetched by the same call the cell uses, so the
                // measured height fits the text that is shown.
                return FamilySearchManageSourceReferencesTableViewFamilySearchCellView::requiredHeight(
                    m_controller->sourceDescriptionForSourceID(reference.sourceFamilySearchID), reference,
                    m_controller->latestChangeResultReasonWithPrefixForSourceReference(reference), width);
            },
            [this](int row) -> QWidget * {
                const SourceReferenceFamilySearchEntry &reference = m_shownReferences.at(row);
                const SourceDescriptionFamilySearchEntry *description = m_controller
                    ? m_controller->sourceDescriptionForSourceID(reference.sourceFamilySearchID)
                    : nullptr;
                // The description is copied into an optional, so the cell doesn't depend on the
                // controller's pointer staying valid. A null pointer becomes an empty optional,
                // and the cell then shows no title and no website or contributor button.
                return new FamilySearchManageSourceReferencesTableViewFamilySearchCellView(
                    description ? std::optional(*description) : std::nullopt, reference, this);
            });
    }
    // Each list is measured for its own width.
    const int localWidth = std::max(0, m_localTableView->width() - 4);
    QSignalBlocker quiet(m_localTableView->selectionModel());
    m_localCells->reload(
        int(m_shownRelations.size()),
        [this, localWidth](int row) {
            return FamilySearchManageSourceReferencesTableViewLocalCellView::requiredHeight(
                m_shownRelations.at(row), localWidth);
        },
        [this](int row) {
            return new FamilySearchManageSourceReferencesTableViewLocalCellView(m_shownRelations.at(row));
        });
}

// The selected relation, or null if it has been deleted since it was selected or the local record
// is no longer there. The actions on local citations go through this and not through
// m_selectedRelation, which may still point at a deleted one.
SourceRelation *FamilySearchManageSourceReferencesView::selectedSourceRelation() const
{
    return m_selectedRelation && m_selectedRelation->isAlive() && m_controller
            && m_controller->localSourceContainer()
        ? m_selectedRelation
        : nullptr;
}

// Stores a copy of the selected reference, or none when the selection is empty or its row lies
// outside the list. The buttons are updated last, since they are worked out from this copy.
void FamilySearchManageSourceReferencesView::familySearchSelectionDidChange()
{
    const QModelIndexList rows = m_familySearchTableView->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    m_selectedReference.reset();
    if (row >= 0 && row < m_shownReferences.size())
        m_selectedReference = m_shownReferences.at(row);
    updateButtons();
}

// The local counterpart keeps a pointer and not a copy, because its actions change the relation
// itself. That is why selectedSourceRelation checks it again before use.
void FamilySearchManageSourceReferencesView::localSelectionDidChange()
{
    const QModelIndexList rows = m_localTableView->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    m_selectedRelation = row >= 0 && row < m_shownRelations.size() ? m_shownRelations.at(row) : nullptr;
    updateButtons();
}

// Works out each button from the two selections and the controller, with no state of its own, so
// it can be called at any time after the view is built. With nothing selected the buttons for
// deleting and moving are off.
void FamilySearchManageSourceReferencesView::updateButtons()
{
    const bool reference = m_selectedReference.has_value();
    m_deleteReferenceButton->setEnabled(reference);
    // A source already contributed by the signed-in user can't be moved to their source box. If
    // the contributor's ID equals the user's, the button is off; if they differ, or no user is
    // known, it is on.
    bool movable = false;
    if (reference && m_controller) {
        const SourceDescriptionFamilySearchEntry *description =
            m_controller->sourceDescriptionForSourceID(m_selectedReference->sourceFamilySearchID);
        const UserFamilySearchEntry *user =
            m_controller->coordinator() ? m_controller->coordinator()->currentUserEntry() : nullptr;
        // A missing description counts as someone else's; moving it still needs one to move.
        movable = !description || !user || description->contributorID != user->userID;
    }
    m_moveButton->setEnabled(movable);
    // The controller decides and gets a null pointer when nothing is selected. The pointer leads
    // into m_selectedReference, so it is good for this call only.
    m_copyToLocalButton->setEnabled(m_controller
        && m_controller->canCopyFamilySearchSourceReferenceToLocal(
            reference ? &*m_selectedReference : nullptr));
    SourceRelation *relation = selectedSourceRelation();
    m_deleteLocalButton->setEnabled(relation != nullptr);
    m_uploadLocalButton->setEnabled(
        m_controller && m_controller->canUploadLocalSourceRelationAndAttachToFamilySearch(relation));
    // Adding depends on the local record alone and not on a selection, so it is possible while the
    // list is still empty.
    m_addLocalButton->setEnabled(m_controller && m_controller->localSourceContainer());
}

// Opens the sheet that asks why a change is made. The record says what to do afterwards: "action"
// names the step and a second entry holds its object. It travels with the sheet, so the selection
// may change meanwhile without affecting the change. A new action needs a branch in
// familySearchActionReasonSheetDidSubmitReason too, or submitting the reason does nothing.
void FamilySearchManageSourceReferencesView::askForReason(
    const QString &title, const QVariantMap &record, const QStringList &changeObjectIDs)
{
    if (!m_controller)
        return;
    auto *sheet = new FamilySearchActionReasonSheet(title, record, m_controller->familySearchID(),
        {QLatin1String(FamilySearchSourceTypes::SourceReferenceTypeIdentifier)}, changeObjectIDs,
        m_controller->coordinator(), nullptr, this);
    sheet->openAsSheetModalForWindow(window());
    // The last use of the sheet here, after it has been opened; the answer comes back through the
    // delegate method and not through this pointer.
    sheet->release();
}

// Second half of askForReason: reads the record back and makes the one controller call that its
// action names. The reason is passed on as it came, which may be none. An unknown action is
// ignored, and so is an answer that arrives when the controller is gone.
void FamilySearchManageSourceReferencesView::familySearchActionReasonSheetDidSubmitReason(
    FamilySearchActionReasonSheet *, const std::optional<QString> &reason, const QVariant &userData)
{
    if (!m_controller)
        return;
    const QVariantMap record = userData.toMap();
    const QString action = record.value(QStringLiteral("action")).toString();
    if (action == QLatin1String("attachNewSource")) {
        // The entry comes back out of the QVariant by its type. A record stored with another type
        // would give a default, empty entry and no error, so the types here must be those used
        // where the record was made.
        m_controller->uploadAndAttachNewSource(
            record.value(QStringLiteral("source")).value<SourceDescriptionFamilySearchEntry>(), reason);
    } else if (action == QLatin1String("attach")) {
        m_controller->attachSource(
            record.value(QStringLiteral("source")).value<SourceDescriptionFamilySearchEntry>(), reason);
    } else if (action == QLatin1String("copyLocal")) {
        SourceContainer *local = m_controller->localSourceContainer();
        ManagedObjectContext *context = local ? local->managedObjectContext() : nullptr;
        // The record holds the relation's ID and not a pointer, because the citation may be
        // deleted while the sheet is open. The ID is looked up again in the local record's
        // context, and if it no longer leads to a SourceRelation nothing is uploaded.
        auto *relation = context ? dynamic_cast<SourceRelation *>(
                             context->objectForID(record.value(QStringLiteral("sourceRelation")).toString()))
                                 : nullptr;
        if (relation)
            m_controller->uploadLocalSourceRelationAndAttachToFamilySearch(relation, reason);
    } else if (action == QLatin1String("delete")) {
        m_controller->deleteSourceReference(
            record.value(QStringLiteral("sourceReference")).value<SourceReferenceFamilySearchEntry>(),
            reason);
    }
}

// Runs in three steps: the first sheet collects a new source, its callback asks for the reason,
// and the submitted reason uploads and attaches it. Nothing is sent before the last step. Passing
// no entry makes the sheet start a new source.
void FamilySearchManageSourceReferencesView::createNewSourceAndAttach()
{
    auto *sheet = new FamilySearchAddEditSourceDescriptionSheet(
        std::nullopt, this, [this](const SourceDescriptionFamilySearchEntry &entry) {
            askForReason(text("_FamilySearchManageSourceReferencesView_AttachReasonTitle").arg(entry.title),
                {{QStringLiteral("action"), QStringLiteral("attachNewSource")},
                    {QStringLiteral("source"), QVariant::fromValue(entry)}},
                {});
        });
    sheet->openAsSheetModalForWindow(window());
    sheet->release();
}

// Lets the user choose a source and then asks for the reason. Sources that are already referenced
// are passed as hidden, so that the same one isn't attached twice.
void FamilySearchManageSourceReferencesView::attachSourceFromSourceBox()
{
    if (!m_controller)
        return;
    auto *widget = new FamilySearchChooseSourceViewWidget(
        m_controller->coordinator(), m_controller->allReferencedSourceIDs());
    widget->setCommitTargetAndAction(this, [this](BaseFloatingWidget *done) {
        // The cast fits because this action is set on the widget made just above. The choice can
        // be empty, for instance after a double click with no source selected, and is then dropped
        // without asking for a reason.
        const std::optional<SourceDescriptionFamilySearchEntry> source =
            static_cast<FamilySearchChooseSourceViewWidget *>(done)->selectedSource();
        if (!source)
            return;
        askForReason(text("_FamilySearchManageSourceReferencesView_AttachReasonTitle").arg(source->title),
            {{QStringLiteral("action"), QStringLiteral("attach")},
                {QStringLiteral("source"), QVariant::fromValue(*source)}},
            {});
    });
    widget->showAttachedToView(m_attachButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

// Checks once more whether the relation can be uploaded, as the button shows the state at its last
// update and the relation may have changed since. The title is for the question alone and may be
// empty.
void FamilySearchManageSourceReferencesView::copyLocalSourceToFamilySearchAndAttach()
{
    SourceRelation *relation = selectedSourceRelation();
    if (!relation || !m_controller
        || !m_controller->canUploadLocalSourceRelationAndAttachToFamilySearch(relation))
        return;
    const QString title = relation->source() ? relation->source()->title() : QString();
    askForReason(text("_FamilySearchManageSourceReferencesView_AttachReasonTitle").arg(title),
        {{QStringLiteral("action"), QStringLiteral("copyLocal")},
            {QStringLiteral("sourceRelation"), relation->managedObjectContext()->idForObject(relation)}},
        {});
}

// Puts a copy of the selected reference into the record, so the one asked about is the one
// deleted, even if another row is selected before the reason is given. Its ID is also passed to
// the sheet as the changed object; the attaching actions have no such ID yet and pass none.
void FamilySearchManageSourceReferencesView::deleteSourceReference()
{
    if (!m_selectedReference || !m_controller)
        return;
    const SourceDescriptionFamilySearchEntry *description =
        m_controller->sourceDescriptionForSourceID(m_selectedReference->sourceFamilySearchID);
    askForReason(text("_FamilySearchManageSourceReferencesView_DeleteReasonTitle")
                     .arg(description ? description->title : QString()),
        {{QStringLiteral("action"), QStringLiteral("delete")},
            {QStringLiteral("sourceReference"), QVariant::fromValue(*m_selectedReference)}},
        {m_selectedReference->familySearchID});
}

// Moves without asking for a reason. The button's state is checked here because it carries the
// rule from updateButtons about the user's own sources, which a direct call would otherwise get
// around.
void FamilySearchManageSourceReferencesView::moveSourceToMySourceBox()
{
    if (!m_selectedReference || !m_controller || !m_moveButton->isEnabled())
        return;
    // updateButtons leaves the button on when the description is unknown, so the method can get
    // here without one and then does nothing.
    if (const SourceDescriptionFamilySearchEntry *description =
            m_controller->sourceDescriptionForSourceID(m_selectedReference->sourceFamilySearchID))
        m_controller->moveSourceToMySourceBox(*description);
}

void FamilySearchManageSourceReferencesView::copyFamilySearchSourceToLocal()
{
    if (m_selectedReference && m_controller)
        m_controller->copyFamilySearchSourceReferenceToLocal(*m_selectedReference);
}

// Opens the program's own source list for the database of the local record. Without such a record
// there is neither a database to choose from nor an object to cite on.
void FamilySearchManageSourceReferencesView::addLocalSource()
{
    SourceContainer *local = m_controller ? m_controller->localSourceContainer() : nullptr;
    if (!local)
        return;
    auto *widget = new SourceSelectionWidget(local->managedObjectContext());
    widget->setOKButtonTitle(commonText("_Common_SelectButton"));
    widget->setCommitTargetAndAction(this, [this](BaseFloatingWidget *done) {
        const QVariantList sources = static_cast<SourceSelectionWidget *>(done)->selectedSources();
        // Exactly one source makes one citation; none or several, nothing.
        if (sources.size() != 1 || !m_controller)
            return;
        // The selection comes as plain variants, so the object is checked to be a Source before
        // the controller gets it.
        if (auto *source = kvcObjectAs<Source>(sources.first()))
            m_controller->addLocalSource(source);
    });
    widget->showAttachedToView(m_addLocalButton, QSizeF(300, 400), BaseFloatingWidget::MinYEdge);
}

void FamilySearchManageSourceReferencesView::deleteLocalSourceRelation()
{
    SourceRelation *relation = selectedSourceRelation();
    if (!relation || !m_controller)
        return;
    // Asked first, as every other removal is.
    const QString id = relation->managedObjectContext()->idForObject(relation);
    // The alert doesn't block, so the deletion happens later in its action. That is why the ID was
    // taken beforehand: the relation may be gone by the time a button is clicked.
    auto *alert = new AlertBoxWidget(300);
    alert->setObjectName(QStringLiteral("FamilySearchDeleteLocalCitationConfirmation"));
    alert->setAlertTextHeadline(text("_FamilySearchManageSourceReferencesView_DeleteLocalCitationHeadline"));
    alert->setAlertTextString(text("_FamilySearchManageSourceReferencesView_DeleteLocalCitationText"));
    alert->addButtonWithTitle(commonText("_Common_DeleteButton"), 1);
    alert->addButtonWithTitle(commonText("_Common_CancelButton"), 0);
    alert->setCommitTargetAndAction(this, [this, id](BaseFloatingWidget *widget) {
        // The tag tells the buttons apart: 1 was given to Delete and 0 to Cancel. Any other value
        // than 1 leaves the citation in place.
        if (static_cast<AlertBoxWidget *>(widget)->lastButtonClickedTag() != 1 || !m_controller)
            return;
        SourceContainer *local = m_controller->localSourceContainer();
        auto *found =
            local ? dynamic_cast<SourceRelation *>(local->managedObjectContext()->objectForID(id)) : nullptr;
        if (!found)
            return;
        // The selection and the pointer are cleared before the deletion, so the view doesn't hold
        // a deleted relation while the controller reports the change. The pointer is also set
        // directly, because clearing an empty selection sends no signal.
        m_localTableView->clearSelection();
        m_selectedRelation = nullptr;
        m_controller->deleteLocalSourceRelation(found);
    });
    alert->showAttachedToView(m_deleteLocalButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

// Called by a cell with its own copies, so the row needn't be selected. On commit the edited copy
// goes to the controller whole, without a reason being asked for and even if no box was changed.
void FamilySearchManageSourceReferencesView::editTagsButtonClicked(QWidget *button,
    const SourceReferenceFamilySearchEntry &reference,
    const std::optional<SourceDescriptionFamilySearchEntry> &description)
{
    auto *widget = new FamilySearchEditSourceReferenceTagsWidget(reference, description);
    widget->setCommitTargetAndAction(this, [this](BaseFloatingWidget *done) {
        if (m_controller)
            m_controller->updateSourceReference(
                static_cast<FamilySearchEditSourceReferenceTagsWidget *>(done)->sourceReference());
    });
    widget->showAttachedToView(button, QSizeF(), BaseFloatingWidget::MinYEdge);
}

// Opens the contributor's widget through its registered class name, which keeps this view free of
// that class. The cell enables its button by the same name, so the two must stay the same.
void FamilySearchManageSourceReferencesView::showContributor(const QString &contributorID, QWidget *anchor)
{
    FamilySearchViews::showWidgetNamed(FamilySearchPaneKeys::DisplayAgentViewWidgetClassName, anchor,
        contributorID, m_controller ? m_controller->coordinator() : nullptr);
}

// A row without a cell of this kind gives null and is ignored. The cell is also the anchor, as a
// double click has no button to attach to, and a row without an address does nothing in
// showWebsite.
void FamilySearchManageSourceReferencesView::doubleClick(int row)
{
    if (auto *cell = qobject_cast<FamilySearchManageSourceReferencesTableViewFamilySearchCellView *>(
            m_familySearchCells->cell(row)))
        cell->showWebsite(cell);
}

// Goes through cellMakingIt, unlike doubleClick, which uses cell. The result is null if the row
// has no cell of this kind, so it must be checked.
FamilySearchManageSourceReferencesTableViewFamilySearchCellView *
FamilySearchManageSourceReferencesView::familySearchCell(int row) const
{
    return qobject_cast<FamilySearchManageSourceReferencesTableViewFamilySearchCellView *>(
        m_familySearchCells->cellMakingIt(row));
}

FamilySearchManageSourceReferencesTableViewLocalCellView *FamilySearchManageSourceReferencesView::localCell(
    int row) const
{
    return qobject_cast<FamilySearchManageSourceReferencesTableViewLocalCellView *>(
        m_localCells->cellMakingIt(row));
}

// MARK: The sheet

FamilySearchManageSourceReferencesViewSheet::FamilySearchManageSourceReferencesViewSheet(
    FamilySearchCoordinator *coordinator, int objectType, const QString &familySearchID,
    int grayedOutSourceReferenceTags, Person *localSourceContainer)
    : m_coordinator(coordinator)
    , m_objectType(objectType)
    , m_familySearchID(familySearchID)
    , m_grayedOutSourceReferenceTags(grayedOutSourceReferenceTags)
    , m_localContext(localSourceContainer ? localSourceContainer->managedObjectContext() : nullptr)
    , m_localSourceContainer(localSourceContainer)
{
    // The fields are set before init() runs, so titleForHeader and manuallyCreateContentView find
    // them filled in if they are reached from there. The person's context is remembered as well,
    // because both methods test it before touching the person.
    setObjectName(QStringLiteral("FamilySearchManageSourceReferencesViewSheet"));
    init();
}

// Opens the sheet and then gives up the hold its creator had, so callers create it, open it and
// leave it alone. The reason and edit sheets in this view are released by their creator instead;
// releasing this one again would be once too often.
void FamilySearchManageSourceReferencesViewSheet::openAsSheetModalForWindow(QWidget *window)
{
    BaseFamilySearchSheet::openAsSheetModalForWindow(window);
    release();
}

// Adds the person's description to the title while that person exists, as "Title - Person". The
// context is tested first and the person's own state last, so the person isn't asked anything once
// its context is gone.
QString FamilySearchManageSourceReferencesViewSheet::titleForHeader() const
{
    QString title = text("_FamilySearchManageSourceReferencesViewSheet_Title");
    if (m_localContext && m_localSourceContainer && m_localSourceContainer->isAlive())
        title += QStringLiteral(" - %1").arg(m_localSourceContainer->objectDescription());
    return title;
}

// Supplies the content in parts: a fixed size of 900 by 460, the help text, a function that makes
// the references view inside the given container, and one that closes the sheet.
QWidget *FamilySearchManageSourceReferencesViewSheet::manuallyCreateContentView()
{
    return FamilySearchSourceSheets::makeContent(
        "FamilySearchManageSourceReferencesViewSheetContent", QSize(900, 460),
        "sourceReferencesViewContainerView",
        L("InlineHelp", "_FamilySearchManageSourceReferencesViewSheet_HelpString"),
        [this](QWidget *container) {
            // The same test as for the title. If the person is gone the view gets null and still
            // shows the references of the service, with adding a local citation turned off.
            SourceContainer *local =
                m_localContext && m_localSourceContainer && m_localSourceContainer->isAlive()
                ? m_localSourceContainer
                : nullptr;
            m_view = new FamilySearchManageSourceReferencesView(m_coordinator, m_objectType, m_familySearchID,
                m_grayedOutSourceReferenceTags, local, container);
            return m_view.data();
        },
        this, [this] { close(this); });
}

// The sheet is counted when it appears, so one that is created but not shown doesn't count. The
// two floating widgets count themselves when they are constructed.
void FamilySearchManageSourceReferencesViewSheet::sheetDidAppear()
{
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchManageSourceReferencesViewSheet"));
}
