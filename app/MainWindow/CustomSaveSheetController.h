#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <mutex>

class CustomSaveSheetController;
#include <QDialog>
class QLabel;
#include <QLineEdit>
#include <QPushButton>
class QWidget;

// Told which button ended a save sheet. Each button has a form with the controller and one without;
// the one with the controller is asked, and by default passes on to the one without.
class CustomSaveSheetControllerDelegate
{
public:
    virtual ~CustomSaveSheetControllerDelegate() = default;
    virtual void saveChanges(CustomSaveSheetController *) { saveChanges(); }
    virtual void saveChanges() { }
    virtual void discardChanges(CustomSaveSheetController *) { discardChanges(); }
    virtual void discardChanges() { }
    virtual void cancelChanges(CustomSaveSheetController *) { cancelChanges(); }
    virtual void cancelChanges() { }
};

// A delegate that runs a function with the entered name on Save and only goes on Discard and
// Cancel; it deletes itself once the sheet is done, so an opener can set it and forget it.
class CustomSaveSheetSaveAction : public QObject, public CustomSaveSheetControllerDelegate
{
public:
    CustomSaveSheetSaveAction(std::function<void(const QString &name)> save, QObject *parent)
        : QObject(parent)
        , m_save(std::move(save))
    {
    }
    using CustomSaveSheetControllerDelegate::cancelChanges;
    using CustomSaveSheetControllerDelegate::discardChanges;
    using CustomSaveSheetControllerDelegate::saveChanges;
    void saveChanges(CustomSaveSheetController *sheet) override;
    void discardChanges(CustomSaveSheetController *) override { deleteLater(); }
    void cancelChanges(CustomSaveSheetController *) override { deleteLater(); }

private:
    std::function<void(const QString &)> m_save;
};

// Asks for a name (of a new database, a renamed one, a saved chart, an imported file) with Save,
// Discard and Cancel, as a sheet on a window or as an application-modal dialog. Save is enabled
// only while the name is not empty. While open the controller holds itself: the opener may
// release() it, and it is deleted once a button has closed it and the delegate was told.
class CustomSaveSheetController : public QObject
{
    Q_OBJECT
public:
    explicit CustomSaveSheetController(const QString &proposedName = QString(), QObject *parent = nullptr);
    ~CustomSaveSheetController() override;

    void openSheetForWindow(QWidget *window);
    void runModal();

    QString saveName() const;
    void setDelegate(CustomSaveSheetControllerDelegate *delegate) { m_delegate = delegate; }
    void setMessageText(const QString &text);
    void setInformativeText(const QString &text);
    void setIcon(const QImage &icon);
    void setSaveButtonTitle(const QString &title);
    void setDiscardButtonHidden(bool hidden);
    void setModalWindowTitle(const QString &title);
    QVariant userData() const;
    void setUserData(const QVariant &data);

    void saveChanges();
    void discardChanges();
    void cancelChanges();
    void controlTextDidChange();
    void closeWindow();

    void release();

    bool saveButtonPressed() const { return m_saveButtonPressed; }
    bool discardButtonPressed() const { return m_discardButtonPressed; }
    bool cancelButtonPressed() const { return m_cancelButtonPressed; }
    bool isRunningModal() const { return m_isRunningModal; }
    bool isOpen() const { return m_isOpen; }

    QDialog *saveSheet() const { return m_saveSheet; }
    QLineEdit *saveNameField() const { return m_saveName; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *discardButton() const { return m_discardButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    void clearFlags();
    void finish();

    CustomSaveSheetControllerDelegate *m_delegate = nullptr;
    QPointer<QDialog> m_saveSheet;
    QPointer<QLineEdit> m_saveName;
    QPointer<QLabel> m_saveMessageText;
    QPointer<QLabel> m_saveInformativeText;
    QPointer<QLabel> m_iconView;
    QPointer<QPushButton> m_saveButton;
    QPointer<QPushButton> m_discardButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QWidget> m_parentWindow;
    bool m_saveButtonPressed = false;
    bool m_discardButtonPressed = false;
    bool m_cancelButtonPressed = false;
    bool m_isRunningModal = false;
    bool m_isOpen = false;
    bool m_released = false;
    mutable std::mutex m_userDataMutex;
    QVariant m_userData;
};
