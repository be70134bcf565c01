#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertiesViewController.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

class WebSiteExportPropertyView;

// Chooses the picture of an Image property and how it is placed: a file panel as a sheet on the
// main window with the placement beside it. Every picture the user browses to is stored at once
// and applied, so the preview follows; Cancel puts back the picture and placement of before.
class WebSiteExportBackgroundImageSelectionController : public QObject
{
    Q_OBJECT
public:
    WebSiteExportBackgroundImageSelectionController(
        WebSiteExportPropertyView *propertyView, const QVariantMap &propertyItem);
    ~WebSiteExportBackgroundImageSelectionController() override;

    void openBackgoundImageSelectionSheet();
    QWidget *setupAccessoryView();
    void loadSettings();
    void storeOldSettings();
    void propertyChanged();
    void resetToDefaults();
    void handleImageURL(const QString &path);
    void saveImage(const QImage &image);
    // Ends the panel as OK (1) or Cancel (0).
    void panelDidEnd(int code);

    QFileDialog *openPanel() const { return m_openPanel; }
    QString propertyImagePath() const { return m_propertyImagePath; }
    QString oldPropertyImagePath() const { return m_oldPropertyImagePath; }
    QComboBox *repeatPopUpButton() const { return m_repeatPopUpButton; }
    QComboBox *positionPopUpButton() const { return m_positionPopUpButton; }
    QLineEdit *imageSizeXTextField() const { return m_imageSizeXTextField; }
    QLineEdit *imageSizeYTextField() const { return m_imageSizeYTextField; }
    QComboBox *imageSizeXUnitPopUpButton() const { return m_imageSizeXUnitPopUpButton; }
    QComboBox *imageSizeYUnitPopUpButton() const { return m_imageSizeYUnitPopUpButton; }

private:
    WebSiteExportPropertiesViewController *propertiesViewController() const;
    QString theme() const;
    QString key() const;
    QVariantMap currentValue() const;
    QVariantMap setting(const char *key) const;
    void showDefaults();
    void enableSizeFields();
    // Deletes a stored picture unless another property of the theme still shows it.
    void removeImageFile(const QString &path) const;
    void reportFailure(const QString &text) const;

    QPointer<WebSiteExportPropertyView> m_propertyView;
    QPointer<WebSiteExportPropertiesViewController> m_propertiesViewController;
    QVariantMap m_propertyItem;
    QPointer<QComboBox> m_repeatPopUpButton;
    QPointer<QComboBox> m_positionPopUpButton;
    QPointer<QLineEdit> m_imageSizeXTextField;
    QPointer<QLineEdit> m_imageSizeYTextField;
    QPointer<QComboBox> m_imageSizeXUnitPopUpButton;
    QPointer<QComboBox> m_imageSizeYUnitPopUpButton;
    QString m_propertyImagePath;
    QVariantMap m_oldSettingsDictionary;
    bool m_hadOldSettings = false;
    QString m_oldPropertyImagePath;
    // The picture the property held at opening, as checked then.
    QString m_oldImagePath;
    QPointer<QFileDialog> m_openPanel;
    bool m_ended = false;
};
