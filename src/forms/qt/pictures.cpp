#include "forms/qt/pictures.h"

namespace forms::qt {

void Pictures::add(std::string name, Draw draw)
{
    drawn_[std::move(name)] = std::move(draw);
}

QPixmap Pictures::pixmap(const std::string& name, QSize size) const
{
    if (name.empty()) return {};
    const auto it = drawn_.find(name);
    if (it == drawn_.end()) return QPixmap(QString::fromStdString(name));
    if (size.isEmpty()) return {};
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    it->second(painter, size);
    return pixmap;
}

} // namespace forms::qt
