/*
 * Recompresses the pictures of a database while its sheet is shown, then reports the result in the
 * status label. The work starts by itself: sheetDidAppear locks the close button and schedules
 * delayedStartCompress, which does the whole job in one blocking call and then unlocks the button.
 * There is no question beforehand and no cancel button.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceOptimizeMedia.h"

#include "KinweaveCore/Packages/DatabaseMediaRecompressor.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

DatabaseMaintenanceOptimizeMedia::DatabaseMaintenanceOptimizeMedia(
    ManagedObjectContext *context, const QString &databasePath, QObject *parent)
    : DatabaseMaintenanceBaseDialog(context, parent)
    , m_databasePath(databasePath)
{
    init();
}

QString DatabaseMaintenanceOptimizeMedia::titleForHeader() const
{
    return text("_DatabaseMaintenanceOptimizeMedia_HeaderTitle");
}

QWidget *DatabaseMaintenanceOptimizeMedia::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);
    m_status = new QLabel(text("_DatabaseMaintenanceOptimizeMedia_WorkingStatusText"), view);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    m_indicator = makeProgressIndicator(view);
    layout->addWidget(m_indicator);
    layout->addStretch();
    m_closeButton = addBottomBarButton(L("CoreCommon", "_Common_CloseButton"), "closeButton", true);
    m_closeButton->setDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { close(); });
    view->resize(440, 130);
    return view;
}

void DatabaseMaintenanceOptimizeMedia::sheetDidAppear()
{
    DatabaseMaintenanceBaseDialog::sheetDidAppear();
    m_closeButton->setEnabled(false);
    startIndicator(m_indicator);
    // The sheet is on screen before the work holds up the window.
    Deferred::call(this, QStringLiteral("delayedStartCompress"), 100, [this] { delayedStartCompress(); });
}

void DatabaseMaintenanceOptimizeMedia::delayedStartCompress()
{
    // Set by the call below. The label gets the changed and the unchanged pictures: 40 analyzed
    // and 12 recompressed show as 12 and 28.
    int analyzed = 0;
    const int recompressed = compressAndReturnTotalAnalyzedMedia(&analyzed);
    stopIndicator(m_indicator);
    m_closeButton->setEnabled(true);
    m_status->setText(textWith(
        "_DatabaseMaintenanceOptimizeMedia_DoneStatusText", {recompressed, analyzed - recompressed}));
    // Set last, so isDone() turns true only when the status text and the close button already show
    // the finished state.
    m_done = true;
}

int DatabaseMaintenanceOptimizeMedia::compressAndReturnTotalAnalyzedMedia(int *analyzed)
{
    DatabaseMediaRecompressor recompressor(m_databasePath);
    // Saving is left to the open document, so the recompressor must not save on its own.
    recompressor.setSaveAfterRecompress(false);
    const int recompressed = recompressor.recompressMedia();
    // Read after recompressMedia(), since the count belongs to that run; a caller that does not
    // need it may pass null.
    if (analyzed)
        *analyzed = recompressor.evaluatedMedia();
    return recompressed;
}
