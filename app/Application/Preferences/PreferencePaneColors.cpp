/*
 * Lets the user choose the four person colours and put all colours back to the standard. The
 * stored text in the user defaults is the one source: the chooser and the reset do not touch the
 * buttons. Instead the valueChanged signal leads to observeValueForKeyPath(), which empties the
 * colour cache and redraws the button concerned. A colour changed elsewhere in the program takes
 * the same path.
 */
#include "app/Application/Preferences/PreferencePaneColors.h"

#include "app/MainWindow/MainWindow.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(PreferencePaneColors, BRPreferencePane)

namespace {
// The key names the stored setting and also serves as the button's object name and its place in
// m_colorWells; titleKey is the localization key of the row's label.
struct ColorSetting
{
    const char *key;
    const char *titleKey;
};

constexpr ColorSetting kColorSettings[] = {
    {CommonColorsHelper::manColorKey, "_PreferencePaneColors_ManColor"},
    {CommonColorsHelper::womanColorKey, "_PreferencePaneColors_WomanColor"},
    {CommonColorsHelper::unknownGenderColorKey, "_PreferencePaneColors_UnknownGenderColor"},
    {CommonColorsHelper::childColorKey, "_PreferencePaneColors_ChildColor"},
};

// The valueChanged signal is not limited to colours, so this table decides which keys concern the
// pane.
bool isColorKey(const QString &key)
{
    for (const ColorSetting &setting : kColorSettings) {
        if (key == QLatin1String(setting.key))
            return true;
    }
    return false;
}

// A missing entry, or text that gives no valid colour, falls back to the standard colour of the
// key, so a button has something to show before the user has chosen anything.
QColor storedColor(const QString &key)
{
    const QColor color = BRDrawing_ColorsHelper::plattformColorFromString(
        UserDefaults::standardUserDefaults()->stringForKey(key));
    return color.isValid() ? color : CommonColorsHelper::standardColorForKey(key);
}

QPixmap swatch(const QColor &color)
{
    QPixmap pixmap(44, 18);
    // A new pixmap has undefined contents, and the rounded corners are not painted over, so it is
    // cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 0, 0, 90));
    painter.setBrush(color);
    // The half-pixel inset puts the centre of the one-pixel border on pixel centres: it runs from
    // 0.5 to 43.5 across and from 0.5 to 17.5 down, which just fills the 44 by 18 pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 43, 17), 3, 3);
    return pixmap;
}
} // namespace

// Observation starts with the pane, not with its view, so the colour cache is emptied even if the
// view was never built.
PreferencePaneColors::PreferencePaneColors()
{
    // The colours are drawn from a cache that must not outlive a change.
    m_observation = connect(UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this,
        [this](const QString &key) { observeValueForKeyPath(key); });
}

PreferencePaneColors::~PreferencePaneColors()
{
    disconnect(m_observation);
}

QWidget *PreferencePaneColors::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    for (const ColorSetting &setting : kColorSettings) {
        const QString key = QLatin1String(setting.key);
        auto *well = new QPushButton(view);
        well->setObjectName(key);
        well->setIconSize(QSize(44, 18));
        well->setFixedWidth(72);
        connect(well, &QPushButton::clicked, this, [this, key] { chooseColorForKey(key); });
        // The button must be in the hash before showColorForKey() is called, which finds it there.
        m_colorWells.insert(key, well);
        form->addRow(text(setting.titleKey), well);
        showColorForKey(key);
    }
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *reset = new QPushButton(text("_PreferencePaneColors_ResetButton"), view);
    reset->setObjectName(QStringLiteral("resetColorsButton"));
    connect(reset, &QPushButton::clicked, this, [this, reset] { resetColors(reset); });
    buttons->addWidget(reset);
    layout->addLayout(buttons);
    layout->addStretch();
    view->setMinimumWidth(420);
    return view;
}

// An unknown key or a button already deleted gives a null pointer and nothing is drawn.
void PreferencePaneColors::showColorForKey(const QString &key)
{
    if (QPushButton *well = m_colorWells.value(key))
        well->setIcon(QIcon(swatch(storedColor(key))));
}

void PreferencePaneColors::observeValueForKeyPath(const QString &key)
{
    if (!isColorKey(key))
        return;
    CommonColorsHelper::resetColorCache();
    showColorForKey(key);
}

void PreferencePaneColors::chooseColorForKey(const QString &key)
{
    if (!isColorKey(key))
        return;
    auto *chooser = new QColorDialog(storedColor(key), window());
    chooser->setObjectName(QStringLiteral("ColorChooser_") + key);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // Blocking just one window needs a parent window; without one the whole application is blocked
    // instead.
    chooser->setWindowModality(window() ? Qt::WindowModal : Qt::ApplicationModal);
    // colorSelected comes when the dialog is accepted, so cancelling stores nothing. The new
    // colour reaches the button through valueChanged.
    connect(chooser, &QColorDialog::colorSelected, this, [key](const QColor &color) {
        if (color.isValid())
            UserDefaults::standardUserDefaults()->setObjectForKey(
                BRDrawing_ColorsHelper::stringFromPlattformColor(color), key);
    });
    chooser->open();
}

void PreferencePaneColors::resetColors(QObject *)
{
    // The categories are made for this loop alone, without database or counts, and are dropped
    // after it.
    for (const std::shared_ptr<PaneCategory> &category :
        MainWindow::allAvailablePaneCategoriesWithManagedObjectContext(nullptr, nullptr))
        category->resetToDefaultColor();
    // The argument makes colours the user has chosen be replaced too, not just missing ones filled
    // in.
    CommonColorsHelper::setStandardColorsOverwritingExistingColors(true);
}
