/*
 * Runs the panel in which a chart pane's backdrop is chosen and adjusted. The pane's preferences
 * are the one store: the controls write to them through setValue, and updateControls reads them
 * back. While the code itself changes a control, m_updating is set, so the change is not written
 * back as if the user had made it. availableBackdropsChanged rereads the images and refills the
 * browser, whose rows match m_items by index. Building a chart does not need the panel, as
 * setBackdropPropertiesForGenerator is static and takes the same preferences straight to the
 * generator.
 */
#include "app/FunctionPanes/Charts/DiagramBackdropConfigurationController.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Charts/BaseDiagramFunctionPaneController.h"

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramBackdropObject.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cmath>

namespace {
namespace K = ChartBackdropKeys;

QString text(const char *key)
{
    return L("BaseReportAndDiagramPanes", key);
}

// Empty or unreadable text gives an invalid colour, which is replaced by white, so callers can use
// the result without a check.
QColor colorOfText(const QVariant &value)
{
    const QColor color = QColor::fromString(value.toString());
    return color.isValid() ? color : QColor(Qt::white);
}

QList<BaseDiagramFunctionPaneControllerImageBrowserBackdropItem> currentItems()
{
    QList<BaseDiagramFunctionPaneControllerImageBrowserBackdropItem> items;
    for (const QVariantMap &dictionary : DiagramBackdropObject::availableBackdropImageDictionaries())
        items << BaseDiagramFunctionPaneControllerImageBrowserBackdropItem(dictionary);
    return items;
}

// The slider works in whole numbers, so an opacity from 0 to 1 is held as 0 to 100 steps.
constexpr int opacitySteps = 100;
constexpr int thumbnailSide = 72;
} // namespace

BaseDiagramFunctionPaneControllerImageBrowserBackdropItem::
    BaseDiagramFunctionPaneControllerImageBrowserBackdropItem(const QVariantMap &backdropDictionary)
    : m_backdropDictionary(backdropDictionary)
{
}

QString BaseDiagramFunctionPaneControllerImageBrowserBackdropItem::imagePath() const
{
    return m_backdropDictionary.value(QLatin1String(DiagramBackdropKeys::ImagePathKey)).toString();
}

QString BaseDiagramFunctionPaneControllerImageBrowserBackdropItem::identifierForPreferences() const
{
    // Only the file name is stored, not the folder: "/a/b/Oak.png" gives "Oak.png". The choice
    // survives a move of the folder, but two images of the same name count as one, and searches
    // stop at the first.
    return QFileInfo(imagePath()).fileName();
}

// The pane is the QObject parent, so it deletes this controller along with itself.
DiagramBackdropConfigurationController::DiagramBackdropConfigurationController(
    BaseDiagramFunctionPaneController *pane)
    : QObject(pane)
    , m_pane(pane)
{
    NotificationCenter::defaultCenter()->addObserver(this,
        QString::fromLatin1(DiagramBackdropKeys::AvailableBackdropsChanged),
        [this](const Notification &) { availableBackdropsChanged(); });
    // The view comes first, because filling the browser needs the model and the delete button made
    // there.
    buildView();
    availableBackdropsChanged();
}

DiagramBackdropConfigurationController::~DiagramBackdropConfigurationController()
{
    teardown();
}

void DiagramBackdropConfigurationController::teardown()
{
    // An explicit teardown is followed by the one from the destructor; the flag makes the second
    // do nothing.
    if (m_tornDown)
        return;
    m_tornDown = true;
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The popover was made around m_view, so it goes first, while the view still exists.
    delete m_popover;
    delete m_view;
}

bool DiagramBackdropConfigurationController::isBackdropKey(const QString &key)
{
    // A new backdrop setting has to be added to this list too; otherwise
    // backdropPreferenceKeyHasBeenChanged ignores it and the controls are not refreshed.
    for (const char *name : {K::EnableBackdropKey, K::BackdropImageIdentifierKey, K::BackdropPaddingKey,
             K::BackdropOpacityKey, K::BackdropTintColorKey, K::BackdropBorderModeKey}) {
        if (key == QLatin1String(name))
            return true;
    }
    return false;
}

