#pragma once
// The five asset selection dialogs of the calculation forms, one design (SelectionDialog) with
// their captions and generators.

#include "sheets/selection_dialog.h"

namespace sheets {

// "房屋收益法": the real-estate income forms.
class Form8 : public SelectionDialog
{
  public:
    explicit Form8(shell::Context& cx) : SelectionDialog("Form8", "房屋收益法", cx) {}

  protected:
    void Generate() override;
};

// "房屋成本法": the building form that D1 of the sheet names ("1" real-estate cost approach,
// "2" building estimate, anything else replacement cost).
class Form9 : public SelectionDialog
{
  public:
    explicit Form9(shell::Context& cx) : SelectionDialog("Form9", "房屋成本法", cx) {}

  protected:
    void Generate() override;
};

// "设备-成本法": the machinery cost forms.
class Form10 : public SelectionDialog
{
  public:
    explicit Form10(shell::Context& cx) : SelectionDialog("Form10", "设备-成本法", cx) {}

  protected:
    void Generate() override;
};

// "设备-市场法": the machinery market-comparison forms.
class Form11 : public SelectionDialog
{
  public:
    explicit Form11(shell::Context& cx) : SelectionDialog("Form11", "设备-市场法", cx) {}

  protected:
    void Generate() override;
};

// "车辆-成本法": the vehicle cost forms.
class Form12 : public SelectionDialog
{
  public:
    explicit Form12(shell::Context& cx) : SelectionDialog("Form12", "车辆-成本法", cx) {}

  protected:
    void Generate() override;
};

} // namespace sheets
