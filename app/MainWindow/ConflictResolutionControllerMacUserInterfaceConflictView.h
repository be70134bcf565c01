#pragma once

#include "KinweaveCore/CloudKit/ConflictResolutionController.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class BaseSheet;
class BaseSheet_FooterView;
class ConflictResolutionControllerMacUserInterfacePropertiesTableView;
class Person;
class QAbstractButton;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QToolButton;

// A horizontal stretch of the properties table: where it starts and how wide it is.
struct ConflictResolutionColumnRange
{
    int location = 0;
    int length = 0;
    int end() const { return location + length; }
    bool operator==(const ConflictResolutionColumnRange &other) const = default;
};

// One row of the properties table: the property's name column. The rows are a family of three;
// the most derived class builds the controls once it is made (each level builds its part first).
class ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView : public QWidget
{
    Q_OBJECT
public:
    using Property = ConflictResolutionControllerConflict::Property;

    ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView(const QRect &frame,
        ConflictResolutionControllerConflict *conflict, const QString &propertyKey,
        ConflictResolutionControllerMacUserInterfacePropertiesTableView *tableView);
    ~ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView() override;

    // The property as the conflict holds it now (the conflict keeps the user's choice).
    Property property() const;
    QString propertyKey() const { return m_key; }
    ConflictResolutionControllerMacUserInterfacePropertiesTableView *tableView() const { return m_tableView; }
    QLabel *propertyDescriptionLabel() const { return m_propertyDescriptionLabel; }

    virtual int requiredHeightForWidth(int width) const;
    virtual int topBottomPadding() const { return 8; }
    // Shows the property's current state again.
    virtual void updateDisplay();
    virtual void teardown();

protected:
    virtual void buildControls();
    virtual void layoutControls();
    virtual void drawBackgroundInRect(QPainter &painter, const QRect &rect);
    virtual void drawContentInRect(QPainter &, const QRect &) { }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    ConflictResolutionControllerConflict *conflict() const { return m_conflict; }
    // A label of the table: no frame, no background, not editable, wrapped at words.
    QLabel *makeLabel(const QString &text);

private:
    QPointer<ConflictResolutionControllerMacUserInterfacePropertiesTableView> m_tableView;
    QPointer<ConflictResolutionControllerConflict> m_conflict;
    QString m_key;
    QLabel *m_propertyDescriptionLabel = nullptr;
};

// The resolution column: the button that shows and switches the choice, and the row's tints.
class ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView
    : public ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView
{
    Q_OBJECT
public:
    using ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView::
        ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView;

    QToolButton *resolutionButton() const { return m_resolutionButton; }
    void resolutionButtonClicked();
    void updateDisplay() override;
    void teardown() override;

    // The picture of a resolution on its button.
    static QPixmap resolutionPlatformImage(int resolution);

protected:
    void buildControls() override;
    void layoutControls() override;
    void drawBackgroundInRect(QPainter &painter, const QRect &rect) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void setResolution(int resolution);

private:
    QToolButton *m_resolutionButton = nullptr;
    int m_shownResolution = -1;
};

// The two value columns: a text, a number or a picture of each side.
class ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView
    : public ConflictResolutionControllerMacUserInterfacePropertiesTableViewBaseResolutionPropertyView
{
    Q_OBJECT
public:
    ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView(const QRect &frame,
        ConflictResolutionControllerConflict *conflict, const QString &propertyKey,
        ConflictResolutionControllerMacUserInterfacePropertiesTableView *tableView);

    QLabel *leftValueLabel() const { return m_leftValueLabel; }
    QLabel *rightValueLabel() const { return m_rightValueLabel; }
    QLabel *leftValueImageView() const { return m_leftValueImageView; }
    QLabel *rightValueImageView() const { return m_rightValueImageView; }

    int requiredHeightForWidth(int width) const override;
    void teardown() override;

protected:
    void buildControls() override;
    void layoutControls() override;

private:
    void buildValue(const QVariant &value, QLabel *&label, QLabel *&imageView, QPixmap &image);
    void placeValue(
        QLabel *label, QLabel *imageView, const QPixmap &image, ConflictResolutionColumnRange range);

    QLabel *m_leftValueLabel = nullptr;
    QLabel *m_rightValueLabel = nullptr;
    QLabel *m_leftValueImageView = nullptr;
    QLabel *m_rightValueImageView = nullptr;
    QPixmap m_leftImage;
    QPixmap m_rightImage;
};

// The properties of a conflict, one row each, stacked from the top; it is as high as its rows.
class ConflictResolutionControllerMacUserInterfacePropertiesTableView : public QWidget
{
    Q_OBJECT
public:
    explicit ConflictResolutionControllerMacUserInterfacePropertiesTableView(
        const QRect &frame, QWidget *parent = nullptr);
    ~ConflictResolutionControllerMacUserInterfacePropertiesTableView() override;

