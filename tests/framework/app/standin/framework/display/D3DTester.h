#pragma once
#include <string>
namespace Vesk { class D3DTester { public: std::string mFailureReason, mWarning; bool RanAfresh() const; }; }
