/*
 * Shows the user's FamilySearch source box as two lists, collections on the left and the sources
 * of the selected collection on the right, with buttons that change or copy them. The view keeps
 * plain copies of what the controller returned, and a table row is an index into those copies, so
 * list and table are always refilled together. Selecting a collection refills the sources, which
 * is why collections are reloaded first when the controller becomes ready. Changes start in a
 * slot, pass through a name widget, a description sheet or a confirmation, and then go to the
 * controller, which owns the data.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageSourcesView.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/InlineHelpWidgetButton.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchViewsByName.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

// Registers the sheet under its class name, with its base and its constructor argument, so that it
// can be created by name through the class registry. The argument type must stay in step with the
// constructor at the end of the file.
KW_REGISTER_CLASS(FamilySearchManageSourcesViewSheet, BaseSheet, FamilySearchCoordinator *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

// Button titles shared with the rest of the program, such as OK, Cancel, Delete and Copy, come
// from this table. Looking up a "_Common_" key through text() would search the wrong table.
QString commonText(const char *key)
{
    return L("CoreCommon", key);
}

using FamilySearchSourceTables::button;

} // namespace

// MARK: Rows

FamilySearchManageSourcesViewCollectionCellView::FamilySearchManageSourcesViewCollectionCellView(
    const SourceBoxFamilySearchUserDefinedCollectionEntry &collection, FamilySearchManageSourcesView *)
    : m_collection(collection)
{
    setObjectName(QStringLiteral("FamilySearchManageSourcesViewCollectionCellView"));
    resize(200, 100);
}

QList<FamilySearchSourceCellView::Block> FamilySearchManageSourcesViewCollectionCellView::blocks() const
{
    // In a cell of 200 by 100 the inset runs from 8 to 192 across. The count then sits at x 160, y
    // 44, and the title gets the remaining 152 pixels, so a long title wraps before it reaches the
    // number.
    const QRectF inset = QRectF(rect()).adjusted(8, 8, -8, -8);
    Block count {QString::asprintf("%d", m_collection.size), normalFont(), true,
        QRectF(inset.right() - 32, inset.center().y() - 6, 32, 12), 2, 2};
    Block title {m_collection.displayTitle(), largeBoldFont(), false,
        QRectF(inset.left(), inset.top(), inset.width() - 32, inset.height()), 0, 0};
    return {count, title};
}

int FamilySearchManageSourcesViewCollectionCellView::requiredHeightForWidth(
    int width, const SourceBoxFamilySearchUserDefinedCollectionEntry &collection)
{
    // The 48 is the inset of 8 on both sides plus the 32 kept for the count, and the 16 added is
    // the inset above and below. These must follow any change in blocks(), or titles are measured
    // at a width other than the one they are drawn in.
    return measuredHeight(collection.displayTitle(), largeBoldFont(), width - 48, 200) + 16;
}

FamilySearchManageSourcesViewSourceDescriptionCellView::
    FamilySearchManageSourcesViewSourceDescriptionCellView(
        const SourceDescriptionFamilySearchEntry &entry, FamilySearchManageSourcesView *view)
    : m_view(view)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("FamilySearchManageSourcesViewSourceDescriptionCellView"));
    resize(200, 100);
    // A button exists only when the entry has something for it to open. blocks() and
    // requiredHeightForWidth() test the same two fields to decide whether to leave room for the
    // button column, so the three conditions have to agree.
    if (!entry.about.isEmpty()) {
        m_showWebsiteButton =
            addButton(text("_FamilySearchManageSourcesViewSourceDescriptionCellView_ShowWebSiteButton"),
                "showWebsiteButton", 92, 100, 8);
        connect(
            m_showWebsiteButton, &QPushButton::clicked, this, [this] { showWebsite(m_showWebsiteButton); });
    }
    if (!entry.contributorID.isEmpty()) {
        // The last argument moves this button to 32, below the website button, when that one
        // exists. Otherwise it takes the upper place at 8.
        m_showAgentButton =
            addButton(text("_FamilySearchManageSourcesViewSourceDescriptionCellView_ShowContributorButton"),
                "showAgentButton", 92, 100, m_showWebsiteButton ? 32 : 8);
        // The button stays disabled when no class is registered under this name that can be built
        // from a string and a coordinator. These are the argument types showContributor() passes
        // on, so a change there belongs here too.
        m_showAgentButton->setEnabled(
            ClassRegistry::canCreate<BaseFloatingWidget, QString, FamilySearchCoordinator *>(
                QLatin1String(FamilySearchPaneKeys::DisplayAgentViewWidgetClassName)));
        connect(m_showAgentButton, &QPushButton::clicked, this, [this] {
            if (m_view)
                m_view->showContributor(m_entry.contributorID, m_showAgentButton);
        });
    }
}

void FamilySearchManageSourcesViewSourceDescriptionCellView::showWebsite(QWidget *anchor)
{
    // The test is needed although the button is missing for an empty address, because
    // doubleClick() calls this method for a row whether or not it has the button.
    if (m_entry.about.isEmpty())
        return;
    FamilySearchSourceLinks::openAboutAddress(
        m_entry.about, anchor, m_view ? m_view->size() : QSize(800, 500));
}

QList<FamilySearchSourceCellView::Block>
FamilySearchManageSourcesViewSourceDescriptionCellView::blocks() const
{
    const QRectF inset = QRectF(rect()).adjusted(8, 8, -8, -8);
    // One button or two reserve the same column of 120 pixels, since the buttons are stacked. In a
    // cell 400 wide the inset is 384 and the text column 264, or 384 without buttons.
    const bool hasButtons = !m_entry.about.isEmpty() || !m_entry.contributorID.isEmpty();
    const int column = int(inset.width()) - (hasButtons ? 120 : 0);
    QList<Block> list;
    qreal top = inset.top();
    // Places a text at the current top and moves the top down by its height plus a gap of 8. A
    // text that measures zero adds neither block nor gap, so an entry with only a title and a note
    // shows the note directly below the title.
    const auto add = [&](const QString &string, const QFont &font, bool secondary) {
        const int height = measuredHeight(string, font, column, 200);
        if (height <= 0)
            return;
        list.append({string, font, secondary, QRectF(inset.left(), top, column, height), 0, 0});
        top += height + 8;
    };
    add(m_entry.title, largeBoldFont(), false);
    add(m_entry.citation, normalFont(), true);
    add(m_entry.note, normalFont(), true);
    return list;
}

// Repeats the layout of blocks() as a sum, before a cell exists. With a title of 20, a citation of
// 15 and no note the result is 20 + 16 + 15 + 8 = 59. In blocks() the title covers 8 to 28 and the
// citation 36 to 51, and the closing gap of 8 again ends at 59.
int FamilySearchManageSourcesViewSourceDescriptionCellView::requiredHeightForWidth(
    int width, const SourceDescriptionFamilySearchEntry &entry)
{
    const bool web = !entry.about.isEmpty();
    const bool contributor = !entry.contributorID.isEmpty();
    // 136 is the button column of 120 plus the two side insets of 8. It has to equal the column
    // width in blocks(), as a different width would wrap the text into a different number of
    // lines.
    const int measuring = width - (web || contributor ? 136 : 16);
    const int title = measuredHeight(entry.title, largeBoldFont(), measuring, 200);
    // Without a title only the upper inset of 8 is counted. Each later text brings its own gap of
    // 8, which serves as the lower inset for the last one.
    int height = title == 0 ? 8 : title + 16;
    if (const int citation = measuredHeight(entry.citation, normalFont(), measuring, 200); citation > 0)
        height += citation + 8;
    if (const int note = measuredHeight(entry.note, normalFont(), measuring, 200); note > 0)
        height += note + 8;
    // The text may be shorter than the stacked buttons, so the row has a floor of 60 for two
    // buttons and 30 for one. The 59 of the example above becomes 60 when both buttons are there.
    if (web && contributor)
        return std::max(height, 60);
    if (web || contributor)
        return std::max(height, 30);
    return height;
}

// MARK: Collection name

FamilySearchAddRenameUserDefinedCollectionWidget::FamilySearchAddRenameUserDefinedCollectionWidget(
    const std::optional<SourceBoxFamilySearchUserDefinedCollectionEntry> &collection)
    : m_entry(collection)
{
    setObjectName(QStringLiteral("FamilySearchAddRenameUserDefinedCollectionWidget"));
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchAddRenameUserDefinedCollectionWidget"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchAddRenameUserDefinedCollectionWidgetContent"));
    auto *layout = new QVBoxLayout(content);
    m_explanationTextField = new QLabel(content);
    m_explanationTextField->setObjectName(QStringLiteral("explanationTextField"));
    m_explanationTextField->setWordWrap(true);
    m_titleTextField = new QLineEdit(content);
    m_titleTextField->setObjectName(QStringLiteral("titleTextField"));
    m_okButton = new QPushButton(commonText("_Common_OKButton"), content);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    layout->addWidget(m_explanationTextField);
    layout->addWidget(m_titleTextField);
    layout->addWidget(m_okButton, 0, Qt::AlignRight);
    content->setFixedWidth(300);
    setContentView(content);
    // With an entry the widget renames, without one it adds. The text is set before textChanged is
    // connected, so filling in the old name does not run the check early.
    if (m_entry) {
        if (!m_entry->title.isEmpty())
            m_titleTextField->setText(m_entry->title);
        m_explanationTextField->setText(
            text("_FamilySearchAddRenameUserDefinedCollectionWidget_RenameSourceExplanation"));
    } else {
        m_explanationTextField->setText(
            text("_FamilySearchAddRenameUserDefinedCollectionWidget_AddSourceExplanation"));
    }
    connect(m_titleTextField, &QLineEdit::textChanged, this,
        &FamilySearchAddRenameUserDefinedCollectionWidget::titleDidChange);
    // Return in the field takes the same path as the button, and the enabled state is tested so
    // that a name the check refused can't be committed from the keyboard.
    connect(m_titleTextField, &QLineEdit::returnPressed, this, [this] {
        if (m_okButton->isEnabled())
            commit(m_okButton);
    });
    connect(m_okButton, &QPushButton::clicked, this, [this] { commit(m_okButton); });
    // Sets the button's first state. No check has been installed yet, so OK starts disabled and
    // stays so until setTitleValidity() is called.
    titleDidChange();
}

QString FamilySearchAddRenameUserDefinedCollectionWidget::title() const
{
    return m_titleTextField ? m_titleTextField->text() : QString();
}

void FamilySearchAddRenameUserDefinedCollectionWidget::setTitleValidity(Validity validity)
{
    // The check is replaced first and then run at once on the current text, so a prefilled name is
    // judged without waiting for the user to type.
    m_validity = std::move(validity);
    titleDidChange();
}

void FamilySearchAddRenameUserDefinedCollectionWidget::titleDidChange()
{
    // A missing check counts as a refusal. An owner that forgets setTitleValidity() gets a widget
    // whose OK button can't be pressed.
    if (m_okButton)
        m_okButton->setEnabled(m_validity && m_validity(title()));
}

// MARK: Adding and editing a description

FamilySearchAddEditSourceDescriptionSheet::FamilySearchAddEditSourceDescriptionSheet(
    const std::optional<SourceDescriptionFamilySearchEntry> &sourceDescription, QObject *delegateGuard,
    Delegate delegate)
    : m_entry(sourceDescription)
    , m_delegateGuard(delegateGuard)
    , m_delegate(std::move(delegate))
{
    setObjectName(QStringLiteral("FamilySearchAddEditSourceDescriptionSheet"));
    init();
}

FamilySearchAddEditSourceDescriptionSheet::~FamilySearchAddEditSourceDescriptionSheet() = default;

QString FamilySearchAddEditSourceDescriptionSheet::titleForHeader() const
{
    return text("_FamilySearchAddEditSourceDescriptionSheet_Title");
}

QWidget *FamilySearchAddEditSourceDescriptionSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchAddEditSourceDescriptionSheetContent"));
    content->resize(500, 400);
    auto *layout = new QVBoxLayout(content);
    auto *form = new QFormLayout;
    m_titleTextField = new QLineEdit(content);
    m_titleTextField->setObjectName(QStringLiteral("titleTextField"));
    m_webPageTextField = new QLineEdit(content);
    m_webPageTextField->setObjectName(QStringLiteral("webPageTextField"));
    m_citationTextView = new QTextEdit(content);
    m_citationTextView->setObjectName(QStringLiteral("citationTextView"));
    // commit() reads this field and the note as plain text, so formatting from a paste is kept out
    // here instead of being shown and then lost.
    m_citationTextView->setAcceptRichText(false);
    m_noteTextView = new QTextEdit(content);
    m_noteTextView->setObjectName(QStringLiteral("noteTextView"));
    m_noteTextView->setAcceptRichText(false);
    form->addRow(text("_FamilySearchAddEditSourceDescriptionSheet_TitleLabel"), m_titleTextField);
    form->addRow(text("_FamilySearchAddEditSourceDescriptionSheet_WebPageLabel"), m_webPageTextField);
    form->addRow(text("_FamilySearchAddEditSourceDescriptionSheet_CitationLabel"), m_citationTextView);
    form->addRow(text("_FamilySearchAddEditSourceDescriptionSheet_NoteLabel"), m_noteTextView);
    layout->addLayout(form, 1);
    auto *buttons = new QHBoxLayout;
    m_helpButton = new InlineHelpWidgetButton(content);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    buttons->addWidget(m_helpButton);
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(commonText("_Common_CancelButton"), content);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_okButton = new QPushButton(commonText("_Common_OKButton"), content);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { close(this); });
    connect(m_okButton, &QPushButton::clicked, this, &FamilySearchAddEditSourceDescriptionSheet::commit);
    return content;
}

void FamilySearchAddEditSourceDescriptionSheet::nibDidLoad()
{
    // Fills the fields that manuallyCreateContentView() made, so it can run only after that
    // method. When adding there is no entry and the fields stay empty.
    if (m_entry) {
        if (!m_entry->title.isEmpty())
            m_titleTextField->setText(m_entry->title);
        if (!m_entry->about.isEmpty())
            m_webPageTextField->setText(m_entry->about);
        if (!m_entry->note.isEmpty())
            m_noteTextView->setPlainText(m_entry->note);
        if (!m_entry->citation.isEmpty())
            m_citationTextView->setPlainText(m_entry->citation);
    }
    m_helpButton->setHelpStringToDisplayInWidget(
        L("InlineHelp", "_FamilySearchAddEditSourceDescriptionSheet_HelpString"));
}

void FamilySearchAddEditSourceDescriptionSheet::sheetDidAppear()
{
    // Counted when the sheet appears, so one that was built but not shown does not add to the
    // number.
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchAddEditSourceDescriptionSheet"));
}

void FamilySearchAddEditSourceDescriptionSheet::commit()
{
    QPointer<FamilySearchAddEditSourceDescriptionSheet> self = this;
    // The edits go into a copy: the entry the list shows changes only once the service took it.
    SourceDescriptionFamilySearchEntry edited = m_entry.value_or(SourceDescriptionFamilySearchEntry());
    // Starting from the stored entry keeps the fields the sheet does not show, above all
    // familySearchID, which later decides between update and add. Address and title lose their
    // outer spaces, while note and citation are taken exactly as typed.
    edited.about = m_webPageTextField->text().trimmed();
    edited.title = m_titleTextField->text().trimmed();
    edited.note = m_noteTextView->toPlainText();
    edited.citation = m_citationTextView->toPlainText();
    // A title of spaces only is empty after trimming and is refused too. The alert opens without
    // blocking and deletes itself when closed, and the early return leaves the sheet open with the
    // user's input intact.
    if (edited.title.isEmpty()) {
        auto *alert = new QMessageBox(sheet());
        alert->setObjectName(QStringLiteral("FamilySearchSourceDescriptionTitleMissingAlert"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        alert->setIcon(QMessageBox::Warning);
        alert->setText(text("_FamilySearchAddEditSourceDescriptionSheet_TitleMissingHeadline"));
        alert->setInformativeText(text("_FamilySearchAddEditSourceDescriptionSheet_TitleMissingText"));
        alert->addButton(commonText("_Common_OKButton"), QMessageBox::AcceptRole);
        alert->open();
        return;
    }
    // Both are copied to locals because closing may end the life of this sheet, after which its
    // members must not be touched. The guard is tested after the close: if the receiver is gone by
    // then, the delegate, which captured it, is not called.
    Delegate delegate = m_delegate;
    QPointer<QObject> guard = m_delegateGuard;
    close(this);
    if (delegate && guard)
        delegate(edited);
}

// MARK: The source box

FamilySearchManageSourcesView::FamilySearchManageSourcesView(
    QWidget *superview, FamilySearchCoordinator *coordinator)
    : FamilySearchSourceListsView(superview,
        {FamilySearchManageSourcesController::Loading, FamilySearchManageSourcesController::Ready,
            FamilySearchManageSourcesController::Failed})
    , m_coordinator(coordinator)
{
    setObjectName(QStringLiteral("FamilySearchManageSourcesView"));
    // The controller is a child of the view and so goes with it at the latest. The slots still
    // test m_controller before using it.
    m_controller = new FamilySearchManageSourcesController(coordinator, this);

    auto *lists = new QHBoxLayout(m_listsContainerView);
    lists->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    auto *collectionsTitle =
        new QLabel(text("_FamilySearchManageSourcesView_CollectionsTitle"), m_listsContainerView);
    left->addWidget(collectionsTitle);
    m_collectionsModel = new QStandardItemModel(0, 1, this);
    m_collectionsTableView =
        FamilySearchSourceTables::makeTable(m_collectionsModel, "collectionsTableView", m_listsContainerView);
    left->addWidget(m_collectionsTableView, 1);
    auto *collectionButtons = new QHBoxLayout;
    m_addCollectionButton = button(
        "_FamilySearchManageSourcesView_AddCollectionButton", "addCollectionButton", m_listsContainerView);
    m_renameCollectionButton = button("_FamilySearchManageSourcesView_RenameCollectionButton",
        "renameCollectionButton", m_listsContainerView);
    m_removeCollectionButton = button("_FamilySearchManageSourcesView_RemoveCollectionButton",
        "removeCollectionButton", m_listsContainerView);
    collectionButtons->addWidget(m_addCollectionButton);
    collectionButtons->addWidget(m_renameCollectionButton);
    collectionButtons->addWidget(m_removeCollectionButton);
    collectionButtons->addStretch(1);
    left->addLayout(collectionButtons);
    lists->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *sourcesTitle =
        new QLabel(text("_FamilySearchManageSourcesView_SourcesTitle"), m_listsContainerView);
    right->addWidget(sourcesTitle);
    m_sourcesModel = new QStandardItemModel(0, 1, this);
    m_sourcesTableView =
        FamilySearchSourceTables::makeTable(m_sourcesModel, "sourcesTableView", m_listsContainerView);
    right->addWidget(m_sourcesTableView, 1);
    auto *sourceButtons = new QHBoxLayout;
    m_addSourceButton =
        button("_FamilySearchManageSourcesView_AddSourceButton", "addSourceButton", m_listsContainerView);
    m_editSourceButton =
        button("_FamilySearchManageSourcesView_EditSourceButton", "editSourceButton", m_listsContainerView);
    m_removeSourceButton = button(
        "_FamilySearchManageSourcesView_RemoveSourceButton", "removeSourceButton", m_listsContainerView);
    // A combo box used as a menu button: its first item is only the title, and the items after it
    // are the collections a source can move to. updateButtons() fills it.
    m_movePopUp = new QComboBox(m_listsContainerView);
    m_movePopUp->setObjectName(QStringLiteral("moveCollectionPopUpButton"));
    m_copyLocalSourcesButton = button("_FamilySearchManageSourcesView_CopyLocalSourcesButton",
        "copyLocalSourcesButton", m_listsContainerView);
    m_copyToLocalButton = button("_FamilySearchManageSourcesView_CopySourceToLocalButton",
        "copyFamilySearchSourceToLocalButton", m_listsContainerView);
    // The casts give the braced list a single element type, which the compiler could not work out
    // from buttons and a combo box together.
    for (QWidget *widget :
        {static_cast<QWidget *>(m_addSourceButton.data()), static_cast<QWidget *>(m_editSourceButton.data()),
            static_cast<QWidget *>(m_removeSourceButton.data()), static_cast<QWidget *>(m_movePopUp.data())})
        sourceButtons->addWidget(widget);
    sourceButtons->addStretch(1);
    right->addLayout(sourceButtons);
    // The copies between the databases on a line of their own.
    auto *copyButtons = new QHBoxLayout;
    copyButtons->addWidget(m_copyLocalSourcesButton);
    copyButtons->addWidget(m_copyToLocalButton);
    copyButtons->addStretch(1);
    right->addLayout(copyButtons);
    // The stretch factors 1 and 2 give the sources about twice the extra width of the collections,
    // as their cells hold longer texts and a button column.
    lists->addLayout(right, 2);

    m_collectionCells = new FamilySearchSourceTables::LazyCells(m_collectionsTableView, m_collectionsModel);
    m_sourceCells = new FamilySearchSourceTables::LazyCells(m_sourcesTableView, m_sourcesModel);
    // Connected to the selection model the tables have now. Giving a table another model later
    // would also give it another selection model, and these connections would no longer serve it.
    connect(m_collectionsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &FamilySearchManageSourcesView::collectionSelectionDidChange);
    connect(m_sourcesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &FamilySearchManageSourcesView::sourceSelectionDidChange);
    connect(m_sourcesTableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { doubleClick(index.row()); });
    // The filter sits on the viewport and not on the table, and eventFilter() compares against
    // that same object.
    m_sourcesTableView->viewport()->installEventFilter(this);

    connect(
        m_addCollectionButton, &QPushButton::clicked, this, &FamilySearchManageSourcesView::addCollection);
    connect(m_renameCollectionButton, &QPushButton::clicked, this,
        &FamilySearchManageSourcesView::renameCollection);
    connect(m_removeCollectionButton, &QPushButton::clicked, this,
        &FamilySearchManageSourcesView::removeCollection);
    connect(m_addSourceButton, &QPushButton::clicked, this, &FamilySearchManageSourcesView::addSource);
    connect(m_editSourceButton, &QPushButton::clicked, this, &FamilySearchManageSourcesView::editSource);
    connect(m_removeSourceButton, &QPushButton::clicked, this, &FamilySearchManageSourcesView::removeSource);
    // activated is sent only for a choice by the user. currentIndexChanged would also fire when
    // updateButtons() refills the box or moveSourceTo() sets it back to its title.
    connect(m_movePopUp, &QComboBox::activated, this, &FamilySearchManageSourcesView::moveSourceTo);
    connect(m_copyLocalSourcesButton, &QPushButton::clicked, this,
        &FamilySearchManageSourcesView::copyLocalSourcesToFamilySearch);
    connect(m_copyToLocalButton, &QPushButton::clicked, this,
        &FamilySearchManageSourcesView::copyFamilySearchSourceToLocal);

    // Comes last because controllerDidBecomeReady() uses the tables, models and cell helpers made
    // above.
    startController(m_controller);
}

FamilySearchManageSourcesView::~FamilySearchManageSourcesView() = default;

void FamilySearchManageSourcesView::controllerDidBecomeReady()
{
    reloadCollectionsKeepingSelection();
    reloadSourcesTable();
}

void FamilySearchManageSourcesView::reloadCollectionsKeepingSelection()
{
    // The selection is remembered by id and not by row, since a collection added, removed or
    // renamed can shift the rows.
    const QString remembered = m_selectedCollection ? m_selectedCollection->familySearchID : QString();
    m_shownCollections = m_controller ? m_controller->familySearchSourceBoxCollections()
                                      : QList<SourceBoxFamilySearchUserDefinedCollectionEntry>();
    // The 4 pixels are taken off the table width before measuring, and the result is kept from
    // going below zero for a table that has no size yet.
    const int width = std::max(0, m_collectionsTableView->width() - 4);
    {
        // Refilling the table disturbs its selection. With signals on,
        // collectionSelectionDidChange() would run in the middle of it and reload the sources for
        // a passing state. The block ends with these braces.
        QSignalBlocker quiet(m_collectionsTableView->selectionModel());
        // Both functions look up m_shownCollections by row, so the new list has to be stored
        // before this call and must not be replaced without another reload.
        m_collectionCells->reload(
            int(m_shownCollections.size()),
            [this, width](int row) {
                return FamilySearchManageSourcesViewCollectionCellView::requiredHeightForWidth(
                    width, m_shownCollections.at(row));
            },
            [this](int row) {
                return new FamilySearchManageSourcesViewCollectionCellView(m_shownCollections.at(row), this);
            });
    }
    // Nothing stays selected unless the remembered id turns up again below. The entry is then
    // taken from the new list, so a changed title or size replaces the old copy. A collection that
    // has gone leaves the selection empty.
    m_selectedCollection.reset();
    m_selectedSource.reset();
    if (remembered.isEmpty())
        return;
    for (int row = 0; row < m_shownCollections.size(); ++row) {
        if (m_shownCollections.at(row).familySearchID == remembered) {
            QSignalBlocker quiet(m_collectionsTableView->selectionModel());
            m_collectionsTableView->selectRow(row);
            m_selectedCollection = m_shownCollections.at(row);
        }
    }
    // The row was selected with signals blocked, so the cells are told about it by an explicit
    // call.
    m_collectionCells->updateSelectionStyles();
}

QList<SourceDescriptionFamilySearchEntry> FamilySearchManageSourcesView::shownSources() const
{
    // No selected collection is passed on as a null pointer. Otherwise the pointer leads into this
    // view's optional and holds only until the selection is next reset or replaced.
    return m_controller ? m_controller->sourceDescriptionsForCollection(
               m_selectedCollection ? &*m_selectedCollection : nullptr)
                        : QList<SourceDescriptionFamilySearchEntry>();
}

void FamilySearchManageSourcesView::reloadSourcesTable()
{
    // The list is fetched before the reload because the row functions below read it, and it
    // depends on m_selectedCollection, which callers must have settled first.
    m_shownSources = shownSources();
    // Records the width the rows are about to be measured for, which eventFilter() uses to tell
    // whether they need measuring again.
    m_lastSourcesWidth = m_sourcesTableView->width();
    const int width = std::max(0, m_sourcesTableView->width() - 4);
    QSignalBlocker quiet(m_sourcesTableView->selectionModel());
    m_sourceCells->reload(
        int(m_shownSources.size()),
        [this, width](int row) {
            return FamilySearchManageSourcesViewSourceDescriptionCellView::requiredHeightForWidth(
                width, m_shownSources.at(row));
        },
        [this](int row) {
            return new FamilySearchManageSourcesViewSourceDescriptionCellView(m_shownSources.at(row), this);
        });
    // The signals were blocked, so sourceSelectionDidChange() did not notice the refill and the
    // old selection is dropped by hand. A caller who wants to keep it must copy it before the
    // call, as eventFilter() does.
    m_selectedSource.reset();
}

bool FamilySearchManageSourcesView::eventFilter(QObject *watched, QEvent *event)
{
    // A new width of the sources list measures its rows again.
    if (event->type() == QEvent::Resize && m_sourcesTableView && watched == m_sourcesTableView->viewport()
        && m_sourcesTableView->width() != m_lastSourcesWidth && m_controller
        && m_controller->state() == FamilySearchManageSourcesController::Ready) {
        // Copied because reloadSourcesTable() clears m_selectedSource. The table's own width is
        // compared above, not the viewport's: a scroll bar that appears after a reload narrows
        // only the viewport and so does not set off another reload.
        const std::optional<SourceDescriptionFamilySearchEntry> selected = m_selectedSource;
        reloadSourcesTable();
        // Signals are on again here, so selecting the row runs sourceSelectionDidChange(), which
        // restores m_selectedSource and updates the buttons.
        if (selected) {
            for (int row = 0; row < m_shownSources.size(); ++row) {
                if (m_shownSources.at(row).familySearchID == selected->familySearchID)
                    m_sourcesTableView->selectRow(row);
            }
        }
    }
    // The base implementation lets the event through, so the viewport still handles its own
    // resize.
    return QWidget::eventFilter(watched, event);
}

void FamilySearchManageSourcesView::collectionSelectionDidChange()
{
    const QModelIndexList rows = m_collectionsTableView->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    if (row >= 0 && row < m_shownCollections.size())
        m_selectedCollection = m_shownCollections.at(row);
    else
        m_selectedCollection.reset();
    // The collection is stored before the reload, since shownSources() reads it, and the buttons
    // come last because they depend on both selections.
    m_selectedSource.reset();
    reloadSourcesTable();
    updateButtons();
}

void FamilySearchManageSourcesView::sourceSelectionDidChange()
{
    const QModelIndexList rows = m_sourcesTableView->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    if (row >= 0 && row < m_shownSources.size())
        m_selectedSource = m_shownSources.at(row);
    else
        m_selectedSource.reset();
    updateButtons();
}

void FamilySearchManageSourcesView::updateButtons()
{
    const bool collection = m_selectedCollection.has_value();
    // The default collection can be neither renamed nor removed, and another one can be removed
    // only while it holds no sources. renameCollection() and removeCollection() repeat these
    // tests.
    const bool userCollection = collection && !m_selectedCollection->isDefaultCollection;
    m_renameCollectionButton->setEnabled(userCollection);
    m_removeCollectionButton->setEnabled(userCollection && m_selectedCollection->size == 0);
    const bool source = m_selectedSource.has_value();
    m_editSourceButton->setEnabled(source);
    m_removeSourceButton->setEnabled(source);
    m_copyToLocalButton->setEnabled(source);
    // The box is rebuilt from scratch with its title at index 0, followed by the collections other
    // than the selected one, each carrying its id as item data.
    m_movePopUp->clear();
    m_movePopUp->addItem(text("_FamilySearchManageSourcesView_MoveSourceButton"));
    if (m_controller) {
        for (const SourceBoxFamilySearchUserDefinedCollectionEntry &entry :
            m_controller->familySearchSourceBoxCollections()) {
            if (collection && entry.familySearchID == m_selectedCollection->familySearchID)
                continue;
            m_movePopUp->addItem(entry.displayTitle(), entry.familySearchID);
        }
    }
    // The title always counts as one item. With three collections, one of them selected, the count
    // is 3 and the box works as soon as a source is selected. With a single, selected collection
    // the count is 1 and there is nowhere to move to.
    m_movePopUp->setEnabled(source && m_movePopUp->count() > 1);
}

bool FamilySearchManageSourcesView::isTitleValid(const QString &title) const
{
    if (title.isEmpty() || !m_controller)
        return false;
    for (const SourceBoxFamilySearchUserDefinedCollectionEntry &entry :
        m_controller->familySearchSourceBoxCollections()) {
        // Names are compared with the displayed titles, exactly and by case, so "Letters" and
        // "letters" count as different. When renaming, the collection's own displayed title is
        // among them, so keeping it unchanged is refused.
        if (entry.displayTitle() == title)
            return false;
    }
    return true;
}

void FamilySearchManageSourcesView::addCollection()
{
    auto *widget = new FamilySearchAddRenameUserDefinedCollectionWidget(std::nullopt);
    // The widget holds this check for as long as it lives, so the view is captured through a
    // QPointer. If the view has gone, every name is refused.
    widget->setTitleValidity([view = QPointer<FamilySearchManageSourcesView>(this)](
                                 const QString &title) { return view && view->isTitleValid(title); });
    widget->setCommitTargetAndAction(this, [this](BaseFloatingWidget *done) {
        auto *named = static_cast<FamilySearchAddRenameUserDefinedCollectionWidget *>(done);
        // Checked again on commit, because the controller's collections may have changed since the
        // last keystroke.
        if (m_controller && isTitleValid(named->title()))
            m_controller->addNewCollectionWithTitle(named->title());
    });
    widget->showAttachedToView(m_addCollectionButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void FamilySearchManageSourcesView::renameCollection()
{
    if (!m_selectedCollection || m_selectedCollection->isDefaultCollection)
        return;
    auto *widget = new FamilySearchAddRenameUserDefinedCollectionWidget(m_selectedCollection);
    widget->setTitleValidity([view = QPointer<FamilySearchManageSourcesView>(this)](
                                 const QString &title) { return view && view->isTitleValid(title); });
    widget->setCommitTargetAndAction(this, [this](BaseFloatingWidget *done) {
        auto *named = static_cast<FamilySearchAddRenameUserDefinedCollectionWidget *>(done);
        // The rename goes to the entry the widget was opened with, not to the current selection,
        // which may have moved on in the meantime.
        if (m_controller && named->entry() && isTitleValid(named->title()))
            m_controller->renameCollection(*named->entry(), named->title());
    });
    widget->showAttachedToView(m_renameCollectionButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

namespace {

// The program's question before something goes: Delete (tag 1) or Cancel (tag 0).
AlertBoxWidget *askBefore(const QString &headline, const QString &message, const QString &confirm,
    QObject *target, std::function<void()> confirmed)
{
    // Only builds the question. The caller shows it next to the button that was pressed, and the
    // title of the confirming button is a parameter so that copyFamilySearchSourceToLocal() can
    // ask with Copy in place of Delete.
    auto *alert = new AlertBoxWidget(300);
    alert->setObjectName(QStringLiteral("FamilySearchSourcesConfirmation"));
    alert->setAlertTextHeadline(headline);
    alert->setAlertTextString(message);
    alert->addButtonWithTitle(confirm, 1);
    alert->addButtonWithTitle(commonText("_Common_CancelButton"), 0);
    alert->setCommitTargetAndAction(target, [confirmed = std::move(confirmed)](BaseFloatingWidget *widget) {
        // The action runs only for the confirming button, so any other last tag leaves everything
        // as it was.
        if (static_cast<AlertBoxWidget *>(widget)->lastButtonClickedTag() == 1)
            confirmed();
    });
    return alert;
}

} // namespace

void FamilySearchManageSourcesView::removeCollection()
{
    if (!m_selectedCollection || m_selectedCollection->isDefaultCollection || m_selectedCollection->size != 0)
        return;
    // The answer comes later, when a reload may have reset or changed the selection. The copy
    // makes sure that the collection asked about is the one deleted.
    const SourceBoxFamilySearchUserDefinedCollectionEntry collection = *m_selectedCollection;
    askBefore(text("_FamilySearchManageSourcesView_DeleteCollectionHeadline"),
        text("_FamilySearchManageSourcesView_DeleteCollectionText"), commonText("_Common_DeleteButton"), this,
        [this, collection] {
            if (m_controller)
                m_controller->deleteCollection(collection);
        })
        ->showAttachedToView(m_removeCollectionButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void FamilySearchManageSourcesView::addSource()
{
    auto *sheet = new FamilySearchAddEditSourceDescriptionSheet(
        std::nullopt, this, [this](const SourceDescriptionFamilySearchEntry &entry) {
            familySearchAddEditSourceDescriptionSheetDidUpdateSourceDescription(entry);
        });
    sheet->openAsSheetModalForWindow(window());
    sheet->release();
}

void FamilySearchManageSourcesView::editSource()
{
    if (!m_selectedSource)
        return;
    // The sheet gets its own copy of the entry, so the edit stays with this source even if another
    // one is selected later.
    auto *sheet = new FamilySearchAddEditSourceDescriptionSheet(
        m_selectedSource, this, [this](const SourceDescriptionFamilySearchEntry &entry) {
            familySearchAddEditSourceDescriptionSheetDidUpdateSourceDescription(entry);
        });
    sheet->openAsSheetModalForWindow(window());
    sheet->release();
}

void FamilySearchManageSourcesView::familySearchAddEditSourceDescriptionSheetDidUpdateSourceDescription(
    const SourceDescriptionFamilySearchEntry &entry)
{
    if (!m_controller)
        return;
    // An id means that the entry came from the service and is updated. Without one it is new and
    // goes into the collection selected at the moment of the commit, not the one selected when the
    // sheet was opened.
    if (!entry.familySearchID.isEmpty())
        m_controller->updateSourceDescription(entry);
    else
        m_controller->addNewSourceDescription(entry, m_selectedCollection ? &*m_selectedCollection : nullptr);
}

void FamilySearchManageSourcesView::removeSource()
{
    if (!m_selectedSource)
        return;
    const SourceDescriptionFamilySearchEntry source = *m_selectedSource;
    // Source and collection are copied as a pair before the question is asked, so the deletion
    // names the collection the source was shown in.
    const std::optional<SourceBoxFamilySearchUserDefinedCollectionEntry> collection = m_selectedCollection;
    askBefore(text("_FamilySearchManageSourcesView_DeleteSourceHeadline"),
        text("_FamilySearchManageSourcesView_DeleteSourceText"), commonText("_Common_DeleteButton"), this,
        [this, source, collection] {
            if (m_controller)
                m_controller->deleteSourceDescription(source, collection ? &*collection : nullptr);
        })
        ->showAttachedToView(m_removeSourceButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void FamilySearchManageSourcesView::moveSourceTo(int popUpIndex)
{
    // Index 0 is the title of the box and moves nothing.
    if (popUpIndex <= 0 || !m_selectedSource || !m_controller)
        return;
    // The id is read before anything else touches the box, as a refill would change what the index
    // stands for. The box then goes back to its title, which sends no activated signal. If no
    // collection has the id any more, nothing is moved.
    const QString id = m_movePopUp->itemData(popUpIndex).toString();
    m_movePopUp->setCurrentIndex(0);
    for (const SourceBoxFamilySearchUserDefinedCollectionEntry &entry :
        m_controller->familySearchSourceBoxCollections()) {
        if (entry.familySearchID == id) {
            m_controller->moveSourceDescription(*m_selectedSource, entry);
            return;
        }
    }
}

void FamilySearchManageSourcesView::copyLocalSourcesToFamilySearch()
{
    ManagedObjectContext *context = m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
    if (!context)
        return;
    auto *widget = new SourceSelectionWidget(context);
    widget->setOKButtonTitle(text("_FamilySearchManageSourcesView_CopyLocalSourcesOKButton"));
    widget->setCommitTargetAndAction(this, [this](BaseFloatingWidget *done) {
        // Taken once before the loop, so that all the chosen sources go to the same collection
        // even if a copy leads to a reload that resets the selection.
        const std::optional<SourceBoxFamilySearchUserDefinedCollectionEntry> collection =
            m_selectedCollection;
        for (const QVariant &value : static_cast<SourceSelectionWidget *>(done)->selectedSources()) {
            // Values that are not a Source are skipped, and the controller is tested anew for each
            // one.
            if (auto *source = kvcObjectAs<Source>(value); source && m_controller)
                m_controller->copyLocalSourceToFamilySearch(source, collection ? &*collection : nullptr);
        }
    });
    widget->showAttachedToView(m_copyLocalSourcesButton, QSizeF(300, 400), BaseFloatingWidget::MinYEdge);
}

void FamilySearchManageSourcesView::copyFamilySearchSourceToLocal()
{
    if (!m_selectedSource)
        return;
    const SourceDescriptionFamilySearchEntry source = *m_selectedSource;
    askBefore(text("_FamilySearchManageSourcesView_CopySourceToLocalHeadline"),
        text("_FamilySearchManageSourcesView_CopySourceToLocalText"), commonText("_Common_CopyButton"), this,
        [this, source] {
            if (m_controller)
                m_controller->copyFamilySearchSourceToLocal(source);
        })
        ->showAttachedToView(m_copyToLocalButton, QSizeF(), BaseFloatingWidget::MinYEdge);
    updateButtons();
}

void FamilySearchManageSourcesView::showContributor(const QString &contributorID, QWidget *anchor)
{
    // The name and the two argument types match the test that enables the contributor button in
    // the source cell.
    FamilySearchViews::showWidgetNamed(
        FamilySearchPaneKeys::DisplayAgentViewWidgetClassName, anchor, contributorID, m_coordinator.data());
}

void FamilySearchManageSourcesView::doubleClick(int row)
{
    // The cast gives null when the row has no source cell, and the double click then does nothing.
    // Otherwise the cell itself serves as the anchor, as there may be no website button to attach
    // to.
    auto *cell =
        qobject_cast<FamilySearchManageSourcesViewSourceDescriptionCellView *>(m_sourceCells->cell(row));
    if (cell)
        cell->showWebsite(cell);
}

FamilySearchManageSourcesViewCollectionCellView *FamilySearchManageSourcesView::collectionCell(int row) const
{
    // Goes through cellMakingIt(), unlike doubleClick(), which asks for cell(). The result is null
    // if the row yields no cell of this type.
    return qobject_cast<FamilySearchManageSourcesViewCollectionCellView *>(
        m_collectionCells->cellMakingIt(row));
}

FamilySearchManageSourcesViewSourceDescriptionCellView *FamilySearchManageSourcesView::sourceCell(
    int row) const
{
    return qobject_cast<FamilySearchManageSourcesViewSourceDescriptionCellView *>(
        m_sourceCells->cellMakingIt(row));
}

// MARK: The sheet

FamilySearchManageSourcesViewSheet::FamilySearchManageSourcesViewSheet(FamilySearchCoordinator *coordinator)
    : m_coordinator(coordinator)
{
    setObjectName(QStringLiteral("FamilySearchManageSourcesViewSheet"));
    init();
}

QString FamilySearchManageSourcesViewSheet::titleForHeader() const
{
    return text("_FamilySearchManageSourcesViewSheet_Title");
}

QWidget *FamilySearchManageSourcesViewSheet::manuallyCreateContentView()
{
    // The frame is built by a shared helper. It calls the first function with the container the
    // view belongs in, and the second one closes this sheet. m_view is set inside the first call,
    // so it must not be used earlier.
    return FamilySearchSourceSheets::makeContent(
        "FamilySearchManageSourcesViewSheetContent", QSize(850, 480),
        "familySearchManageSourcesViewContainerView",
        L("InlineHelp", "_FamilySearchManageSourcesViewSheet_HelpString"),
        [this](QWidget *container) {
            m_view = new FamilySearchManageSourcesView(container, m_coordinator);
            return m_view.data();
        },
        this, [this] { close(this); });
}

void FamilySearchManageSourcesViewSheet::sheetDidAppear()
{
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchManageSourcesViewSheet"));
}
