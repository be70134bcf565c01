#pragma once

#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"

#include <QList>

class Family;
class QLabel;

// Finds the families whose partners stand in the role of the other gender and swaps them.
class DatabaseMaintenanceFamilyGenderSwitch : public DatabaseMaintenanceBaseDialog
{
    Q_OBJECT
public:
    explicit DatabaseMaintenanceFamilyGenderSwitch(ManagedObjectContext *context, QObject *parent = nullptr);

    QString titleForHeader() const override;
    void nibDidLoad() override;
    // Opens, then searches, so the user sees the dialog while it looks.
    void openAsSheetModalForWindow(QWidget *window, std::function<void(int)> completionHandler = {}) override;

    QList<Family *> genderSwitchedFamilies() const { return m_families; }
    QLabel *explanationText() const { return m_explanation; }
    QPushButton *switchButton() const { return m_switchButton; }
    void switchFamilies();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void switchNow();

    QList<Family *> m_families;
    QLabel *m_explanation = nullptr;
    QPushButton *m_switchButton = nullptr;
    QProgressBar *m_indicator = nullptr;
};
