/*
 * Lets the user pick a letter case for each of five name parts and applies the choice to the whole
 * context in one call. The popups carry the choice as item data; adjustNameFormat asks for
 * confirmation, and adjustNow then reads the popups into an array of tags and hands it to
 * MaintenanceTools. The position in m_popups is the only link between a popup and its name part,
 * so the order must stay the same from the building of the view to the call.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceNameFormats.h"

#include "KinweaveCore/Maintenance/MaintenanceTools.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(DatabaseMaintenanceNameFormats, BaseSheet, ManagedObjectContext *)

DatabaseMaintenanceNameFormats::DatabaseMaintenanceNameFormats(ManagedObjectContext *context, QObject *parent)
    : DatabaseMaintenanceBaseDialog(context, parent)
{
    init();
}

QString DatabaseMaintenanceNameFormats::titleForHeader() const
{
    return text("_DatabaseMaintenanceNameFormats_HeaderTitle");
}

QWidget *DatabaseMaintenanceNameFormats::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *explanation = new QLabel(text("_DatabaseMaintenanceNameFormats_Explanation"), view);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *form = new QFormLayout;
    // These two arrays run in parallel: entry i names the popup and labels its row, and i is also
    // its slot in m_popups. Reordering one alone would put a wrong label beside a popup.
    static const char *const names[5] = {
        "firstNamePopup", "lastNamePopup", "nameMiddlePopup", "namePrefixPopup", "nameSuffixPopup"};
    static const char *const labels[5] = {"_DatabaseMaintenanceNameFormats_FirstName",
        "_DatabaseMaintenanceNameFormats_LastName", "_DatabaseMaintenanceNameFormats_NameMiddle",
        "_DatabaseMaintenanceNameFormats_NamePrefix", "_DatabaseMaintenanceNameFormats_NameSuffix"};
    static const char *const formats[4] = {"_DatabaseMaintenanceNameFormats_Unchanged",
        "_DatabaseMaintenanceNameFormats_Capitalized", "_DatabaseMaintenanceNameFormats_UpperCase",
        "_DatabaseMaintenanceNameFormats_LowerCase"};
    for (int i = 0; i < 5; ++i) {
        auto *popup = new QComboBox(view);
        popup->setObjectName(QLatin1String(names[i]));
        // The position in formats becomes the item's data, so the order of that array defines the
        // tags. A combo box selects its first item by itself, which makes 0, unchanged, the
        // starting choice for each part.
        for (int tag = 0; tag < 4; ++tag)
            popup->addItem(text(formats[tag]), tag);
        form->addRow(text(labels[i]), popup);
        m_popups[size_t(i)] = popup;
    }
    layout->addLayout(form);
    m_indicator = makeProgressIndicator(view);
    layout->addWidget(m_indicator);
    layout->addStretch();
    QPushButton *cancel = addBottomBarButton(L("CoreCommon", "_Common_CancelButton"), "cancelButton", true);
    QPushButton *adjust =
        addBottomBarButton(text("_DatabaseMaintenanceNameFormats_AdjustButton"), "adjustButton", true);
    adjust->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(adjust, &QPushButton::clicked, this, &DatabaseMaintenanceNameFormats::adjustNameFormat);
    view->resize(460, 300);
    return view;
}

void DatabaseMaintenanceNameFormats::adjustNameFormat()
{
    askBeforeRewriting(text("_DatabaseMaintenanceNameFormats_AskMessage"),
        text("_DatabaseMaintenanceNameFormats_AskInformative"),
        text("_DatabaseMaintenanceNameFormats_AdjustButton"),
        DatabaseMaintenanceKeys::SuppressNameFormatsAlertKey, [this] { adjustNow(); });
}

void DatabaseMaintenanceNameFormats::adjustNow()
{
    if (!context())
        return;
    // One tag for each popup in the order of m_popups. Upper case for the last name alone gives
    // {0, 2, 0, 0, 0}.
    std::array<int, 5> tags {};
    for (size_t i = 0; i < 5; ++i)
        tags[i] = m_popups[i]->currentData().toInt();
    startIndicator(m_indicator);
    MaintenanceTools::NameFormatCounts counts;
    Message error;
    const bool ok = MaintenanceTools::adjustNameFormats(context(), tags, &counts, &error);
    stopIndicator(m_indicator);
    // After a failure the sheet stays open with the chosen formats, and the counts are not shown.
    if (!ok) {
        tellRewriteFailed(sheet(), error);
        return;
    }
    // The callback may run after the dialog is gone, so it holds a guarded pointer, which turns
    // null on deletion, instead of a bare this.
    QPointer<DatabaseMaintenanceNameFormats> self(this);
    tell(sheet(), text("_DatabaseMaintenanceNameFormats_AdjustNamesCompletedHeadline"),
        textWith("_DatabaseMaintenanceNameFormats_AdjustNamesCompletedInformative",
            {counts.changed, counts.unchanged}),
        [self] {
            if (self)
                self->close();
        });
}
