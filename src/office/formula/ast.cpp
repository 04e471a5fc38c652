#include "office/formula/ast.h"
#include "office/formula/formula.h"

namespace office::formula {

const char* opText(Op op)
{
    switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::Pow: return "^";
    case Op::Concat: return "&";
    case Op::Eq: return "=";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Gt: return ">";
    case Op::Le: return "<=";
    case Op::Ge: return ">=";
    case Op::Range: return ":";
    case Op::Neg: return "-";
    case Op::Plus: return "+";
    case Op::None: break;
    }
    return "";
}

std::uint32_t Formula::add(Node n)
{
    nodes_.push_back(n);
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

std::uint32_t Formula::addText(std::string s)
{
    texts_.push_back(std::move(s));
    return static_cast<std::uint32_t>(texts_.size() - 1);
}

std::int32_t Formula::addSheet(SheetName s)
{
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i] == s)
            return static_cast<std::int32_t>(i);
    sheets_.push_back(std::move(s));
    return static_cast<std::int32_t>(sheets_.size() - 1);
}

void Formula::setChildren(std::uint32_t parent, std::span<const std::uint32_t> kids)
{
    Node& n = nodes_[parent];
    n.first = static_cast<std::uint32_t>(children_.size());
    n.count = static_cast<std::uint32_t>(kids.size());
    children_.insert(children_.end(), kids.begin(), kids.end());
}

} // namespace office::formula
