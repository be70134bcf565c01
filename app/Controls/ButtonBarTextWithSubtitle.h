#pragma once

#include "app/Controls/ButtonBarViewProtocol.h"

#include <QFont>
#include <QWidget>

// Two lines of engraved text for the middle of a bar: a text and a smaller subtitle under it.
class ButtonBarTextWithSubtitle : public QWidget, public ButtonBarViewProtocol
{
    Q_OBJECT
public:
    explicit ButtonBarTextWithSubtitle(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle);
    QFont subtitleFont() const { return m_subtitleFont; }
    void setSubtitleFont(const QFont &font);
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity);
    float embossStrength() const { return m_embossStrength; }
    void setEmbossStrength(float strength);

    qint64 requiredWidth() const override;
    // Where the two lines are drawn for the current size.
    QRectF textRect() const;
    QRectF subtitleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QString m_subtitle;
    QFont m_subtitleFont;
    float m_opacity = 0.75f;
    float m_embossStrength = 1.0f;
};
