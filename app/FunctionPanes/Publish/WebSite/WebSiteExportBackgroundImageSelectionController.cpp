/*
 * Lets the user pick a background picture and its placement for one web site theme property, in a
 * file panel with extra controls beside the files. Changes apply while the panel is open: storing
 * a browsed picture and using a control both end in propertyChanged, which passes the whole value
 * to the properties view controller. Opening saves the previous value and a copy of its picture,
 * because browsing can delete the picture it replaces; cancelling relies on both.
 * m_propertyImagePath names the picture in use and must change before the earlier file is removed.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportBackgroundImageSelectionController.h"

#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPaneTableViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertiesViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertyView.h"

#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "platform/Localization.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr char kTable[] = "CoreWebSiteExport";
const QString kImagePath = QStringLiteral("ImagePath");

QString text(const char *key)
{
    return L(kTable, key);
}
} // namespace

WebSiteExportBackgroundImageSelectionController::WebSiteExportBackgroundImageSelectionController(
    WebSiteExportPropertyView *propertyView, const QVariantMap &propertyItem)
    : m_propertyView(propertyView)
    , m_propertiesViewController(propertyView ? propertyView->propertiesViewController() : nullptr)
    , m_propertyItem(propertyItem)
{
}

WebSiteExportBackgroundImageSelectionController::~WebSiteExportBackgroundImageSelectionController() = default;

WebSiteExportPropertiesViewController *
WebSiteExportBackgroundImageSelectionController::propertiesViewController() const
{
    return m_propertiesViewController;
}

QString WebSiteExportBackgroundImageSelectionController::theme() const
{
    const WebSiteExportThemesManager *manager =
        m_propertiesViewController ? m_propertiesViewController->webSiteExportThemesManager() : nullptr;
    return manager ? manager->theme() : QString();
}

// The localization key of the item's name doubles as the key of its value among the theme's
// properties, so changing it would detach values already held.
QString WebSiteExportBackgroundImageSelectionController::key() const
{
    return m_propertyItem.value(QStringLiteral("LocalizedNameKey")).toString();
}

// An empty map stands both for no manager and for no value yet. loadSettings then shows the
// defaults, and storeOldSettings notes that there was no value to bring back.
QVariantMap WebSiteExportBackgroundImageSelectionController::currentValue() const
{
    const WebSiteExportThemesManager *manager =
        m_propertiesViewController ? m_propertiesViewController->webSiteExportThemesManager() : nullptr;
    return manager ? manager->currentPropertyValues().value(key()).toMap() : QVariantMap();
}

QVariantMap WebSiteExportBackgroundImageSelectionController::setting(const char *name) const
{
    return m_propertyItem.value(QStringLiteral("Settings")).toMap().value(QLatin1String(name)).toMap();
}

void WebSiteExportBackgroundImageSelectionController::openBackgoundImageSelectionSheet()
{
    WebSiteExportPreviewPane *pane =
        m_propertiesViewController ? m_propertiesViewController->webSiteExportPreviewPane() : nullptr;
    auto *panel = new QFileDialog(pane ? pane->windowForAlerts() : nullptr);
    panel->setObjectName(QStringLiteral("backgroundImageSelectionPanel"));
    panel->setWindowTitle(text("_WebSiteExport_Properties_ChooseImageTitle"));
    // The placement controls go into the panel's own grid layout, which Qt's widget dialog shows
    // and a native dialog would not.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(QStringLiteral("*.png *.jpg *.jpeg"));
    // Closing deletes the panel and with it this controller, its child by then. One controller
    // therefore serves one opening, and m_ended is never set back.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    m_openPanel = panel;
    // The placement beside the files, over the panel's whole height.
    if (auto *grid = qobject_cast<QGridLayout *>(panel->layout()))
        grid->addWidget(setupAccessoryView(), 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    // Lives as long as the panel, even when its editor goes first.
    setParent(panel);
    // Must come before browsing is connected: the first picture browsed to can already remove the
    // old file and replace the value.
    storeOldSettings();
    connect(panel, &QFileDialog::currentChanged, this,
        &WebSiteExportBackgroundImageSelectionController::handleImageURL);
    connect(panel, &QDialog::finished, this, &WebSiteExportBackgroundImageSelectionController::panelDidEnd);
    panel->open();
}

QWidget *WebSiteExportBackgroundImageSelectionController::setupAccessoryView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("backgroundImageAccessoryView"));
    view->setMinimumWidth(300);
    auto *grid = new QGridLayout(view);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto label = [&](const char *key, int row) {
        auto *l = new QLabel(text(key));
        grid->addWidget(l, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto optionsPopUp = [&](const char *name, const char *objectName) {
        auto *popUp = new QComboBox;
        popUp->setObjectName(QLatin1String(objectName));
        // What gets stored is the index, so the order of the options gives saved numbers their
        // meaning; reordering them changes what existing values show.
        for (const QVariant &option : setting(name).value(QStringLiteral("Options")).toList())
            popUp->addItem(L(kTable, option.toMap().value(QStringLiteral("LocalizedNameKey")).toString()));
        // activated is emitted for user choices only, so filling the controls with setCurrentIndex
        // does not send a change back.
        connect(popUp, &QComboBox::activated, this,
            &WebSiteExportBackgroundImageSelectionController::propertyChanged);
        return popUp;
    };
    const auto unitPopUp = [&](const char *objectName) {
        auto *popUp = new QComboBox;
        popUp->setObjectName(QLatin1String(objectName));
        // The order matters: enableSizeFields takes index 0 as the automatic size, and the index
        // is what propertyChanged passes on as the unit.
        popUp->addItems({text("_WebSiteExport_Properties_PageBackgroundImageSizeUnit_Auto"),
            text("_WebSiteExport_Properties_PageBackgroundImageSizeUnit_Pixel"),
            text("_WebSiteExport_Properties_PageBackgroundImageSizeUnit_Percent")});
        connect(popUp, &QComboBox::activated, this,
            &WebSiteExportBackgroundImageSelectionController::propertyChanged);
        return popUp;
    };
    const auto sizeField = [&](const char *objectName) {
        auto *field = new QLineEdit;
        field->setObjectName(QLatin1String(objectName));
        // With a validator, Qt emits editingFinished only for acceptable input, so emptying a
        // field sends nothing by itself. If another control changes meanwhile, propertyChanged
        // reads the empty field as 0.
        field->setValidator(new QIntValidator(0, 100000, field));
        connect(field, &QLineEdit::editingFinished, this,
            &WebSiteExportBackgroundImageSelectionController::propertyChanged);
        return field;
    };
    label("_WebSiteExport_Properties_PageBackgroundImageRepeatKey", 0);
    m_repeatPopUpButton = optionsPopUp("ImageRepeat", "repeatPopUpButton");
    grid->addWidget(m_repeatPopUpButton, 0, 1, 1, 2);
    label("_WebSiteExport_Properties_PageBackgroundImagePositionKey", 1);
    m_positionPopUpButton = optionsPopUp("ImagePosition", "positionPopUpButton");
    grid->addWidget(m_positionPopUpButton, 1, 1, 1, 2);
    label("_WebSiteExport_Properties_PageBackgroundImageWidthKey", 2);
    m_imageSizeXTextField = sizeField("imageSizeXTextField");
    m_imageSizeXUnitPopUpButton = unitPopUp("imageSizeXUnitPopUpButton");
    grid->addWidget(m_imageSizeXTextField, 2, 1);
    grid->addWidget(m_imageSizeXUnitPopUpButton, 2, 2);
    label("_WebSiteExport_Properties_PageBackgroundImageHeightKey", 3);
    m_imageSizeYTextField = sizeField("imageSizeYTextField");
    m_imageSizeYUnitPopUpButton = unitPopUp("imageSizeYUnitPopUpButton");
    grid->addWidget(m_imageSizeYTextField, 3, 1);
    grid->addWidget(m_imageSizeYUnitPopUpButton, 3, 2);
    auto *reset = new QPushButton(text("_WebSiteExport_Properties_PageBackgroundImage_ResetToDefaults"));
    reset->setObjectName(QStringLiteral("resetToDefaultsButton"));
    connect(reset, &QPushButton::clicked, this,
        &WebSiteExportBackgroundImageSelectionController::resetToDefaults);
    grid->addWidget(reset, 4, 0, 1, 3, Qt::AlignHCenter);
    grid->setRowStretch(5, 1);
    // Comes last because loadSettings tests only the repeat pop-up, the first control made, and
    // then uses all the others unchecked.
    loadSettings();
    return view;
}

void WebSiteExportBackgroundImageSelectionController::showDefaults()
{
    // A setting without a default gives 0, that is the first option or size 0. Callers must run
    // enableSizeFields afterwards, since the unit indexes set here raise no signal that would do
    // it.
    const auto index = [this](const char *name) {
        return setting(name).value(QStringLiteral("DefaultValue")).toInt();
    };
    m_repeatPopUpButton->setCurrentIndex(index("ImageRepeat"));
    m_positionPopUpButton->setCurrentIndex(index("ImagePosition"));
    m_imageSizeXTextField->setText(QString::number(index("ImageSizeX")));
    m_imageSizeYTextField->setText(QString::number(index("ImageSizeY")));
    m_imageSizeXUnitPopUpButton->setCurrentIndex(index("ImageSizeXUnit"));
    m_imageSizeYUnitPopUpButton->setCurrentIndex(index("ImageSizeYUnit"));
}

void WebSiteExportBackgroundImageSelectionController::enableSizeFields()
{
    m_imageSizeXTextField->setEnabled(m_imageSizeXUnitPopUpButton->currentIndex() != 0);
    m_imageSizeYTextField->setEnabled(m_imageSizeYUnitPopUpButton->currentIndex() != 0);
}

void WebSiteExportBackgroundImageSelectionController::loadSettings()
{
    if (!m_repeatPopUpButton)
        return;
    const QVariantMap value = currentValue();
    if (value.isEmpty()) {
        m_propertyImagePath.clear();
        showDefaults();
    } else {
        // A stored path that does not pass the check comes back empty; the placement is still
        // loaded, and the next propertyChanged then leaves the path out of the value.
        m_propertyImagePath =
            WebSiteExportThemesManager::checkedThemePropertyImagePath(value.value(kImagePath));
        m_positionPopUpButton->setCurrentIndex(value.value(QStringLiteral("ImagePosition")).toInt());
        m_repeatPopUpButton->setCurrentIndex(value.value(QStringLiteral("ImageRepeat")).toInt());
        // Sizes below 1 and values that are no number are shown as 0: -5 becomes "0", 250 stays
        // "250".
        const auto size = [&](const char *name) {
            const int number = value.value(QLatin1String(name)).toInt();
            return QString::number(number < 1 ? 0 : number);
        };
        m_imageSizeXTextField->setText(size("ImageSizeX"));
        m_imageSizeYTextField->setText(size("ImageSizeY"));
        m_imageSizeXUnitPopUpButton->setCurrentIndex(value.value(QStringLiteral("ImageSizeXUnit")).toInt());
        m_imageSizeYUnitPopUpButton->setCurrentIndex(value.value(QStringLiteral("ImageSizeYUnit")).toInt());
    }
    enableSizeFields();
}

void WebSiteExportBackgroundImageSelectionController::storeOldSettings()
{
    const QVariantMap value = currentValue();
    // Kept apart from the saved map because cancelling treats the two cases differently: an old
    // value is set again, while a property that had none is removed.
    m_hadOldSettings = !value.isEmpty();
    m_oldSettingsDictionary = value;
    m_oldPropertyImagePath.clear();
    const QString path = WebSiteExportThemesManager::checkedThemePropertyImagePath(value.value(kImagePath));
    m_oldImagePath = path;
    if (path.isEmpty())
        return;
    const QString folder = WebSiteExportThemesManager::themePropertyImagesFolder();
    QDir().mkpath(folder);
    const QString undo = folder + QStringLiteral("/ThemePropertyUndoImage_")
        + WebSiteExportThemesManager::fileNamePartForTheme(theme()) + QLatin1Char('.')
        + QFileInfo(path).suffix();
    // QFile::copy does not overwrite, so a copy left over under this name would make the new one
    // fail.
    QFile::remove(undo);
    if (QFile::copy(path, undo))
        m_oldPropertyImagePath = undo;
}

void WebSiteExportBackgroundImageSelectionController::handleImageURL(const QString &path)
{
    // Only pictures that are PNG or JPEG inside, whatever their names say.
    QImageReader reader(path);
    const QByteArray format = reader.format();
    // Browsing onto a folder, a picture of another format such as GIF, or one that cannot be
    // decoded changes nothing; the picture and value reached before stay.
    if (!QFileInfo(path).isFile() || (format != "png" && format != "jpeg"))
        return;
    const QImage image = reader.read();
    if (!image.isNull())
        saveImage(image);
}

void WebSiteExportBackgroundImageSelectionController::saveImage(const QImage &image)
{
    QString error;
    const QString stored = WebSiteExportThemesManager::storeThemePropertyImage(image, theme(), &error);
    if (stored.isEmpty()) {
        // The earlier path stays in use after a failure, and the propertyChanged below passes on
        // the value with that path.
        reportFailure(error);
    } else if (stored != m_propertyImagePath) {
        // The new path has to be in place before the removal, because removeImageFile refuses to
        // delete the picture that m_propertyImagePath names.
        const QString earlier = m_propertyImagePath;
        m_propertyImagePath = stored;
        removeImageFile(earlier);
    }
    propertyChanged();
}

void WebSiteExportBackgroundImageSelectionController::removeImageFile(const QString &path) const
{
    // Only our own pictures are ever removed, and none another property still shows.
    const QString checked = WebSiteExportThemesManager::checkedThemePropertyImagePath(path);
    if (checked.isEmpty() || checked == m_propertyImagePath)
        return;
    const WebSiteExportThemesManager *manager =
        m_propertiesViewController ? m_propertiesViewController->webSiteExportThemesManager() : nullptr;
    if (manager) {
        const QVariantMap values = manager->currentPropertyValues();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // The own key is left out because the manager still holds the earlier path under it:
            // saveImage and resetToDefaults remove the file before they call propertyChanged.
            // Counting it would keep every replaced picture.
            if (it.key() != key() && it.value().toMap().value(kImagePath).toString() == checked)
                return;
        }
    }
    QFile::remove(checked);
}

void WebSiteExportBackgroundImageSelectionController::propertyChanged()
{
    if (!m_repeatPopUpButton)
        return;
    // The value is built anew from the controls and not merged with the old one, so everything the
    // property needs must be inserted here. Without a picture the path entry is missing
    // altogether.
    QVariantMap value;
    if (!m_propertyImagePath.isEmpty())
        value.insert(kImagePath, m_propertyImagePath);
    value.insert(QStringLiteral("ImagePosition"), m_positionPopUpButton->currentIndex());
    value.insert(QStringLiteral("ImageRepeat"), m_repeatPopUpButton->currentIndex());
    // The numbers are sent even when their field is disabled, so a width of 300 survives a switch
    // to automatic and is there again when the unit changes back.
    value.insert(QStringLiteral("ImageSizeX"), m_imageSizeXTextField->text().toInt());
    value.insert(QStringLiteral("ImageSizeY"), m_imageSizeYTextField->text().toInt());
    value.insert(QStringLiteral("ImageSizeXUnit"), m_imageSizeXUnitPopUpButton->currentIndex());
    value.insert(QStringLiteral("ImageSizeYUnit"), m_imageSizeYUnitPopUpButton->currentIndex());
    enableSizeFields();
    if (m_propertiesViewController)
        m_propertiesViewController->propertyChangedForKey(key(), value);
}

void WebSiteExportBackgroundImageSelectionController::resetToDefaults()
{
    showDefaults();
    enableSizeFields();
    // Remembered first, then cleared, since removeImageFile would otherwise take the file for the
    // picture in use and keep it.
    const QString earlier = m_propertyImagePath;
    m_propertyImagePath.clear();
    removeImageFile(earlier);
    propertyChanged();
    // The reset is the choice: no picture the panel still points at comes back.
    if (m_openPanel) {
        disconnect(m_openPanel, &QFileDialog::currentChanged, this, nullptr);
        panelDidEnd(1);
        static_cast<QDialog *>(m_openPanel.data())->done(QDialog::Accepted);
    }
}

void WebSiteExportBackgroundImageSelectionController::panelDidEnd(int code)
{
    // resetToDefaults calls this directly and then closes the panel, whose finished signal arrives
    // here again; the flag lets the first call alone take effect.
    if (m_ended)
        return;
    m_ended = true;
    if (m_openPanel)
        disconnect(m_openPanel, &QFileDialog::currentChanged, this, nullptr);
    if (code == QDialog::Accepted) {
        // The copy serves cancelling only; once the panel is accepted nothing reads it any more.
        if (!m_oldPropertyImagePath.isEmpty())
            QFile::remove(m_oldPropertyImagePath);
        m_oldPropertyImagePath.clear();
        const QStringList chosen = m_openPanel ? m_openPanel->selectedFiles() : QStringList();
        if (!chosen.isEmpty() && QFileInfo(chosen.first()).isFile())
            handleImageURL(chosen.first());
        return;
    }
    // Cancel: what the property held before comes back, and the pictures browsed to go.
    const QString browsed = m_propertyImagePath;
    // Cleared so that removeImageFile below does not hold back the browsed picture as the one in
    // use.
    m_propertyImagePath.clear();
    const QString oldPath = m_oldImagePath;
    if (!oldPath.isEmpty() && !m_oldPropertyImagePath.isEmpty()) {
        // When browsing ended on the old path itself, the removal that follows takes that file
        // away, so it needs no separate step.
        if (browsed != oldPath)
            removeImageFile(browsed);
        // QFile::rename does not replace an existing file, so the old name must be free before the
        // copy can take its place.
        QFile::remove(oldPath);
        QFile::rename(m_oldPropertyImagePath, oldPath);
        m_oldPropertyImagePath.clear();
    } else {
        removeImageFile(browsed);
    }
    if (!m_propertiesViewController)
        return;
    // Runs after the files are back in place, so whoever reacts to the restored value finds the
    // old picture under its path.
    if (m_hadOldSettings)
        m_propertiesViewController->propertyChangedForKey(key(), m_oldSettingsDictionary);
    else
        m_propertiesViewController->propertyRemovedForKey(key());
}

void WebSiteExportBackgroundImageSelectionController::reportFailure(const QString &message) const
{
    // Offers a single button and reads no answer, so the message has no influence on how saveImage
    // goes on.
    askChoiceQuestion(m_openPanel, text("_WebSiteExport_Properties_ImageNotStored"), message,
        {L("CoreCommon", "_Common_OKButton")}, nullptr);
}
