/*
 * Moves the map services' addresses and the geocoder's account name between text fields and the
 * user defaults. loadNib() fills the fields once and connects them; from then on the two commit
 * methods run whenever a field reports that editing finished. They are not bound like simple
 * settings because an address has to pass a check before it is stored. Each commit trims the text,
 * then either stores it or puts the stored one back with a message, which disappears as soon as
 * the user types again.
 */
#include "app/Application/Preferences/PreferencePaneMaps.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"

#include "KinweaveCore/Geo/FindCoordinatesWrapper.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

KW_REGISTER_CLASS(PreferencePaneMaps, BRPreferencePane)

PreferencePaneMaps::PreferencePaneMaps() = default;

// Trims once more for callers other than commitAddress(), which passes trimmed text. Strict
// parsing makes a malformed address an invalid URL instead of repairing it. Even a bare "?" at the
// end counts as a query and is refused.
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
    // Has to be noted before the base class loads the view. Without it, a second call would
    // connect every signal again and each commit would run twice.
    const bool firstTime = !contentView();
    BRPreferencePane::loadNib();
    if (!firstTime || !contentView() || !m_tileServerAddressField)
        return;
    ApplicationTexts::localizeInterfaceTexts(
        contentView(), QLatin1String(PreferencePaneKeys::PreferencePanesTable));
    // setText() emits neither textEdited nor editingFinished, so filling a field commits nothing.
    m_tileServerAddressField->setText(UserDefaults::standardUserDefaults()->stringForKey(
        QLatin1String(OSMTileLoadingController::tileServerAddressKey)));
    connect(m_tileServerAddressField, &QLineEdit::editingFinished, this, &PreferencePaneMaps::commitAddress);
    connect(m_tileServerAddressField, &QLineEdit::textEdited, this, [this] {
        if (m_tileServerAddressMessage)
            m_tileServerAddressMessage->hide();
    });
    // The geocoder's fields are set up as a pair, since commitGeocoder() reads both without a
    // check.
    if (m_geocoderAddressField && m_geocoderAccountField) {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        m_geocoderAddressField->setText(
            defaults->stringForKey(QLatin1String(FindCoordinatesWrapper::serviceAddressKey)));
        m_geocoderAccountField->setText(
            defaults->stringForKey(QLatin1String(FindCoordinatesWrapper::serviceAccountNameKey)));
        connect(
            m_geocoderAddressField, &QLineEdit::editingFinished, this, &PreferencePaneMaps::commitGeocoder);
        connect(
            m_geocoderAccountField, &QLineEdit::editingFinished, this, &PreferencePaneMaps::commitGeocoder);
        connect(m_geocoderAddressField, &QLineEdit::textEdited, this, [this] {
            if (m_geocoderAddressMessage)
                m_geocoderAddressMessage->hide();
        });
    }
}

// Serves both geocoder fields, so leaving either one commits the two. A refused address does not
// end the method: the account name below is still stored.
void PreferencePaneMaps::commitGeocoder()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString addressKey = QLatin1String(FindCoordinatesWrapper::serviceAddressKey);
    const QString accountKey = QLatin1String(FindCoordinatesWrapper::serviceAccountNameKey);
    const QString address = m_geocoderAddressField->text().trimmed();
    if (!FindCoordinatesWrapper::isUsableServiceAddress(address)) {
        if (m_geocoderAddressMessage) {
            m_geocoderAddressMessage->setText(
                L(PreferencePaneKeys::PreferencePanesTable, "_PreferencePaneMaps_GeocoderAddressRefused"));
            m_geocoderAddressMessage->show();
        }
        // Back to the stored address. As setText() does not emit textEdited, the message just
        // shown stays visible.
        m_geocoderAddressField->setText(defaults->stringForKey(addressKey));
    } else {
        if (m_geocoderAddressMessage)
            m_geocoderAddressMessage->hide();
        m_geocoderAddressField->setText(address);
        // editingFinished also comes when a field is left unchanged, so the setting is written
        // only if the text differs. An empty address is passed on as an invalid QVariant, not as
        // an empty string.
        if (address != defaults->stringForKey(addressKey))
            defaults->setObjectForKey(address.isEmpty() ? QVariant() : QVariant(address), addressKey);
    }
    const QString account = m_geocoderAccountField->text().trimmed();
    if (account != defaults->stringForKey(accountKey))
        defaults->setObjectForKey(account.isEmpty() ? QVariant() : QVariant(account), accountKey);
}

// The same steps for the tile server, with a single setting: a refused address ends the method
// before anything is stored.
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
    // Shows the trimmed text, so the field matches what is stored: " a " typed with blanks around
    // it becomes "a".
    m_tileServerAddressField->setText(address);
    if (address != defaults->stringForKey(key))
        defaults->setObjectForKey(address.isEmpty() ? QVariant() : QVariant(address), key);
}
