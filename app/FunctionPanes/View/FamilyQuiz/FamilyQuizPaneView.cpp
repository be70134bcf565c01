/*
 * Runs the quiz as a loop driven by one single-shot timer. When it fires, the current card is sent
 * off and a new one is built from the pane's generator, or an error badge appears if no question
 * comes. The card reports its answer through the delegate methods, which update the counters,
 * store them in the pane's description and start the timer again. m_newQuestionIsComing stays true
 * while a question is pending, so repeated requests do not schedule a second one.
 */
#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPaneView.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ErrorBadgeLayer.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPane.h"

#include "KinweaveCore/Drawing/TextLayer.h"
#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include "platform/Localization.h"

#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <cmath>

namespace {

DrawingLayer::AnimationOptions options(int ms, QEasingCurve::Type easing)
{
    return {.durationMs = ms, .easing = easing, .animated = GUIAnimations::animateGUIElements()};
}

// Moves a layer's position through points at key times (0 … 1) over the duration, each stretch
// easing in and out, as one of the layer's own position animations per stretch.
void animatePositionThrough(DrawingLayer *layer, const QList<QPointF> &points, const QList<qreal> &keyTimes,
    int durationMs, std::function<void()> done = {})
{
    if (points.isEmpty())
        return;
    layer->setPosition(points.first());
    // Without GUI animations the layer jumps to the last point and done runs before this function
    // returns, so callers must be ready for a synchronous call.
    if (!GUIAnimations::animateGUIElements() || points.size() < 2) {
        layer->setPosition(points.last());
        if (done)
            done();
        return;
    }
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [layer, points, keyTimes, durationMs, done, step](int index) {
        if (index >= points.size()) {
            if (done)
                done();
            return;
        }
        // Each stretch lasts its share of the whole: key times 0.65 and 0.8 over 3000 ms give
        // about 450 ms. The std::max below keeps a stretch without length at 1 ms.
        const int ms = int(durationMs * (keyTimes.value(index) - keyTimes.value(index - 1)));
        layer->animate(DrawingLayer::AnimatedProperty::Position, points.at(index),
            {.durationMs = std::max(ms, 1), .easing = QEasingCurve::InOutQuad}, [step, index](bool finished) {
                // An interrupted stretch ends the chain here: the remaining points are skipped and
                // done is not called.
                if (finished)
                    (*step)(index + 1);
            });
    };
    (*step)(1);
}

} // namespace

FamilyQuizPaneView::FamilyQuizPaneView(FamilyQuizPane *pane, QWidget *parent)
    : BaseCALayerNSView(parent)
    , m_pane(pane)
{
    m_scoreLayer = new TextLayer(this);
    QFont font;
    font.setPointSizeF(12);
    m_scoreLayer->setFont(font);
    m_scoreLayer->setForegroundColor(QColor(0, 0, 0, 128));
    layer()->addSublayer(m_scoreLayer);
    m_questionsContainerLayer = new DrawingLayer(this);
    // Cards start and end their flights outside the view, so they are clipped here.
    m_questionsContainerLayer->setMasksToBounds(true);
    layer()->addSublayer(m_questionsContainerLayer);

    m_restartButton = new QPushButton(
        ApplicationTexts::mainTableText(QStringLiteral("_FamilyQuizPane_RestartButton")), this);
    m_restartButton->setObjectName(QStringLiteral("restartButton"));
    m_restartButton->adjustSize();
    m_restartButton->setEnabled(false);
    connect(m_restartButton, &QPushButton::clicked, this, [this] { restart(); });

    m_nextQuestionTimer.setSingleShot(true);
    connect(&m_nextQuestionTimer, &QTimer::timeout, this, [this] {
        if (m_currentQuestionLayer)
            orderOutQuestionLayer(m_currentQuestionLayer);
        // Cleared before the next card is requested: if no question comes, nothing else resets it,
        // and a resize would go on laying out the leaving card.
        m_currentQuestionLayer = nullptr;
        animateNextQuestionView();
    });
}

FamilyQuizPaneView::~FamilyQuizPaneView()
{
    cancelScheduled();
}

int FamilyQuizPaneView::percentage(int correctAnswers, int totalAnswers)
{
    // Guards the division below. 2 right of 3 gives 66.67 and so 67; 1 of 8 gives 12.5 and so 13.
    if (totalAnswers < 1)
        return 0;
    return int(std::round(float(correctAnswers) / float(totalAnswers) * 100.0f));
}

void FamilyQuizPaneView::start()
{
    if (m_pane) {
        const QVariantMap &attributes = m_pane->functionPaneDescription().localFunctionPaneAttributes();
        m_totalAnswers = attributes.value(QStringLiteral("totalAnswers")).toInt();
        m_correctAnswers = attributes.value(QStringLiteral("correctAnswers")).toInt();
    }
    m_restartButton->setEnabled(m_totalAnswers > 0);
    showNextQuestionWithDelay(0.1f);
}

