#pragma once

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Books/BookController.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

// Lists the parts of a book that cannot be made (or that warn) before the book is printed or saved
// as PDF: the part's title and why. Selecting a row shows the part in the book's outline behind the
// sheet; Continue goes on with the book as it is, Cancel stops.
class BookHasErrorsSheet : public BaseSheet
{
    Q_OBJECT
public:
    static constexpr char nameColumn[] = "NameColumn";
    static constexpr char errorColumn[] = "ErrorColumn";

    // onContinue runs after the sheet has closed, on Continue only.
    BookHasErrorsSheet(const QList<BookGenerateErrorInformation> &reportContainersWithError,
        std::function<void()> onContinue, BookController *bookController, QObject *parent = nullptr);

    const QList<BookGenerateErrorInformation> &reportContainersWithError() const { return m_entries; }
    BookController *bookController() const { return m_bookController; }
    QTableWidget *errorsTableView() const { return m_errorsTableView; }
    QPushButton *continueButton() const { return m_continueButton; }

    // The texts of a row's two columns.
    static QString nameOfEntry(const BookGenerateErrorInformation &entry);
    static QString errorOfEntry(const BookGenerateErrorInformation &entry);

    void cancelAction();
    void continueAction();

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    void sheetWillAppear() override;
    QSize minSheetSize() const override { return QSize(520, 300); }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void setupErrorsTableView();
    void tableViewSelectionDidChange();

    QList<BookGenerateErrorInformation> m_entries;
    std::function<void()> m_onContinue;
    QPointer<BookController> m_bookController;
    QPointer<QTableWidget> m_errorsTableView;
    QPointer<QPushButton> m_continueButton;
};
