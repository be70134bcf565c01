#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QOpenGLContext>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

// A text drawn into a rectangle texture, optionally in a filled and framed box, with a soft drop
// shadow, and drawn as a screen-aligned quad in the caller's coordinates, colour and blending.
// The texture is made at the first draw, in the context current then, and made again after every
// change of text, colours, margins or frame. It is deleted only while some context is current: with
// none the name is kept.
class GLEngineString
{
public:
    GLEngineString(const QString &text, const QFont &font, const QColor &textColor, const QColor &boxColor,
        const QColor &borderColor);
    // White text without box or frame.
    GLEngineString(const QString &text, const QFont &font);
    ~GLEngineString();
    GLEngineString(const GLEngineString &) = delete;
    GLEngineString &operator=(const GLEngineString &) = delete;

    unsigned texName() const { return m_texName; }
    QSize texSize() const { return m_texSize; }
    QString text() const { return m_text; }
    QFont font() const { return m_font; }
    QColor textColor() const { return m_textColor; }
    QColor boxColor() const { return m_boxColor; }
    QColor borderColor() const { return m_borderColor; }
    // The box: fixed by useStaticFrame, else the text's size plus twice the margins.
    QSizeF frameSize();
    QSizeF marginSize() const { return m_marginSize; }
    bool staticFrame() const { return m_staticFrame; }
    bool hasShadow() const { return m_hasShadow; }
    void setHasShadow(bool hasShadow);

    // The picture the texture holds (top row first), made as genTexture makes it.
    QImage renderedImage();
    void genTexture();
    void deleteTexture();
    void drawWithBounds(const QRectF &bounds);
    void drawAtPoint(const QPointF &point);

    void setMargins(const QSizeF &margins);
    void useStaticFrame(const QSizeF &frame);
    void useDynamicFrame();
    void setString(const QString &text);
    void setString(const QString &text, const QFont &font);
    void setTextColor(const QColor &color);
    void setBoxColor(const QColor &color);
    void setBorderColor(const QColor &color);

private:
    void invalidateTexture();

    QPointer<QOpenGLContext> m_context;
    unsigned m_texName = 0;
    QSize m_texSize;
    QString m_text;
    QFont m_font;
    QColor m_textColor;
    QColor m_boxColor;
    QColor m_borderColor;
    bool m_staticFrame = false;
    bool m_hasShadow = true;
    QSizeF m_marginSize {4, 2};
    QSizeF m_frameSize {0, 0};
    bool m_textureIsStale = false;
};
