#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// A scrollable row of buttons for a touch strip above the keyboard. Nothing on Linux draws one; the
// row keeps its entries, their sizes and what choosing one does, as a strip would ask for them.
class TouchBarButtonScrubber
{
public:
    // One button; the handler receives the entry itself and usually reads contextInfo.
    struct Entry
    {
        QString title;
        QImage icon;
        QColor color;
        QPointer<QObject> target;
        QString actionString;
        QVariant contextInfo;
        std::function<void(const Entry &)> action;
    };
    static constexpr int itemSpacing = 8;
    static constexpr int itemHeight = 30;
    static constexpr int iconSide = 19;

    explicit TouchBarButtonScrubber(const QString &identifier);

    QString identifier() const { return m_identifier; }
    // Nothing is added without a target, without both title and icon, or with an empty action.
    void addButtonWithTitle(const QString &title, const QImage &icon, const QColor &color, QObject *target,
        const QString &actionString, std::function<void(const Entry &)> action,
        const QVariant &contextInfo = {});
    const QList<Entry> &buttonDictionaries() const { return m_buttonDictionaries; }
    int numberOfItems() const { return int(m_buttonDictionaries.size()); }
    // Width of a title set in the strip's font.
    static double titleWidth(const QString &title);
    // Title width rounded up plus 16, plus 32 with an icon; 50 for an icon alone.
    static int widthForTitleWidth(double titleWidth, bool hasTitle, bool hasIcon);
    QSize sizeForItemAtIndex(int index) const;
    // Sends the entry's action; the selection is cleared at once, so the same button can be chosen again.
    void didSelectItemAtIndex(int index);
    int selectedIndex() const { return m_selectedIndex; }

    // A 19 × 19 icon with the image fitted in; a template stays a template, or becomes one when forced.
    static QImage makeIconSuiteableForTouchBarButtonFromImage(
        const QImage &image, bool forceTemplate = false);
    static bool isTemplateImage(const QImage &image);
    static void setTemplateImage(QImage &image, bool isTemplate);

private:
    QString m_identifier;
    QList<Entry> m_buttonDictionaries;
    int m_selectedIndex = -1;
};
