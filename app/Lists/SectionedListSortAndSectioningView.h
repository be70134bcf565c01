#pragma once

#include "KinweaveCore/Lists/SectionedListObjectAttributeInformation.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class KeyValueCoding;
class QLabel;
class QToolButton;
class SectionedListController;

// The thin bar above an object list: the name of the current sectioning in the middle with a
// pop-up marker after it (a click opens the menu of all sectionings) and the sort direction button
// at the right. Both choices go to the list's controller and are kept in the preferences object
// under "sectioningName" and "sectionedListControllerUseReversedSorting".
class SectionedListSortAndSectioningView : public QWidget
{
    Q_OBJECT
public:
    SectionedListSortAndSectioningView(KeyValueCoding *objectForHandlingPreferences,
        SectionedListController *controller, QWidget *parent = nullptr);
    ~SectionedListSortAndSectioningView() override;
    void teardown();

    static constexpr QSize border() { return {4, 6}; }
    static constexpr QSize spacing() { return {4, 4}; }
    static constexpr double spacingToPopUpIcon = 0;
    static constexpr QSize sortButtonSize() { return {12, 16}; }
    static constexpr QSize popUpIconSize() { return {10, 12}; }

    QLabel *textField() const { return m_textField; }
    QToolButton *sortButton() const { return m_sortButton; }
    // The menu while it is open (none otherwise).
    QMenu *sectioningMenu() const { return m_menu; }
    // The menu of the sectionings; active is set to the item of the current one.
    QMenu *menuForSectioningReturnActiveSectioningMenuItemPointer(QAction **active);
    void selectSectioning(const SectionedListObjectAttributeInformationPointer &information);
    void changeSortOrder();
    void updateSectioningName();
    void updateSortIcon();
    void layoutScopeSelectionViewSubViews();
    // Where a click opens the menu: inside the borders, left of the sort button.
    QRect menuClickRect() const;
    QRect popUpIconRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_textField = nullptr;
    QString m_name;
    QToolButton *m_sortButton = nullptr;
    QImage m_popUpIcon;
    QFont m_sectioningFont;
    QPointer<SectionedListController> m_controller;
    KeyValueCoding *m_preferences = nullptr;
    QPointer<QMenu> m_menu;
};
