/*
 * Declares the sheet that asks for the settings of a new book and keeps its state between the
 * steps. Public slots of the buttons, the selection widgets' callbacks and the accessors all work
 * on the same few members: the step number, the selected person and family, and the page pointers.
 * Steps change through switchToAssistantStep, whose outcome updateBottomButtons reflects in Next
 * and Previous. The generator and the pane are supplied from outside and held weakly, so the sheet
 * can outlive either of them.
 */
#pragma once

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Books/BookGenerator.h"

#include "app/Controls/DateCheckTextField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVariantAnimation>

class BaseFloatingWidget;
class BooksPane;
class Family;
class Person;

// The new-book assistant: three steps (the title, author and language; the kind of book; what that
// kind needs: a person, a family, a time span or which persons) written into the generator the
// books controller configured for the chosen template. Done hands the sheet back to the pane, which
// closes it and generates the book; Cancel only closes it.
//
// The steps are pages of a stacked widget, each of its own size: the sheet grows and shrinks around
// them keeping its top edge and its centre, and the new page pushes the old one aside unless the
// interface does not animate.
class BooksPaneNewBookConfigurationSheet : public BaseSheet
{
    Q_OBJECT
public:
    // Builds the controls and shows step 1; the defaults are filled in later by sheetWillAppear.
    BooksPaneNewBookConfigurationSheet(BookGenerator *bookGenerator, BooksPane *booksPane);
    ~BooksPaneNewBookConfigurationSheet() override;

    BookGenerator *bookGenerator() const { return m_bookGenerator; }
    BooksPane *booksPane() const { return m_booksPane; }
    int currentAssistantStep() const { return m_currentAssistantStep; }
    Person *selectedPerson() const { return m_selectedPerson; }
    Family *selectedFamily() const { return m_selectedFamily; }
    // Changes the selection, the text field and Next together, so callers should use this and not
    // assign the member. The same holds for the family.
    void setSelectedPerson(Person *person);
    void setSelectedFamily(Family *family);

    // Static, so the name of a type can be had without a sheet; a number outside the table gives
    // an empty string.
    static QString bookTypeNameForBookType(int type);
    static QString bookTypeDescriptionForBookType(int type);

    // Hooks.
    QString titleForHeader() const override;
    // Puts the defaults back each time it is called, so a selection made before it is replaced.
    void sheetWillAppear() override;

    // Actions.
    void showPreviousView();
    // Goes one step on, or on step 3 saves and finishes if the settings are complete.
    void showNextView();
    void languageChanged();
    void bookTypeChanged();
    void selectPersonBasedBookStartPerson(QWidget *sender);
    void selectFamilyBasedBookStartFamily(QWidget *sender);
    void selectedTimeSpanChanged();
    // Called by the selection widget once the user has committed a choice, not when the widget
    // opens.
    void selectStartPersonWidgetDidCommit(BaseFloatingWidget *widget);
    void selectStartFamilyWidgetDidCommit(BaseFloatingWidget *widget);

    // Steps count from 1 to 3. A step without a page is ignored and the current one stays.
    void switchToAssistantStep(int step, bool animated);
    // The page for step 3 depends on the generator's current book type, so the result can change
    // between calls.
    QWidget *viewForAssistantStep(int step) const;
    QWidget *settingsViewForBookType(int type) const;
    void updateBottomButtons();
    // True only on step 3. For a time based book it also runs the check of both date fields, so it
    // is more than a plain query.
    bool configurationIsCompleted();
    bool timeBasedBookConfigurationCompleted();
    void saveSettingsForBookType(int type);
    // Writes the settings and then hands over to the pane; it does not test whether they are
    // complete, which showNextView does first.
    void saveSettingsAndCloseSheet();
    // Whether the push between two steps is running.
    bool isSliding() const;

