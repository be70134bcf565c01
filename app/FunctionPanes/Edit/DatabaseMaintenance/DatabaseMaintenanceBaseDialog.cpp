/*
 * Supplies what the maintenance dialogs share: texts from one table, alerts, a busy bar,
 * bottom-bar buttons and the jump to a record in the main window. Questions and messages open
 * without blocking, so work that depends on an answer has to be handed in as a callback. Alerts
 * delete themselves on closing, and m_alert, being a QPointer, then reads null. The indicator
 * calls belong around a pass that blocks the event loop, start before and stop after.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"

#include "app/MainWindow/SheetBottomBar.h"

#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Stats/BrelinStats.h"
#include "KinweaveCore/Support/Message.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

DatabaseMaintenanceBaseDialog::DatabaseMaintenanceBaseDialog(ManagedObjectContext *context, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
{
}

DatabaseMaintenanceBaseDialog::~DatabaseMaintenanceBaseDialog() = default;

QString DatabaseMaintenanceBaseDialog::text(const char *key)
{
    return L(DatabaseMaintenanceKeys::TextTable, key);
}

// Each arg() call fills the lowest-numbered marker still left, so the arguments must come in
// marker order: "%1 of %2" with {3, 7} becomes "3 of 7".
QString DatabaseMaintenanceBaseDialog::textWith(const char *key, const QVariantList &arguments)
{
    QString result = text(key);
    for (const QVariant &argument : arguments)
        result = result.arg(argument.toString());
    return result;
}

QMessageBox *DatabaseMaintenanceBaseDialog::tell(QWidget *window, const QString &message,
    const QString &informative, std::function<void()> done, bool warning)
{
    auto *alert = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information, QString(),
        message, QMessageBox::NoButton, window);
    alert->setObjectName(QStringLiteral("DatabaseMaintenanceAlert"));
    alert->setInformativeText(informative);
    alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The signal comes however the alert is dismissed, so done must not take its call as a sign of
    // consent.
    if (done)
        QObject::connect(alert, &QMessageBox::finished, alert, [done](int) { done(); });
    alert->open();
    m_alert = alert;
    return alert;
}

// With the question suppressed, action runs before this method returns; otherwise it runs later,
// from the button's signal. Callers should therefore do nothing after this call that relies on the
// action having run, or on it not having run.
void DatabaseMaintenanceBaseDialog::askBeforeRewriting(const QString &message, const QString &informative,
    const QString &confirmTitle, const char *suppressKey, std::function<void()> action)
{
    const QString key = QString::fromLatin1(suppressKey);
    if (UserDefaults::standardUserDefaults()->boolForKey(key)) {
        action();
        return;
    }
    auto *alert = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, sheet());
    alert->setObjectName(QStringLiteral("DatabaseMaintenanceQuestion"));
    alert->setInformativeText(informative);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    QPushButton *confirm = alert->addButton(confirmTitle, QMessageBox::AcceptRole);
    alert->addButton(L("CoreCommon", "_Common_CancelButton"), QMessageBox::RejectRole);
    alert->setDefaultButton(confirm);
    auto *suppress = new QCheckBox(L("SharedEditSheetContentSubViews", "_DoNotAskAgainCheckBox"), alert);
    alert->setCheckBox(suppress);
    // The actions passed in by the tools capture their dialog as a raw pointer. Should the dialog
    // be destroyed while the question is open, this guard keeps the action from running on it.
    QPointer<DatabaseMaintenanceBaseDialog> self(this);
    // The signal is sent for Cancel too, hence the comparison with confirm. After Cancel neither
    // the stored preference nor the database is touched.
    QObject::connect(alert, &QMessageBox::buttonClicked, alert,
        [self, confirm, suppress, key, action](QAbstractButton *b) {
            if (b != confirm)
                return;
            // Stopping the question counts only for a rewrite the user let go ahead.
            UserDefaults::standardUserDefaults()->setBoolForKey(suppress->isChecked(), key);
            if (self)
                action();
        });
    alert->open();
    m_alert = alert;
}

void DatabaseMaintenanceBaseDialog::tellRewriteFailed(QWidget *window, const Message &error)
{
    tell(window, text("_DatabaseMaintenance_RewriteFailedHeadline"), error.text(), {}, true);
}

// The request is posted before the dialog closes. Without an object it is still posted, only with
// no object key in it, and the dialog closes just the same.
void DatabaseMaintenanceBaseDialog::showObjectAndClose(ManagedObject *object)
{
    QVariantMap request;
    if (object)
        request.insert(QLatin1String(MainWindowKeys::ShowEditForObjectObjectKey), kvcVariant(object));
    NotificationCenter::defaultCenter()->post(
        QLatin1String(MainWindowKeys::ShowEditForObjectNotificationName), request);
    close();
}

QProgressBar *DatabaseMaintenanceBaseDialog::makeProgressIndicator(QWidget *parent)
{
    auto *indicator = new QProgressBar(parent);
    indicator->setObjectName(QStringLiteral("progressIndicator"));
    indicator->setTextVisible(false);
    indicator->setMaximumHeight(8);
    indicator->setRange(0, 1);
    indicator->hide();
    return indicator;
}

void DatabaseMaintenanceBaseDialog::startIndicator(QProgressBar *indicator)
{
    if (!indicator)
        return;
    // A range of 0 to 0 makes QProgressBar show a busy bar without a percentage; stopIndicator()
    // leaves that state by going back to 0 to 1.
    indicator->setRange(0, 0);
    indicator->show();
    // Drawn before the pass blocks the window.
    indicator->repaint();
}

void DatabaseMaintenanceBaseDialog::stopIndicator(QProgressBar *indicator)
{
    if (!indicator)
        return;
    indicator->setRange(0, 1);
    indicator->hide();
}

// metaObject() is virtual, so the counter is that of the concrete dialog, for example
// DatabaseMaintenanceDateFormats, and not of this base class.
void DatabaseMaintenanceBaseDialog::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    // Every tool's use is counted under its class name.
    if (BrelinStats *stats = BrelinStats::sharedStats())
        stats->incrementCounterForStatsKey(QString::fromLatin1(metaObject()->className()));
}

QPushButton *DatabaseMaintenanceBaseDialog::addBottomBarButton(
    const QString &title, const char *objectName, bool atRight)
{
    // The bar comes into being with the first button, and later calls add to the same one.
    if (!m_bar) {
        m_bar = new SheetBottomBar;
        setBottomBarContentView(m_bar);
    }
    return m_bar->addButton(title, objectName, atRight);
}
