#pragma once

#include "app/Controls/TableViewDataSource.h"
#include "app/FunctionPanes/Edit/Merge/AdressBookPerson.h"
#include "app/MainWindow/BaseSheet.h"

#include <QList>
#include <QPointer>

class AquaSelectionInfoTableView;
class ManagedObjectContext;
class QLabel;
class QPushButton;

// Brings contacts in as persons. Linux desktops share no address book, so the contacts come from a
// vCard file the user picks (address books, mail programs and phones export them); the user ticks
// the contacts to import, and Import creates one person for each, as one step of the undo history.
// A file that cannot be read says so in the dialog and offers nothing.
class AdressBookImportDialog : public BaseSheet, public TableViewDataSource
{
    Q_OBJECT
public:
    explicit AdressBookImportDialog(ManagedObjectContext *context, QObject *parent = nullptr);
    ~AdressBookImportDialog() override;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(520, 360); }
    void nibDidLoad() override;

    // Asks for a file and reads it.
    void chooseFile();
    // Reads the contacts of the file into the list; false (with the reason shown) when it cannot.
    bool collectPersonsFromFile(const QString &path);
    void import();

    const QList<AdressBookPerson> &persons() const { return m_persons; }
    AquaSelectionInfoTableView *personsList() const { return m_personsList; }
    QLabel *messageLabel() const { return m_messageLabel; }

    int numberOfRowsInTableView() const override { return int(m_persons.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    void tableViewSetObjectValue(const QVariant &value, const QString &column, int row) override;
    bool tableViewIsCellEditable(const QString &column, int) const override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<ManagedObjectContext> m_context;
    QList<AdressBookPerson> m_persons;
    TableViewDataSourceModel *m_model = nullptr;
    // The widgets live in the sheet window, which can go before this object.
    QPointer<AquaSelectionInfoTableView> m_personsList;
    QPointer<QLabel> m_messageLabel;
    QPointer<QLabel> m_fileLabel;
};
