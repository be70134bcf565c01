#pragma once

#include "app/Controls/ColorWell.h"

#include <QPointer>
#include <QSize>
#include <QVariantMap>
#include <QWidget>

#include "app/Controls/LightBorderedPopUpButton.h"
#include "app/Controls/NumericSlider.h"

#include <QLabel>
#include <QPushButton>

class WebSiteExportBackgroundImageSelectionController;
class WebSiteExportPropertiesViewController;

// One property of a theme: its name on the left and, right-aligned, a control showing its value.
// Each change is sent, encoded for the property's type, to the properties view controller. An
// editor given an item of another type refuses it (isRefused) and builds no control.
class WebSiteExportPropertyView : public QWidget
{
    Q_OBJECT
public:
    WebSiteExportPropertyView(
        const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller);

    bool isRefused() const { return m_refused; }
    virtual QSize neededSize() const;
    virtual void propertyChanged() { }
    // Removes the stored value of the property for the current theme.
    virtual void resetToThemeDefaults();

    QVariantMap propertyItem() const { return m_propertyItem; }
    QString propertyKey() const;
    WebSiteExportPropertiesViewController *propertiesViewController() const { return m_controller; }
    QLabel *propertyNameTextField() const { return m_propertyNameTextField; }
    // The control (well, slider, pop-up or button), none for the base.
    QWidget *control() const { return m_control; }

protected:
    // Whether the item is of the editor's type; otherwise it is refused.
    bool acceptItemOfType(const char *type);
    // The current value, or the item's default without one.
    QVariant startValue() const;
    void setControl(QWidget *control, int height);
    void sendValue(const QVariant &value);
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<WebSiteExportPropertiesViewController> m_controller;
    QVariantMap m_propertyItem;
    QPointer<QLabel> m_propertyNameTextField;
    QPointer<QWidget> m_control;
    bool m_refused = false;
};

// The colour well of a colour with opacity: the shared colour panel shows its opacity control for
// this well only, and hides it again when the panel goes to another well or closes.
class WebSiteExportAlphaColorWell : public ColorWell
{
    Q_OBJECT
public:
    explicit WebSiteExportAlphaColorWell(QWidget *parent = nullptr);
    void activate();
    void deactivate();
};

// "#rrggbb".
class WebSiteExportColorPropertyView : public WebSiteExportPropertyView
{
    Q_OBJECT
public:
    WebSiteExportColorPropertyView(
        const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller);
    ColorWell *colorWell() const { return m_colorWell; }
    void propertyChanged() override;
    void resetToThemeDefaults() override;

protected:
    WebSiteExportColorPropertyView(
        const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller, bool withAlpha);
    QColor colorFromValue(const QVariant &value) const;
    QString valueFromColor(const QColor &color) const;
    void setupColorWell();

    QPointer<ColorWell> m_colorWell;
    bool m_withAlpha = false;
};

// "rgba(r, g, b, a)".
class WebSiteExportColorWithAlphaPropertyView : public WebSiteExportColorPropertyView
{
    Q_OBJECT
public:
    WebSiteExportColorWithAlphaPropertyView(
        const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller);
};

// A whole number between "MinValue" and "MaxValue"; sent when the slider is released.
class WebSiteExportIntegerPropertyView : public WebSiteExportPropertyView
{
    Q_OBJECT
public:
    WebSiteExportIntegerPropertyView(
        const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller);
    NumericSlider *slider() const { return m_slider; }
    void propertyChanged() override;
    void resetToThemeDefaults() override;

protected:
    WebSiteExportIntegerPropertyView(const QVariantMap &propertyItem,
        WebSiteExportPropertiesViewController *controller, const char *type, bool fractions);
    void setupSlider(bool fractions);
    void showValue(const QVariant &value);

    QPointer<NumericSlider> m_slider;
    bool m_fractions = false;
};

// A number with fractions.
class WebSiteExportFloatPropertyView : public WebSiteExportIntegerPropertyView
{
    Q_OBJECT
public:
    WebSiteExportFloatPropertyView(
        const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller);
};

// The index of one of "Options".
class WebSiteExportOptionPropertyView : public WebSiteExportPropertyView
{
    Q_OBJECT
public:
    WebSiteExportOptionPropertyView(
        const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller);
    LightBorderedPopUpButton *popUpButton() const { return m_popUpButton; }
    void propertyChanged() override;
    void resetToThemeDefaults() override;

private:
    void setupPopUpButton();
    void showValue(const QVariant &value);

    QPointer<LightBorderedPopUpButton> m_popUpButton;
};

// A picture with its placement; the button opens the picture's selection.
class WebSiteExportImagePropertyView : public WebSiteExportPropertyView
{
    Q_OBJECT
public:
    WebSiteExportImagePropertyView(
        const QVariantMap &propertyItem, WebSiteExportPropertiesViewController *controller);
    ~WebSiteExportImagePropertyView() override;
    QPushButton *button() const { return m_button; }
    void openPopover();
    WebSiteExportBackgroundImageSelectionController *backgroundImageSelectionController() const;

private:
    void setupButton();

    QPointer<QPushButton> m_button;
    QPointer<WebSiteExportBackgroundImageSelectionController> m_backgroundImageSelectionController;
};
