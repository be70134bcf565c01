/*
 * Shows a table of how much of the sharing limits a package uses. The constructor builds the
 * widgets with a waiting text and an empty table; once the sheet has appeared it asks the
 * package's sync handler, whose answer arrives through a callback in showUsages. The package
 * controller is taken in the constructor and given back in the destructor, so it stays available
 * for as long as the sheet exists.
 */
#include "app/MainWindow/Cloud/CloudKitDisplaySharingLimitsSheet.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinator.h"
#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandler.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}
} // namespace

CloudKitDisplaySharingLimitsSheet::CloudKitDisplaySharingLimitsSheet(const QString &packagePath)
{
    // Builds the content and the dialog before the package is looked up; neither the title nor the
    // content view needs the controller.
    init();
    m_packageController = CoreDataPackageController::getOrCreatePackageControllerForURL(packagePath);
}

CloudKitDisplaySharingLimitsSheet::~CloudKitDisplaySharingLimitsSheet()
{
    // The pointer is guarded: a controller that has already gone is not given back.
    if (m_packageController)
        CoreDataPackageController::removePackageController(m_packageController);
}

CoreDataPackageController *CloudKitDisplaySharingLimitsSheet::packageController() const
{
    return m_packageController;
}

QString CloudKitDisplaySharingLimitsSheet::titleForHeader() const
{
    return text("_CloudKitDisplaySharingLimitsSheet_Title");
}

QWidget *CloudKitDisplaySharingLimitsSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("CloudKitDisplaySharingLimitsSheetContentView"));
    // This gives 560 × 258; createSheet adds the bar's 44 and the header's 38 and so comes back to
    // the minimum height of 340.
    view->resize(minSheetSize() - QSize(0, 82)); // the header and the bottom bar take the rest
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 14, 20, 12);
    m_messageLabel = new QLabel(text("_CloudKitDisplaySharingLimitsSheet_Reading"), view);
    m_messageLabel->setObjectName(QStringLiteral("sharingMessageLabel"));
    m_messageLabel->setWordWrap(true);
    QFont bold = m_messageLabel->font();
    bold.setBold(true);
    m_messageLabel->setFont(bold);
    layout->addWidget(m_messageLabel);
    m_table = new QTableWidget(0, 4, view);
    m_table->setObjectName(QStringLiteral("usageDictionariesTableView"));
    m_table->setHorizontalHeaderLabels({text("_CloudKitDisplaySharingLimitsSheet_ColumnName"),
        text("_CloudKitDisplaySharingLimitsSheet_ColumnUsed"),
        text("_CloudKitDisplaySharingLimitsSheet_ColumnLimit"),
        text("_CloudKitDisplaySharingLimitsSheet_ColumnPercent")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_table, 1);
    m_suggestionLabel = new QLabel(view);
    m_suggestionLabel->setObjectName(QStringLiteral("recoverySuggestionLabel"));
    m_suggestionLabel->setWordWrap(true);
    layout->addWidget(m_suggestionLabel);

    auto *bar = new QWidget;
    // createSheet reads just the height of 44 from this size; the footer stretches the bar to the
    // dialog's width.
    bar->resize(560, 44);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    buttons->addStretch();
    auto *ok = new QPushButton(L("CoreCommon", "_Common_OKButton"), bar);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this, ok] { close(ok); });
    setBottomBarContentView(bar);
    return view;
}

void CloudKitDisplaySharingLimitsSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    CloudKitCoordinatorDatabaseHandler *handler = m_packageController
        ? CloudKitCoordinator::sharedCloudKitCoordinator()
              ->documentsHasBeenOpenedForCoreDataPackageController(m_packageController)
        : nullptr;
    // Without a controller or a handler nothing is asked, and the waiting text stays.
    if (!handler)
        return;
    // The answer may come after the sheet was closed and deleted, so the callback checks this
    // guard before it touches the sheet. The success flag and the number it also receives are not
    // used.
    const QPointer<CloudKitDisplaySharingLimitsSheet> self(this);
    handler->evalulateSharingLimitsWithCompletionHandler(
        [self](bool, const QList<QVariantMap> &usages, double, const QString &message,
            const QString &suggestion) {
            if (self)
                self->showUsages(usages, message, suggestion);
        });
}

void CloudKitDisplaySharingLimitsSheet::showUsages(
    const QList<QVariantMap> &usages, const QString &message, const QString &suggestion)
{
    m_usages = usages;
    // Sorts by the raw number, not by the text shown; an entry without "used" counts as 0. The
    // sort is stable, so uses of 3, 10 and 3 become 10, 3, 3 with the two threes in the order they
    // came.
    std::stable_sort(m_usages.begin(), m_usages.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return a.value(QStringLiteral("used")).toDouble() > b.value(QStringLiteral("used")).toDouble();
    });
    if (m_table) {
        m_table->setRowCount(int(m_usages.size()));
        for (int row = 0; row < m_usages.size(); ++row) {
            const QVariantMap &usage = m_usages.at(row);
            // The prepared texts win, and the raw numbers stand in for a missing "usedText" or
            // "limitText". A missing "percentText" has no such substitute and leaves its cell
            // empty.
            const QString values[] = {usage.value(QStringLiteral("name")).toString(),
                usage.value(QStringLiteral("usedText"), usage.value(QStringLiteral("used"))).toString(),
                usage.value(QStringLiteral("limitText"), usage.value(QStringLiteral("limit"))).toString(),
                usage.value(QStringLiteral("percentText")).toString()};
            for (int column = 0; column < 4; ++column) {
                auto *item = new QTableWidgetItem(values[column]);
                if (column > 0)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The table takes ownership of the item and deletes the one it replaces, so
                // calling showUsages again leaks nothing.
                m_table->setItem(row, column, item);
            }
        }
    }
    // Tests for null, not for empty: an empty but non-null text does clear the label.
    if (!message.isNull() && m_messageLabel)
        m_messageLabel->setText(message);
    if (!suggestion.isNull() && m_suggestionLabel)
        m_suggestionLabel->setText(suggestion);
}
