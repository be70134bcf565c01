#pragma once

#include "app/Controls/BaseFloatingWidgetDelegate.h"
#include "app/FunctionPanes/Edit/AppleMediaLibrarySheet/AppleMediaLibrarySheetDelegate.h"
#include "app/FunctionPanes/View/AddMediaControllerOperations.h"

#include <QObject>
#include <QPointer>

class BaseFloatingWidget;
class ButtonsOptionsWidget;
class MediaSelectionWidget;
class QFileDialog;

// The one way media are added to a record: a popover of the sources (picture files, PDF files, sound
// and video files, a web link, media already in the database, and the device sheets this computer
// has), each turning what it brings into media of the container, put at the end of its media.
class AddMediaController : public QObject,
                           public AddMediaControllerOperations,
                           public AddMediaControllerDelegate,
                           public AppleMediaLibrarySheetDelegate,
                           public BaseFloatingWidgetDelegate
{
    Q_OBJECT
public:
    AddMediaController(MediaContainer *mediaContainer, QWidget *windowForSheet, ManagedObjectContext *context,
        QWidget *widgetRelationView);
    ~AddMediaController() override;

    void open() override;
    void setDelegate(AddMediaControllerDelegate *delegate) override { m_delegate = delegate; }
    void setWidgetRelationView(QWidget *view) override { m_widgetRelationView = view; }
    QWidget *widgetRelationView() const { return m_widgetRelationView; }
    MediaContainer *mediaContainer() const { return m_mediaContainer; }

    // The source popover (built on the first open) and the open panel on screen, if any.
    ButtonsOptionsWidget *createWidget() const { return m_createWidget; }
    QFileDialog *openPanel() const { return m_openPanel; }

    void widgetDidClose(BaseFloatingWidget *widget) override;

    // The sources.
    void addFromIPhotoPicture();
    void addPicture();
    void recordPicture();
    void scanPicture();
    void addPDF();
    void addAudio();
    void recordAudio();
    void addVideo();
    void recordVideo();
    void addURL();
    void addExistingMedia();

    // Media the sound and video recording sheets and the photo library hand back.
    void didAddMedia(const QList<BaseMedia *> &media) override;
    // Pictures chosen in the pictures folder, each made a medium titled with its name and date.
    void appleMediaLibrarySheetDidChoosePhotosWithDictionaries(
        AppleMediaLibrarySheet *sheet, const QList<QVariantMap> &dictionaries) override;

private:
    void buildCreateWidget();
    void closeCreateWidget();
    // An open panel as a sheet on the window, for files of the given extensions; chosen runs with
    // the chosen paths on OK (a cancelled panel adds and tells nothing).
    void openPanelForFiles(const QString &filterKey, const QStringList &extensions, bool multiple,
        std::function<void(const QStringList &)> chosen);
    void openSourceSheet(const QString &className, bool reportsBack);
    void orderToBackAndNotify(const QList<BaseMedia *> &media, bool evenWhenEmpty);
    void notifyDelegateAboutAddedMedia(const QList<BaseMedia *> &media);
    bool containerIsAlive() const;

    MediaContainer *m_mediaContainer = nullptr;
    QPointer<QWidget> m_windowForSheet;
    ManagedObjectContext *m_context = nullptr;
    QPointer<QWidget> m_widgetRelationView;
    AddMediaControllerDelegate *m_delegate = nullptr;
    QPointer<ButtonsOptionsWidget> m_createWidget;
    QPointer<MediaSelectionWidget> m_mediaSelectionWidget;
    QPointer<QFileDialog> m_openPanel;
    QPointer<QObject> m_contextGuard;
};
