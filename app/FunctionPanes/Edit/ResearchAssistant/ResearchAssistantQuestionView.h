#pragma once

#include "KinweaveCore/Research/ResearchAssistant.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVariantMap>
#include <QWidget>

class BaseFloatingWidget;
class QMessageBox;
class ResearchAssistantPane_Question;

// One question of the research assistant: its text, the column of input controls the question
// describes, a centred row of answer buttons and a menu to ignore or edit the question's record.
// It reads the controls, asks the question whether it takes the answer, records it and moves the
// pane on; a refused answer is explained and everything typed stays.
class ResearchAssistantQuestionView : public QWidget
{
    Q_OBJECT
public:
    // Untagged controls carry this tag.
    static constexpr int untaggedControlTag = -256;
    static constexpr int labelColumnWidth = 150;
    static constexpr int rowHeight = 24;
    static constexpr int rowSpacing = 6;
    static constexpr int buttonSpacing = 6;

    ResearchAssistantQuestionView(ResearchAssistantPane_Question *questionSubView,
        const ResearchAssistantQuestionPointer &question, QWidget *parent = nullptr);
    ~ResearchAssistantQuestionView() override;

    // The point size of a question text: long texts get smaller type.
    static int fontSizeForQuestionText(const QString &text);
    // A button's share of the row: its fitted width, 4 more, and 24 more for the default button.
    static int slotWidthForButton(int fittedWidth, const QString &keyEquivalent);

    ResearchAssistantQuestionPointer question() const { return m_question; }
    QWidget *firstResponderControl() const { return m_firstResponderControl; }
    QLabel *questionTextField() const { return m_questionTextField; }
    QWidget *controlsContainerView() const { return m_controlsContainerView; }
    const QList<QPointer<QPushButton>> &answerButtons() const { return m_answerButtons; }
    const QList<QPointer<QWidget>> &controls() const { return m_controls; }
    QToolButton *optionsButton() const { return m_optionsButton; }
    QMessageBox *refusalAlert() const { return m_refusalAlert; }

    static int tagOfControl(const QWidget *control);
    QWidget *controlWithTag(int tag) const;
    QVariantList controlStates() const;

    void answerButtonWithTagClicked(int tag);
    void ignoreObject();
    void editObject();
    void selectExisitingPlace(QWidget *sender);
    void selectExistingPlaceWidgetCommited(BaseFloatingWidget *widget);
    void selectExisitingSource(QWidget *sender);
    void selectExistingSourceWidgetCommited(BaseFloatingWidget *widget);

    void frameChanged();
    void layoutAnswerButtons();
    void layoutControls();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void generateAnswerButtons();
    void buildOptionsMenu();
    void buildControls();
    ManagedObjectContext *context() const;

    struct Row
    {
        QPointer<QWidget> control;
        QPointer<QLabel> label;
        bool fittedHeight = false; // the picker buttons keep their own height
        int widthInset = 0; // a date field leaves room for its calendar button
    };

    QPointer<ResearchAssistantPane_Question> m_questionSubView;
    ResearchAssistantQuestionPointer m_question;
    QPointer<QLabel> m_questionTextField;
    QPointer<QWidget> m_controlsContainerView;
    QList<QPointer<QPushButton>> m_answerButtons;
    QList<QString> m_answerKeyEquivalents;
    QList<QPointer<QWidget>> m_controls;
    QList<Row> m_rows;
    QPointer<QWidget> m_firstResponderControl;
    QVariantMap m_additionalControlData;
    QPointer<QToolButton> m_optionsButton;
    QPointer<QMessageBox> m_refusalAlert;
};
