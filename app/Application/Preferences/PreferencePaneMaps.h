#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// The Maps page of the preferences: the globe's tile server and the network geocoder of the
// coordinate lookup (its address and account name). An address the address rule refuses
// is not stored: the field shows why and goes back to the address in use.
class PreferencePaneMaps : public BRPreferencePane
{
    Q_OBJECT
    Q_PROPERTY(QLineEdit *tileServerAddressField MEMBER m_tileServerAddressField)
    Q_PROPERTY(QLabel *tileServerAddressMessage MEMBER m_tileServerAddressMessage)
    Q_PROPERTY(QLineEdit *geocoderAddressField MEMBER m_geocoderAddressField)
    Q_PROPERTY(QLabel *geocoderAddressMessage MEMBER m_geocoderAddressMessage)
    Q_PROPERTY(QLineEdit *geocoderAccountField MEMBER m_geocoderAccountField)
public:
    PreferencePaneMaps();

    void loadNib() override;
    QLineEdit *tileServerAddressField() const { return m_tileServerAddressField; }
    QLabel *tileServerAddressMessage() const { return m_tileServerAddressMessage; }
    QLineEdit *geocoderAddressField() const { return m_geocoderAddressField; }
    QLineEdit *geocoderAccountField() const { return m_geocoderAccountField; }

    // Whether an address can be the tile server's: empty (none), or one the address rule permits,
    // without query or fragment (the tiles' paths are appended to it).
    static bool isUsableTileServerAddress(const QString &address);

private:
    void commitAddress();
    void commitGeocoder();

    QPointer<QLineEdit> m_tileServerAddressField;
    QPointer<QLabel> m_tileServerAddressMessage;
    QPointer<QLineEdit> m_geocoderAddressField;
    QPointer<QLabel> m_geocoderAddressMessage;
    QPointer<QLineEdit> m_geocoderAccountField;
};
