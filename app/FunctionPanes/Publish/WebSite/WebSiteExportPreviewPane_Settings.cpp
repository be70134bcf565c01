// The settings of the web-site pane, kept per database: each key is the database identifier, an
// underscore and the setting's name (a theme's property: the theme's name and the property's key
// after the underscore).
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPaneTableViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "platform/Localization.h"

#include <QBuffer>
#include <QListWidget>

namespace K = WebSiteExportPreviewPaneKeys;
namespace C = WebSiteExportKeys;

namespace {
QString latin(const char *key)
{
    return QString::fromLatin1(key);
}

// Each name is both the setting's key and the key into m_contactFields, so loading and saving find
// a field by the same string that stores it. A name added here needs a field under that name,
// because both loops use the result of the lookup without a test.
constexpr const char *kContactKeys[] = {K::ContactInformationName, K::ContactInformationAddress,
    K::ContactInformationCity, K::ContactInformationEMail, K::ContactInformationPhoneNumber};

// These names are looked up in m_checkBoxes as well as in the settings. Loading leaves a box as it
// is when its switch has no value, so the state the box was made with then counts as the default.
constexpr const char *kSwitchKeys[] = {"ShowWebSiteCreatedWithKWV", "ShowCreationDate", "ExportGedcomFile",
    "ExportPictures", "ExportVideos", "ExportPDFs", "ExportAudios", "ExportURLs", "ExportCharts",
    "ReducePictureSize"};

// The comment as it was stored: HTML or plain text, also as bytes of an older version.
QString storedCommentText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}
} // namespace

// With the identifier "db1", the first part "Theme" alone gives "db1_Theme", and a theme "Plain"
// with the property "Width" gives "db1_PlainWidth": nothing separates the last two. An empty first
// part gives a null string, which callers take as "there is no such setting".
QString WebSiteExportPreviewPane::keyForSavingInPaneUserDefaults(
    const QString &first, const QString &second) const
{
    if (first.isEmpty())
        return QString();
    if (second.isNull())
        return m_packageDatabaseIdentifier + QLatin1Char('_') + first;
    return m_packageDatabaseIdentifier + QLatin1Char('_') + first + second;
}

// The cast is there because this reader is const while valueForKey is called on a non-const pane.
// A key that cannot be formed reads as an invalid value, the same sign that the callers test for a
// setting that is missing.
QVariant WebSiteExportPreviewPane::settingForKey(const char *key) const
{
    const QString paneKey = keyForSavingInPaneUserDefaults(latin(key));
    return paneKey.isEmpty() ? QVariant()
                             : const_cast<WebSiteExportPreviewPane *>(this)->valueForKey(paneKey);
}

// An invalid value is passed on, not dropped: savePreviewUserDefaults relies on that when there is
// no theme, start person, emblem or comment to keep.
void WebSiteExportPreviewPane::setSetting(const QVariant &value, const char *key)
{
    const QString paneKey = keyForSavingInPaneUserDefaults(latin(key));
    if (!paneKey.isEmpty())
        setValueForKey(value, paneKey);
}

// The comparison uses the whole key with the database identifier in it, so these two defaults
// answer only for the database the pane is showing. Other keys are left to the base class.
QVariant WebSiteExportPreviewPane::defaultValueForKey(const QString &key) const
{
    if (key == keyForSavingInPaneUserDefaults(latin(K::Theme)))
        return latin(WebSiteExportThemesManager::defaultThemeName);
    if (key == keyForSavingInPaneUserDefaults(latin(K::WebSiteTitle)))
        return L(C::TextTable, "_WebSiteExport_DefaultWebSiteTitle");
    return BaseFunctionPaneController::defaultValueForKey(key);
}

