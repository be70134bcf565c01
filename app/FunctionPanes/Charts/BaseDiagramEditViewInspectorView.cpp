/*
 * Keeps an inspector's controls, the proxy of the edited objects and the shared font panel in
 * step. nibDidLoad binds the controls to the object controller once, so setProxy only swaps that
 * controller's content to point them at other objects. A font picked in the panel comes back
 * through changeFont to fontDidChange, which a subclass overrides together with initialFont.
 * teardown unhooks the panel, bindings and observers before it deletes the proxy.
 */
#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ColorWell.h"
#include "app/Controls/FontSelectorView.h"
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorProxy.h"

#include "platform/Deferred.h"
#include "platform/ObjectController.h"
#include "platform/Widgets/Binding.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr char DelayedFontPanelTarget[] = "delayedSetFontPanelTarget";
constexpr int fontPanelTargetDelayMs = 100;
} // namespace

BaseDiagramEditViewInspectorView::BaseDiagramEditViewInspectorView(QWidget *parent)
    : NibLoadingView(parent)
    , m_proxyObjectController(new ObjectController(this))
{
    setObjectName(QString::fromLatin1(metaObject()->className()));
}

BaseDiagramEditViewInspectorView::~BaseDiagramEditViewInspectorView()
{
    teardown();
}

void BaseDiagramEditViewInspectorView::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    // Without this, a view torn down within the 100 ms after loading could still be made the
    // panel's target.
    Deferred::cancel(this, QString::fromLatin1(DelayedFontPanelTarget));
    // Another inspector may have taken the panel since, and then its target must stay.
    if (FontSelectorView::fontPanelTargetObject() == this)
        FontSelectorView::setFontPanelTarget(nullptr);
    if (contentView())
        Binding::unbindAll(contentView());
    KeyValueCoding::removeObserversOwnedBy(this);
    m_proxyObjectController->setContent(nullptr);
    // Deleted last, once neither the bindings nor the controller refer to it.
    delete m_proxy.data();
}

QString BaseDiagramEditViewInspectorView::nibName() const
{
    // metaObject() is virtual, so a subclass with its own Q_OBJECT loads the interface file of its
    // own name without overriding this.
    return QString::fromLatin1(metaObject()->className());
}

void BaseDiagramEditViewInspectorView::nibDidLoad()
{
    if (!contentView())
        return;
    ApplicationTexts::localizeInterfaceTexts(contentView(), QString::fromLatin1(TextTable));
    // The wells of the inspector talk to the one colour panel, which stays open beside the chart.
    const QList<ColorWell *> wells = contentView()->findChildren<ColorWell *>();
    for (ColorWell *well : wells)
        well->setUsesSharedColorPanel(true);
    if (!wells.isEmpty() && colorPanelShowsAlpha())
        ColorWell::sharedColorPanel()->setOption(QColorDialog::ShowAlphaChannel, true);
    Binding::bindAll(contentView(), m_proxyObjectController);
    // The panel follows this view a moment after it appears, once the selection has settled.
    Deferred::call(this, QString::fromLatin1(DelayedFontPanelTarget), fontPanelTargetDelayMs,
        [this] { delayedSetFontPanelTarget(); });
}

void BaseDiagramEditViewInspectorView::setProxy(DiagramEditViewInspectorProxy *proxy)
{
    // Setting the current proxy again must stop here: further down the old proxy is deleted, which
    // would be the one just installed.
    if (proxy == m_proxy)
        return;
    DiagramEditViewInspectorProxy *old = m_proxy;
    if (proxy)
        proxy->setParent(this);
    m_proxy = proxy;
    // The controller moves to the new proxy before the old one is deleted, so the bound controls
    // are not left on a dead object.
    m_proxyObjectController->setContent(proxy);
    delete old;
    const QVariant font = initialFont();
    if (font.isValid())
        FontSelectorView::setPanelFont(font.value<QFont>());
    updateFontName();
}

QVariant BaseDiagramEditViewInspectorView::selectionValue(const QString &key) const
{
    return m_proxy ? m_proxy->valueForKey(key) : QVariant();
}

QVariant BaseDiagramEditViewInspectorView::initialFont() const
{
    return QVariant();
}

bool BaseDiagramEditViewInspectorView::fontDidChange()
{
    QApplication::beep();
    return false;
}

bool BaseDiagramEditViewInspectorView::takePanelFont(const QString &key)
{
    // With nothing to write to, the font counts as not taken.
    if (!m_proxy || !m_proxy->object())
        return false;
    const QFont font = FontSelectorView::sharedFontPanel()->currentFont();
    m_proxy->setValueForKey(font, key);
    return true;
}

void BaseDiagramEditViewInspectorView::delayedSetFontPanelTarget()
{
    const QVariant font = initialFont();
    // A view without a font leaves the panel's target alone here, whereas openFontPanel takes the
    // panel in either case.
    if (!font.isValid())
        return;
    FontSelectorView::setPanelFont(font.value<QFont>());
    FontSelectorView::setFontPanelTarget(this);
}

void BaseDiagramEditViewInspectorView::openFontPanel()
{
    const QVariant font = initialFont();
    if (font.isValid())
        FontSelectorView::setPanelFont(font.value<QFont>());
    FontSelectorView::setFontPanelTarget(this);
    QFontDialog *panel = FontSelectorView::sharedFontPanel();
    panel->show();
    panel->raise();
}

void BaseDiagramEditViewInspectorView::fillPopUp(
    QComboBox *popUp, const QList<int> &values, const std::function<QString(int)> &title)
{
    if (!popUp)
        return;
    popUp->clear();
    // The value travels as item data, so a choice can be found by value and does not depend on
    // position or translated title.
    for (int value : values)
        popUp->addItem(title(value), value);
}

void BaseDiagramEditViewInspectorView::connectFontRow()
{
    if (auto *button = outlet<QPushButton>("openFontPanelButton"))
        connect(button, &QPushButton::clicked, this, &BaseDiagramEditViewInspectorView::openFontPanel);
    // Registered with this view as owner, which is how teardown finds the observer to remove it.
    if (m_proxyObjectController)
        m_proxyObjectController->addObserver(
            QStringLiteral("selection.frame"), this, [this] { updateFontName(); });
}

void BaseDiagramEditViewInspectorView::updateFontName()
{
    auto *label = outlet<QLabel>("fontNameLabel");
    const QVariant font = initialFont();
    if (label)
        label->setText(font.isValid() ? FontSelectorView::displayText(font.value<QFont>()) : QString());
}

void BaseDiagramEditViewInspectorView::changeFont(const QFont &)
{
    // The argument is not used: an override of fontDidChange can read the panel's current font
    // through takePanelFont.
    fontDidChange();
}
