#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchRecursiveCreateLocalPersonsJob.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Message.h"

#include <QPointer>
#include <QString>

class FamilySearchCoordinator;
class ManagedObjectContext;
class Person;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// Downloads a family from FamilySearch into the database, from one person of the service's tree:
// the user picks ancestors, descendants or both and how many generations, and follows the count.
// The whole download is one undo step, also when it fails or the sheet is closed midway. When it is
// done the sheet posts "FamilySearchAutoDownloadPersonsSheet_DownloadCompleteNotificationName" (object:
// the sheet, whose "userInfo" names the opener) and closes.
class FamilySearchAutoDownloadPersonsSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    // From a local person linked to FamilySearch, or from an identifier alone (person none).
    FamilySearchAutoDownloadPersonsSheet(
        Person *person, const QString &familySearchID, FamilySearchCoordinator *coordinator);
    ~FamilySearchAutoDownloadPersonsSheet() override;

    using BaseFamilySearchSheet::openAsSheetModalForWindow;
    Q_INVOKABLE void openAsSheetModalForWindow(QWidget *window);

    QString familySearchID() const { return m_familySearchID; }
    Person *person() const;
    FamilySearchRecursiveCreateLocalPersonsJob *recursiveDownloadJob() const { return m_job; }
    bool didBeginUndoGroup() const { return m_didBeginUndoGroup; }

    QComboBox *modePopUpButton() const { return m_modePopUpButton; }
    QSlider *generationsSlider() const { return m_generationsSlider; }
    QPushButton *beginDownloadButton() const { return m_beginDownloadButton; }
    QPushButton *previewButton() const { return m_previewButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QLabel *personsDownloadedLabel() const { return m_personsDownloadedLabel; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }

    void beginDownload();
    void beginDownloadNow();
    void showPersonContext(QWidget *sender);

    QString titleForHeader() const override;
    void sheetDidAppear() override;
    void sheetWillClose() override;
    QSize minSheetSize() const override { return QSize(520, 220); }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void recursiveDownloadJobDidComplete();
    void recursiveDownloadJobDidFail(const Message &error);
    void stopJob();
    void closeUndoGroup();
    void setDownloading(bool downloading);
    void updateGenerationsLabel();

    QPointer<FamilySearchCoordinator> m_coordinator;
    QPointer<ManagedObjectContext> m_context;
    Person *m_person = nullptr;
    QString m_familySearchID;
    QPointer<FamilySearchRecursiveCreateLocalPersonsJob> m_job;
    bool m_didBeginUndoGroup = false;

    QPointer<QLabel> m_rootLabel;
    QPointer<QComboBox> m_modePopUpButton;
    QPointer<QSlider> m_generationsSlider;
    QPointer<QLabel> m_generationsLabel;
    QPointer<QPushButton> m_beginDownloadButton;
    QPointer<QPushButton> m_previewButton;
    QPointer<QPushButton> m_closeButton;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_personsDownloadedLabel;
    QPointer<QLabel> m_errorLabel;
};