void FamilyQuizPaneView::showNextQuestionWithDelay(float seconds)
{
    updateAnswersLabel();
    if (m_newQuestionIsComing)
        return;
    m_newQuestionIsComing = true;
    // The answered card stays a moment, then flies out as the next one swings in.
    m_nextQuestionTimer.start(int(seconds * 1000));
}

void FamilyQuizPaneView::layOutCard(FamilyQuizPaneQuestionLayer *card)
{
    const QRectF frame = layer()->bounds().adjusted(100, 70, -100, -70);
    // Setting the frame also changes the position, so that of a card in flight is read first and
    // put back below.
    const QPointF position = card->position();
    card->setFrame(frame);
    if (card->hasAnimations())
        card->setPosition(position);
    card->layoutSublayers();
}

void FamilyQuizPaneView::animateNextQuestionView()
{
    if (m_errorBadge)
        m_errorBadge->deleteLater();
    // A missing pane or generator is treated like a generator without a further question: both
    // lead to the error badge.
    std::optional<QuizQuestionObject> question =
        m_pane && m_pane->quizGenerator() ? m_pane->quizGenerator()->nextQuestion() : std::nullopt;
    if (question) {
        auto *card = new FamilyQuizPaneQuestionLayer(*question, this, m_questionsContainerLayer);
        layOutCard(card);
        m_questionsContainerLayer->addSublayer(card);
        card->setAndPropagateContentsScaleToSublayers(layer()->contentsScale());
        m_currentQuestionLayer = card;
        const qreal w = width();
        const qreal h = height();
        // It swings in from the lower left on its rope, overshoots and settles in the middle.
        QList<QPointF> path;
        // Nine samples of the curve: x runs from -w/2 at t = 0 to w/2 + 20 at t = 1, which is 20
        // past the middle.
        for (int i = 0; i <= 8; ++i) {
            const qreal t = i / 8.0;
            const qreal u = 1 - t;
            // A cubic curve from below the left edge to just right of the middle.
            const QPointF p0(-w / 2, 2 * h), p1(-w, h), p2(0, h / 2), p3(w / 2 + 20, h / 2);
            path.append(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
        // The nine curve points share the first 65 percent of the time; the two added below follow
        // at 0.8 and 1.0. Points and times are read by the same index, so both lists need eleven
        // entries.
        QList<qreal> times;
        for (int i = 0; i <= 8; ++i)
            times.append(0.65 * i / 8.0);
        // Added before the flip below, which leaves a height of h/2 unchanged.
        path << QPointF(w / 2 - 15, h / 2) << QPointF(w / 2, h / 2);
        times << 0.8 << 1.0;
        // y grows downward here: the card comes from below the bottom edge.
        for (QPointF &point : path)
            point.setY(h - point.y());
        animatePositionThrough(card, path, times, 3000);
        // Spread evenly, these fall at 0, 0.25, 0.5, 0.75 and 1 of the swing; the closing 0 leaves
        // the card level.
        const QList<qreal> angles {0.9, -0.2, 0.1, -0.02, 0};
        if (GUIAnimations::animateGUIElements()) {
            auto *swing = new QVariantAnimation(card);
            // Runs 200 ms longer than the flight, so the rocking dies away after the card has
            // arrived.
            swing->setDuration(3200);
            for (int i = 0; i < angles.size(); ++i)
                swing->setKeyValueAt(qreal(i) / (angles.size() - 1), angles.at(i));
            swing->setEasingCurve(QEasingCurve::InOutQuad);
            connect(swing, &QVariantAnimation::valueChanged, card, [card](const QVariant &value) {
                LayerTransform transform = card->transform();
                // Counter-clockwise on screen, as on a rope swinging in from the left.
                transform.rotationZ = -value.toDouble();
                card->setTransform(transform);
            });
            swing->start(QAbstractAnimation::DeleteWhenStopped);
        }
    } else {
        const char *key =
            m_totalAnswers == 0 ? "_FamilyQuizPane_NotEnoughData" : "_FamilyQuizPane_EnterMoreData";
        m_errorBadge = ErrorBadgeLayer::showErrorBadgeWithString(
            ApplicationTexts::mainTableText(QString::fromLatin1(key)), Qt::black, this);
        if (m_errorBadge)
            m_errorBadge->setObjectName(QString::fromLatin1(key));
    }
    // Cleared for a badge as well as for a card, so a later request is not turned away.
    m_newQuestionIsComing = false;
}

void FamilyQuizPaneView::orderOutQuestionLayer(FamilyQuizPaneQuestionLayer *card)
{
    if (!card)
        return;
    m_movingOut.append(card);
    const qreal w = width();
    const qreal h = height();
    QList<QPointF> path;
    for (int i = 0; i <= 6; ++i) {
        const qreal t = i / 6.0;
        const qreal u = 1 - t;
        const QPointF p0(w / 2, h / 2), p1(w, h / 2), p2(1.5 * w, h), p3(2 * w, 2 * h);
        const QPointF p = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        path.append(QPointF(p.x(), h - p.y()));
    }
    QList<qreal> times;
    for (int i = 0; i <= 6; ++i)
        times.append(i / 6.0);
    // The card may be destroyed during the flight, so the callback holds a guarded pointer. If it
    // is null by then, removeAll() still drops the list's entry, which has become null too.
    QPointer<FamilyQuizPaneQuestionLayer> leaving = card;
    animatePositionThrough(card, path, times, 1500, [this, leaving] {
        m_movingOut.removeAll(leaving);
        if (leaving) {
            leaving->removeFromSuperlayer();
            leaving->deleteLater();
        }
    });
    // Without GUI animations the callback has already run, but deleteLater() waits for the event
    // loop, so the card can still be used here.
    LayerTransform turn = card->transform();
    turn.rotationZ = -1.0;
    card->animate(DrawingLayer::AnimatedProperty::Transform, QVariant::fromValue(turn),
        options(1500, QEasingCurve::InQuad));
}

void FamilyQuizPaneView::updateAnswersLabel()
{
    const QString text = LF(ApplicationTexts::mainTable, "_FamilyQuizPane_AnswersString", m_correctAnswers,
        m_totalAnswers, percentage(m_correctAnswers, m_totalAnswers));
    // Read before the text is replaced: the very first text must not pulse.
    const bool hadText = !m_scoreLayer->string().isEmpty();
    const bool changed = text != m_scoreLayer->string();
    m_scoreLayer->setString(text);
    // A changed score pulses once: dimmed and back (there is no blur filter for layers here).
    if (hadText && changed)
        m_scoreLayer->animate(DrawingLayer::AnimatedProperty::Opacity, 1.0, 0.25,
            options(500, QEasingCurve::InOutQuad), [this](bool) {
                // The finished flag is ignored, so the opacity returns to 1.0 even if the dimming
                // was cut short.
                m_scoreLayer->animate(
                    DrawingLayer::AnimatedProperty::Opacity, 1.0, options(500, QEasingCurve::InOutQuad));
            });
}

void FamilyQuizPaneView::answered(bool correct)
{
    ++m_totalAnswers;
    if (correct)
        ++m_correctAnswers;
    if (m_pane) {
        const FunctionPaneDescription &description = m_pane->functionPaneDescription();
        description.setLocalFunctionPaneAttribute(QStringLiteral("totalAnswers"), m_totalAnswers);
        description.setLocalFunctionPaneAttribute(QStringLiteral("correctAnswers"), m_correctAnswers);
    }
    // Waits three seconds, so the marked answer can be read; the card stays the current one until
    // then.
    showNextQuestion();
    m_restartButton->setEnabled(true);
}

void FamilyQuizPaneView::didSelectCorrectAnswer()
{
    answered(true);
}

void FamilyQuizPaneView::didSelectWrongAnswer()
{
    answered(false);
}

void FamilyQuizPaneView::restart()
{
    m_totalAnswers = 0;
    m_correctAnswers = 0;
    if (m_pane)
        m_pane->restartQuizGenerator();
    // A card on screen leaves at once for the first card of the new round.
    m_nextQuestionTimer.stop();
    // Without this the call below would see a question still pending and return without starting
    // the timer.
    m_newQuestionIsComing = false;
    // A delay of 0 still goes through the timer, so the cards change on a later pass of the event
    // loop, not inside the click.
    showNextQuestionWithDelay(0);
    m_restartButton->setEnabled(false);
}

void FamilyQuizPaneView::cancelScheduled()
{
    m_nextQuestionTimer.stop();
    m_newQuestionIsComing = false;
}

void FamilyQuizPaneView::resizeEvent(QResizeEvent *event)
{
    BaseCALayerNSView::resizeEvent(event);
    m_scoreLayer->setFrame(QRectF(0, height() - 32, width(), 32));
    m_questionsContainerLayer->setFrame(layer()->bounds());
    // Only the current card is fitted again; cards already leaving keep the path computed for the
    // old size.
    if (m_currentQuestionLayer)
        layOutCard(m_currentQuestionLayer);
    m_restartButton->move(width() - m_restartButton->width() - 8, 6);
}

void FamilyQuizPaneView::hideEvent(QHideEvent *event)
{
    BaseCALayerNSView::hideEvent(event);
    // Leaving the window: nothing scheduled runs on a view no one sees; it comes when shown again.
    if (m_nextQuestionTimer.isActive()) {
        m_nextQuestionTimer.stop();
        m_resumeWhenShown = true;
    }
}

void FamilyQuizPaneView::showEvent(QShowEvent *event)
{
    BaseCALayerNSView::showEvent(event);
    if (m_resumeWhenShown) {
        m_resumeWhenShown = false;
        // The rest of the old delay is not kept: hidden one second into three, the view brings the
        // next card 0.1 seconds after it is shown.
        m_nextQuestionTimer.start(100);
    }
}
