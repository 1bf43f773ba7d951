#include "ui/tray/ModeIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap withDot(QPixmap pixmap)
{
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = pixmap.width() / pixmap.devicePixelRatio();
    const qreal d = side * 0.45;
    const QRectF dot(side - d, side - d, d, d);
    painter.setPen(QPen(Qt::white, std::max<qreal>(1.0, side / 20.0)));
    painter.setBrush(QColor(0xe0, 0x1b, 0x24));
    painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    return pixmap;
}

} // namespace

QIcon modeIcon(const QIcon &programIcon, ProgramMode mode)
{
    if (mode == ProgramMode::Editor)
        return programIcon;
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(withDot(programIcon.pixmap(side, side)));
    return icon;
}
