#pragma once

#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"

#include <array>

class QComboBox;

// Changes the letter case of the name parts of every person and additional name.
class DatabaseMaintenanceNameFormats : public DatabaseMaintenanceBaseDialog
{
    Q_OBJECT
public:
    explicit DatabaseMaintenanceNameFormats(ManagedObjectContext *context, QObject *parent = nullptr);

    QString titleForHeader() const override;

    // The popups of the first name, last name, middle name, prefix and suffix, in that order; each
    // item's data is its case format (0 unchanged, 1 capitalised, 2 upper case, 3 lower case).
    const std::array<QComboBox *, 5> &popups() const { return m_popups; }
    void adjustNameFormat();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void adjustNow();

    std::array<QComboBox *, 5> m_popups {};
    QProgressBar *m_indicator = nullptr;
};