QVariant DiagramBackdropConfigurationController::defaultValueForKey(const QString &key)
{
    if (key == QLatin1String(K::BackdropPaddingKey))
        return K::DefaultPadding;
    if (key == QLatin1String(K::BackdropOpacityKey))
        return K::DefaultOpacity;
    if (key == QLatin1String(K::BackdropTintColorKey))
        return QString::fromLatin1(K::DefaultTint);
    if (key == QLatin1String(K::EnableBackdropKey))
        return false;
    if (key == QLatin1String(K::BackdropBorderModeKey))
        return 0;
    // The image identifier has no default and ends up here, as does a key that is not a backdrop
    // key. An invalid QVariant reads as empty text, which means no image chosen.
    return QVariant();
}

void DiagramBackdropConfigurationController::setBackdropPropertiesForGenerator(
    const BaseDiagramFunctionPaneController *pane, BaseDiagramGenerator *generator)
{
    if (!pane || !generator)
        return;
    auto value = [pane](const char *key) {
        return pane->valueForKey(QString::fromLatin1(key));
    };
    // The stored name is turned into a path by searching the images available now, so the path
    // stays empty if nothing was chosen or the file is no longer offered.
    const QString identifier = value(K::BackdropImageIdentifierKey).toString();
    QString path;
    if (!identifier.isEmpty()) {
        for (const auto &item : currentItems()) {
            if (item.identifierForPreferences() == identifier) {
                path = item.imagePath();
                break;
            }
        }
    }
    // A backdrop whose image is gone is no backdrop, not an empty one.
    generator->setEnableBackdrop(value(K::EnableBackdropKey).toBool() && !path.isEmpty());
    // With the backdrop off, the path, padding, opacity, tint and border already in the generator
    // are left as they were.
    if (!generator->enableBackdrop())
        return;
    generator->setPathToBackdropImage(path);
    generator->setBackdropPadding(value(K::BackdropPaddingKey).toDouble());
    generator->setBackdropOpacity(value(K::BackdropOpacityKey).toDouble());
    generator->setBackdropTintingPlatformColor(colorOfText(value(K::BackdropTintColorKey)));
    generator->setBackdropBorderMode(value(K::BackdropBorderModeKey).toInt());
}

QVariant DiagramBackdropConfigurationController::value(const char *key) const
{
    // Once the pane is gone this gives an invalid QVariant, which reads as false, zero or empty
    // text.
    return m_pane ? m_pane->valueForKey(QString::fromLatin1(key)) : QVariant();
}

void DiagramBackdropConfigurationController::setValue(const QVariant &value, const char *key)
{
    if (m_pane)
        m_pane->setValueForKey(value, QString::fromLatin1(key));
}

