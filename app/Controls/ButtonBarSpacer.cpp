/*
 * Holds a fixed gap open in a bar; clicks pass through it.
 */
#include "app/Controls/ButtonBarSpacer.h"

ButtonBarSpacer::ButtonBarSpacer(qint64 spacing, QWidget *parent)
    : QWidget(parent)
    , m_spacing(spacing)
{
    resize(int(spacing), 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
