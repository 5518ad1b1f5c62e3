#pragma once
// The notation of fixed-field records: a layout is a value, declared once beside the
// code that writes it, e.g. RecordLayout{X(1), F(9, 2), F(12, 3)}.

#include <initializer_list>
#include <string_view>
#include <vector>

namespace textio {

struct LayoutElement {
  enum class Kind { Blank, Text, Fixed, Exponent, Integer };
  Kind kind;
  int width = 0;   // columns of one field (Blank: number of blank columns)
  int digits = 0;  // Fixed: decimals; Exponent: significant digits
  int repeat = 1;  // consecutive fields of this kind (nFw.d)
  std::string_view text = {};  // Text: copied unchanged
};

class RecordLayout {
 public:
  RecordLayout(std::initializer_list<LayoutElement> elements) : elements_(elements) {}
  const std::vector<LayoutElement>& elements() const { return elements_; }

 private:
  std::vector<LayoutElement> elements_;
};

namespace layout {
// nX: n blank columns.
constexpr LayoutElement X(int n) { return {LayoutElement::Kind::Blank, n}; }
// A quoted text; it must outlive the layout (layouts hold string literals).
constexpr LayoutElement Text(std::string_view text) {
  return {LayoutElement::Kind::Text, static_cast<int>(text.size()), 0, 1, text};
}
// Fw.d, and nFw.d with a repeat count.
constexpr LayoutElement F(int w, int d) { return {LayoutElement::Kind::Fixed, w, d}; }
constexpr LayoutElement F(int n, int w, int d) { return {LayoutElement::Kind::Fixed, w, d, n}; }
// Ew.d
constexpr LayoutElement E(int w, int d) { return {LayoutElement::Kind::Exponent, w, d}; }
// Iw
constexpr LayoutElement I(int w) { return {LayoutElement::Kind::Integer, w}; }
}  // namespace layout

}  // namespace textio
