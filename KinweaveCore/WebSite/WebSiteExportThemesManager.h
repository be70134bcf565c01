#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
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
    // Groups ("GroupName", "GroupItems"); each item has "Type" ("Color", "ColorWithAlpha",
    // "Integer", "Float", "Option" or "Image"), "LocalizedNameKey", "DefaultValue" and "CssVariable";
    // numbers add "MinValue", "MaxValue" and "Unit", options "Options" (each with
    // "LocalizedNameKey" and "CssValue"), pictures "Settings" (see below). Empty when the theme has
    // none.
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

    // Pictures of Image properties: "ThemePropertyImage_<theme>_<md5>.<jpg|png>" in the folder
    // "ThemesPropertyImages" of the program's folder of the user's data. An image value holds
    // "ImagePath" (absent without a picture), "ImagePosition" and "ImageRepeat" (indexes of the
    // item's "Settings" options) and "ImageSizeX", "ImageSizeY", "ImageSizeXUnit" and
    // "ImageSizeYUnit" (0 auto, 1 pixels, 2 percent).
    static QString themePropertyImagesFolder();
    // The theme's name as one part of a file name: no folder and no path in it.
    static QString fileNamePartForTheme(const QString &theme);
    // Writes the picture for the theme (as PNG when it has see-through parts, which JPEG would lose,
    // as JPEG otherwise) under the MD5 digest of its bytes, replacing atomically; the same picture
    // gives the same file. Answers its path, or nothing with the reason in error.
    static QString storeThemePropertyImage(
        const QImage &image, const QString &theme, QString *error = nullptr);
    // The path when it names one of those pictures (in that folder, named that way, there); empty
    // otherwise, so a value can never bring another file into the site.
    static QString checkedThemePropertyImagePath(const QVariant &path);
    // The stored pictures the theme's current values use, by the name they get beside the site's
    // style sheet.
    QList<QPair<QString, QString>> themeImageFilesForTheme(const QString &theme) const;

private:
    QPointer<WebSiteExportController> m_controller;
    QVariantMap m_currentPropertyValues;
};