// Gives nullopt when nothing is stored, when the list is empty and when no row is a filled map, so
// a returned list has at least one row. A stored list of one empty and one filled map comes back
// as one row.
std::optional<QList<QVariantMap>>
WebSiteExportPreviewPane::mutableWebSiteExportPaneTableViewControllerDataForKey(const char *key) const
{
    const QVariantList stored = settingForKey(key).toList();
    if (stored.isEmpty())
        return std::nullopt;
    QList<QVariantMap> rows;
    for (const QVariant &row : stored) {
        const QVariantMap entry = row.toMap();
        if (!entry.isEmpty())
            rows.append(entry);
    }
    return rows.isEmpty() ? std::nullopt : std::optional(rows);
}

// Fills the controls and the controller from the stored settings. The theme's name is read once at
// the top and used again at the end, so the stored theme is applied even if the list is absent or
// has no row for it.
void WebSiteExportPreviewPane::initialzePreviewFromUserDefaults()
{
    // Theme: selecting its row loads the theme's values.
    const QString theme = settingForKey(K::Theme).toString();
    if (m_themesList) {
        for (int row = 0; row < m_themesList->count(); ++row) {
            if (m_themesList->item(row)->data(Qt::UserRole).toString() == theme) {
                m_themesList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
                break;
            }
        }
    }
    const QString start = settingForKey(K::StartPersonObjectIDString).toString();
    // An identifier that finds no object, or an object that is not a Person, leaves the
    // controller's start person unchanged.
    if (!start.isEmpty() && m_controller->context()) {
        if (auto *person = dynamic_cast<Person *>(m_controller->context()->objectForID(start)))
            m_controller->setStartPerson(person);
    }
    const QVariant emblem = settingForKey(K::EmblemImageData);
    if (emblem.isValid() && m_emblemView)
        m_emblemView->setImage(QImage::fromData(emblem.toByteArray()));
    if (m_titleField) {
        QString title;
        // In this mode the title is the tree's name and the field is locked. The tree may come as
        // an object with a "treeName" property or as a map with that entry, and the object is
        // tried first.
        if (previewPaneMode() == 2) {
            const QVariant tree =
                functionPaneDescription().localFunctionPaneAttributes().value(latin(K::UploadTreeKey));
            const QObject *object = tree.value<QObject *>();
            title = object ? object->property("treeName").toString()
                           : tree.toMap().value(QStringLiteral("treeName")).toString();
            m_titleField->setEnabled(false);
        } else {
            title = settingForKey(K::WebSiteTitle).toString();
            m_titleField->setEnabled(true);
        }
        // A null title means that no name was found, and the field keeps its text. An empty title
        // that is not null clears it.
        if (!title.isNull())
            m_titleField->setText(title);
    }
    const QVariant comment = settingForKey(K::Comment);
    // Plain text must not go through setHtml, which would run its lines together.
    if (comment.isValid() && m_commentView) {
        const QString stored = storedCommentText(comment);
        if (Qt::mightBeRichText(stored))
            m_commentView->setHtml(stored);
        else
            m_commentView->setPlainText(stored);
    }
    for (const char *key : kContactKeys) {
        const QVariant value = settingForKey(key);
        if (value.isValid())
            m_contactFields.value(latin(key))->setText(value.toString());
    }
    // These two boxes are set even without a stored value, since an invalid value converts to
    // false. The switches below are left alone in that case.
    for (const char *key : {K::HideLivingPersonDetails, K::HideInformationsMarkedAsPrivate})
        m_checkBoxes.value(latin(key))->setChecked(settingForKey(key).toBool());
    for (const char *key : kSwitchKeys) {
        const QVariant value = settingForKey(key);
        if (value.isValid())
            m_checkBoxes.value(latin(key))->setChecked(value.toBool());
    }
    // The manager gets the theme's stored property values before the controller is told the theme.
    initializeThemesManagerFromUserDefaultsForTheme(theme);
    m_controller->setTheme(theme);
}

