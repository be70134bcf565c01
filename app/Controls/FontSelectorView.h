#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

class KeyValueCoding;
class QFontDialog;
class QLineEdit;
class QPushButton;

// A font chooser: shows the name and size of the font stored (in its text form) at a key path of an
// object, opens the shared font panel for it, and stores the font chosen there back at the key path.
// Only the view the panel was last opened for receives its changes.
class FontSelectorView : public QWidget
{
    Q_OBJECT
public:
    explicit FontSelectorView(QWidget *parent = nullptr);
    ~FontSelectorView() override;

    // Not owned: the object outlives the view or the owner clears it first.
    void setObjectToGetCurrentFont(KeyValueCoding *object);
    KeyValueCoding *objectToGetCurrentFont() const { return m_object; }
    void setKeyPathToGetCurrentFont(const QString &keyPath);
    QString keyPathToGetCurrentFont() const { return m_keyPath; }
    QFont defaultFontForReset() const { return m_defaultFontForReset; }
    void setDefaultFontForReset(const QFont &font) { m_defaultFontForReset = font; }

    void updateFontName();
    void openFontPanel();
    void resetFont();
    // What the font panel sends to the view it was opened for.
    Q_INVOKABLE void changeFont(const QFont &font);

    QLineEdit *fontNameTextField() const { return m_fontNameTextField; }
    // "Family Style (size)", the size in whole units.
    static QString displayText(const QFont &font);

    // The one font panel of the program and the view its changes go to.
    static QFontDialog *sharedFontPanel();
    static FontSelectorView *fontPanelTarget();
    // Any object with an invokable changeFont(QFont) may take the panel's fonts; null stops them.
    static QObject *fontPanelTargetObject();
    static void setFontPanelTarget(QObject *target);
    // Shows the font in the panel without sending it to anyone.
    static void setPanelFont(const QFont &font);

private:
    void storeFont(const QFont &font);

    KeyValueCoding *m_object = nullptr;
    QString m_keyPath;
    QFont m_defaultFontForReset;
    QLineEdit *m_fontNameTextField = nullptr;
};
