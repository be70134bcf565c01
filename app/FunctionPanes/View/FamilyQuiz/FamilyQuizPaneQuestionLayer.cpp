/*
 * Shows one quiz question as a card hanging from a rope, with a button for each answer.
 * layoutSublayers() places the parts and drawInContext() paints the card beneath them. The first
 * valid click goes to answerClicked(), which locks the buttons, marks right and wrong, starts the
 * click effect and then tells the delegate. The effect is a separate layer put into the card's
 * superlayer; it counts its running rings and deletes itself after the last one.
 */
#include "app/FunctionPanes/View/FamilyQuiz/FamilyQuizPaneQuestionLayer.h"

#include "app/Controls/GUIAnimations.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Drawing/TextButtonLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A ring that widens and fades: the halo of one step of the click effect.
class HaloLayer : public DrawingLayer
{
public:
    HaloLayer(const QColor &color, QObject *parent)
        : DrawingLayer(parent)
        , m_color(color)
    {
        setNeedsDisplay();
    }

protected:
    void drawInContext(QPainter *context) override
    {
        context->setRenderHint(QPainter::Antialiasing);
        const QRectF ring = bounds().adjusted(3, 3, -3, -3);
        // For a layer 50 wide the ring area is 44 and the radius 22: the colour starts at 15.4
        // from the centre, is strongest at 19.8 and is gone at 22.
        QRadialGradient glow(ring.center(), ring.width() / 2);
        QColor inner = m_color;
        inner.setAlphaF(0);
        QColor outer = m_color;
        outer.setAlphaF(0.8);
        glow.setColorAt(0.0, inner);
        glow.setColorAt(0.7, inner);
        glow.setColorAt(0.9, outer);
        glow.setColorAt(1.0, inner);
        context->setPen(Qt::NoPen);
        context->setBrush(glow);
        context->drawEllipse(ring);
    }

private:
    QColor m_color;
};

// The pin and its rope, drawn once: a rope from the top down to a round pin in the card's edge.
QImage pinRopeImage()
{
    // Painted on the first call only; later cards share the pixels, since QImage copies are
    // implicitly shared.
    static const QImage image = [] {
        QImage made(325 * 2, 244 * 2, QImage::Format_ARGB32_Premultiplied);
        // With 650 by 488 pixels at ratio 2, the painter works in 325 by 244 points, the size
        // layoutSublayers() gives the layer.
        made.setDevicePixelRatio(2);
        made.fill(Qt::transparent);
        QPainter painter(&made);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen rope(QColor(140, 110, 70), 3);
        painter.setPen(rope);
        painter.drawLine(QPointF(162.5, 0), QPointF(162.5, 200));
        painter.setPen(QPen(QColor(90, 20, 20), 1));
        // The light centre lies up and to the left of the pin's centre at (162.5, 205), which
        // makes the head look round.
        QRadialGradient head(QPointF(158, 200), 14);
        head.setColorAt(0, QColor(240, 90, 80));
        head.setColorAt(1, QColor(150, 20, 20));
        painter.setBrush(head);
        painter.drawEllipse(QPointF(162.5, 205), 11, 11);
        return made;
    }();
    return image;
}

} // namespace

FamilyQuizPaneQuestionLayer::FamilyQuizPaneQuestionLayer(
    const QuizQuestionObject &question, FamilyQuizPaneQuestionLayerDelegate *delegate, QObject *parent)
    : DrawingLayer(parent)
    , m_question(question)
    , m_delegate(delegate)
{
    setNeedsDisplay();
    m_questionTextLayer = new TextLayer(this);
    m_questionTextLayer->setString(question.localizedQuestionString);
    QFont font;
    font.setPointSizeF(26);
    m_questionTextLayer->setFont(font);
    m_questionTextLayer->setForegroundColor(Qt::black);
    m_questionTextLayer->setLineBreakMode(BRDrawing_StringDrawingHelper::LineBreakByWordWrapping);
    addSublayer(m_questionTextLayer);
    // A button's place in m_buttons is the index of its answer; answerClicked() compares it with
    // correctAnswerIndex, so buttons must be appended in the order of the answers.
    for (int index = 0; index < question.localizedAnswers.size(); ++index) {
        auto *button = new TextButtonLayer(this);
        button->setTitle(reformatAnswerString(question.localizedAnswers.at(index)));
        button->setTitleFontSize(20);
        button->setTitleColor(Qt::black);
        button->setTitleShadowOpacity(0);
        button->setIcon(markImage(0));
        button->setIconWidth(48);
        button->setAction([this, index] { answerClicked(index); });
        addSublayer(button);
        m_buttons.append(button);
    }
    m_pinRopeImageLayer = new DrawingLayer(this);
    m_pinRopeImageLayer->setContents(pinRopeImage());
    addSublayer(m_pinRopeImageLayer);
}

