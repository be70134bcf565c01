#pragma once

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Message.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Person;
class WebSiteExportControllerDelegateProtocol;
class WebSiteExportThemesManager;

namespace WebSiteExportKeys {
inline constexpr char TextTable[] = "CoreWebSiteExport";
inline constexpr char LocalizationNamesTable[] = "CoreLocalizationNames";
// Keys of the rows of the four ordered tables.
inline constexpr char PropertyActive[] = "PROPERTY_ACTIVE";
inline constexpr char LocalizedPropertyNameKey[] = "LOCALIZED_PROPERTY_NAME_KEY";
inline constexpr char StatisticType[] = "STATISTIC_TYPE";
inline constexpr char LanguageIdentifier[] = "LANGUAGE_IDENTIFIER";
inline constexpr char SubsectionIdentifier[] = "SUBSECTION_IDENTIFIER";
// The file in a written site's folder that lists what was written there.
inline constexpr char WrittenFilesListName[] = ".kinweave-site";
} // namespace WebSiteExportKeys

// Writes the family web site of a database into a folder: the start page, surname, person, place
// and source indexes, a page for every person and family, the statistics and charts pages and the
// contact page, once per chosen language, with the theme's style sheet and the media.
//
// Privacy holds on every page and index: with hideLivingPersonDetails a living person shows by
// name only, and with hideInformationsMarkedAsPrivate nothing marked private is written (a private
// person not at all).
//
// The written folder is the site: exportURL and writtenFiles say what is there, for whatever hands
// it on (an upload, a disc). A folder is only written when it is empty or holds a site this program
// wrote; files of an earlier site that the new one lacks are removed, nothing else is.
class WebSiteExportController : public QObject
{
    Q_OBJECT
public:
    explicit WebSiteExportController(ManagedObjectContext *context, QObject *parent = nullptr);
    ~WebSiteExportController() override;

    ManagedObjectContext *context() const { return m_context; }
    WebSiteExportThemesManager *themesManager() const { return m_themesManager; }
    void setWebSiteExportControllerDelegate(WebSiteExportControllerDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }

    // The default rows of the four ordered tables (each call gives new rows).
    static QList<QVariantMap> defaultLanguagesToExportDictionaries();
    static QList<QVariantMap> defaultPersonPageSubsectionDictionaries();
    static QList<QVariantMap> defaultFamilyPageSubsectionDictionaries();
    static QList<QVariantMap> defaultStatisticsPageContentsDictionaries();
    // The languages the program has site texts for, in menu order.
    static QStringList languagesWithSiteTexts();

    bool isPreview() const { return m_isPreview; }
    void setIsPreview(bool preview) { m_isPreview = preview; }
    QString theme() const { return m_theme; }
    void setTheme(const QString &theme) { m_theme = theme; }
    QString webSiteTitle() const { return m_webSiteTitle; }
    void setWebSiteTitle(const QString &title) { m_webSiteTitle = title; }
    QImage emblemPlatformImage() const { return m_emblem; }
    void setEmblemPlatformImage(const QImage &image) { m_emblem = image; }

    QList<QVariantMap> orderedLanguagesToExportDictionaries() const { return m_languages; }
    void setOrderedLanguagesToExportDictionaries(const QList<QVariantMap> &rows) { m_languages = rows; }
    QList<QVariantMap> orderedPersonPageSubsectionDictionaries() const { return m_personSubsections; }
    void setOrderedPersonPageSubsectionDictionaries(const QList<QVariantMap> &rows)
    {
        m_personSubsections = rows;
    }
    QList<QVariantMap> orderedFamilyPageSubsectionDictionaries() const { return m_familySubsections; }
    void setOrderedFamilyPageSubsectionDictionaries(const QList<QVariantMap> &rows)
    {
        m_familySubsections = rows;
    }
    QList<QVariantMap> orderedStatisticsPageContentsDictionaries() const { return m_statistics; }
    void setOrderedStatisticsPageContentsDictionaries(const QList<QVariantMap> &rows) { m_statistics = rows; }

    // The welcome text as HTML (or plain text); reduced to safe markup on the pages.
    QString comment() const { return m_comment; }
    void setComment(const QString &html) { m_comment = html; }
    QString contactInformationName() const { return m_contactName; }
    void setContactInformationName(const QString &text) { m_contactName = text; }
    QString contactInformationAddress() const { return m_contactAddress; }
    void setContactInformationAddress(const QString &text) { m_contactAddress = text; }
    QString contactInformationCity() const { return m_contactCity; }
    void setContactInformationCity(const QString &text) { m_contactCity = text; }
    QString contactInformationEMail() const { return m_contactEMail; }
    void setContactInformationEMail(const QString &text) { m_contactEMail = text; }
    QString contactInformationPhoneNumber() const { return m_contactPhone; }
    void setContactInformationPhoneNumber(const QString &text) { m_contactPhone = text; }

