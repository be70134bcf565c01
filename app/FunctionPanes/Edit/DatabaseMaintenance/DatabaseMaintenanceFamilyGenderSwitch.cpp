/*
 * Searches the tree for families whose partners stand in switched roles and, once the user agrees,
 * swaps them. The search runs when the sheet opens and leaves its result in m_families; that one
 * list decides whether the switch button is enabled, supplies the count in the question and is the
 * input of the swap. A click goes through switchFamilies, which asks, to switchNow, which rewrites
 * and reports. Nothing searches again in between, so switchNow drops families that are no longer
 * alive.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceFamilyGenderSwitch.h"

#include "KinweaveCore/Maintenance/MaintenanceTools.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(DatabaseMaintenanceFamilyGenderSwitch, BaseSheet, ManagedObjectContext *)

DatabaseMaintenanceFamilyGenderSwitch::DatabaseMaintenanceFamilyGenderSwitch(
    ManagedObjectContext *context, QObject *parent)
    : DatabaseMaintenanceBaseDialog(context, parent)
{
    // Called from this constructor, not the base one, so that virtual calls made during set-up
    // reach the overrides of this class.
    init();
}

QString DatabaseMaintenanceFamilyGenderSwitch::titleForHeader() const
{
    return text("_DatabaseMaintenanceFamilyGenderSwitch_HeaderTitle");
}

QWidget *DatabaseMaintenanceFamilyGenderSwitch::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);
    m_explanation = new QLabel(view);
    m_explanation->setObjectName(QStringLiteral("explanationText"));
    m_explanation->setWordWrap(true);
    layout->addWidget(m_explanation);
    m_indicator = makeProgressIndicator(view);
    layout->addWidget(m_indicator);
    layout->addStretch();
    QPushButton *cancel = addBottomBarButton(L("CoreCommon", "_Common_CancelButton"), "cancelButton", true);
    m_switchButton =
        addBottomBarButton(text("_DatabaseMaintenanceFamilyGenderSwitch_SwitchButton"), "switchButton", true);
    m_switchButton->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(
        m_switchButton, &QPushButton::clicked, this, &DatabaseMaintenanceFamilyGenderSwitch::switchFamilies);
    view->resize(460, 160);
    return view;
}

void DatabaseMaintenanceFamilyGenderSwitch::nibDidLoad()
{
    // The button stays off until the search has found something; with no families, or no context,
    // it is never enabled.
    m_switchButton->setEnabled(false);
    startIndicator(m_indicator);
    DatabaseMaintenanceBaseDialog::nibDidLoad();
}

void DatabaseMaintenanceFamilyGenderSwitch::openAsSheetModalForWindow(
    QWidget *window, std::function<void(int)> completionHandler)
{
    DatabaseMaintenanceBaseDialog::openAsSheetModalForWindow(window, std::move(completionHandler));
    m_families =
        context() ? MaintenanceTools::familiesWithSwitchedPartnerRoles(context()) : QList<Family *>();
    stopIndicator(m_indicator);
    if (!m_families.isEmpty()) {
        m_switchButton->setEnabled(true);
        m_explanation->setText(
            textWith("_DatabaseMaintenanceFamilyGenderSwitch_FamiliesFound", {m_families.size()}));
    } else {
        m_explanation->setText(text("_DatabaseMaintenanceFamilyGenderSwitch_NoFamiliesFound"));
    }
}

void DatabaseMaintenanceFamilyGenderSwitch::switchFamilies()
{
    // The question counts the families found at opening, while the closing message counts those
    // actually passed on: with 5 found and 1 deleted since, it asks about 5 and reports 4.
    askBeforeRewriting(text("_DatabaseMaintenanceFamilyGenderSwitch_AskMessage"),
        textWith("_DatabaseMaintenanceFamilyGenderSwitch_AskInformative", {m_families.size()}),
        text("_DatabaseMaintenanceFamilyGenderSwitch_SwitchButton"),
        DatabaseMaintenanceKeys::SuppressFamilyGenderSwitchAlertKey, [this] { switchNow(); });
}

void DatabaseMaintenanceFamilyGenderSwitch::switchNow()
{
    if (!context())
        return;
    Message error;
    // Fetched before close(), because the closing message belongs on the window that carried the
    // sheet.
    QWidget *window = windowForSheet();
    QList<Family *> alive;
    for (Family *family : std::as_const(m_families)) {
        if (family && family->isAlive())
            alive.append(family);
    }
    // On failure the sheet stays open with m_families unchanged, and the error is shown on the
    // sheet itself.
    if (!MaintenanceTools::switchPartnerRoles(context(), alive, &error)) {
        tellRewriteFailed(sheet(), error);
        return;
    }
    close();
    tell(window, text("_DatabaseMaintenanceFamilyGenderSwitch_SwitchedMessage"),
        textWith("_DatabaseMaintenanceFamilyGenderSwitch_SwitchedInformative", {alive.size()}));
}
