#pragma once

#include "app/Controls/DropTargetImageView.h"

// The site's emblem in the web-site pane: the picture fitted into the well, or a dashed frame
// asking for one. A dropped PNG or JPEG picture goes to the pane, which sets it here.
class WebSiteExportEmblemSelectView : public DropTargetImageView
{
    Q_OBJECT
public:
    explicit WebSiteExportEmblemSelectView(QWidget *parent = nullptr);

    void setEmblemImage(const QImage &image) { setImage(image); }
    QImage emblemImage() const { return image(); }
    // Whether bytes are a PNG or JPEG picture (only these reach the site).
    static bool isEmblemPicture(const QByteArray &bytes);
    static bool isEmblemPictureFile(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
};
