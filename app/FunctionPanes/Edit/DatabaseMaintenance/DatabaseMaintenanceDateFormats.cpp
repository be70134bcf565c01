/*
 * Offers the date formats that MaintenanceTools can rewrite to and applies the chosen one to the
 * database. nibDidLoad() fills the popup and m_formats side by side, and the number stored with a
 * popup item is its index in m_formats. The button leads to adjustDateFormat(), which asks, and on
 * consent adjustNow() runs the blocking pass and reports either the counts or the refusal.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceDateFormats.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Maintenance/MaintenanceTools.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(DatabaseMaintenanceDateFormats, BaseSheet, ManagedObjectContext *)

DatabaseMaintenanceDateFormats::DatabaseMaintenanceDateFormats(ManagedObjectContext *context, QObject *parent)
    : DatabaseMaintenanceBaseDialog(context, parent)
{
    // Called from this constructor and not from the base's, since virtual calls made while a base
    // class is being constructed do not reach the overrides here.
    init();
}

QString DatabaseMaintenanceDateFormats::titleForHeader() const
{
    return text("_DatabaseMaintenanceDateFormats_HeaderTitle");
}

QWidget *DatabaseMaintenanceDateFormats::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *explanation = new QLabel(text("_DatabaseMaintenanceDateFormats_Explanation"), view);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *label = new QLabel(text("_DatabaseMaintenanceDateFormats_NewFormatLabel"), view);
    layout->addWidget(label);
    m_popup = new QComboBox(view);
    m_popup->setObjectName(QStringLiteral("newDateFormatPopup"));
    label->setBuddy(m_popup);
    layout->addWidget(m_popup);
    m_indicator = makeProgressIndicator(view);
    layout->addWidget(m_indicator);
    layout->addStretch();
    QPushButton *close = addBottomBarButton(L("CoreCommon", "_Common_CloseButton"), "closeButton", true);
    m_adjustButton =
        addBottomBarButton(text("_DatabaseMaintenanceDateFormats_AdjustButton"), "adjustButton", true);
    m_adjustButton->setDefault(true);
    // The local button named close hides the method of the same name, so the lambda has to spell
    // out this->close().
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    connect(m_adjustButton, &QPushButton::clicked, this, &DatabaseMaintenanceDateFormats::adjustDateFormat);
    view->resize(520, 200);
    return view;
}

void DatabaseMaintenanceDateFormats::nibDidLoad()
{
    m_formats.clear();
    m_popup->clear();
    const QDate today = QDate::currentDate();
    for (const QString &format : MaintenanceTools::rewritableDateFormats()) {
        // The item's data is the list size before the append: the first format gets 0, the second
        // 1. Both lists must keep growing together or the popup would select the wrong format. The
        // label shows today's date as a sample of the format.
        m_popup->addItem(QStringLiteral("%1  (%2)").arg(format, DateParser::stringFromDate(today, format)),
            int(m_formats.size()));
        m_formats.append(format);
    }
    m_adjustButton->setEnabled(!m_formats.isEmpty());
    DatabaseMaintenanceBaseDialog::nibDidLoad();
}

void DatabaseMaintenanceDateFormats::adjustDateFormat()
{
    // With an empty popup currentData() is invalid and toInt() gives 0; as 0 >= 0 holds for the
    // empty m_formats, the method returns here.
    const int index = m_popup->currentData().toInt();
    if (index < 0 || index >= m_formats.size())
        return;
    askBeforeRewriting(text("_DatabaseMaintenanceDateFormats_AskMessage"),
        text("_DatabaseMaintenanceDateFormats_AskInformative").arg(m_formats.at(index)),
        text("_DatabaseMaintenanceDateFormats_AdjustButton"),
        DatabaseMaintenanceKeys::SuppressDateFormatsAlertKey, [this] { adjustNow(); });
}

void DatabaseMaintenanceDateFormats::adjustNow()
{
    // Everything is checked again because the question may have stood open in between, and
    // context() turns null once the context is destroyed.
    const int index = m_popup->currentData().toInt();
    if (!context() || index < 0 || index >= m_formats.size())
        return;
    startIndicator(m_indicator);
    // The states are counted by index, but the message wants them in the order 1, 2, 3, 0. With
    // byState holding 4, 120, 6 and 2, the text receives 120, 6, 2 and 4, the 4 being the entries
    // that are not a date.
    MaintenanceTools::DateFormatCounts counts;
    Message error;
    const bool ok = MaintenanceTools::adjustDateFormats(context(), m_formats.at(index), &counts, &error);
    // Stopped before the result is looked at, so the bar is hidden after a refusal as well.
    stopIndicator(m_indicator);
    if (!ok) {
        tellRewriteFailed(sheet(), error);
        return;
    }
    // Reformatted, losing detail, not expressible, not a date: the order of the message.
    tell(sheet(), text("_DatabaseMaintenanceDateFormats_AdjustDatesCompletedHeadline"),
        textWith("_DatabaseMaintenanceDateFormats_AdjustDatesCompletedInformative",
            {counts.byState[1], counts.byState[2], counts.byState[3], counts.byState[0]}));
}
