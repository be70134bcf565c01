/*
 * Fills a two-column table from a list of book generation errors and lets the user go on or stop.
 * The constructor keeps its own copy of the list; the content view starts with an empty table, and
 * sheetWillAppear() puts in the rows. Row n of the table stands for entry n of m_entries, which is
 * how a selected row finds its book item and asks the controller's outline to reveal it. Both
 * buttons close the sheet, but only Continue runs the callback handed to the constructor.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookHasErrorsSheet.h"

#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"

#include "platform/Localization.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QString text(const char *key)
{
    return L("CoreBooks", key);
}

constexpr int sheetWidth = 560;
} // namespace

BookHasErrorsSheet::BookHasErrorsSheet(const QList<BookGenerateErrorInformation> &reportContainersWithError,
    std::function<void()> onContinue, BookController *bookController, QObject *parent)
    : BaseSheet(parent)
    , m_entries(reportContainersWithError)
    , m_onContinue(std::move(onContinue))
    , m_bookController(bookController)
{
    // Runs in the body, so the members above are set and a virtual call made from here resolves to
    // this class's overrides.
    init();
}

QString BookHasErrorsSheet::titleForHeader() const
{
    return text("_Books_BookHasErrorsSheet_Header");
}

// An entry without a live item gives an empty name, so its row still appears, with only the error
// text. A live item with an empty localized title falls back to its default title.
QString BookHasErrorsSheet::nameOfEntry(const BookGenerateErrorInformation &entry)
{
    BookBaseItem *item = entry.bookBaseItem;
    if (!item || !item->isAlive())
        return QString();
    const QString title = item->localizedSectionTitle();
    return title.isEmpty() ? item->defaultTitle() : title;
}

QString BookHasErrorsSheet::errorOfEntry(const BookGenerateErrorInformation &entry)
{
    return entry.error.isEmpty() ? QString() : entry.error.text();
}

QWidget *BookHasErrorsSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 14, 20, 10);
    auto *message = new QLabel(text("_Books_BookHasErrorsSheet_Message"), view);
    message->setObjectName(QStringLiteral("messageTextField"));
    message->setWordWrap(true);
    layout->addWidget(message);
    m_errorsTableView = new QTableWidget(0, 2, view);
    m_errorsTableView->setObjectName(QStringLiteral("errorsTableView"));
    m_errorsTableView->setHorizontalHeaderLabels(
        {text("_Books_BookHasErrorsSheet_NameColumn"), text("_Books_BookHasErrorsSheet_ErrorColumn")});
    // The header text is translated, so each column also carries a fixed identifier under
    // Qt::UserRole that stays the same in every language.
    m_errorsTableView->horizontalHeaderItem(0)->setData(Qt::UserRole, QString::fromLatin1(nameColumn));
    m_errorsTableView->horizontalHeaderItem(1)->setData(Qt::UserRole, QString::fromLatin1(errorColumn));
    m_errorsTableView->horizontalHeader()->setStretchLastSection(true);
    m_errorsTableView->verticalHeader()->hide();
    m_errorsTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_errorsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_errorsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_errorsTableView->setWordWrap(true);
    layout->addWidget(m_errorsTableView, 1);

    // The helper returns the bar and hands back its confirm button through the pointer, which is
    // then kept for the connection and for close().
    QPushButton *confirm = nullptr;
    QWidget *bar = SheetControls::cancelAndConfirmBar(this, text("_Books_BookHasErrorsSheet_Continue"),
        QStringLiteral("continueButton"), sheetWidth, &confirm, [this] { cancelAction(); });
    m_continueButton = confirm;
    m_continueButton->setEnabled(true);
    connect(m_continueButton, &QPushButton::clicked, this, &BookHasErrorsSheet::continueAction);
    setBottomBarContentView(bar);
    view->resize(sheetWidth, 300);
    return view;
}

void BookHasErrorsSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    setupErrorsTableView();
}

// Rebuilds all rows from m_entries, so it can run again on a later appearance without leaving old
// rows behind.
void BookHasErrorsSheet::setupErrorsTableView()
{
    if (!m_errorsTableView)
        return;
    // Keeps the table widget from emitting its own item signals while the cells are filled.
    QSignalBlocker blocker(m_errorsTableView);
    m_errorsTableView->clearContents();
    m_errorsTableView->setRowCount(int(m_entries.size()));
    for (int row = 0; row < int(m_entries.size()); ++row) {
        const BookGenerateErrorInformation &entry = m_entries.at(row);
        m_errorsTableView->setItem(row, 0, new QTableWidgetItem(nameOfEntry(entry)));
        m_errorsTableView->setItem(row, 1, new QTableWidgetItem(errorOfEntry(entry)));
    }
    // The column comes before the rows: texts wrap, so a row's height depends on the width its
    // columns have.
    m_errorsTableView->resizeColumnToContents(0);
    m_errorsTableView->resizeRowsToContents();
    blocker.unblock();
    // Connected after the fill, so the first fill cannot reach the handler. This method may run
    // more than once, and UniqueConnection keeps one selection change from calling the handler
    // several times.
    connect(m_errorsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &BookHasErrorsSheet::tableViewSelectionDidChange, Qt::UniqueConnection);
}

void BookHasErrorsSheet::tableViewSelectionDidChange()
{
    if (!m_errorsTableView || !m_bookController)
        return;
    const QModelIndexList rows = m_errorsTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Takes the topmost selected row, whatever order the selection model lists them in.
    int first = rows.first().row();
    for (const QModelIndex &index : rows)
        first = std::min(first, index.row());
    if (first < 0 || first >= int(m_entries.size()))
        return;
    BookBaseItem *item = m_entries.at(first).bookBaseItem;
    BookControllerViewDelegateProtocol *outline = m_bookController->bookControllerViewDelegate();
    // The item may have died while the sheet was open, and the controller may have no outline; in
    // both cases the selection does nothing.
    if (item && item->isAlive() && outline)
        outline->revealItem(item, true);
}

void BookHasErrorsSheet::cancelAction()
{
    close(nullptr);
}

void BookHasErrorsSheet::continueAction()
{
    // Taken first: the sheet may be gone once it has closed.
    std::function<void()> onContinue = std::move(m_onContinue);
    // A moved-from std::function has no specified content. Clearing it makes sure a second call
    // finds nothing to run.
    m_onContinue = nullptr;
    close(m_continueButton);
    if (onContinue)
        onContinue();
}
