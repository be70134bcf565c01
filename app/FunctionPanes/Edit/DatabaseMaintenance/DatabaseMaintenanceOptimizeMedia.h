#pragma once

#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"

class QLabel;

// Recompresses the oversized pictures of the database and tells how many it changed. The new
// pictures go into the open tree for its document to save; the dialog closes only once done.
class DatabaseMaintenanceOptimizeMedia : public DatabaseMaintenanceBaseDialog
{
    Q_OBJECT
public:
    DatabaseMaintenanceOptimizeMedia(
        ManagedObjectContext *context, const QString &databasePath, QObject *parent = nullptr);

    QString titleForHeader() const override;
    void sheetDidAppear() override;

    QString databasePath() const { return m_databasePath; }
    QLabel *statusText() const { return m_status; }
    QPushButton *closeButton() const { return m_closeButton; }
    bool isDone() const { return m_done; }

    void delayedStartCompress();
    // The number of pictures recompressed; *analyzed gets the number looked at.
    int compressAndReturnTotalAnalyzedMedia(int *analyzed);

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QString m_databasePath;
    QLabel *m_status = nullptr;
    QPushButton *m_closeButton = nullptr;
    QProgressBar *m_indicator = nullptr;
    bool m_done = false;
};
