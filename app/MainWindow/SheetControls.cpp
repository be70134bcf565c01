/*
 * Builds ready-wired widgets for sheets and hands them back. The confirming button's click is not
 * connected here, so the sheet has to connect and enable it through the pointer it gets.
 */
#include "app/MainWindow/SheetControls.h"

#include "app/MainWindow/BaseSheet.h"

#include "platform/Localization.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

QWidget *SheetControls::cancelAndConfirmBar(BaseSheet *sheet, const QString &confirmTitle,
    const QString &confirmName, int width, QPushButton **confirm, std::function<void()> onCancel)
{
    // The bar has no parent, so the caller has to take ownership of it.
    auto *bar = new QWidget;
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    buttons->addStretch();
    auto *cancelButton = new QPushButton(L("CoreCommon", "_Common_CancelButton"), bar);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto *confirmButton = new QPushButton(confirmTitle, bar);
    confirmButton->setObjectName(confirmName);
    confirmButton->setDefault(true);
    confirmButton->setEnabled(false);
    buttons->addWidget(cancelButton);
    buttons->addWidget(confirmButton);
    // With the sheet as context, the connection ends when the sheet is destroyed.
    QObject::connect(cancelButton, &QPushButton::clicked, sheet, [sheet, onCancel] {
        if (onCancel)
            onCancel();
        else
            sheet->close(nullptr);
    });
    // The height comes from the size hint, so this has to follow the adding of the buttons.
    bar->resize(width, bar->sizeHint().height());
    if (confirm)
        *confirm = confirmButton;
    return bar;
}

QProgressBar *SheetControls::busyIndicator(QWidget *parent, const QString &name)
{
    auto *indicator = new QProgressBar(parent);
    indicator->setObjectName(name);
    // Equal bounds of 0 put a QProgressBar into its busy state.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setMaximumHeight(8);
    return indicator;
}