void DiagramBackdropConfigurationController::buildView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("backgroundOptionsConfigurationView"));
    auto *layout = new QVBoxLayout(m_view);
    m_enableBox = new QCheckBox(text("_BaseDiagramFunctionPaneController_EnableBackdrop"));
    m_enableBox->setObjectName(QStringLiteral("enableBackdropButton"));
    layout->addWidget(m_enableBox);

    m_model = new QStandardItemModel(this);
    m_browser = new QListView;
    m_browser->setObjectName(QStringLiteral("backdropImageBrowserView"));
    m_browser->setViewMode(QListView::IconMode);
    m_browser->setIconSize(QSize(thumbnailSide, thumbnailSide));
    m_browser->setGridSize(QSize(thumbnailSide + 16, thumbnailSide + 16));
    m_browser->setResizeMode(QListView::Adjust);
    m_browser->setMovement(QListView::Static);
    m_browser->setSelectionMode(QAbstractItemView::SingleSelection);
    // A grid cell is 72 + 16 = 88 wide and high, so the minimum of 360 by 184 leaves room for four
    // columns and two rows.
    m_browser->setMinimumSize(4 * (thumbnailSide + 16) + 8, 2 * (thumbnailSide + 16) + 8);
    m_browser->setModel(m_model);
    layout->addWidget(m_browser);

    auto *buttons = new QHBoxLayout;
    m_addButton = new QPushButton(text("_BaseDiagramFunctionPaneController_AddBackdrop"));
    m_addButton->setObjectName(QStringLiteral("addUserBackdropButton"));
    m_deleteButton = new QPushButton(text("_BaseDiagramFunctionPaneController_RemoveBackdrop"));
    m_deleteButton->setObjectName(QStringLiteral("backdropDeleteButton"));
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *form = new QFormLayout;
    m_paddingField = new QDoubleSpinBox;
    m_paddingField->setObjectName(QStringLiteral("backdropPaddingField"));
    m_paddingField->setRange(0, 1000);
    m_paddingField->setDecimals(0);
    form->addRow(text("_BaseDiagramFunctionPaneController_BackdropPadding"), m_paddingField);
    m_opacitySlider = new QSlider(Qt::Horizontal);
    m_opacitySlider->setObjectName(QStringLiteral("backdropOpacitySlider"));
    m_opacitySlider->setRange(0, opacitySteps);
    form->addRow(text("_BaseDiagramFunctionPaneController_BackdropOpacity"), m_opacitySlider);
    auto *tintRow = new QHBoxLayout;
    m_tintButton = new QPushButton;
    m_tintButton->setObjectName(QStringLiteral("backdropTintButton"));
    m_tintButton->setFixedWidth(48);
    m_resetTintButton = new QPushButton(text("_BaseDiagramFunctionPaneController_ResetTint"));
    m_resetTintButton->setObjectName(QStringLiteral("resetTintColorButton"));
    tintRow->addWidget(m_tintButton);
    tintRow->addWidget(m_resetTintButton);
    tintRow->addStretch();
    form->addRow(text("_BaseDiagramFunctionPaneController_BackdropTint"), tintRow);
    m_borderPopup = new QComboBox;
    m_borderPopup->setObjectName(QStringLiteral("backdropBorderModePopup"));
    // The number given with each entry is what gets stored, not its position, so entries can be
    // moved without changing saved settings.
    m_borderPopup->addItem(text("_BaseDiagramFunctionPaneController_BackdropBorderNone"), 0);
    m_borderPopup->addItem(text("_BaseDiagramFunctionPaneController_BackdropBorderLine"), 1);
    m_borderPopup->addItem(text("_BaseDiagramFunctionPaneController_BackdropBorderDoubleLine"), 2);
    form->addRow(text("_BaseDiagramFunctionPaneController_BackdropBorder"), m_borderPopup);
    layout->addLayout(form);

    connect(m_enableBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            setValue(on, K::EnableBackdropKey);
    });
    // setModel gives the view a new selection model, so this connection has to be made after it.
    connect(m_browser->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_updating)
            imageBrowserSelectionDidChange();
    });
    connect(m_addButton, &QPushButton::clicked, this, [this] { addUserBackdrop(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { removeUserBackdrop(); });
    connect(m_resetTintButton, &QPushButton::clicked, this, [this] { resetTintColor(); });
    // editingFinished also comes when the field merely loses focus. Comparing with the stored
    // padding avoids a write, and the work that follows from it, when nothing changed.
    connect(m_paddingField, &QDoubleSpinBox::editingFinished, this, [this] {
        if (!m_updating && m_paddingField->value() != value(K::BackdropPaddingKey).toDouble())
            setValue(m_paddingField->value(), K::BackdropPaddingKey);
    });
    // One rebuild when the slider is let go, not one per step of a drag.
    m_opacitySlider->setTracking(false);
    // The cast keeps the fraction: step 35 gives 0.35, where a division of whole numbers would
    // give 0.
    connect(m_opacitySlider, &QSlider::valueChanged, this, [this](int step) {
        if (!m_updating)
            setValue(double(step) / opacitySteps, K::BackdropOpacityKey);
    });
    // activated is sent only for a choice by the user, not when updateControls sets the index.
    connect(m_borderPopup, &QComboBox::activated, this, [this](int index) {
        if (!m_updating)
            setValue(m_borderPopup->itemData(index).toInt(), K::BackdropBorderModeKey);
    });
    // The dialog opens without blocking and deletes itself when closed, so the colour arrives
    // later through the signal. HexRgb stores "#rrggbb" and drops the alpha value.
    connect(m_tintButton, &QPushButton::clicked, this, [this] {
        auto *dialog = new QColorDialog(colorOfText(value(K::BackdropTintColorKey)), m_view);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        connect(dialog, &QColorDialog::colorSelected, this,
            [this](const QColor &color) { setValue(color.name(QColor::HexRgb), K::BackdropTintColorKey); });
        dialog->open();
    });
    updateControls();
}

void DiagramBackdropConfigurationController::updateControls()
{
    if (!m_view)
        return;
    // Setting the controls sends their change signals, and without the flag these would be written
    // back to the preferences. It is a plain bool and is cleared at the end, so this must not be
    // called from inside another block that relies on it.
    m_updating = true;
    m_enableBox->setChecked(value(K::EnableBackdropKey).toBool());
    m_paddingField->setValue(value(K::BackdropPaddingKey).toDouble());
    // Rounding matters here: 0.29 * 100 comes out just below 29 and would be cut to 28, so the
    // slider would not show the stored step.
    m_opacitySlider->setValue(int(std::lround(value(K::BackdropOpacityKey).toDouble() * opacitySteps)));
    const QColor tint = colorOfText(value(K::BackdropTintColorKey));
    m_tintButton->setStyleSheet(QStringLiteral("background-color: %1;").arg(tint.name()));
    // findData gives -1 for a stored number that is not in the list; that is raised to 0, the
    // entry without a border.
    m_borderPopup->setCurrentIndex(
        std::max(0, m_borderPopup->findData(value(K::BackdropBorderModeKey).toInt())));
    m_updating = false;
}

int DiagramBackdropConfigurationController::backdropItemIndexForIdentifier(const QString &identifier) const
{
    if (identifier.isEmpty())
        return -1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).identifierForPreferences() == identifier)
            return i;
    }
    return -1;
}

