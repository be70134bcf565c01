/*
 * Lists the records found for a person beside a web view with the selected record's page, and lets
 * the user change a record's status, turn it into a local source or go on in the browser. The
 * controller holds the results; when it reports a new state, controllerStateDidChange() shows the
 * spinner, the refusal or a rebuilt table, and selectionDidChange() brings the buttons, the
 * address and the page into line with the selected row. The sheet keeps no record between events
 * but looks it up by id through selectedRecord(). The page reports back through callbacks that
 * nibDidLoad() sets and sheetWillClose() empties before the controller is stopped.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchShowRecordsSheet.h"

#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/InlineHelpWidgetButton.h"
#include "app/EditSheets/SharedContent/CitationWidgets.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchDownloadRecordImageSheet.h"
#include "app/FunctionPanes/Edit/WebSearch/WebPageView.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>

KW_REGISTER_CLASS(FamilySearchShowRecordsSheet, QObject, FamilySearchCoordinator *, QString, Person *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

QString statusText(int status)
{
    switch (status) {
    case FamilySearchRecordResult::Accepted:
        return text("_FamilySearchShowRecordsSheet_StatusAccepted");
    case FamilySearchRecordResult::Rejected:
        return text("_FamilySearchShowRecordsSheet_StatusRejected");
    // Any value other than Accepted and Rejected reads as pending.
    default:
        return text("_FamilySearchShowRecordsSheet_StatusPending");
    }
}

// Where the title item in column 0 keeps its record's id. selectedRecord() finds the record by it,
// so a row needs no fixed place in the controller's list.
constexpr int RecordIDRole = Qt::UserRole + 1;

} // namespace

FamilySearchShowRecordsSheet::FamilySearchShowRecordsSheet(
    FamilySearchCoordinator *coordinator, const QString &personFamilySearchID, Person *person)
{
    setObjectName(QStringLiteral("FamilySearchShowRecordsSheet"));
    // Made before init(), because filling the content ends in selectionDidChange(), which asks the
    // controller for the selected record.
    m_controller = new FamilySearchShowRecordsController(coordinator, personFamilySearchID, person, this);
    init();
    // Connected only after init(): controllerStateDidChange() uses the widgets without checking
    // that they exist.
    connect(m_controller, &FamilySearchShowRecordsController::stateChanged, this,
        &FamilySearchShowRecordsSheet::controllerStateDidChange);
}

FamilySearchShowRecordsSheet::~FamilySearchShowRecordsSheet()
{
    // For a sheet destroyed without being closed first. The controller is a child and outlives
    // this destructor's body, so it must be cut off before it can signal a sheet half gone.
    stopController();
}

void FamilySearchShowRecordsSheet::openAsSheetModalForWindow(QWidget *window)
{
    BaseFamilySearchSheet::openAsSheetModalForWindow(window);
    release();
}

QString FamilySearchShowRecordsSheet::titleForHeader() const
{
    return text("_FamilySearchShowRecordsSheet_Title");
}

QWidget *FamilySearchShowRecordsSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchShowRecordsSheetContent"));
    content->resize(980, 560);
    auto *layout = new QVBoxLayout(content);
    auto *splitter = new QSplitter(Qt::Horizontal, content);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    // The list, or its spinner while it loads.
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_progressIndicator = new QProgressBar(left);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // A range from 0 to 0 turns the bar into a busy indicator without a percentage.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    leftLayout->addWidget(m_progressIndicator);
    m_tablesContentView = new QWidget(left);
    m_tablesContentView->setObjectName(QStringLiteral("tablesContentView"));
    auto *tables = new QVBoxLayout(m_tablesContentView);
    tables->setContentsMargins(0, 0, 0, 0);
    m_tableView = new AquaSelectionTableView(m_tablesContentView);
    m_tableView->setObjectName(QStringLiteral("recordsTableView"));
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most, so the last selected row in selectedRecord() is also the only one.
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(false);
    tables->addWidget(m_tableView, 1);
    m_refusalLabel = new QLabel(m_tablesContentView);
    m_refusalLabel->setObjectName(QStringLiteral("refusalLabel"));
    m_refusalLabel->setWordWrap(true);
    m_refusalLabel->hide();
    tables->addWidget(m_refusalLabel);
    leftLayout->addWidget(m_tablesContentView, 1);
    left->setMinimumWidth(260);

    // The record's page with its address and history.
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    m_webViewBackButton = new QPushButton(QStringLiteral("◀"), right);
    m_webViewBackButton->setObjectName(QStringLiteral("webViewBackButton"));
    m_webViewForwardButton = new QPushButton(QStringLiteral("▶"), right);
    m_webViewForwardButton->setObjectName(QStringLiteral("webViewForwardButton"));
    for (QPushButton *button : {m_webViewBackButton.data(), m_webViewForwardButton.data()}) {
        button->setAutoDefault(false);
        button->setFixedWidth(36);
        // There is no history yet; webProgressDidChange() enables each button once the page can go
        // that way.
        button->setEnabled(false);
        bar->addWidget(button);
    }
    m_urlTextField = new QLineEdit(right);
    m_urlTextField->setObjectName(QStringLiteral("urlTextField"));
    m_urlTextField->setReadOnly(true);
    bar->addWidget(m_urlTextField, 1);
    m_openInBrowserButton = new QPushButton(text("_FamilySearchShowRecordsSheet_OpenInBrowserButton"), right);
    m_openInBrowserButton->setObjectName(QStringLiteral("openInBrowserButton"));
    m_openInBrowserButton->setAutoDefault(false);
    bar->addWidget(m_openInBrowserButton);
    rightLayout->addLayout(bar);
    m_webContainer = new QWidget(right);
    auto *web = new QVBoxLayout(m_webContainer);
    web->setContentsMargins(0, 0, 0, 0);
    m_webViewProgressIndicator = new QProgressBar(m_webContainer);
    m_webViewProgressIndicator->setObjectName(QStringLiteral("webViewProgressIndicator"));
    m_webViewProgressIndicator->setRange(0, 0);
    m_webViewProgressIndicator->setTextVisible(false);
    web->addWidget(m_webViewProgressIndicator);
    m_webView = WebPageView::create(m_webContainer);
    // Without a web view the label gives the reason in its place and m_webView stays null. The
    // list, the status and the sources work on, which is why each use of m_webView is checked
    // first.
    if (m_webView) {
        m_webView->setObjectName(QStringLiteral("webView"));
        web->addWidget(m_webView, 1);
    } else {
        auto *unavailable = new QLabel(WebPageView::unavailableReason(), m_webContainer);
        unavailable->setObjectName(QStringLiteral("webViewUnavailableLabel"));
        unavailable->setAlignment(Qt::AlignCenter);
        unavailable->setWordWrap(true);
        web->addWidget(unavailable, 1);
    }
    rightLayout->addWidget(m_webContainer, 1);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Extra width goes to the page, not to the list.
    splitter->setStretchFactor(1, 1);
    // 300 and 680 add up to the content's width of 980.
    splitter->setSizes({300, 680});

    // What the user does with the record.
    auto *buttons = new QHBoxLayout;
    m_helpButton = new InlineHelpWidgetButton(content);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    buttons->addWidget(m_helpButton);
    m_changeStatusPopupButton = new QComboBox(content);
    m_changeStatusPopupButton->setObjectName(QStringLiteral("changeStatusPopupButton"));
    // Each item carries its status as data. selectionDidChange() finds the item by that value and
    // statusChosen() reads it back, so the order of the items is free to change.
    for (int status : {FamilySearchRecordResult::Pending, FamilySearchRecordResult::Accepted,
             FamilySearchRecordResult::Rejected})
        m_changeStatusPopupButton->addItem(statusText(status), status);
    buttons->addWidget(m_changeStatusPopupButton);
    m_addLocalSourcePopupButton =
        new QPushButton(text("_FamilySearchShowRecordsSheet_AddLocalSourceButton"), content);
    m_addLocalSourcePopupButton->setObjectName(QStringLiteral("addLocalSourcePopupButton"));
    m_addLocalSourcePopupButton->setAutoDefault(false);
    auto *menu = new QMenu(m_addLocalSourcePopupButton);
    menu->setObjectName(QStringLiteral("addLocalSourceMenu"));
    // The number is the tag addLocalSource() gets: 0 makes a new source, anything else opens the
    // picker for existing ones.
    menu->addAction(text("_FamilySearchShowRecordsSheet_NewLocalSourceItem"))->setData(0);
    menu->addAction(text("_FamilySearchShowRecordsSheet_AttachToLocalSourcesItem"))->setData(1);
    m_addLocalSourcePopupButton->setMenu(menu);
    connect(
        menu, &QMenu::triggered, this, [this](QAction *action) { addLocalSource(action->data().toInt()); });
    buttons->addWidget(m_addLocalSourcePopupButton);
    m_attachAsSourceOnFamilySearchButton =
        new QPushButton(text("_FamilySearchShowRecordsSheet_AttachOnFamilySearchButton"), content);
    m_attachAsSourceOnFamilySearchButton->setObjectName(QStringLiteral("attachAsSourceOnFamilySearchButton"));
    m_attachAsSourceOnFamilySearchButton->setAutoDefault(false);
    buttons->addWidget(m_attachAsSourceOnFamilySearchButton);
    buttons->addStretch(1);
    auto *closeButton = new QPushButton(L("CoreCommon", "_Common_CloseButton"), content);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    connect(m_webViewBackButton, &QPushButton::clicked, this, [this] {
        if (m_webView)
            m_webView->back();
    });
    connect(m_webViewForwardButton, &QPushButton::clicked, this, [this] {
        if (m_webView)
            m_webView->forward();
    });
    connect(m_openInBrowserButton, &QPushButton::clicked, this, [this] { openInBrowser(); });
    connect(m_attachAsSourceOnFamilySearchButton, &QPushButton::clicked, this,
        [this] { attachAsSourceOnFamilySearch(); });
    // activated comes from the user's choice, also when the same item is chosen again;
    // statusChosen() sorts that case out.
    connect(m_changeStatusPopupButton, &QComboBox::activated, this, [this] { statusChosen(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(this); });
    return content;
}

void FamilySearchShowRecordsSheet::nibDidLoad()
{
    m_helpButton->setHelpStringToDisplayInWidget(L("InlineHelp", "_FamilySearchShowRecordsSheet_HelpString"));
    m_model = new QStandardItemModel(0, 3, m_tableView);
    m_model->setHorizontalHeaderLabels(
        {text("_FamilySearchShowRecordsSheet_TitleColumn"), text("_FamilySearchShowRecordsSheet_ScoreColumn"),
            text("_FamilySearchShowRecordsSheet_StatusColumn")});
    m_tableView->setModel(m_model);
    m_tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Has to follow setModel(), which gives the view the selection model connected here.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { selectionDidChange(); });
    m_webViewProgressIndicator->hide();
    if (m_webView) {
        // The callbacks belong to the web view and may be called late, so they hold a guarded
        // pointer and do nothing once the sheet is gone. A navigation is then simply allowed.
        QPointer<FamilySearchShowRecordsSheet> self = this;
        m_webView->navigationRequested = [self](const QUrl &url) {
            return !self || self->pageWantsToNavigate(url);
        };
        m_webView->newWindowRequested = [self](const QUrl &url) {
            if (self)
                self->pageWantsNewWindow(url);
        };
        m_webView->loadProgress = [self](int percent) {
            if (self)
                self->webProgressDidChange(percent);
        };
        m_webView->loadFinished = [self](bool) {
            if (self)
                self->pageDidFinishLoading();
        };
    }
    // Called by hand because the empty table has sent no signal: it disables the record buttons
    // and blanks the page.
    selectionDidChange();
}

void FamilySearchShowRecordsSheet::sheetWillAppear()
{
    if (m_controller)
        m_controller->start();
}

void FamilySearchShowRecordsSheet::sheetDidAppear()
{
    BrelinStats::sharedStats()->incrementCounterForStatsKey(QStringLiteral("FamilySearchShowRecordsSheet"));
}

void FamilySearchShowRecordsSheet::sheetWillClose()
{
    if (m_sourceSelectionWidget)
        m_sourceSelectionWidget->close();
    if (m_webView) {
        // The callbacks go before stop(), so that whatever the page reports while stopping no
        // longer reaches the closing sheet.
        m_webView->navigationRequested = {};
        m_webView->newWindowRequested = {};
        m_webView->loadProgress = {};
        m_webView->loadFinished = {};
        m_webView->stop();
    }
    stopController();
}

void FamilySearchShowRecordsSheet::stopController()
{
    if (!m_controller)
        return;
    // Disconnected first, so that a state change caused by stop() doesn't rebuild the list of a
    // sheet on its way out.
    m_controller->disconnect(this);
    m_controller->stop();
}

void FamilySearchShowRecordsSheet::controllerStateDidChange(int state)
{
    using C = FamilySearchShowRecordsController;
    const bool loading = state == C::Loading;
    m_progressIndicator->setVisible(loading);
    // The refusal label lies in this view too and disappears with the table while loading.
    m_tablesContentView->setVisible(!loading);
    if (loading)
        return;
    if (state == C::Refused) {
        // The list keeps what it showed; the service's reason stands below it.
        QApplication::beep();
        m_refusalLabel->setText(m_controller->error().text());
        m_refusalLabel->show();
        // A refused status: the pop-up shows the record's own again.
        selectionDidChange();
        return;
    }
    // Any state other than Loading and Refused takes an earlier refusal down and rebuilds the
    // table from the controller's results.
    m_refusalLabel->hide();
    reloadList();
}

void FamilySearchShowRecordsSheet::reloadList()
{
    const FamilySearchRecordResult *selected = selectedRecord();
    // A copy of the id, taken while the rows still exist: removing them also removes the
    // selection.
    const QString selectedID = selected ? selected->id : QString();
    // Without the blocker, emptying the table would report that nothing is selected.
    // selectionDidChange() would then forget the shown record and blank the page, and selecting
    // the row again would load it from the start.
    const QSignalBlocker blocker(m_tableView->selectionModel());
    m_model->removeRows(0, m_model->rowCount());
    // Stays -1 when nothing was selected or the record is no longer in the results; the new table
    // then has no selection.
    int reselect = -1;
    const QList<FamilySearchRecordResult> &records = m_controller->recordResults();
    for (int i = 0; i < records.size(); ++i) {
        const FamilySearchRecordResult &record = records.at(i);
        auto *title = new QStandardItem(record.title);
        title->setData(record.id, RecordIDRole);
        title->setToolTip(record.title);
        // One decimal, so 3 reads "3.0"; a score of 0 or less leaves the cell empty.
        auto *score = new QStandardItem(record.score > 0 ? QString::number(record.score, 'f', 1) : QString());
        score->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow({title, score, new QStandardItem(statusText(record.status))});
        if (!selectedID.isEmpty() && record.id == selectedID)
            reselect = i;
    }
    if (reselect >= 0)
        m_tableView->selectRow(reselect);
    m_tableView->resizeColumnToContents(1);
    m_tableView->resizeColumnToContents(2);
    // Stands in for the signals held back above, and also picks up a changed status of the same
    // record.
    selectionDidChange();
}

// Null without a selection or when the results no longer hold the row's record. The pointer leads
// into the controller's results, so use it at once and copy the record if it has to last beyond a
// call that may change them.
const FamilySearchRecordResult *FamilySearchShowRecordsSheet::selectedRecord() const
{
    if (!m_tableView || !m_tableView->selectionModel() || !m_controller)
        return nullptr;
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    // Looked up by id and not by row number, since the results may already have changed while the
    // table still shows the old rows.
    const QString id = m_model->item(rows.last().row(), 0)->data(RecordIDRole).toString();
    for (const FamilySearchRecordResult &record : m_controller->recordResults())
        if (record.id == id)
            return &record;
    return nullptr;
}

void FamilySearchShowRecordsSheet::selectionDidChange()
{
    const FamilySearchRecordResult *record = selectedRecord();
    m_changeStatusPopupButton->setEnabled(record != nullptr);
    m_addLocalSourcePopupButton->setEnabled(record != nullptr);
    m_attachAsSourceOnFamilySearchButton->setEnabled(record && !record->sourceLinkerURLString.isEmpty());
    if (!record) {
        // Forgotten along with the page, so that selecting the same record again loads it anew.
        m_shownRecordID.clear();
        m_urlTextField->clear();
        if (m_webView)
            m_webView->showBlank();
        return;
    }
    // While the flag is set, statusChosen() ignores the pop-up: showing a record's status must not
    // send it to the service as a change.
    m_selectingStatus = true;
    // findData() gives -1 for a status that is none of the three items, and the pop-up then shows
    // no choice.
    m_changeStatusPopupButton->setCurrentIndex(m_changeStatusPopupButton->findData(record->status));
    m_selectingStatus = false;
    // The same record again (its status changed): its page stays as the user left it.
    if (record->id == m_shownRecordID)
        return;
    m_shownRecordID = record->id;
    const QUrl url = m_controller->urlRedirectRequestForRecordARKURLString(
        record->arkLinkURLString, m_controller->personFamilySearchID());
    m_urlTextField->setText(url.toString());
    // The address field is filled before this check, so the record's address can be read even
    // where no page can be shown.
    if (!m_webView)
        return;
    if (url.isValid()) {
        // The flag and both addresses are set before load(), so they are ready for whatever the
        // page reports from then on.
        m_startFreshHistory = true;
        m_freshHistoryURL = url;
        // Must be read before load(), after which url() already names the new page.
        m_pageBeforeFreshHistory = m_webView->url();
        m_webView->load(url);
    } else {
        // A record without a valid address must not leave the page of the one before it on show.
        m_webView->showBlank();
    }
}

void FamilySearchShowRecordsSheet::webProgressDidChange(int percent)
{
    if (!m_webView)
        return;
    m_webViewBackButton->setEnabled(m_webView->canGoBack());
    m_webViewForwardButton->setEnabled(m_webView->canGoForward());
    // Under half loaded the page would flicker in pieces: the spinner stands in for it.
    if (percent > 0 && percent < 50) {
        // Applies to 1 up to 49 percent; at 0 and from 50 on the page is shown.
        m_webView->hide();
        m_webViewProgressIndicator->show();
        return;
    }
    m_webView->show();
    m_webViewProgressIndicator->hide();
    const QUrl url = m_webView->url();
    // The blank page has an address of the "about" kind, which is shown as an empty field.
    m_urlTextField->setText(url.scheme() == QLatin1String("about") ? QString() : url.toString());
}

void FamilySearchShowRecordsSheet::pageDidFinishLoading()
{
    if (!m_webView)
        return;
    // The page before the record's may still report its end, while url() already names the record:
    // the history starts afresh only once the record's page (or one it led to) is the one shown.
    const QUrl finished = m_webView->shownURL();
    // Say page A was shown and record page R leads on to S. A late end of A matches neither test
    // and the flag stays set; the end of R matches the first, that of S the second, as it differs
    // from A. The first test also covers loading the address that was already shown.
    if (m_startFreshHistory && (finished == m_freshHistoryURL || finished != m_pageBeforeFreshHistory)) {
        m_startFreshHistory = false;
        // Otherwise Back would lead from this record into the pages of the one selected before.
        m_webView->clearHistory();
    }
    // Comes after the history is cleared, so that Back and Forward are set by what is left of it.
    // It also brings the page back if the last progress reported was below 50.
    webProgressDidChange(100);
    QPointer<FamilySearchShowRecordsSheet> self = this;
    // The answer about the type may come after the user has moved on. The address is kept to
    // compare it then, and the picture is dropped if the page has changed.
    const QUrl url = m_webView->url();
    m_webView->askContentType([self, url](const QString &type) {
        // A record picture is kept with the sources, not shown here; without a record it is only a page.
        if (!self || !self->m_webView || type != QLatin1String("image/jpeg") || !self->selectedRecord()
            || self->m_webView->url() != url)
            return;
        if (self->m_webView->canGoBack())
            self->m_webView->back();
        else
            self->m_webView->showBlank();
        // Uses the kept address, because going back has just taken the web view off the picture.
        self->openImageSheet(url);
    });
}

void FamilySearchShowRecordsSheet::openImageSheet(const QUrl &url)
{
    const FamilySearchRecordResult *record = selectedRecord();
    if (!record || !m_controller)
        return;
    auto *imageSheet = new FamilySearchDownloadRecordImageSheet(
        url, m_controller->coordinator(), m_controller->person(), *record);
    imageSheet->openAsSheetModalForWindow(sheet());
    imageSheet->release();
}

// The sheet's links to the user's browser all pass through here to be converted first. If that
// gives no valid address, nothing is opened.
void FamilySearchShowRecordsSheet::openInUsersBrowser(const QUrl &url)
{
    const QUrl plain = FamilySearchShowRecordsController::urlRedirectURLForFamilySearchURL(url);
    if (plain.isValid())
        QDesktopServices::openUrl(plain);
}

// True lets the web view load the address itself; false keeps it where it is, because the address
// has gone to the user's browser instead.
bool FamilySearchShowRecordsSheet::pageWantsToNavigate(const QUrl &url)
{
    if (!m_controller || !m_controller->shouldRedirectURLToDefaultBrowser(url))
        return true;
    openInUsersBrowser(url);
    return false;
}

// The sheet has a single web view, so a page's new window opens in the browser whatever its
// address.
void FamilySearchShowRecordsSheet::pageWantsNewWindow(const QUrl &url)
{
    openInUsersBrowser(url);
}

void FamilySearchShowRecordsSheet::openInBrowser()
{
    // Takes the address the web view is at now, which may be a page the user reached from the
    // record's own.
    if (m_webView)
        openInUsersBrowser(m_webView->url());
}

void FamilySearchShowRecordsSheet::attachAsSourceOnFamilySearch()
{
    // The service's page opens plain: the user signs in there, our token never leaves the program.
    if (const FamilySearchRecordResult *record = selectedRecord();
        record && !record->sourceLinkerURLString.isEmpty())
        openInUsersBrowser(QUrl(record->sourceLinkerURLString));
}

void FamilySearchShowRecordsSheet::statusChosen()
{
    const FamilySearchRecordResult *record = selectedRecord();
    // The flag marks a change made by selectionDidChange(), not by the user.
    if (m_selectingStatus || !record || !m_controller)
        return;
    const int status = m_changeStatusPopupButton->currentData().toInt();
    // Choosing Accepted for an accepted record sends nothing. A real change goes to the
    // controller; if it is refused, controllerStateDidChange() puts the pop-up back to the
    // record's own status.
    if (status != record->status)
        m_controller->updateStatusOfRecord(*record, status);
}

void FamilySearchShowRecordsSheet::addLocalSource(int tag)
{
    const FamilySearchRecordResult *record = selectedRecord();
    if (!record || !m_controller)
        return;
    if (tag == 0) {
        // The alert below confirms a source that was made; without one the method ends here.
        if (!m_controller->createNewSourceWithRecordResult(*record))
            return;
        auto *alert = new QMessageBox(QMessageBox::Information, titleForHeader(),
            text("_FamilySearchShowRecordsSheet_SourceAddedAlertMessage"), QMessageBox::NoButton, sheet());
        alert->setObjectName(QStringLiteral("FamilySearchSourceAddedAlert"));
        alert->setInformativeText(text("_FamilySearchShowRecordsSheet_SourceAddedAlertInformative"));
        alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
        // open() returns at once and nothing here keeps the alert, so it has to delete itself when
        // closed.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        return;
    }
    Person *person = m_controller->person();
    ManagedObjectContext *context = person ? person->managedObjectContext() : nullptr;
    // Sources are picked from the person's own context, so without one there is nothing to offer.
    // A picker that is still open is left alone, not joined by a second.
    if (!context || (m_sourceSelectionWidget && m_sourceSelectionWidget->isOpen()))
        return;
    BaseFloatingWidget *picker = makeSourceSelectionWidget(context);
    if (!picker)
        return;
    // Kept so that sheetWillClose() can close the picker along with the sheet, and the check above
    // can see that it is open.
    m_sourceSelectionWidget = picker;
    QPointer<FamilySearchShowRecordsSheet> self = this;
    // Runs later, when the choice is committed. The sheet may be gone and the selection may have
    // changed by then, so sheet, record, person and context are all looked up again.
    picker->setCommitTargetAndAction(this, [self](BaseFloatingWidget *widget) {
        const FamilySearchRecordResult *chosenFor = self ? self->selectedRecord() : nullptr;
        if (!chosenFor || !widget)
            return;
        // The record selected now, attached to every source chosen: one step to undo.
        const FamilySearchRecordResult record = *chosenFor;
        Person *person = self->m_controller->person();
        ManagedObjectContext *context = person ? person->managedObjectContext() : nullptr;
        UndoManager *undo = context ? context->undoManager() : nullptr;
        // Must be matched by the end below, so nothing may return in between. With three sources
        // chosen, one undo takes back all three; without an undo manager they are attached just
        // the same.
        if (undo)
            undo->beginUndoGrouping();
        // An entry that is not a Source is passed over.
        for (const QVariant &entry : widget->valueForKey(QStringLiteral("selectedSources")).toList())
            if (auto *source = kvcObjectAs<Source>(entry))
                self->m_controller->attachRecordResult(record, source);
        if (undo)
            undo->endUndoGrouping();
    });
    picker->showAttachedToView(m_addLocalSourcePopupButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}