    // The controls, for the pane and for tests.
    QStackedWidget *assistantStepsView() const { return m_steps; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *previousButton() const { return m_previousButton; }
    QPushButton *nextButton() const { return m_nextButton; }
    QLineEdit *bookTitleTextField() const { return m_bookTitleTextField; }
    QLineEdit *bookAuthorTextField() const { return m_bookAuthorTextField; }
    QComboBox *languagePopupButton() const { return m_languagePopupButton; }
    QComboBox *bookTypePopupButton() const { return m_bookTypePopupButton; }
    QLabel *bookTypeDescriptionTextField() const { return m_bookTypeDescriptionTextField; }
    QLineEdit *personBasedBookSelectedPersonTextField() const
    {
        return m_personBasedBookSelectedPersonTextField;
    }
    QLineEdit *familyBasedBookSelectedFamilyTextField() const
    {
        return m_familyBasedBookSelectedFamilyTextField;
    }
    QPushButton *personBasedBookSelectButton() const { return m_personBasedBookSelectButton; }
    QPushButton *familyBasedBookSelectButton() const { return m_familyBasedBookSelectButton; }
    DateCheckTextField *timeBasedBookStartDateCheckTextField() const
    {
        return m_timeBasedBookStartDateCheckTextField;
    }
    DateCheckTextField *timeBasedBookEndDateCheckTextField() const
    {
        return m_timeBasedBookEndDateCheckTextField;
    }
    QComboBox *timeBasedBookChapterDivisionPopupButton() const
    {
        return m_timeBasedBookChapterDivisionPopupButton;
    }
    QComboBox *completeBookIncludedPersonsPopupButton() const
    {
        return m_completeBookIncludedPersonsPopupButton;
    }
    QWidget *baseSettingsView() const { return m_baseSettingsView; }
    QWidget *bookTypeView() const { return m_bookTypeView; }
    QWidget *emptyBookView() const { return m_emptyBookView; }
    QWidget *personBasedBookView() const { return m_personBasedBookView; }
    QWidget *familyBasedBookView() const { return m_familyBasedBookView; }
    QWidget *timeBasedBookView() const { return m_timeBasedBookView; }
    QWidget *completeBookView() const { return m_completeBookView; }

protected:
    // Makes all the pages and the button bar, but leaves the lists and texts that depend on the
    // data to the set-up methods.
    QWidget *manuallyCreateContentView() override;

private:
    void buildBottomBar();
    void setupBaseSettingsView();
    void setupBookTypeView();
    void setupEmptyBookView();
    void setupPersonBasedView();
    void setupFamilyBasedView();
    void setupTimeBasedView();
    void setupCompleteBookView();
    // Switches the stack at once and animates only the positions, so the new page is already
    // current during the push.
    void slide(QWidget *from, QWidget *to, bool fromRight);
    // Brings the pages to rest; harmless to call when nothing is moving.
    void finishSlide();

    // Turns null if the generator is deleted first, so the methods test it before use.
    QPointer<BookGenerator> m_bookGenerator;
    QPointer<BooksPane> m_booksPane;
    // Stays 0 until the constructor sets it to 1 after the controls are built.
    int m_currentAssistantStep = 0;
    // Points to an object that this class does not own or delete; null means nothing is selected.
    Person *m_selectedPerson = nullptr;
    Family *m_selectedFamily = nullptr;

    // The controls are held weakly: their parent widgets delete them, and the pointers turn null
    // when that happens.
    QPointer<QStackedWidget> m_steps;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_previousButton;
    QPointer<QPushButton> m_nextButton;
    QPointer<QWidget> m_baseSettingsView;
    QPointer<QWidget> m_bookTypeView;
    QPointer<QWidget> m_emptyBookView;
    QPointer<QWidget> m_personBasedBookView;
    QPointer<QWidget> m_familyBasedBookView;
    QPointer<QWidget> m_timeBasedBookView;
    QPointer<QWidget> m_completeBookView;
    QPointer<QLineEdit> m_bookTitleTextField;
    QPointer<QLineEdit> m_bookAuthorTextField;
    QPointer<QComboBox> m_languagePopupButton;
    QPointer<QComboBox> m_bookTypePopupButton;
    QPointer<QLabel> m_bookTypeDescriptionTextField;
    QPointer<QLabel> m_emptyBookAddSkeletonDescriptionTextField;
    QPointer<QLineEdit> m_personBasedBookSelectedPersonTextField;
    QPointer<QLabel> m_personBasedBookDescriptionTextField;
    QPointer<QPushButton> m_personBasedBookSelectButton;
    QPointer<QLineEdit> m_familyBasedBookSelectedFamilyTextField;
    QPointer<QLabel> m_familyBasedBookDescriptionTextField;
    QPointer<QPushButton> m_familyBasedBookSelectButton;
    QPointer<DateCheckTextField> m_timeBasedBookStartDateCheckTextField;
    QPointer<DateCheckTextField> m_timeBasedBookEndDateCheckTextField;
    QPointer<QComboBox> m_timeBasedBookChapterDivisionPopupButton;
    QPointer<QLabel> m_timeBasedBookDescriptionTextField;
    QPointer<QComboBox> m_completeBookIncludedPersonsPopupButton;
    QPointer<QLabel> m_completeBookDescriptionTextField;
    // Set only while a push is running, which is what isSliding reports.
    QPointer<QVariantAnimation> m_slide;
    // The picture of the old page during a push; finishSlide deletes it.
    QPointer<QWidget> m_slideSnapshot;
};
