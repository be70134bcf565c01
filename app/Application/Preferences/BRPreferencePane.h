#pragma once

#include "platform/KeyValueCoding.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;

namespace PreferencePaneKeys {
// The texts of the preference panes' views.
inline constexpr char PreferencePanesTable[] = "PreferencePanes";
} // namespace PreferencePaneKeys

// The base of every preference pane: an interface file, a name, an icon and the view shown in the
// preferences window. The window controller gives name, file name and icon by key ("paneName",
// "nibName", "icon") when it registers the pane.
//
// The content view comes from the interface file of the pane's name when the program has one, else
// from manuallyCreateContentView. A pane without a view of its own (one whose settings arrive with a
// later part of the program) shows its name alone.
class BRPreferencePane : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QString nibName READ nibName WRITE setNibName)
    Q_PROPERTY(QString paneName READ paneName WRITE setPaneName)
    Q_PROPERTY(QImage icon READ icon WRITE setIcon)
    Q_PROPERTY(QWidget *contentView READ contentView WRITE setContentView)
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
    void setContentView(QWidget *view);

    // Builds the content view once; nothing without a file name.
    virtual void loadNib();
    // Called each time the pane is shown and when the window is reopened on it.
    virtual void update() { }
    // Called when another pane replaces it and when the window closes.
    virtual void paneWillBeRemoved() { }
    // After the content view was made (and the interface file's outlets were filled).
    Q_INVOKABLE virtual void awakeFromNib() { }

    // The window the pane is shown in, or none.
    QWidget *window() const;

    QObject *asQObject() override { return this; }

protected:
    // A pane that builds its view in code answers it here; the base answers a view with the pane's
    // name. The pane owns the view.
    virtual QWidget *manuallyCreateContentView();
    // The standard layout of a pane's view (a vertical box): margins and spacing as every pane has
    // them.
    static QWidget *makePaneView(const QString &objectName);
    // A text of the panes' table.
    static QString text(const char *key);
    // A check box bound to the setting of that key (named after it).
    static QCheckBox *boundCheckBox(QWidget *parent, const QString &title, const char *key);
    // A pop-up of (title, value) items bound to the setting of that key (named after it); an absent
    // setting shows the value the program reads for it.
    static QComboBox *boundPopUp(QWidget *parent, const char *key,
        std::initializer_list<std::pair<const char *, int>> items, int absentValue);

private:
    QPointer<QWidget> m_contentView;
    QString m_nibName;
    QString m_paneName;
    QImage m_icon;
    bool m_nibLoaded = false;
};
