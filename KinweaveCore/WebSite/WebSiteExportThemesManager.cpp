#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "KinweaveCore/WebSite/WebSiteExportController.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {
QString themePath(const QString &theme)
{
    return QLatin1String(WebSiteExportThemesManager::themesFolder) + QLatin1Char('/') + theme;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isColour(const QString &value)
{
    static const QRegularExpression colour(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    return colour.match(value).hasMatch();
}

// The value as the property's type allows it in CSS, or an empty text.
QString cssValue(const QVariantMap &item, const QVariant &value)
{
    const QString type = item.value(QStringLiteral("Type")).toString();
    if (type == QLatin1String("Color")) {
        const QString text = value.toString().trimmed();
        return isColour(text) ? text.toLower() : QString();
    }
    if (type == QLatin1String("Number")) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        const double low = item.value(QStringLiteral("MinValue"), 0).toDouble();
        const double high = item.value(QStringLiteral("MaxValue"), 100).toDouble();
        if (!ok || !(number >= low && number <= high))
            return QString();
        return QString::number(number, 'g', 6) + item.value(QStringLiteral("Unit")).toString();
    }
    return QString();
}

bool isCssName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^--[a-z][a-z0-9-]*$"));
    return pattern.match(name).hasMatch();
}
} // namespace

WebSiteExportThemesManager::WebSiteExportThemesManager(WebSiteExportController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
}

QStringList WebSiteExportThemesManager::availableThemes()
{
    static const QStringList themes = [] {
        QStringList names;
        const QStringList folders =
            QDir(QLatin1String(themesFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &folder : folders) {
            if (QFile::exists(infoPlistURLForTheme(folder))
                && QFile::exists(themePath(folder) + QLatin1Char('/') + QLatin1String(pageTemplateFileName)))
                names.append(folder);
        }
        std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return infoForTheme(a).value(QStringLiteral("Order")).toInt()
                < infoForTheme(b).value(QStringLiteral("Order")).toInt();
        });
        return names;
    }();
    return themes;
}

bool WebSiteExportThemesManager::isAvailableTheme(const QString &theme)
{
    return !theme.isEmpty() && availableThemes().contains(theme);
}

QString WebSiteExportThemesManager::imageFolderURLForTheme(const QString &theme)
{
    return isAvailableTheme(theme) ? themePath(theme) : QString();
}

QString WebSiteExportThemesManager::infoPlistURLForTheme(const QString &theme)
{
    // Names come from the folder list; a name with a path in it is no theme.
    if (theme.isEmpty() || theme.contains(QLatin1Char('/')) || theme.startsWith(QLatin1Char('.')))
        return QString();
    return themePath(theme) + QLatin1Char('/') + QLatin1String(infoFileName);
}

QVariantMap WebSiteExportThemesManager::infoForTheme(const QString &theme)
{
    const QString path = infoPlistURLForTheme(theme);
    if (path.isEmpty())
        return {};
    return QJsonDocument::fromJson(readText(path).toUtf8()).toVariant().toMap();
}

QVariantList WebSiteExportThemesManager::propertiesForTheme(const QString &theme)
{
    return infoForTheme(theme).value(QStringLiteral("Properties")).toList();
}

QString WebSiteExportThemesManager::pageTemplateForTheme(const QString &theme)
{
    return isAvailableTheme(theme)
        ? readText(themePath(theme) + QLatin1Char('/') + QLatin1String(pageTemplateFileName))
        : QString();
}

QString WebSiteExportThemesManager::styleSheetForTheme(const QString &theme)
{
    // The rules every theme shares come first; the theme's own colours, shapes and rules follow.
    return isAvailableTheme(theme)
        ? readText(QLatin1String(themesFolder) + QLatin1Char('/') + QLatin1String(sharedStyleSheetFileName))
            + readText(themePath(theme) + QLatin1Char('/') + QLatin1String(styleSheetFileName))
        : QString();
}

QString WebSiteExportThemesManager::theme() const
{
    return m_controller ? m_controller->theme() : QString();
}

QString WebSiteExportThemesManager::cssVariablesForTheme(const QString &theme) const
{
    QString declarations;
    for (const QVariant &group : propertiesForTheme(theme)) {
        for (const QVariant &entry : group.toMap().value(QStringLiteral("GroupItems")).toList()) {
            const QVariantMap item = entry.toMap();
            const QString name = item.value(QStringLiteral("CssVariable")).toString();
            if (!isCssName(name))
                continue;
            const QString key = item.value(QStringLiteral("LocalizedNameKey")).toString();
            QString value = m_currentPropertyValues.contains(key)
                ? cssValue(item, m_currentPropertyValues.value(key))
                : QString();
            if (value.isEmpty())
                value = cssValue(item, item.value(QStringLiteral("DefaultValue")));
            if (!value.isEmpty())
                declarations += QStringLiteral("  %1: %2;\n").arg(name, value);
        }
    }
    return declarations.isEmpty() ? QString() : QStringLiteral(":root {\n%1}\n").arg(declarations);
}
