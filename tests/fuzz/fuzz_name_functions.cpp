// Fuzzes the expression of the calculation functions. Input: the expression, a
// newline, a name. Parsing and applying must end, and a chain that parses must
// give the same name when applied function by function.

#include "core/rename/NameFunctions.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace vantorim::rename;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = all.find('\n');
  const std::string_view expr = all.substr(0, nl);
  const std::string_view name = nl == std::string_view::npos ? std::string_view() : all.substr(nl + 1);
  const QString expression = QString::fromUtf8(expr.data(), qsizetype(expr.size()));
  const QString n = QString::fromUtf8(name.data(), qsizetype(name.size()));
  const ParsedFunctions parsed = parseFunctions(expression);
  if (!parsed.ok()) {
    if (parsed.functions.size() != parsed.errorIndex && parsed.error != FunctionError::NoFunction) std::abort();
    return 0;
  }
  QString step = n;
  for (const NameFunction& f : parsed.functions) {
    if (f.code == FunctionCode::ReplaceText && f.search.isEmpty()) std::abort();
    if (f.code == FunctionCode::PadNumbers && (f.places < 0 || f.places > 255)) std::abort();
    step = applyFunction(f, step);
  }
  if (step != applyFunctions(parsed.functions, n)) std::abort();
  NameLists lists{{"/d/" + n + ".x"}, {"/d/" + n + ".x"}, {}};
  (void)applyFunctionRule(expression, {}, lists);
  return 0;
}