void DiagramBackdropConfigurationController::availableBackdropsChanged()
{
    m_items = currentItems();
    if (!m_model)
        return;
    // Refilling the model drops the selection and sets it again; the flag keeps both from being
    // taken for a choice by the user.
    m_updating = true;
    m_model->clear();
    for (const auto &item : std::as_const(m_items)) {
        QImageReader reader(item.imagePath());
        const QSize size = reader.size();
        // Setting the size before reading lets the reader deliver the picture already reduced:
        // 1200 by 800 becomes 72 by 48. If the size can't be told in advance, the image is read at
        // its own size.
        if (size.isValid())
            reader.setScaledSize(size.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio));
        // An image that can't be read still gets a row, only without a picture, so that row
        // numbers stay equal to indexes in m_items.
        auto *row = new QStandardItem(QIcon(QPixmap::fromImage(reader.read())), QString());
        row->setToolTip(QFileInfo(item.identifierForPreferences()).completeBaseName());
        row->setEditable(false);
        m_model->appendRow(row);
    }
    // The chosen backdrop stays selected.
    const int chosen = backdropItemIndexForIdentifier(value(K::BackdropImageIdentifierKey).toString());
    if (chosen >= 0)
        m_browser->setCurrentIndex(m_model->index(chosen, 0));
    m_updating = false;
    // The handler was held off during the refill, so it is called once by hand to bring the delete
    // button up to date.
    imageBrowserSelectionDidChange();
}

void DiagramBackdropConfigurationController::imageBrowserSelectionDidChange()
{
    if (!m_browser || !m_deleteButton)
        return;
    const QModelIndexList selected = m_browser->selectionModel()->selectedIndexes();
    // With no selection, or a row beyond m_items, there is nothing to delete, so the button is
    // hidden and the preferences are not touched.
    if (selected.isEmpty() || selected.last().row() >= m_items.size()) {
        m_deleteButton->setHidden(true);
        return;
    }
    const QString identifier = m_items.at(selected.last().row()).identifierForPreferences();
    // Writing only a changed name keeps a mere refresh from counting as a new choice. The name is
    // stored before the backdrop is switched on, because backdropPreferenceKeyHasBeenChanged picks
    // the first image when it finds the backdrop on with no name.
    if (identifier != value(K::BackdropImageIdentifierKey).toString()) {
        setValue(identifier, K::BackdropImageIdentifierKey);
        if (!value(K::EnableBackdropKey).toBool())
            setValue(true, K::EnableBackdropKey);
    }
    // The button shows only for images that may be removed from the available ones.
    m_deleteButton->setHidden(
        !DiagramBackdropObject::imageForNameCanBeRemovedFromAvailableBackdropImages(identifier));
}