QString FamilyQuizPaneQuestionLayer::reformatAnswerString(const QString &answer)
{
    QString text = answer;
    // Puts a space after each full stop: "1.2.1900" becomes "1. 2. 1900".
    return text.replace(QStringLiteral("."), QStringLiteral(". "));
}

// All buttons share the width of the widest one plus 10, but stay 20 narrower than the inner card.
// The result is rounded down to an even number, so that its half in layoutSublayers() is exact.
// Widths of 180 and 241.5 in an inner width of 400 give 251.5, cut to 251 and then 250; an inner
// width of 200 limits them to 180.
int FamilyQuizPaneQuestionLayer::buttonWidthFor(const QList<qreal> &requiredWidths, qreal innerWidth)
{
    // max_element() of an empty list gives the end iterator, which must not be read.
    if (requiredWidths.isEmpty())
        return 0;
    const qreal widest = *std::max_element(requiredWidths.cbegin(), requiredWidths.cend()) + 10;
    const int width = int(std::min(widest, qreal(int(innerWidth - 20))));
    return (width / 2) * 2;
}

// Kind 1 draws a green tick over the box and kind 2 a red cross; other values, such as the 0 of an
// unanswered button, leave the box empty.
QImage FamilyQuizPaneQuestionLayer::markImage(int kind)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 120, 120), 3));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(12, 12, 40, 40), 6, 6);
    if (kind == 1) {
        painter.setPen(QPen(QColor(30, 150, 50), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(20, 33);
        tick.lineTo(29, 43);
        tick.lineTo(46, 20);
        painter.drawPath(tick);
    } else if (kind == 2) {
        painter.setPen(QPen(QColor(200, 40, 40), 7, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(22, 22), QPointF(42, 42));
        painter.drawLine(QPointF(42, 22), QPointF(22, 42));
    }
    return image;
}

void FamilyQuizPaneQuestionLayer::layoutSublayers()
{
    const QRectF b = bounds();
    const QRectF inner = b.adjusted(16, 16, -16, -16);
    QList<qreal> required;
    for (TextButtonLayer *button : std::as_const(m_buttons))
        required.append(button->requiredWidth());
    const int width = buttonWidthFor(required, inner.width());
    // The answers stand from the card's bottom upwards, the first one lowest.
    const int count = int(m_buttons.size());
    for (int i = 0; i < count; ++i) {
        // With the inner bottom at 400 and three answers, the buttons start at 200, 260 and 320,
        // in the order of the answers; the last one ends at 380, 20 above the inner edge.
        const qreal y = inner.bottom() - 20 - 60 * (count - i);
        m_buttons.at(i)->setFrame(QRectF(inner.x() + inner.width() / 2 - width / 2, y, width, 60));
    }
    // The question gets the space from 40 below the inner top to 8 above the first button. The
    // lower limit of 0 keeps its height from going negative when the answers need more room than
    // the card has.
    const qreal answersTop = count > 0 ? inner.bottom() - 20 - 60 * count : b.height();
    m_questionTextLayer->setFrame(QRectF(inner.x() + 20, inner.y() + 40, inner.width() - 40,
        std::max<qreal>(0, answersTop - inner.y() - 40 - 8)));
    // The rope hangs from above the card's top edge down to its pin.
    m_pinRopeImageLayer->setFrame(QRectF(std::round(b.width() / 2 - 162), std::round(65 - 244.0), 325, 244));
}

void FamilyQuizPaneQuestionLayer::drawInContext(QPainter *context)
{
    context->setRenderHint(QPainter::Antialiasing);
    // The margin of 24 leaves room for the shadow and the pin. The rope image starts at 65 - 244 =
    // -179, so the pin's centre, at 205 in the image, lands at 26, just inside the card's top
    // edge.
    const QRectF r = bounds().adjusted(24, 24, -24, -24);
    // A soft shadow below and to the right, then the white card with a faint top-to-bottom shade.
    for (int step = 8; step >= 1; --step) {
        // Eight nearly transparent shapes lie on top of each other, the largest first, so the
        // shadow is darkest where all overlap and fades outwards. The largest reaches 7 beyond the
        // card, shifted by 3: 10 to the right and below, 4 to the left and above. The corner
        // radius grows with the step, which keeps the corners concentric.
        QColor shade(0, 0, 0, 4);
        context->setPen(Qt::NoPen);
        context->setBrush(shade);
        context->drawRoundedRect(r.adjusted(1, 1, -1, -1).translated(3, 3).adjusted(-step, -step, step, step),
            16 + step, 16 + step);
    }
    QPainterPath card;
    card.addRoundedRect(r, 16, 16);
    context->fillPath(card, Qt::white);
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, QColor(0, 0, 0, 0));
    gradient.setColorAt(1, QColor(0, 0, 0, 13));
    context->fillPath(card, gradient);
}

void FamilyQuizPaneQuestionLayer::answerClicked(int index)
{
    if (m_answered || index < 0 || index >= m_buttons.size())
        return;
    // One answer per card: no button takes a click any more.
    m_answered = true;
    for (TextButtonLayer *button : std::as_const(m_buttons)) {
        button->setAction({});
        button->setEnabled(false);
    }
    const bool correct = index == m_question.correctAnswerIndex;
    TextButtonLayer *clicked = m_buttons.at(index);
    clicked->setIcon(markImage(correct ? 1 : 2));
    // After a wrong answer the right one is shown as well: with answer 2 correct and 0 clicked,
    // button 0 gets the cross and button 2 the tick. An index outside the buttons marks nothing
    // more.
    if (!correct && m_question.correctAnswerIndex >= 0 && m_question.correctAnswerIndex < m_buttons.size())
        m_buttons.at(m_question.correctAnswerIndex)->setIcon(markImage(1));
    // Marks and effect are in place before the delegate hears of the answer, whatever it then does
    // with the card.
    showEffectLayerForButton(clicked, correct);
    if (m_delegate) {
        if (correct)
            m_delegate->didSelectCorrectAnswer();
        else
            m_delegate->didSelectWrongAnswer();
    }
}

void FamilyQuizPaneQuestionLayer::showEffectLayerForButton(TextButtonLayer *button, bool correct)
{
    // A card that isn't in another layer has nowhere to show the effect, and it is left out when
    // interface animations are off.
    if (!superlayer() || !GUIAnimations::animateGUIElements())
        return;
    // The effect covers the superlayer rather than the card, so the button's centre is converted
    // to that layer's coordinates.
    const QPointF centre = button->convertPoint(button->bounds().center(), superlayer());
    FamilyQuizClickEffectLayer::getNewFamilyQuizClickEffectLayer()->showInLayer(superlayer(), centre,
        correct ? QColor::fromRgbF(0.5f, 1.0f, 0.5f) : QColor::fromRgbF(1.0f, 0.5f, 0.5f));
}

FamilyQuizClickEffectLayer::FamilyQuizClickEffectLayer(QObject *parent)
    : DrawingLayer(parent)
{
}

FamilyQuizClickEffectLayer *FamilyQuizClickEffectLayer::getNewFamilyQuizClickEffectLayer()
{
    // Has no parent yet, so nothing owns the layer until showInLayer() gives it one.
    return new FamilyQuizClickEffectLayer;
}

// Spreads the rings over the whole width of the layer, at about the height of the click; the
// horizontal place of clickPoint isn't used.
void FamilyQuizClickEffectLayer::showInLayer(
    DrawingLayer *layer, const QPointF &clickPoint, const QColor &color)
{
    // The layer belongs to the one it shows in until its rings are done.
    setParent(layer);
    setFrame(layer->bounds());
    setZPosition(100);
    layer->addSublayer(this);
    const qreal step = bounds().width() / haloCount;
    for (int i = 0; i < haloCount; ++i) {
        auto *halo = new HaloLayer(color, this);
        // The random 0 to 49 scatters the rings vertically: with a height of 50, their centres lie
        // between 37 above and 12 below the click.
        const int jitter = int(QRandomGenerator::global()->bounded(50));
        halo->setFrame(QRectF(step * i, clickPoint.y() - 62 + jitter, 50, 50));
        // Keeps the ring unseen until its own timer fires.
        halo->setOpacity(0);
        addSublayer(halo);
        // Counted for all rings inside the loop. The timers fire from the event loop, after this
        // method has returned, so the count can't reach 0 before the last ring is added.
        ++m_animatingLayersCount;
        // Each ring starts a fortieth of a second after the one before.
        QTimer::singleShot(i * 25, halo, [this, halo] {
            // Taken before the bounds animation and set again after it, so that the ring stays in
            // its place while it widens from 50 to 130.
            const QPointF centre = halo->position();
            halo->setOpacity(1);
            halo->animate(AnimatedProperty::Bounds, QRectF(0, 0, 50, 50), QRectF(0, 0, 130, 130),
                {.durationMs = 1000, .easing = QEasingCurve::OutQuad});
            halo->setPosition(centre);
            // The fade lasts 1500 ms, longer than the 1000 ms of widening, so it alone reports the
            // end and haloDidFinish() runs once for a ring.
            halo->animate(AnimatedProperty::Opacity, 1.0, 0.0,
                {.durationMs = 1500, .easing = QEasingCurve::InQuad}, [this](bool) { haloDidFinish(); });
        });
    }
}

void FamilyQuizClickEffectLayer::haloDidFinish()
{
    // Rings end one after another; all but the last only lower the count.
    if (--m_animatingLayersCount > 0)
        return;
    removeFromSuperlayer();
    // Runs inside the callback of a ring's animation, and the rings are children of this layer:
    // deleting at once would destroy the ring in the middle of its own call.
    deleteLater();
}
