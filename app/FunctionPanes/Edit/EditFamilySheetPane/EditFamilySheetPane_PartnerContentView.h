#pragma once

#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"

#include <QPointer>

class Family;
class Person;
class QLabel;
class QMenu;
class QMessageBox;
class QPushButton;

// One partner of the family, half the sheet wide: the partner's name parts in place (the married
// name completes from last names), a pop-up to take the partner out of the family or delete the
// person, and a button opening the person's editor. While the family has no such partner it shows a
// picture and buttons to add a new person or choose an existing one. It follows the family's
// partner whatever changes it (this block, the bars, the Touch Bar, undo).
//
// The title follows the setting "familyMemberLabelDisplayStyle": 0 by the partner's gender, 1
// "Partner 1" and "Partner 2", anything else none.
class EditFamilySheetPane_ParentContentView : public BaseEditSheetControlMatrixContentSubView
{
    Q_OBJECT
public:
    EditFamilySheetPane_ParentContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~EditFamilySheetPane_ParentContentView() override;

    // "man" or "woman"; none here.
    virtual QString personKeyInFamily() const { return QString(); }

    Family *family() const { return m_family; }
    Person *person() const { return m_person; }
    QWidget *placeholderView() const { return m_placeholderView; }
    QPushButton *addParentButton() const { return m_addParentButton; }
    QPushButton *addExistingParentButton() const { return m_addExistingParentButton; }
    QPushButton *optionsPopUpButton() const { return m_optionsPopUpButton; }
    QPushButton *editPersonButton() const { return m_editPersonButton; }
    QMessageBox *currentDeleteQuestion() const { return m_deleteQuestion; }

    QString title() const override;
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    qint64 requiredHeightForWidth(qint64 width) override;
    qint64 numberOfControlRows() override;
    qint64 numberOfControlColumns() override { return 2; }
    qint64 heightOfRow(qint64 row) override;
    float percentageWidthOfColumn(qint64 column, qint64 width) override;
    QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64 row, qint64 column) override;
    QWidget *controlForRow(qint64 row, qint64 column) override;
    void bindControl(QWidget *control, qint64 row, qint64 column) override;
    void unbindControl(QWidget *control, qint64 row, qint64 column) override;
    void willStartRebuildingControlMatrix() override;
    void layoutContentViews() override;
    void buildButtons() override;
    void teardown() override;

    void updateWithPerson(Person *person);

    // Actions.
    void addParent();
    void addExistingParent();
    void addExistingParentWidgetDidSelectPerson(Person *person);
    void editPerson();
    // Asks first, as the person editor does (the answer can be remembered).
    void deletePerson();
    // The person stays in the database.
    void deletePersonFromFamily();

    static constexpr qint64 placeholderHeight = 200;
    static constexpr qint64 spacerRow = 5;

private:
    QWidget *placeholderContentView();
    void layoutPlaceholderContentView();
    void familyPartnerDidChange();
    Person *partnerOfFamily() const;
    void setPartnerOfFamily(Person *person);
    void refreshTitle();
    bool isSheetReadOnly() const;

    Family *m_family = nullptr;
    Person *m_person = nullptr;
    QPointer<QWidget> m_placeholderView;
    QPointer<QLabel> m_parentPlaceholderImageView;
    QPointer<QPushButton> m_addParentButton;
    QPointer<QPushButton> m_addExistingParentButton;
    QPointer<QPushButton> m_optionsPopUpButton;
    QPointer<QPushButton> m_editPersonButton;
    QPointer<QMessageBox> m_deleteQuestion;
    int m_partnerObservation = 0;
    QMetaObject::Connection m_defaultsConnection;
    bool m_userDefaultsObserverAdded = false;
};

class EditFamilySheetPane_ManContentView : public EditFamilySheetPane_ParentContentView
{
    Q_OBJECT
public:
    using EditFamilySheetPane_ParentContentView::EditFamilySheetPane_ParentContentView;
    QString personKeyInFamily() const override { return QStringLiteral("man"); }
};

class EditFamilySheetPane_WomanContentView : public EditFamilySheetPane_ParentContentView
{
    Q_OBJECT
public:
    using EditFamilySheetPane_ParentContentView::EditFamilySheetPane_ParentContentView;
    QString personKeyInFamily() const override { return QStringLiteral("woman"); }
};
