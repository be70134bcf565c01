#pragma once

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/SheetBottomBar.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>

class ManagedObject;
class QProgressBar;
class QPushButton;

namespace DatabaseMaintenanceKeys {
inline constexpr char TextTable[] = "DatabaseMaintenance";
// Rewrites of the whole database ask first unless told not to.
inline constexpr char SuppressDateFormatsAlertKey[] = "SuppressDatabaseMaintenanceDateFormatsAlert";
inline constexpr char SuppressNameFormatsAlertKey[] = "SuppressDatabaseMaintenanceNameFormatsAlert";
inline constexpr char SuppressFamilyGenderSwitchAlertKey[] =
    "SuppressDatabaseMaintenanceFamilyGenderSwitchAlert";
inline constexpr char SuppressEmptyEntriesAlertKey[] = "SuppressDatabaseMaintenanceEmptyEntriesAlert";
inline constexpr char SuppressSearchAndReplaceAlertKey[] = "SuppressDatabaseMaintenanceSearchAndReplaceAlert";
} // namespace DatabaseMaintenanceKeys

// The base of the maintenance tools' dialogs: the context the tool works on, the texts of its table,
// the questions and messages every tool asks and tells.
class DatabaseMaintenanceBaseDialog : public BaseSheet
{
    Q_OBJECT
public:
    explicit DatabaseMaintenanceBaseDialog(ManagedObjectContext *context, QObject *parent = nullptr);
    ~DatabaseMaintenanceBaseDialog() override;

    ManagedObjectContext *context() const { return m_context; }
    // The message or question the dialog showed last, while it is open.
    QMessageBox *openAlert() const { return m_alert; }

    static QString text(const char *key);
    static QString textWith(const char *key, const QVariantList &arguments);

protected:
    // Counts the tool's use; tools that do more when shown call this first.
    void sheetDidAppear() override;
    // A message with one OK button, as a sheet on window (the dialog's own, or the one it was
    // attached to once it has closed). done runs when it is answered.
    QMessageBox *tell(QWidget *window, const QString &message, const QString &informative,
        std::function<void()> done = {}, bool warning = false);
    // Before a rewrite of the whole database: message and informative text, the confirming button,
    // a box to stop asking (stored under suppressKey); action runs on confirmation (at once when
    // the user stopped the question).
    void askBeforeRewriting(const QString &message, const QString &informative, const QString &confirmTitle,
        const char *suppressKey, std::function<void()> action);
    // Tells why a rewrite was refused (nothing changed).
    void tellRewriteFailed(QWidget *window, const class Message &error);
    // Opens the editor of object in the main window (object may be none) and closes the dialog.
    void showObjectAndClose(ManagedObject *object);
    // A spinning bar for long passes, hidden until started.
    QProgressBar *makeProgressIndicator(QWidget *parent);
    static void startIndicator(QProgressBar *indicator);
    static void stopIndicator(QProgressBar *indicator);
    // A button of the bar below the content (left ones first, then the right ones); call while the
    // content is built.
    QPushButton *addBottomBarButton(const QString &title, const char *objectName, bool atRight);

private:
    QPointer<ManagedObjectContext> m_context;
    QPointer<QMessageBox> m_alert;
    QPointer<SheetBottomBar> m_bar;
};
