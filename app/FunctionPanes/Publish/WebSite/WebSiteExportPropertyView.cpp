/*
 * Provides the editors for theme properties, each a name on the left and one control on the right,
 * registered by class name so that the properties controller can create them from a property item.
 * A derived constructor checks the item's type first and makes and connects its control only on a
 * match. Colour, number and option editors show the starting value and send later changes through
 * sendValue to the controller. On a reset the base class clears the stored setting, and these
 * editors then show the item's default. The picture editor only opens a selection controller.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertyView.h"

#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/NumericSlider.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportBackgroundImageSelectionController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPaneTableViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertiesViewController.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>
#include <cmath>

using Controller = WebSiteExportPropertiesViewController;
// The argument types listed here have to agree with those of the create call in the properties
// controller, which asks for these classes by name.
KW_REGISTER_CLASS(WebSiteExportColorPropertyView, WebSiteExportPropertyView, QVariantMap, Controller *)
KW_REGISTER_CLASS(
    WebSiteExportColorWithAlphaPropertyView, WebSiteExportPropertyView, QVariantMap, Controller *)
KW_REGISTER_CLASS(WebSiteExportIntegerPropertyView, WebSiteExportPropertyView, QVariantMap, Controller *)
KW_REGISTER_CLASS(WebSiteExportFloatPropertyView, WebSiteExportPropertyView, QVariantMap, Controller *)
KW_REGISTER_CLASS(WebSiteExportOptionPropertyView, WebSiteExportPropertyView, QVariantMap, Controller *)
KW_REGISTER_CLASS(WebSiteExportImagePropertyView, WebSiteExportPropertyView, QVariantMap, Controller *)
KW_REGISTER_CLASS(WebSiteExportAlphaColorWell, QWidget, QWidget *)

namespace {
constexpr char kTable[] = "CoreWebSiteExport";

QString itemText(const QVariantMap &item, const char *key)
{
    return item.value(QLatin1String(key)).toString();
}

// The shared colour panel counts as part of the popover it was opened from, so that picking a
// colour there does not close the popover.
void attachColorPanelTo(QWidget *editor)
{
    // There is one panel for all wells, so it is attached anew at each click to the window of the
    // editor that opened it. A widget has a window handle only once its native window exists;
    // until both have one, nothing is linked.
    QColorDialog *panel = ColorWell::sharedColorPanel();
    QWidget *window = editor->window();
    if (panel->windowHandle() && window && window->windowHandle())
        panel->windowHandle()->setTransientParent(window->windowHandle());
}
} // namespace

// MARK: base

WebSiteExportPropertyView::WebSiteExportPropertyView(
    const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller)
    : m_controller(controller)
    , m_propertyItem(propertyItem)
{
    // The same key names the widget, finds the translated label and files the value, both in the
    // manager's map and in the pane's settings.
    setObjectName(propertyKey());
    auto *label = new QLabel(L(kTable, propertyKey()), this);
    label->setObjectName(QStringLiteral("propertyNameTextField"));
    // neededSize reads the label's actual size, so it must be fitted to its text here.
    label->adjustSize();
    m_propertyNameTextField = label;
}

QString WebSiteExportPropertyView::propertyKey() const
{
    return itemText(m_propertyItem, "LocalizedNameKey");
}

// Derived constructors call this before making a control. A constructor cannot report failure by a
// result, so the outcome is kept for the controller, which deletes a refused editor. The match is
// exact: a "ColorWithAlpha" item is refused by the plain colour editor.
bool WebSiteExportPropertyView::acceptItemOfType(const char *type)
{
    m_refused = itemText(m_propertyItem, "Type") != QLatin1String(type);
    return !m_refused;
}

QVariant WebSiteExportPropertyView::startValue() const
{
    const WebSiteExportThemesManager *manager =
        m_controller ? m_controller->webSiteExportThemesManager() : nullptr;
    const QVariantMap current = manager ? manager->currentPropertyValues() : QVariantMap();
    // The user's value wins over the theme's default. Presence in the map decides, not validity,
    // and without a manager the map is empty and the default is used.
    return current.contains(propertyKey()) ? current.value(propertyKey())
                                           : m_propertyItem.value(QStringLiteral("DefaultValue"));
}

// The width is the same for all controls, so that they line up in a column; only the height is the
// caller's. The size is fixed because neededSize and resizeEvent calculate with it.
void WebSiteExportPropertyView::setControl(QWidget *control, int height)
{
    control->setParent(this);
    control->setObjectName(QStringLiteral("propertyControl"));
    const int width = m_controller ? int(m_controller->controlWidth()) : 100;
    control->setFixedSize(width, height);
    m_control = control;
}

// A label of 80 by 16 with a control of 100 by 20 needs 80 + 10 + 100 = 190 by 20. Without a
// control the label's size is all there is.
QSize WebSiteExportPropertyView::neededSize() const
{
    const QSize label = m_propertyNameTextField ? m_propertyNameTextField->size() : QSize();
    if (!m_control || !m_controller)
        return label;
    return QSize(
        int(label.width() + m_controller->propertyNameToControlSpacing() + m_controller->controlWidth()),
        std::max(m_control->height(), label.height()));
}

void WebSiteExportPropertyView::resizeEvent(QResizeEvent *event)
{
    // The controller gives each editor the width of the widest, so the slack falls between label
    // and control. At a width of 250 a control of 100 starts at 150, and in a height of 20 a label
    // of 16 sits at 2.
    QWidget::resizeEvent(event);
    if (m_propertyNameTextField)
        m_propertyNameTextField->move(0, height() / 2 - m_propertyNameTextField->height() / 2);
    if (m_control && m_controller)
        m_control->move(width() - int(m_controller->controlWidth()), height() / 2 - m_control->height() / 2);
}

void WebSiteExportPropertyView::sendValue(const QVariant &value)
{
    if (m_controller)
        m_controller->propertyChangedForKey(propertyKey(), value);
}

// Clears only the stored setting. The manager's map and the preview are left to the controller's
// reset, which handles them once for all the editors.
void WebSiteExportPropertyView::resetToThemeDefaults()
{
    WebSiteExportPreviewPane *pane = m_controller ? m_controller->webSiteExportPreviewPane() : nullptr;
    const WebSiteExportThemesManager *manager =
        m_controller ? m_controller->webSiteExportThemesManager() : nullptr;
    if (!pane || !manager)
        return;
    const QString key = pane->keyForSavingInPaneUserDefaults(manager->theme(), propertyKey());
    if (!key.isEmpty())
        pane->setValueForKey(QVariant(), key);
}

// MARK: colours

WebSiteExportAlphaColorWell::WebSiteExportAlphaColorWell(QWidget *parent)
    : ColorWell(parent)
{
    setUsesSharedColorPanel(true);
    // After the well has opened the panel.
    connect(this, &QToolButton::clicked, this, &WebSiteExportAlphaColorWell::activate);
}

void WebSiteExportAlphaColorWell::activate()
{
    // The option belongs to the shared panel and stays on after this well is done with it, until
    // deactivate or a click on a plain colour well turns it off.
    ColorWell::sharedColorPanel()->setOption(QColorDialog::ShowAlphaChannel, true);
}

void WebSiteExportAlphaColorWell::deactivate()
{
    // The panel is hidden only while it is working for this well, so one that another well has
    // opened stays on screen.
    if (ColorWell::sharedColorPanelTarget() == this)
        ColorWell::sharedColorPanel()->hide();
    ColorWell::sharedColorPanel()->setOption(QColorDialog::ShowAlphaChannel, false);
}

WebSiteExportColorPropertyView::WebSiteExportColorPropertyView(
    const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller)
    : WebSiteExportColorPropertyView(propertyItem, controller, false)
{
}

// The kind is passed in as an argument because both colour editors run through this constructor.
// After a refusal there is no well, which is why the later methods test for it.
WebSiteExportColorPropertyView::WebSiteExportColorPropertyView(
    const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller, bool withAlpha)
    : WebSiteExportPropertyView(propertyItem, controller)
    , m_withAlpha(withAlpha)
{
    if (!acceptItemOfType(withAlpha ? "ColorWithAlpha" : "Color"))
        return;
    if (withAlpha) {
        m_colorWell = new WebSiteExportAlphaColorWell;
    } else {
        m_colorWell = new ColorWell;
        m_colorWell->setUsesSharedColorPanel(true);
        // The panel keeps no opacity control from a colour with opacity opened before.
        connect(m_colorWell, &QToolButton::clicked, this,
            [] { ColorWell::sharedColorPanel()->setOption(QColorDialog::ShowAlphaChannel, false); });
    }
    // Slots run in the order of their connection, so this comes after the well's own reaction to
    // the click, when the panel is open and can have a window handle.
    connect(m_colorWell, &QToolButton::clicked, this, [this] { attachColorPanelTo(this); });
    setupColorWell();
}

WebSiteExportColorWithAlphaPropertyView::WebSiteExportColorWithAlphaPropertyView(
    const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller)
    : WebSiteExportColorPropertyView(propertyItem, controller, true)
{
}

void WebSiteExportColorPropertyView::setupColorWell()
{
    setControl(m_colorWell, 20);
    // A stored text that is no colour never reached the site, which shows the theme's colour: so
    // does the well.
    QColor color = colorFromValue(startValue());
    if (!color.isValid())
        color = colorFromValue(propertyItem().value(QStringLiteral("DefaultValue")));
    m_colorWell->setColor(color);
    // Connected only after the starting colour is set, so that showing it does not count as a
    // change by the user.
    connect(m_colorWell, &ColorWell::colorChanged, this, &WebSiteExportColorPropertyView::propertyChanged);
}

// Decided by the kind, not by a virtual call: the well is set up while the editor is still being
// made.
QColor WebSiteExportColorPropertyView::colorFromValue(const QVariant &value) const
{
    // A value that is not a string counts as no colour, and setupColorWell then falls back to the
    // item's default.
    if (value.typeId() != QMetaType::QString)
        return QColor();
    return m_withAlpha ? BRDrawing_ColorsHelper::plattformColorFromCSSRGBAString(value.toString())
                       : BRDrawing_ColorsHelper::plattformColorFromHexString(value.toString());
}

// Has to write the notation that colorFromValue reads for the same kind, or the well could not
// show its own value at the next opening.
QString WebSiteExportColorPropertyView::valueFromColor(const QColor &color) const
{
    return m_withAlpha ? BRDrawing_ColorsHelper::CSSRGBAStringFromPlattformColor(color)
                       : BRDrawing_ColorsHelper::hexStringFromPlattformColor(color);
}

void WebSiteExportColorPropertyView::propertyChanged()
{
    if (m_colorWell)
        sendValue(valueFromColor(m_colorWell->color()));
}

void WebSiteExportColorPropertyView::resetToThemeDefaults()
{
    WebSiteExportPropertyView::resetToThemeDefaults();
    // The well's signal is not blocked here. If setting the colour is reported as a change, the
    // default enters the manager's map, which the controller empties after all editors have been
    // reset.
    if (m_colorWell)
        m_colorWell->setColor(colorFromValue(propertyItem().value(QStringLiteral("DefaultValue"))));
}

// MARK: numbers

WebSiteExportIntegerPropertyView::WebSiteExportIntegerPropertyView(
    const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller)
    : WebSiteExportIntegerPropertyView(propertyItem, controller, "Integer", false)
{
}

// Serves whole numbers and fractions alike. The float editor passes its own type name, so that the
// item is checked once and against the right type.
WebSiteExportIntegerPropertyView::WebSiteExportIntegerPropertyView(const QVariantMap &propertyItem,
    WebSiteExportPropertiesViewController *controller, const char *type, bool fractions)
    : WebSiteExportPropertyView(propertyItem, controller)
    , m_fractions(fractions)
{
    if (acceptItemOfType(type))
        setupSlider(fractions);
}

WebSiteExportFloatPropertyView::WebSiteExportFloatPropertyView(
    const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller)
    : WebSiteExportIntegerPropertyView(propertyItem, controller, "Float", true)
{
}

void WebSiteExportIntegerPropertyView::setupSlider(bool fractions)
{
    auto *slider = new NumericSlider(this);
    slider->setOrientation(Qt::Horizontal);
    // A new site is written for a value, not for every step of a drag.
    slider->setTracking(false);
    m_slider = slider;
    setControl(slider, 20);
    // Setting the slider up allows fractions again: the range and kind of number come after it.
    slider->setup();
    slider->setAllowsFloatValuesIfPossible(fractions);
    const QVariantMap item = propertyItem();
    // A limit missing from the item reads as 0. For whole numbers the limits are cut towards zero:
    // 2.7 becomes 2 and -2.7 becomes -2.
    const double low = item.value(QStringLiteral("MinValue")).toDouble();
    const double high = item.value(QStringLiteral("MaxValue")).toDouble();
    slider->setMinValue(fractions ? low : std::trunc(low));
    slider->setMaxValue(fractions ? high : std::trunc(high));
    // Comes after the range, so that the starting value is placed within the item's own limits.
    showValue(startValue());
    connect(
        slider, &NumericSlider::doubleValueChanged, this, &WebSiteExportIntegerPropertyView::propertyChanged);
}

void WebSiteExportIntegerPropertyView::showValue(const QVariant &value)
{
    if (!m_slider)
        return;
    // Without the blocker, showing a value would come back through propertyChanged as if the user
    // had moved the slider. Nothing that listens to the slider hears of the new value, so the
    // number field is updated by an explicit call.
    const QSignalBlocker blocker(m_slider);
    m_slider->setDoubleValue(m_fractions ? value.toDouble() : double(value.toInt()));
    m_slider->updateNumericTextField();
}

void WebSiteExportIntegerPropertyView::propertyChanged()
{
    if (!m_slider)
        return;
    // Both kinds send a float. A whole-number slider at 3.6 is rounded to 4 and sent as 4.0, which
    // showValue turns back into the integer 4.
    if (m_fractions)
        sendValue(QVariant(float(m_slider->doubleValue())));
    else
        sendValue(QVariant(float(int(std::lround(m_slider->doubleValue())))));
}

void WebSiteExportIntegerPropertyView::resetToThemeDefaults()
{
    WebSiteExportPropertyView::resetToThemeDefaults();
    showValue(propertyItem().value(QStringLiteral("DefaultValue")));
}

// MARK: options

WebSiteExportOptionPropertyView::WebSiteExportOptionPropertyView(
    const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller)
    : WebSiteExportPropertyView(propertyItem, controller)
{
    if (acceptItemOfType("Option"))
        setupPopUpButton();
}

// An option's value is its position in the item's list, not its name. Reordering the list would
// therefore change the meaning of values already stored.
void WebSiteExportOptionPropertyView::setupPopUpButton()
{
    auto *button = new LightBorderedPopUpButton;
    for (const QVariant &option : propertyItem().value(QStringLiteral("Options")).toList())
        button->addItem(L(kTable, itemText(option.toMap(), "LocalizedNameKey")));
    m_popUpButton = button;
    setControl(button, button->sizeHint().height());
    showValue(startValue());
    // The activated signal comes only from a choice by the user and not from setCurrentIndex, so
    // showValue needs no signal blocker here.
    connect(button, &QComboBox::activated, this, &WebSiteExportOptionPropertyView::propertyChanged);
}

void WebSiteExportOptionPropertyView::showValue(const QVariant &value)
{
    // A value that is no number converts to 0 and picks the first option. A position outside the
    // list, such as 5 among three options, leaves the selection as it was.
    const int index = value.toInt();
    if (m_popUpButton && index >= 0 && index < m_popUpButton->count())
        m_popUpButton->setCurrentIndex(index);
}

void WebSiteExportOptionPropertyView::propertyChanged()
{
    // An empty list has the current index -1, and then there is no choice to send.
    if (m_popUpButton && m_popUpButton->currentIndex() >= 0)
        sendValue(QVariant(m_popUpButton->currentIndex()));
}

void WebSiteExportOptionPropertyView::resetToThemeDefaults()
{
    WebSiteExportPropertyView::resetToThemeDefaults();
    showValue(propertyItem().value(QStringLiteral("DefaultValue")));
}

// MARK: pictures

WebSiteExportImagePropertyView::WebSiteExportImagePropertyView(
    const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller)
    : WebSiteExportPropertyView(propertyItem, controller)
{
    if (acceptItemOfType("Image"))
        setupButton();
}

WebSiteExportImagePropertyView::~WebSiteExportImagePropertyView() = default;

// Unlike the other editors this one shows no starting value and connects no change signal; the
// button only leads to the selection.
void WebSiteExportImagePropertyView::setupButton()
{
    auto *button = new QPushButton(L(kTable, "_WebSiteExport_Properties_Edit_Backgound_Image"));
    m_button = button;
    setControl(button, button->sizeHint().height());
    connect(button, &QPushButton::clicked, this, &WebSiteExportImagePropertyView::openPopover);
}

void WebSiteExportImagePropertyView::openPopover()
{
    // Each click starts afresh: the controller of the previous opening is deleted first, so this
    // editor has at most one at a time. Deleting a null pointer does nothing.
    delete m_backgroundImageSelectionController;
    m_backgroundImageSelectionController =
        new WebSiteExportBackgroundImageSelectionController(this, propertyItem());
    m_backgroundImageSelectionController->openBackgoundImageSelectionSheet();
}

WebSiteExportBackgroundImageSelectionController *
WebSiteExportImagePropertyView::backgroundImageSelectionController() const
{
    return m_backgroundImageSelectionController;
}
