#pragma once
// The name box of a workbook window: it shows the active cell, and takes what the user types there
// (a cell, an area, either with a sheet in front, or a defined name) as where to go. What is typed
// there never reaches a cell.

#include "office/calc/workbook.h"

#include <QLineEdit>

#include <functional>
#include <optional>
#include <string_view>

namespace office::windows {

struct GoToTarget
{
    calc::SheetId sheet = 0;
    calc::Range area;
};

// Where a text of the name box leads: "E8", "b3:D11", "现金!F8", "'机器 设备'!A1:C3", or a defined
// name of the active sheet or of the workbook, its punctuation typed in ASCII or by a Chinese
// input method ("机器设备！B8"); nullopt for anything else.
std::optional<GoToTarget> goToTarget(const calc::Workbook& wb, std::string_view text);

class NameBox : public QLineEdit
{
  public:
    explicit NameBox(QWidget* parent = nullptr);
    // Shows the active cell, unless the user is typing here.
    void showReference(const QString& reference);
    // Where the keyboard goes when the user leaves with Escape.
    void setOnLeave(std::function<void()> f) { onLeave_ = std::move(f); }

  protected:
    // Escape gives the active cell back and leaves, as Enter does after going there.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QString shown_;
    bool selectOnRelease_ = false;
    std::function<void()> onLeave_;
};

} // namespace office::windows
