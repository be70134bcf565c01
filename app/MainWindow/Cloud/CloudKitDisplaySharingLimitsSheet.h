#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

class CoreDataPackageController;
#include <QLabel>
#include <QTableWidget>

// How much of the limits of sharing a synchronised tree uses: a table of the uses (largest "used"
// first), a message and a recovery suggestion, asked of the tree's sync handler once the sheet shows.
class CloudKitDisplaySharingLimitsSheet : public BaseSheet
{
    Q_OBJECT
public:
    // Takes the package registered for the path (opening it when none is) and gives it back once,
    // at its end.
    explicit CloudKitDisplaySharingLimitsSheet(const QString &packagePath);
    ~CloudKitDisplaySharingLimitsSheet() override;

    CoreDataPackageController *packageController() const;
    QLabel *sharingMessageLabel() const { return m_messageLabel; }
    QLabel *recoverySuggestionLabel() const { return m_suggestionLabel; }
    QTableWidget *usageDictionariesTableView() const { return m_table; }
    // The usage entries as shown, sorted.
    QList<QVariantMap> usageDictionaries() const { return m_usages; }

    QString titleForHeader() const override;
    QSize minSheetSize() const override { return QSize(560, 340); }
    void sheetDidAppear() override;

    // Shows what the evaluation found; a missing text leaves its label as it was.
    void showUsages(const QList<QVariantMap> &usages, const QString &message, const QString &suggestion);

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<CoreDataPackageController> m_packageController;
    QPointer<QLabel> m_messageLabel;
    QPointer<QLabel> m_suggestionLabel;
    QPointer<QTableWidget> m_table;
    QList<QVariantMap> m_usages;
};
