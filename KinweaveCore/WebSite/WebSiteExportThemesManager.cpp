/*
 * Finds the themes in the themes folder, reads their information files, and turns property values
 * into CSS custom properties and picture files for an exported site. A theme counts once its
 * folder holds both an information file and a page template. Values are checked by type before
 * they reach the style sheet, and a refused value gives way to the theme's default. Pictures are
 * stored under a name ending in a digest and checked again when used. The CSS and the list of
 * files to copy both read m_currentPropertyValues and build site names with the same helper, so
 * they agree.
 */
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "KinweaveCore/WebSite/WebSiteExportController.h"

#include "platform/ShareService.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QSaveFile>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"

#include <cmath>

#include <algorithm>

namespace {
// Joins without checking the name, so callers must do that first: infoPlistURLForTheme refuses
// names with a path, and the others use listed folder names or ask isAvailableTheme.
QString themePath(const QString &theme)
{
    return QLatin1String(WebSiteExportThemesManager::themesFolder) + QLatin1Char('/') + theme;
}

// A file that cannot be opened and an empty file look the same to the caller: both give an empty
// text.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A unit or keyword the theme's own information file gives; still only letters and "%".
bool isCssUnit(const QString &unit)
{
    // Zero letters are allowed, as a plain number such as 1.5 needs no unit; capitals are not, so
    // "PX" is refused.
    static const QRegularExpression pattern(QStringLiteral("^[a-z%]{0,4}$"));
    return pattern.match(unit).hasMatch();
}

// A value the theme's information file offers for an option: words, numbers, commas and quoted
// font names, nothing that ends a declaration or opens a block, a comment or a link.
bool isCssOptionValue(const QString &value)
{
    // Brackets are let through for values such as rgb(0, 0, 0), which is why "url" has to be
    // refused separately. That test looks anywhere in the text, so a font name such as "Curly" is
    // refused too. Font names need double quotes, as single ones are not in the set.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9 .,%#\"()-]{1,120}$"));
    return pattern.match(value).hasMatch() && !value.contains(QLatin1String("url"), Qt::CaseInsensitive)
        && !value.contains(QLatin1String("expression"), Qt::CaseInsensitive);
}

bool readNumber(const QVariant &value, double *number)
{
    // Booleans and lists convert to numbers too; only numbers and number texts are numbers here.
    const int type = value.typeId();
    if (type == QMetaType::Bool || type == QMetaType::QVariantList || type == QMetaType::QVariantMap)
        return false;
    // Texts such as "inf" and "nan" convert successfully, hence the extra test for a finite
    // number.
    bool ok = false;
    *number = value.toDouble(&ok);
    return ok && std::isfinite(*number);
}

bool readInteger(const QVariant &value, int *integer)
{
    // Drops the fraction towards zero, so 2.9 gives 2. The bounds keep the conversion to int
    // defined, and on failure the caller's integer keeps its earlier value.
    double number = 0;
    if (!readNumber(value, &number) || number < -1e9 || number > 1e9)
        return false;
    *integer = int(number);
    return true;
}

// Accepts whole numbers from 0 to count - 1 and refuses the rest instead of rounding: with a count
// of 3, 2 passes while 1.5 and 3 fail. A count of 0 refuses everything.
bool readIndex(const QVariant &value, qsizetype count, int *index)
{
    double number = 0;
    if (!readNumber(value, &number) || number != std::floor(number) || number < 0 || number >= double(count))
        return false;
    *index = int(number);
    return true;
}

// An option is stored as its place in the list, not as its CSS text: 1 picks the CssValue of the
// second entry. An index outside the list or a refused CssValue gives an empty text, which callers
// take as the sign to try the default.
QString optionCssValue(const QVariantList &options, const QVariant &value)
{
    int index = 0;
    if (!readIndex(value, options.size(), &index))
        return QString();
    const QString css = options.at(index).toMap().value(QStringLiteral("CssValue")).toString();
    return isCssOptionValue(css) ? css : QString();
}

// A number of the type within the item's range, with the item's unit; empty when it is none.
QString numberCssValue(const QVariantMap &item, const QVariant &value, bool integer)
{
    double number = 0;
    if (!readNumber(value, &number))
        return QString();
    const double low = item.value(QStringLiteral("MinValue"), 0).toDouble();
    const double high = item.value(QStringLiteral("MaxValue"), 100).toDouble();
    // The fraction goes before the range is tested, so with a maximum of 100 an integer item takes
    // 100.9 as 100, while a float item refuses it.
    if (integer)
        number = std::trunc(number);
    // A number out of range is refused, not moved to the nearest bound, so cssVariablesForTheme
    // falls back to the default. Written this way round, the test also fails for a bound that is
    // not a number.
    if (!(number >= low && number <= high))
        return QString();
    const QString unit = item.value(QStringLiteral("Unit")).toString();
    if (!isCssUnit(unit))
        return QString();
    return (integer ? QString::number(qint64(number)) : QString::number(number, 'g', 6)) + unit;
}

// The value as the property's type allows it in CSS, or an empty text. Colours are written again
// from the colour they name, so no text of the value itself reaches the style sheet.
QString cssValue(const QVariantMap &item, const QVariant &value)
{
    const QString type = item.value(QStringLiteral("Type")).toString();
    if (type == QLatin1String("Color")) {
        if (value.typeId() != QMetaType::QString)
            return QString();
        static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        const QString text = value.toString().trimmed();
        return hex.match(text).hasMatch() ? BRDrawing_ColorsHelper::hexStringFromPlattformColor(
                   BRDrawing_ColorsHelper::plattformColorFromHexString(text))
                                          : QString();
    }
    if (type == QLatin1String("ColorWithAlpha")) {
        if (value.typeId() != QMetaType::QString)
            return QString();
        return BRDrawing_ColorsHelper::CSSRGBAStringFromPlattformColor(
            BRDrawing_ColorsHelper::plattformColorFromCSSRGBAString(value.toString()));
    }
    if (type == QLatin1String("Integer"))
        return numberCssValue(item, value, true);
    if (type == QLatin1String("Float") || type == QLatin1String("Number"))
        return numberCssValue(item, value, false);
    if (type == QLatin1String("Option"))
        return optionCssValue(item.value(QStringLiteral("Options")).toList(), value);
    // An unknown type writes nothing. "Image" would end here too, so cssVariablesForTheme handles
    // it before calling this function.
    return QString();
}

// The name goes into the style sheet as it stands, so it must be a plain lower-case custom
// property: "--accent-2" passes, "--Accent" and "--2nd" do not.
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

// The list is built on the first call and kept while the program runs, so a folder added later is
// not seen.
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
        // Themes with an equal Order keep the sequence of the folder listing, as the sort is
        // stable; one without an Order counts as 0.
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

// Must not ask isAvailableTheme: availableThemes calls this while its static list is still being
// built, and would be entered again. The file is read and parsed on each call, and one that is
// missing or is not a JSON object gives an empty map.
QVariantMap WebSiteExportThemesManager::infoForTheme(const QString &theme)
{
    const QString path = infoPlistURLForTheme(theme);
    if (path.isEmpty())
        return {};
    return QJsonDocument::fromJson(readText(path).toUtf8()).toVariant().toMap();
}

// The list holds groups, each with its properties under GroupItems. A property's LocalizedNameKey
// is also the key of its value in m_currentPropertyValues.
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

// Between CSS rules of equal weight the later one wins, so this order lets a theme override the
// shared rules.
QString WebSiteExportThemesManager::styleSheetForTheme(const QString &theme)
{
    // The rules every theme shares come first; the theme's own colours, shapes and rules follow.
    return isAvailableTheme(theme)
        ? readText(QLatin1String(themesFolder) + QLatin1Char('/') + QLatin1String(sharedStyleSheetFileName))
            + readText(themePath(theme) + QLatin1Char('/') + QLatin1String(styleSheetFileName))
        : QString();
}

// Without a controller the name is empty, which isAvailableTheme refuses.
QString WebSiteExportThemesManager::theme() const
{
    return m_controller ? m_controller->theme() : QString();
}

namespace {
const QString kImagePath = QStringLiteral("ImagePath");

// The site's name of a stored picture: only its digest and kind, nothing of the theme's name.
QString assetNameForImage(const QString &path)
{
    // The digest is the part after the last underscore, up to the first dot:
    // "ThemePropertyImage_My_Theme_<digest>.png" becomes "theme-image-<digest>.png", however many
    // underscores the theme's name has.
    const QString name = QFileInfo(path).fileName();
    const QString digest = name.section(QLatin1Char('_'), -1).section(QLatin1Char('.'), 0, 0);
    return QStringLiteral("theme-image-") + digest + QLatin1Char('.') + QFileInfo(path).suffix();
}

// Looks at the pixels because an alpha channel alone proves nothing: a picture whose pixels are
// all opaque can still be stored as JPEG. The conversion to ARGB32 is what allows each line to be
// read as QRgb.
bool hasSeeThroughPixels(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

QVariant settingDefault(const QVariantMap &settings, const char *key)
{
    return settings.value(QLatin1String(key)).toMap().value(QStringLiteral("DefaultValue"));
}

// One size of a picture: auto, pixels or percent, the number kept within sensible bounds.
QString imageSizeCss(
    const QVariantMap &value, const QVariantMap &settings, const char *sizeKey, const char *unitKey)
{
    // Unit 0 is auto, 1 pixels and 2 percent. A unit that cannot be read falls back to the
    // setting's default, then to auto.
    int unit = 0;
    if (!readIndex(value.value(QLatin1String(unitKey)), 3, &unit)
        && !readIndex(settingDefault(settings, unitKey), 3, &unit))
        unit = 0;
    if (unit == 0)
        return QStringLiteral("auto");
    int size = 0;
    if (!readInteger(value.value(QLatin1String(sizeKey)), &size))
        readInteger(settingDefault(settings, sizeKey), &size);
    // Unlike numberCssValue, this moves a size to the nearest bound: 12000 becomes 10000px or
    // 1000%, and -5 becomes 0. With neither a size nor a default, it stays 0.
    size = std::clamp(size, 0, unit == 1 ? 10000 : 1000);
    return QString::number(size) + (unit == 1 ? QStringLiteral("px") : QStringLiteral("%"));
}

// DefaultValue is an index into the same Options as the value, so both go through optionCssValue.
// If neither fits, the result is empty and imageDeclarations leaves the line out.
QString imageOptionCss(const QVariantMap &value, const QVariantMap &settings, const char *key)
{
    const QVariantMap setting = settings.value(QLatin1String(key)).toMap();
    const QVariantList options = setting.value(QStringLiteral("Options")).toList();
    const QString chosen = optionCssValue(options, value.value(QLatin1String(key)));
    return chosen.isEmpty() ? optionCssValue(options, setting.value(QStringLiteral("DefaultValue"))) : chosen;
}
// The picture and its placement, each as a custom property of its own: the picture's beside the
// style sheet in the site, none without one.
QString imageDeclarations(const QString &name, const QVariantMap &item, const QVariantMap &value)
{
    const QVariantMap settings = item.value(QStringLiteral("Settings")).toMap();
    const QString path = WebSiteExportThemesManager::checkedThemePropertyImagePath(value.value(kImagePath));
    QString out = QStringLiteral("  %1: %2;\n")
                      .arg(name,
                          path.isEmpty() ? QStringLiteral("none")
                                         : QStringLiteral("url(\"%1\")").arg(assetNameForImage(path)));
    const QString repeat = imageOptionCss(value, settings, "ImageRepeat");
    if (!repeat.isEmpty())
        out += QStringLiteral("  %1-repeat: %2;\n").arg(name, repeat);
    const QString position = imageOptionCss(value, settings, "ImagePosition");
    if (!position.isEmpty())
        out += QStringLiteral("  %1-position: %2;\n").arg(name, position);
    // Passing the arguments in one call fills the markers in a single pass, so a percent sign in a
    // size is not taken for another marker.
    out += QStringLiteral("  %1-size: %2 %3;\n")
               .arg(name, imageSizeCss(value, settings, "ImageSizeX", "ImageSizeXUnit"),
                   imageSizeCss(value, settings, "ImageSizeY", "ImageSizeYUnit"));
    return out;
}
} // namespace

QString WebSiteExportThemesManager::themePropertyImagesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Kinweave/ThemesPropertyImages");
}

QString WebSiteExportThemesManager::fileNamePartForTheme(const QString &theme)
{
    // An underscore separates the name from the digest; one in the name stays harmless, as the
    // digest is read from the end.
    const QString safe = ShareService::safeFileName(theme);
    // The fallback keeps the name part from being empty, since checkedThemePropertyImagePath
    // requires at least one character between the prefix and the digest.
    return safe.isEmpty() ? QStringLiteral("Theme") : safe;
}

QString WebSiteExportThemesManager::storeThemePropertyImage(
    const QImage &image, const QString &theme, QString *error)
{
    if (image.isNull()) {
        if (error)
            *error = tr("The picture could not be read.");
        return QString();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so pictures with see-through pixels become PNG and others the
    // smaller JPEG.
    const bool png = hasSeeThroughPixels(image);
    const bool encoded = png ? image.save(&buffer, "PNG")
                             : image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90);
    const QString folder = themePropertyImagesFolder();
    if (!encoded || bytes.isEmpty() || !QDir().mkpath(folder)) {
        if (error)
            *error = tr("The picture could not be stored in %1.").arg(folder);
        return QString();
    }
    // The digest is taken from the encoded bytes, not the pixels, and is written as 32 lower-case
    // hex digits, the form checkedThemePropertyImagePath expects.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    const QString path = folder + QStringLiteral("/ThemePropertyImage_") + fileNamePartForTheme(theme)
        + QLatin1Char('_') + digest + (png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    // The same digest is the same picture: nothing to write again.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == bytes.size())
        return path;
    // Also reached when a file of this name has another size, for example one cut short. QSaveFile
    // puts the new content in place only on commit, so a failed write leaves the earlier file as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = tr("The picture could not be written to %1: %2").arg(path, file.errorString());
        return QString();
    }
    return path;
}

QString WebSiteExportThemesManager::checkedThemePropertyImagePath(const QVariant &path)
{
    if (path.typeId() != QMetaType::QString)
        return QString();
    // Mirrors the name storeThemePropertyImage builds; a change to the prefix, digest or file
    // types there must be made here too, or stored pictures are no longer accepted.
    static const QRegularExpression name(
        QStringLiteral("^ThemePropertyImage_[^/]+_[0-9a-f]{32}\\.(jpg|png)$"));
    const QFileInfo file(path.toString());
    if (!file.isAbsolute() || !name.match(file.fileName()).hasMatch() || !file.isFile())
        return QString();
    // Both sides are compared with links resolved: a data folder reached through a link still
    // matches, while a link inside it that points elsewhere does not. The file must lie directly
    // in the folder, not below it.
    const QString folder = QFileInfo(themePropertyImagesFolder()).canonicalFilePath();
    if (folder.isEmpty() || QFileInfo(file.canonicalFilePath()).absolutePath() != folder)
        return QString();
    return file.canonicalFilePath();
}

// Gives pairs of stored path and site name. A picture used by two properties is listed twice under
// the same site name, so whoever copies the files must cope with repeats.
QList<QPair<QString, QString>> WebSiteExportThemesManager::themeImageFilesForTheme(const QString &theme) const
{
    QList<QPair<QString, QString>> files;
    for (const QVariant &group : propertiesForTheme(theme)) {
        for (const QVariant &entry : group.toMap().value(QStringLiteral("GroupItems")).toList()) {
            const QVariantMap item = entry.toMap();
            if (item.value(QStringLiteral("Type")).toString() != QLatin1String("Image"))
                continue;
            const QString key = item.value(QStringLiteral("LocalizedNameKey")).toString();
            const QString path =
                checkedThemePropertyImagePath(m_currentPropertyValues.value(key).toMap().value(kImagePath));
            if (!path.isEmpty())
                files.append({path, assetNameForImage(path)});
        }
    }
    return files;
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
            if (item.value(QStringLiteral("Type")).toString() == QLatin1String("Image")) {
                declarations += imageDeclarations(name, item, m_currentPropertyValues.value(key).toMap());
                continue;
            }
            // A value that is unset or refused is replaced by the default, which passes the same
            // checks. If that fails as well, the property gets no line: an Integer item with
            // maximum 20, value 50 and default 16 is written as 16 plus its unit.
            QString value = m_currentPropertyValues.contains(key)
                ? cssValue(item, m_currentPropertyValues.value(key))
                : QString();
            if (value.isEmpty())
                value = cssValue(item, item.value(QStringLiteral("DefaultValue")));
            if (!value.isEmpty())
                declarations += QStringLiteral("  %1: %2;\n").arg(name, value);
        }
    }
    // Without any declaration the result is empty, not an empty :root block.
    return declarations.isEmpty() ? QString() : QStringLiteral(":root {\n%1}\n").arg(declarations);
}
