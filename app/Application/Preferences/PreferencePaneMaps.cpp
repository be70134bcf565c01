#include "app/Application/Preferences/PreferencePaneMaps.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"

#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

KW_REGISTER_CLASS(PreferencePaneMaps, BRPreferencePane)

PreferencePaneMaps::PreferencePaneMaps() = default;

bool PreferencePaneMaps::isUsableTileServerAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return true;
    const QUrl url(trimmed, QUrl::StrictMode);
    return ServiceAddress::isPermitted(url) && !url.hasQuery() && !url.hasFragment();
}

void PreferencePaneMaps::loadNib()
{
    const bool firstTime = !contentView();
    BRPreferencePane::loadNib();
    if (!firstTime || !contentView() || !m_tileServerAddressField)
        return;
    ApplicationTexts::localizeInterfaceTexts(
        contentView(), QLatin1String(PreferencePaneKeys::PreferencePanesTable));
    m_tileServerAddressField->setText(UserDefaults::standardUserDefaults()->stringForKey(
        QLatin1String(OSMTileLoadingController::tileServerAddressKey)));
    connect(m_tileServerAddressField, &QLineEdit::editingFinished, this, &PreferencePaneMaps::commitAddress);
    connect(m_tileServerAddressField, &QLineEdit::textEdited, this, [this] {
        if (m_tileServerAddressMessage)
            m_tileServerAddressMessage->hide();
    });
}

void PreferencePaneMaps::commitAddress()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString key = QLatin1String(OSMTileLoadingController::tileServerAddressKey);
    const QString address = m_tileServerAddressField->text().trimmed();
    if (!isUsableTileServerAddress(address)) {
        if (m_tileServerAddressMessage) {
            m_tileServerAddressMessage->setText(
                L(PreferencePaneKeys::PreferencePanesTable, "_PreferencePaneMaps_TileServerAddressRefused"));
            m_tileServerAddressMessage->show();
        }
        m_tileServerAddressField->setText(defaults->stringForKey(key));
        return;
    }
    if (m_tileServerAddressMessage)
        m_tileServerAddressMessage->hide();
    m_tileServerAddressField->setText(address);
    if (address != defaults->stringForKey(key))
        defaults->setObjectForKey(address.isEmpty() ? QVariant() : QVariant(address), key);
}