    // Rebuilds the rows for the conflict's properties (those to be displayed, in order).
    void setPropertiesToDisplay(ConflictResolutionControllerConflict *conflict);
    QList<ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView *>
    propertyViews() const;
    void updateRows();
    void layoutViews();
    void teardown();

    // The columns for a table width; every horizontal position of the rows and the conflict view
    // comes from here.
    static ConflictResolutionColumnRange viewXRangeForPropertyLabelForWidth(int width);
    static ConflictResolutionColumnRange viewXRangeForPropertyLeftSideValueForWidth(int width);
    static ConflictResolutionColumnRange viewXRangeForPropertyResolutionForWidth(int width);
    static ConflictResolutionColumnRange viewXRangeForPropertyRightSideValueForWidth(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ConflictResolutionControllerConflict> m_conflict;
    QList<QPointer<ConflictResolutionControllerMacUserInterfacePropertiesTableViewBasePropertyView>>
        m_propertyViews;
    bool m_layingOut = false;
};

// The view of one conflict: its explanation, who made each side (with buttons that show the side's
// person in context), the properties table and the decision buttons. With a presenting sheet it
// places its buttons in a footer of its own; embedded without one, the host takes them from
// conflictResolutionButtons(). One decision per view: the first click on a decision button ends it.
class ConflictResolutionControllerMacUserInterfaceConflictView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int footerHeight = 52;
    static constexpr int resolveButtonTag = 1;

    ConflictResolutionControllerMacUserInterfaceConflictView(const QRect &frame,
        ConflictResolutionControllerConflict *conflict, BaseSheet *userInterface, QWidget *parent = nullptr);
    ConflictResolutionControllerMacUserInterfaceConflictView(const QRect &frame,
        ConflictResolutionControllerConflict *conflict, BaseSheet *userInterface, bool showCancelButton,
        bool showResolveLeftRightButtons, QWidget *parent = nullptr);
    ~ConflictResolutionControllerMacUserInterfaceConflictView() override;

    // The decision buttons, right to left, for a host; empty when the view places them itself.
    QList<QAbstractButton *> conflictResolutionButtons() const;
    QList<QAbstractButton *> rightBottomButtons() const;
    bool managesBottomButtons() const { return m_manageBottomButtons; }
    bool userClickedAnyButton() const { return m_userClickedAnyButton; }
    ConflictResolutionControllerConflict *conflict() const { return m_conflict; }
    ConflictResolutionControllerMacUserInterfacePropertiesTableView *propertiesTableView() const
    {
        return m_propertiesTableView;
    }
    QScrollArea *propertiesScrollView() const { return m_propertiesScrollView; }
    QLabel *explanationLabel() const { return m_explanationLabel; }
    QLabel *leftSideUserIdentificationLabel() const { return m_leftSideUserIdentificationLabel; }
    QLabel *rightSideUserIdentificationLabel() const { return m_rightSideUserIdentificationLabel; }
    QPushButton *leftSideDisplayContextButton() const { return m_leftSideDisplayContextButton; }
    QPushButton *rightSideDisplayContextButton() const { return m_rightSideDisplayContextButton; }
    BaseSheet_FooterView *bottomButtonsContainerView() const { return m_bottomButtonsContainerView; }

    void layoutViews();
    void teardown();

    // The decisions and the context buttons.
    void resolved();
    void useLeftVersion();
    void useRightVersion();
    void cancel();
    void showLeftSideContext(QWidget *sender);
    void showRightSideContext(QWidget *sender);
    void showContextOfObject(Person *person, QWidget *view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool beginDecision();
    void canBeResolvedChanged();
    QPushButton *addDecisionButton(const QString &title, const char *objectName,
        void (ConflictResolutionControllerMacUserInterfaceConflictView::*action)(), int tag);
    QPushButton *makeContextButton(const char *objectName);

    QPointer<BaseSheet> m_userInterface;
    bool m_manageBottomButtons = false;
    QPointer<ConflictResolutionControllerConflict> m_conflict;
    bool m_userClickedAnyButton = false;
    QScrollArea *m_propertiesScrollView = nullptr;
    QPointer<ConflictResolutionControllerMacUserInterfacePropertiesTableView> m_propertiesTableView;
    QLabel *m_explanationLabel = nullptr;
    QLabel *m_leftSideUserIdentificationLabel = nullptr;
    QLabel *m_rightSideUserIdentificationLabel = nullptr;
    QPushButton *m_leftSideDisplayContextButton = nullptr;
    QPushButton *m_rightSideDisplayContextButton = nullptr;
    BaseSheet_FooterView *m_bottomButtonsContainerView = nullptr;
    // The host may take the buttons into its own bar (and delete them with its page).
    QList<QPointer<QPushButton>> m_rightBottomButtons;
    bool m_showCancelButton = true;
    bool m_showResolveLeftRightButtons = false;
};
