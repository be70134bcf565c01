#pragma once

#include "app/Controls/ButtonBarViewProtocol.h"

#include <QWidget>

// A fixed gap between the items of a button bar.
class ButtonBarSpacer : public QWidget, public ButtonBarViewProtocol
{
    Q_OBJECT
public:
    explicit ButtonBarSpacer(qint64 spacing, QWidget *parent = nullptr);

    qint64 spacing() const { return m_spacing; }
    qint64 requiredWidth() const override { return m_spacing; }

private:
    qint64 m_spacing;
};
