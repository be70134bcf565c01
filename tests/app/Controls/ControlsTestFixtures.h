#pragma once

#include "platform/KeyValueCoding.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

// Small fixtures the tests of the controls share.

// A record with a date text, as an event is to its date field.
class DateRecord : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QString date READ date WRITE setDate)
public:
    QObject *asQObject() override { return this; }
    QString date() const { return m_date; }
    void setDate(const QString &date)
    {
        m_date = date;
        didChangeValueForKey(QStringLiteral("date"));
    }

private:
    QString m_date;
};

// A window in the tint of a category, as a pane's window is.
class TintedPaneWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor tintColor READ tintColor)
public:
    QColor tintColor() const { return QColor(38, 132, 120); }
};

// Keeps a picture in the folder KW_SCREENSHOT_DIR names, when it is set.
inline void keepScreenshot(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        picture.save(folder + QLatin1Char('/') + name);
}
