#pragma once

#include "app/FunctionPanes/Publish/ExportGEDCOM/ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include "KinweaveCore/Support/Message.h"

#include <QLabel>
#include <QPointer>

#include <optional>

class CoreDataPackageController;
class ExportGEDCOMPane_PersonSelectionSheet;
class Person;
class TouchBar;

namespace ExportGEDCOMPaneKeys {
inline constexpr char PaneName[] = "ExportGEDCOMPane";
inline constexpr char TextTable[] = "Localizable";
inline constexpr char PersonsToExport[] = "personsToExport";
inline constexpr char SelectedPersonsToExport[] = "selectedPersonsToExport";
inline constexpr char Encoding[] = "encoding";
inline constexpr char GedcomVersion[] = "gedcomVersion";
inline constexpr char LineFeed[] = "lineFeed";
inline constexpr char DateFormat[] = "dateFormat";
inline constexpr char PictureFormat[] = "pictureFormat";
inline constexpr char ExportAudio[] = "exportAudio";
inline constexpr char ExportVideos[] = "exportVideos";
inline constexpr char ExportURLs[] = "exportURLs";
inline constexpr char ExportPDFs[] = "exportPDFs";
inline constexpr char ExportNotes[] = "exportNotes";
inline constexpr char HidePrivateInfo[] = "hidePrivateInfo";
inline constexpr char HideLivingPersonsInfo[] = "hideLivingPersonsInfo";
inline constexpr char TouchBarStartExport[] = "startExport";
} // namespace ExportGEDCOMPaneKeys

// The function pane that writes the database, or chosen persons with their relatives, as a GEDCOM
// file. Its options are kept per database: under the database's path, two underscores, the pane's
// name, an underscore and the key. After the export an alert says where the file went or why it
// could not be written.
class ExportGEDCOMPane : public BaseFunctionPaneController
{
    Q_OBJECT
    Q_PROPERTY(QLabel *personsCountToExportLabel MEMBER m_personsCountToExportLabel)
public:
    explicit ExportGEDCOMPane(const FunctionPaneDescription &description);
    ~ExportGEDCOMPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool canBeDeferedFromMainWindow() { return false; }
    static bool supportsBackForwardPathNavigation() { return false; }

    QString nibName() const override { return QString::fromLatin1(ExportGEDCOMPaneKeys::PaneName); }
    void nibDidLoad() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    int pathPaneBackgroundMode() const override { return 11; }
    bool outerScrollViewForPane() const override { return false; }
    QObject *touchBar() const override;

    QString globalKeyForKey(const QString &key) const override;
    QVariant classDefaultValueForKey(const QString &key) const override;
    void preferenceValueForKeyHasBeenChanged(const QString &key) override;

    // The persons the export would write now; none for a choice that names no persons.
    std::optional<QList<Person *>> personsSelectedForExport() const;
    void updatePersonsCountLabel();
    QLabel *personsCountToExportLabel() const { return m_personsCountToExportLabel; }

    // Actions.
    void startGEDCOMExport();
    void selectPersonsToExport();
    void personSelectionSheetWillClose(ExportGEDCOMPane_PersonSelectionSheet *sheet);
    // The save panel's answer: writes the file at path (nothing for an empty path).
    void saveGEDCOMPanelDidEnd(const QString &path);
    // The message of the last export (empty before one).
    Message lastExportMessage() const { return m_lastExportMessage; }
    ExportGEDCOMPane_PersonSelectionSheet *personSelectionSheet() const { return m_selectionSheet; }

private:
    QWidget *windowForAlerts() const;
    CoreDataPackageController *packageController() const;
    void alert(const QString &message, const QString &informative);
    void updateEncodingChoice();

    QPointer<QLabel> m_personsCountToExportLabel;
    QPointer<ExportGEDCOMPane_PersonSelectionSheet> m_selectionSheet;
    mutable QPointer<TouchBar> m_touchBar;
    Message m_lastExportMessage;
};