    bool hideLivingPersonDetails() const { return m_hideLiving; }
    void setHideLivingPersonDetails(bool hide) { m_hideLiving = hide; }
    // A site put online leaves living persons out altogether (not even their names); the preview
    // and a folder export show them by name when hideLivingPersonDetails is on.
    bool leavesOutLivingPersons() const { return m_leaveOutLiving; }
    void setLeavesOutLivingPersons(bool leaveOut) { m_leaveOutLiving = leaveOut; }
    bool hideInformationsMarkedAsPrivate() const { return m_hidePrivate; }
    void setHideInformationsMarkedAsPrivate(bool hide) { m_hidePrivate = hide; }
    bool showWebSiteCreatedWithKWV() const { return m_showCreatedWith; }
    void setShowWebSiteCreatedWithKWV(bool show) { m_showCreatedWith = show; }
    bool showCreationDate() const { return m_showCreationDate; }
    void setShowCreationDate(bool show) { m_showCreationDate = show; }
    bool exportGedcomFile() const { return m_exportGedcom; }
    void setExportGedcomFile(bool value) { m_exportGedcom = value; }
    bool exportPictures() const { return m_exportPictures; }
    void setExportPictures(bool value) { m_exportPictures = value; }
    bool exportVideos() const { return m_exportVideos; }
    void setExportVideos(bool value) { m_exportVideos = value; }
    bool exportPDFs() const { return m_exportPDFs; }
    void setExportPDFs(bool value) { m_exportPDFs = value; }
    bool exportAudios() const { return m_exportAudios; }
    void setExportAudios(bool value) { m_exportAudios = value; }
    bool exportURLs() const { return m_exportURLs; }
    void setExportURLs(bool value) { m_exportURLs = value; }
    bool exportCharts() const { return m_exportCharts; }
    void setExportCharts(bool value) { m_exportCharts = value; }
    bool reducePictureSize() const { return m_reducePictureSize; }
    void setReducePictureSize(bool value) { m_reducePictureSize = value; }

    Person *startPerson() const;
    void setStartPerson(Person *person);
    bool needsUpdate() const { return m_needsUpdate; }
    void setNeedsUpdate(bool needsUpdate) { m_needsUpdate = needsUpdate; }

    // Writes the site into folder (made when missing). True only when every page and file was
    // written; otherwise error says what failed, and the folder may hold part of the site.
    bool startExportTo(const QString &folder, Message *error = nullptr);
    // The folder of the last export and the files written there (relative paths, sorted).
    QString exportURL() const { return m_exportURL; }
    QStringList writtenFiles() const { return m_writtenFiles; }
    // The persons the site shows (all, less those privacy keeps off it).
    QList<Person *> personsToExport() const;

    // For the writer.
    WebSiteExportControllerDelegateProtocol *delegate() const { return m_delegate; }

private:
    QPointer<ManagedObjectContext> m_context;
    WebSiteExportThemesManager *m_themesManager = nullptr;
    WebSiteExportControllerDelegateProtocol *m_delegate = nullptr;
    bool m_isPreview = false;
    QString m_theme;
    QString m_webSiteTitle;
    QImage m_emblem;
    QList<QVariantMap> m_languages;
    QList<QVariantMap> m_personSubsections;
    QList<QVariantMap> m_familySubsections;
    QList<QVariantMap> m_statistics;
    QString m_comment;
    QString m_contactName;
    QString m_contactAddress;
    QString m_contactCity;
    QString m_contactEMail;
    QString m_contactPhone;
    bool m_hideLiving = false;
    bool m_hidePrivate = false;
    bool m_leaveOutLiving = false;
    bool m_showCreatedWith = true;
    bool m_showCreationDate = true;
    bool m_exportGedcom = false;
    bool m_exportPictures = true;
    bool m_exportVideos = false;
    bool m_exportPDFs = false;
    bool m_exportAudios = false;
    bool m_exportURLs = true;
    bool m_exportCharts = false;
    bool m_reducePictureSize = true;
    QString m_startPersonID;
    bool m_needsUpdate = true;
    QString m_exportURL;
    QStringList m_writtenFiles;
};
