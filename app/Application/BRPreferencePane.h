#pragma once

#include "platform/KeyValueCoding.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// The base of every preference pane: an interface file, a name, an icon and the view shown in the
// preferences window. The window controller gives name, file name and icon by key ("paneName",
// "nibName", "icon") when it registers the pane.
class BRPreferencePane : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QString nibName READ nibName WRITE setNibName)
    Q_PROPERTY(QString paneName READ paneName WRITE setPaneName)
    Q_PROPERTY(QImage icon READ icon WRITE setIcon)
public:
    BRPreferencePane();
    ~BRPreferencePane() override;

    QString nibName() const { return m_nibName; }
    void setNibName(const QString &name) { m_nibName = name; }
    QString paneName() const { return m_paneName; }
    void setPaneName(const QString &name) { m_paneName = name; }
    QImage icon() const { return m_icon; }
    void setIcon(const QImage &icon) { m_icon = icon; }
    QWidget *contentView() const { return m_contentView; }

    // Loads the interface file; the loading itself arrives with the preferences window.
    virtual void loadNib() { }
    // Called each time the pane is shown.
    virtual void update() { }
    // Called when another pane replaces it and when the window closes.
    virtual void paneWillBeRemoved() { }

    QObject *asQObject() override { return this; }

protected:
    QPointer<QWidget> m_contentView;

private:
    QString m_nibName;
    QString m_paneName;
    QImage m_icon;
};