void DiagramBackdropConfigurationController::backdropPreferenceKeyHasBeenChanged(const QString &key)
{
    if (!isBackdropKey(key))
        return;
    // Switching the backdrop on with no image chosen selects the first one, and the selection
    // handler then stores its name. With an empty list nothing is selected, and the generator
    // keeps the backdrop off for want of a path.
    if (key == QLatin1String(K::EnableBackdropKey) && value(K::EnableBackdropKey).toBool()
        && value(K::BackdropImageIdentifierKey).toString().isEmpty() && !m_items.isEmpty() && m_browser) {
        // Cleared first so that selecting row 0 counts as a change even if that row was still
        // selected; otherwise the handler would not run.
        m_browser->selectionModel()->clearSelection();
        m_browser->setCurrentIndex(m_model->index(0, 0));
    }
    updateControls();
}

void DiagramBackdropConfigurationController::backgroundOptions(QWidget *sender)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    // Images and preferences may have changed since the panel was last open, so both are read
    // again before it is shown.
    availableBackdropsChanged();
    updateControls();
    // The popover is made at the first opening and reused afterwards. Without a sender it is
    // prepared but not shown.
    if (!m_popover)
        m_popover = new ExternalViewWidget(m_view, m_pane, this);
    if (sender)
        m_popover->showAttachedToView(sender, QSizeF(0, 0), 1);
}

void DiagramBackdropConfigurationController::addUserBackdrop()
{
    // The panel is tied to a window only while the view is on screen; otherwise it has no parent
    // and blocks the whole application instead of one window.
    QWidget *window = m_view && m_view->isVisible() ? m_view->window() : nullptr;
    auto *panel = new QFileDialog(window, text("_BaseDiagramFunctionPaneController_SelectBackdropFile"));
    panel->setObjectName(QStringLiteral("OpenPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(QStringLiteral("%1 (*.jpg *.jpeg *.png *.tiff *.tif)")
                             .arg(text("_BaseDiagramFunctionPaneController_BackdropFileTypes")));
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The connection belongs to the panel, which can outlive this controller, so the pointer is
    // checked before use.
    QPointer<DiagramBackdropConfigurationController> self = this;
    connect(panel, &QFileDialog::fileSelected, panel, [self](const QString &path) {
        if (self)
            self->addUserBackdropFromFile(path);
    });
    panel->open();
}

bool DiagramBackdropConfigurationController::addUserBackdropFromFile(const QString &path)
{
    const QImage image(path);
    // The identifier is empty both when the file can't be read as an image and when adding it
    // fails, so one check covers the two.
    const QString identifier = image.isNull()
        ? QString()
        : DiagramBackdropObject::addPlattformImageToAvailableBackdropImages(
            image, QFileInfo(path).fileName());
    if (identifier.isEmpty()) {
        // Nothing is switched on for a file that gave no backdrop.
        QWidget *window = m_pane && m_pane->contentView() ? m_pane->contentView()->window() : nullptr;
        askChoiceQuestion(window, text("_BaseDiagramFunctionPaneController_BackdropUnreadableMessage"),
            LF("BaseReportAndDiagramPanes",
                "_BaseDiagramFunctionPaneController_BackdropUnreadableInformative",
                QFileInfo(path).fileName()),
            {L("CoreCommon", "_Common_OKButton")}, nullptr);
        return false;
    }
    setValue(true, K::EnableBackdropKey);
    setValue(identifier, K::BackdropImageIdentifierKey);
    // The preferences are set by now, so refilling the browser finds the new image by its stored
    // name and selects it.
    availableBackdropsChanged();
    return true;
}

void DiagramBackdropConfigurationController::removeUserBackdrop()
{
    if (!m_browser)
        return;
    const QModelIndexList selected = m_browser->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || selected.last().row() >= m_items.size())
        return;
    const QString identifier = m_items.at(selected.last().row()).identifierForPreferences();
    // If the image can't be removed, the settings and the selection stay as they are.
    if (!DiagramBackdropObject::removeImageFromAvailableBackdropImages(identifier))
        return;
    // Switched off before the name is cleared, so the backdrop is at no point on without an image.
    setValue(false, K::EnableBackdropKey);
    setValue(QVariant(), K::BackdropImageIdentifierKey);
    // Clearing is done with the handler held off; the call below then finds no selection and hides
    // the delete button.
    m_updating = true;
    m_browser->selectionModel()->clearSelection();
    m_updating = false;
    imageBrowserSelectionDidChange();
}

void DiagramBackdropConfigurationController::resetTintColor()
{
    // An invalid QVariant is written in place of a colour, and the button then shows whatever the
    // pane answers for the key, white if that is no colour.
    setValue(QVariant(), K::BackdropTintColorKey);
    updateControls();
}
