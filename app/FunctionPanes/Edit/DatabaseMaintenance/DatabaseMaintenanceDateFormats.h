#pragma once

#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"

#include <QStringList>

class QComboBox;

// Rewrites every event date of the database into one chosen date format.
class DatabaseMaintenanceDateFormats : public DatabaseMaintenanceBaseDialog
{
    Q_OBJECT
public:
    explicit DatabaseMaintenanceDateFormats(ManagedObjectContext *context, QObject *parent = nullptr);

    QString titleForHeader() const override;
    void nibDidLoad() override;

    QComboBox *newDateFormatPopup() const { return m_popup; }
    QStringList newDateFormatPossibleDateFormats() const { return m_formats; }
    // Asks, then rewrites every date that the chosen format can hold without loss.
    void adjustDateFormat();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void adjustNow();

    QComboBox *m_popup = nullptr;
    QProgressBar *m_indicator = nullptr;
    QPushButton *m_adjustButton = nullptr;
    QStringList m_formats;
};
