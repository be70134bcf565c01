#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchRecords.h"

#include <QPointer>
#include <QUrl>

class BaseFloatingWidget;
class FamilySearchCoordinator;
class Person;
class QLabel;
class QProgressBar;
class QPushButton;

// The picture a record page answered with: downloaded, shown, and kept as a picture of a new source
// of the person or of sources the user chooses (several in one go). The sheet stays open after each;
// a picture that did not download or decode is never kept, and the sheet says why.
class FamilySearchDownloadRecordImageSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    FamilySearchDownloadRecordImageSheet(const QUrl &urlToDownload, FamilySearchCoordinator *coordinator,
        Person *sourceContainer, const FamilySearchRecordResult &recordResult);
    ~FamilySearchDownloadRecordImageSheet() override;

    FamilySearchRecordsImageDownloadController *controller() const { return m_controller; }
    QLabel *imageView() const { return m_imageView; }
    QLabel *failureLabel() const { return m_failureLabel; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    QPushButton *attachToContainerPopUpButton() const { return m_attachToContainerPopUpButton; }
    BaseFloatingWidget *currentSourceSelectionWidget() const { return m_sourceSelectionWidget; }

    // The pop-up's items: 0 a new source in the person, 1 attach to chosen sources.
    void attachToContainer(int tag);

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(800, 400); }
    void sheetWillAppear() override;
    void sheetWillClose() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void controllerStateDidChange(int state);

    QPointer<FamilySearchRecordsImageDownloadController> m_controller;
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_failureLabel;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QPushButton> m_attachToContainerPopUpButton;
    QPointer<BaseFloatingWidget> m_sourceSelectionWidget;
    Person *m_person;
};
