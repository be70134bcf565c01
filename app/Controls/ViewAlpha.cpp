/*
 * Keeps a widget's alpha in a dynamic property and shows it through visibility and an opacity
 * effect. The property takes the target value at once while the effect may still be fading, so
 * alphaValue tells where a fade will end. A new alpha first stops a running fade, and showAlpha
 * sets the final state.
 */
#include "app/Controls/ViewAlpha.h"

#include "app/Controls/GUIAnimations.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace {
constexpr char alphaProperty[] = "kwAlphaValue";
constexpr int fadeMs = 200;

// The widget owns its effect and deletes it when another is set, so an effect of a different kind
// is replaced here.
QGraphicsOpacityEffect *effectOf(QWidget *view)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    return effect;
}

// The animation is a child of the effect and is found there. Deleting it does not emit finished,
// so the end handler of the stopped fade does not run.
void stopFade(QWidget *view)
{
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()))
        delete effect->findChild<QPropertyAnimation *>();
}

void showAlpha(QWidget *view, double alpha)
{
    if (alpha >= 1.0) {
        // A control at full strength draws without the effect's offscreen pass.
        view->setGraphicsEffect(nullptr);
        view->show();
    } else if (alpha <= 0.0) {
        view->hide();
    } else {
        effectOf(view)->setOpacity(alpha);
        view->show();
    }
}
} // namespace

double ViewAlpha::alphaValue(const QWidget *view)
{
    if (!view)
        return 0;
    const QVariant alpha = view->property(alphaProperty);
    return alpha.isValid() ? alpha.toDouble() : 1.0;
}

void ViewAlpha::setAlphaValue(QWidget *view, double alpha)
{
    if (!view)
        return;
    stopFade(view);
    view->setProperty(alphaProperty, alpha);
    showAlpha(view, alpha);
}

void ViewAlpha::animateAlphaValue(QWidget *view, double alpha)
{
    if (!view)
        return;
    const double from = alphaValue(view);
    // Asking again for the alpha that a fade is already heading for also ends here, and the final
    // state is set at once.
    if (!GUIAnimations::animateGUIElements() || from == alpha || !view->window()->isVisible()) {
        setAlphaValue(view, alpha);
        return;
    }
    stopFade(view);
    view->setProperty(alphaProperty, alpha);
    QGraphicsOpacityEffect *effect = effectOf(view);
    // A hidden widget fades in from 0 whatever its stored alpha. The opacity is set before show so
    // that the first frame is not drawn at the wrong strength.
    effect->setOpacity(view->isHidden() ? 0.0 : from);
    view->show();
    // With no start value given, the animation starts from the opacity set above.
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(fadeMs);
    animation->setEndValue(alpha);
    // The end state (hidden at 0, no effect at 1) once the fade is over; the effect goes later, as
    // the animation belongs to it.
    QObject::connect(animation, &QPropertyAnimation::finished, view, [view, alpha] {
        // A different alpha set in the meantime has its own end state, which this handler must not
        // overwrite.
        if (alphaValue(view) != alpha)
            return;
        if (alpha >= 1.0)
            QMetaObject::invokeMethod(
                view,
                [view, alpha] {
                    // Checked again, as the alpha may have changed before the queued call runs.
                    if (alphaValue(view) == alpha)
                        showAlpha(view, alpha);
                },
                Qt::QueuedConnection);
        else
            showAlpha(view, alpha);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
