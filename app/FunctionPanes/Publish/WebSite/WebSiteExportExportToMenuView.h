/*
 * Declares the menu of export destinations, its items, the delegate that hears of a new selection,
 * and the container for the chosen page. An item carries its page as contentView, but the menu
 * only reports the change; the delegate reads the selected item and hands its page to the
 * container. Items, menu and pages refer to each other through QPointer, so a deleted one reads as
 * null.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

class WebSiteExportExportToMenuView;

// Implemented by whoever reacts to a choice in the menu, such as the export sheet.
class WebSiteExportExportToMenuViewDelegateProtocol
{
public:
    virtual ~WebSiteExportExportToMenuViewDelegateProtocol() = default;
    // Carries no item: the receiver asks the menu for selectedMenuItemView(), which is already the
    // new one and may be null.
    virtual void menuViewSelectionDidChange() = 0;
};

// One destination of the export sheet's menu: its icon (another when selected) over its title.
class WebSiteExportExportToMenuItemView : public QWidget
{
    Q_OBJECT
public:
    explicit WebSiteExportExportToMenuItemView(WebSiteExportExportToMenuView *menuView);

    QSize requiredSize() const;

    WebSiteExportExportToMenuView *menuView() const { return m_menuView; }
    // Set by addMenuItemView(); clicks and the selected look go through this menu.
    void setMenuView(WebSiteExportExportToMenuView *view) { m_menuView = view; }
    QString identifier() const { return m_identifier; }
    // A name for the owner's use; layout and painting don't depend on it.
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    QString localizedTitle() const { return m_localizedTitle; }
    void setLocalizedTitle(const QString &title);
    QFont localizedTitleFont() const { return m_localizedTitleFont; }
    bool showTitle() const { return m_showTitle; }
    // Only stores the flag. It changes requiredSize(), so layoutMenuItems() has to run before the
    // row fits again.
    void setShowTitle(bool show) { m_showTitle = show; }
    QImage icon() const { return m_icon; }
    void setIcon(const QImage &icon) { m_icon = icon; }
    QImage selectedIcon() const { return m_selectedIcon; }
    void setSelectedIcon(const QImage &icon) { m_selectedIcon = icon; }
    QSize iconSize() const { return m_iconSize; }
    QSize border() const { return m_border; }
    float iconToTitleSeparation() const { return m_iconToTitleSeparation; }
    QWidget *contentView() const { return m_contentView; }
    // The page belonging to this destination. The item neither shows nor owns it.
    void setContentView(QWidget *view) { m_contentView = view; }
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled) { m_disabled = disabled; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSizeF titleSize() const;

    QPointer<WebSiteExportExportToMenuView> m_menuView;
    QString m_identifier;
    bool m_disabled = false;
    QString m_localizedTitle;
    QFont m_localizedTitleFont;
    bool m_showTitle = true;
    QImage m_icon;
    QImage m_selectedIcon;
    // The box the icon is fitted into, whatever the size of the picture itself.
    QSize m_iconSize {64, 64};
    // The width counts at the left and right, the height at the top and bottom.
    QSize m_border {5, 5};
    float m_iconToTitleSeparation = 5;
    QPointer<QWidget> m_contentView;
};

// The vertical menu on the export sheet's left: items stacked from the top, on a grey gradient.
class WebSiteExportExportToMenuView : public QWidget
{
    Q_OBJECT
public:
    explicit WebSiteExportExportToMenuView(QWidget *parent = nullptr);

    void addMenuItemView(WebSiteExportExportToMenuItemView *item);
    void removeMenuItemView(WebSiteExportExportToMenuItemView *item);
    // Needed after adding or removing items or changing their heights; a resize of the menu calls
    // it by itself.
    void layoutMenuItems();
    // The smallest size that holds the items with gaps and padding, or 0 × 0 without items.
    QSize requiredSize() const;
    // Selecting the selected item again does nothing; another one tells the delegate.
    void setSelectedMenuItemView(WebSiteExportExportToMenuItemView *item);
    WebSiteExportExportToMenuItemView *selectedMenuItemView() const { return m_selectedMenuItemView; }
    QList<WebSiteExportExportToMenuItemView *> menuItemViews() const;
    // The delegate isn't owned, and the plain pointer doesn't notice its deletion: it has to
    // outlive the menu or be replaced by null.
    void setMenuViewDelegate(WebSiteExportExportToMenuViewDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }
    quint64 menuItemSeparation() const { return m_menuItemSeparation; }
    quint64 padding() const { return m_padding; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    WebSiteExportExportToMenuViewDelegateProtocol *m_delegate = nullptr;
    QList<QPointer<WebSiteExportExportToMenuItemView>> m_menuItemViews;
    // Unsigned, so it is cast to int before it is used with widget sizes, which keeps differences
    // such as width() - 2 * padding signed.
    quint64 m_menuItemSeparation = 5;
    quint64 m_padding = 5;
    // Fully transparent, so at the top the background behind the menu shows through.
    QColor m_startingColor = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.0f);
    QColor m_endingColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.8f);
    // -90 runs from top to bottom; other values are drawn from bottom to top.
    int m_gradientAngle = -90;
    QPointer<WebSiteExportExportToMenuItemView> m_selectedMenuItemView;
};

// Holds the page of the selected destination, with a shadow along its left edge.
class WebSiteExportExportToContainerView : public QWidget
{
    Q_OBJECT
public:
    explicit WebSiteExportExportToContainerView(QWidget *parent = nullptr);
    // Shows page alone, filling the container.
    void showPage(QWidget *page);
    QWidget *page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Null before the first page, after showPage(nullptr) and once the page has been deleted.
    QPointer<QWidget> m_page;
};
