#pragma once
// Pictures the program draws itself, by name. A form or an image whose picture names one of them
// shows the drawing at its size; any other name is read as a picture file.

#include <QPainter>
#include <QPixmap>

#include <functional>
#include <string>
#include <unordered_map>

namespace forms::qt {

class Pictures
{
  public:
    // Paints the picture into a transparent area of the given size.
    using Draw = std::function<void(QPainter&, QSize)>;

    void add(std::string name, Draw draw);
    // A null pixmap for an empty name or a file that cannot be read.
    QPixmap pixmap(const std::string& name, QSize size) const;

  private:
    std::unordered_map<std::string, Draw> drawn_;
};

} // namespace forms::qt
