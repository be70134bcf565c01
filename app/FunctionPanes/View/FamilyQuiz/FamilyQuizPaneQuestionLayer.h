#pragma once

#include "KinweaveCore/Drawing/DrawingLayer.h"
#include "KinweaveCore/Research/QuizGenerator.h"

#include <QList>
#include <QPointer>

class TextButtonLayer;
class TextLayer;

// Told which kind of answer the user clicked on a card.
class FamilyQuizPaneQuestionLayerDelegate
{
public:
    virtual ~FamilyQuizPaneQuestionLayerDelegate() = default;
    virtual void didSelectCorrectAnswer() = 0;
    virtual void didSelectWrongAnswer() = 0;
};

// One question of the quiz as a white card hanging on a rope: the question above, a column of
// answer buttons below. The first click takes every button's action away, marks the answer right
// or wrong (and the right one after a wrong answer), tells the delegate and lets the effect glow
// where the click was.
class FamilyQuizPaneQuestionLayer : public DrawingLayer
{
    Q_OBJECT
public:
    FamilyQuizPaneQuestionLayer(const QuizQuestionObject &question,
        FamilyQuizPaneQuestionLayerDelegate *delegate, QObject *parent = nullptr);

    const QuizQuestionObject &quizQuestionObject() const { return m_question; }
    TextLayer *questionTextLayer() const { return m_questionTextLayer; }
    const QList<TextButtonLayer *> &buttons() const { return m_buttons; }
    DrawingLayer *pinRopeImageLayer() const { return m_pinRopeImageLayer; }
    bool wasAnswered() const { return m_answered; }

    // Every "." followed by a blank, so dotted abbreviations wrap and read well.
    static QString reformatAnswerString(const QString &answer);
    // The even button width for the widest title's required width within an inner width.
    static int buttonWidthFor(const QList<qreal> &requiredWidths, qreal innerWidth);
    static QImage markImage(int kind); // 0 empty, 1 right, 2 wrong

    void layoutSublayers();

protected:
    void drawInContext(QPainter *context) override;

private:
    void answerClicked(int index);
    void showEffectLayerForButton(TextButtonLayer *button, bool correct);

    QuizQuestionObject m_question;
    FamilyQuizPaneQuestionLayerDelegate *m_delegate;
    TextLayer *m_questionTextLayer = nullptr;
    QList<TextButtonLayer *> m_buttons;
    DrawingLayer *m_pinRopeImageLayer = nullptr;
    bool m_answered = false;
};

// The glow of a click: a row of rings across the whole card area at the height of the click that
// widen and fade, one after another, and then take the layer away.
class FamilyQuizClickEffectLayer : public DrawingLayer
{
    Q_OBJECT
public:
    explicit FamilyQuizClickEffectLayer(QObject *parent = nullptr);
    static FamilyQuizClickEffectLayer *getNewFamilyQuizClickEffectLayer();

    void showInLayer(DrawingLayer *layer, const QPointF &clickPoint, const QColor &color);
    int animatingLayersCount() const { return m_animatingLayersCount; }

    static constexpr int haloCount = 25;

private:
    void haloDidFinish();
    int m_animatingLayersCount = 0;
};
