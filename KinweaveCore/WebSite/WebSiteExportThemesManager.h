#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class WebSiteExportController;

// The themes a family web site can be written in, and the property values the user set for the
// current one. A theme is a folder of the program's resources ("WebSiteThemes/<name>") holding its
// picture "ThemeThumbnail.png", its information file "Info.json" (its name key "ThemeNameKey", its
// place in the list "Order" and its properties "Properties") and its page template and style
// sheet.
class WebSiteExportThemesManager : public QObject
{
    Q_OBJECT
public:
    static constexpr char themesFolder[] = ":/data/WebSiteThemes";
    static constexpr char thumbnailFileName[] = "ThemeThumbnail.png";
    static constexpr char infoFileName[] = "Info.json";
    static constexpr char pageTemplateFileName[] = "Page.html";
    static constexpr char styleSheetFileName[] = "Style.css";
    // Beside the themes' folders: the rules they all share.
    static constexpr char sharedStyleSheetFileName[] = "Common.css";
    static constexpr char defaultThemeName[] = "Water";

    explicit WebSiteExportThemesManager(WebSiteExportController *controller, QObject *parent = nullptr);

    WebSiteExportController *webSiteExportController() const { return m_controller; }

    // Theme names in list order (the default theme first).
    static QStringList availableThemes();
    static bool isAvailableTheme(const QString &theme);
    // The theme's folder (its pictures are there) and its information file; empty for no theme.
    static QString imageFolderURLForTheme(const QString &theme);
    static QString infoPlistURLForTheme(const QString &theme);
    static QVariantMap infoForTheme(const QString &theme);
    // Groups ("GroupName", "GroupItems"); each item has "Type" ("Color" or "Number"),
    // "LocalizedNameKey", "DefaultValue", "MinValue", "MaxValue" and "CssVariable". Empty when the
    // theme has none.
    static QVariantList propertiesForTheme(const QString &theme);
    // The theme's page template and style sheet, empty when it has none.
    static QString pageTemplateForTheme(const QString &theme);
    static QString styleSheetForTheme(const QString &theme);

    // The theme of the controller.
    QString theme() const;
    // Values the user set, by "LocalizedNameKey"; a property without one uses its default.
    QVariantMap currentPropertyValues() const { return m_currentPropertyValues; }
    void setCurrentPropertyValues(const QVariantMap &values) { m_currentPropertyValues = values; }

    // CSS custom property declarations (":root { … }") of the theme's properties with the current
    // values; a value that is not of its type (a colour that is no "#rrggbb", a number out of range)
    // gives the default instead, so nothing the settings hold reaches the style sheet unchecked.
    QString cssVariablesForTheme(const QString &theme) const;

private:
    QPointer<WebSiteExportController> m_controller;
    QVariantMap m_currentPropertyValues;
};