void WebSiteExportPreviewPane::savePreviewUserDefaults()
{
    // Without the title field nothing is written, so stored settings are not replaced by blanks.
    // The contact fields and check boxes below are used without a test and must exist whenever the
    // title field does.
    if (!m_titleField)
        return;
    QString theme;
    if (m_themesList && !m_themesList->selectedItems().isEmpty())
        theme = m_themesList->selectedItems().last()->data(Qt::UserRole).toString();
    setSetting(theme.isEmpty() ? QVariant() : QVariant(theme), K::Theme);
    setSetting(m_titleField->text().trimmed(), K::WebSiteTitle);
    Person *start = m_controller->startPerson();
    setSetting(start ? QVariant(start->objectIDString()) : QVariant(), K::StartPersonObjectIDString);
    QVariant emblem;
    // The picture is stored as PNG bytes, which lose nothing and which QImage::fromData reads back
    // on loading. With no picture the value stays invalid.
    if (m_emblemView && !m_emblemView->image().isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_emblemView->image().save(&buffer, "PNG");
        emblem = bytes;
    }
    setSetting(emblem, K::EmblemImageData);
    // A missing table and an empty one both give an empty list, which reads back as nullopt, just
    // as if nothing had been stored.
    const auto rows = [](const WebSiteExportPaneTableViewController *table) {
        QVariantList list;
        if (table) {
            for (const QVariantMap &row : table->data())
                list.append(row);
        }
        return list;
    };
    setSetting(rows(m_languagesTable), K::LanguagesToExportDictionaries);
    setSetting(rows(m_personTable), K::PersonPageSubsectionDictionaries);
    setSetting(rows(m_familyTable), K::FamilyPageSubsectionDictionaries);
    setSetting(rows(m_statisticsTable), K::StatisticsPageContentsDictionaries);
    // The comment as HTML text: readable, and nothing that is loaded as an object graph.
    if (m_commentView)
        setSetting(
            m_commentView->toPlainText().trimmed().isEmpty() ? QVariant() : QVariant(m_commentView->toHtml()),
            K::Comment);
    for (const char *key : kContactKeys)
        setSetting(m_contactFields.value(latin(key))->text(), key);
    for (const char *key : {K::HideLivingPersonDetails, K::HideInformationsMarkedAsPrivate})
        setSetting(m_checkBoxes.value(latin(key))->isChecked(), key);
    for (const char *key : kSwitchKeys)
        setSetting(m_checkBoxes.value(latin(key))->isChecked(), key);
    // The values are filed under the manager's own theme and not under the name picked from the
    // list above, because the current values belong to the manager.
    saveThemesManagerUserDefaultsForTheme(m_controller->themesManager()->theme());
}

// Only properties that the theme lists are looked up, so a stored value whose property is gone
// from the theme is ignored. The collected map replaces the manager's values as a whole; a theme
// with nothing stored ends up with an empty map.
void WebSiteExportPreviewPane::initializeThemesManagerFromUserDefaultsForTheme(const QString &theme)
{
    QVariantMap values;
    for (const QVariant &group : WebSiteExportThemesManager::propertiesForTheme(theme)) {
        for (const QVariant &entry : group.toMap().value(QStringLiteral("GroupItems")).toList()) {
            const QString name = entry.toMap().value(QStringLiteral("LocalizedNameKey")).toString();
            const QString key = keyForSavingInPaneUserDefaults(theme, name);
            if (name.isEmpty() || key.isEmpty())
                continue;
            const QVariant value = valueForKey(key);
            if (value.isValid())
                values.insert(name, value);
        }
    }
    m_controller->themesManager()->setCurrentPropertyValues(values);
}

// Writes what the map holds and erases nothing: a property missing from the map keeps its stored
// value. That is why removing or resetting a property has to clear the stored key itself.
void WebSiteExportPreviewPane::saveThemesManagerUserDefaultsForTheme(const QString &theme)
{
    const QVariantMap values = m_controller->themesManager()->currentPropertyValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString key = keyForSavingInPaneUserDefaults(theme, it.key());
        if (!key.isEmpty() && it.value().isValid())
            setValueForKey(it.value(), key);
    }
}
