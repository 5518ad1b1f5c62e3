#pragma once
// The notation of fixed-field records: a layout is a value, declared once beside the
// code that writes it, e.g. RecordLayout{X(1), F(9, 2), F(12, 3)}. Its elements are
// types, so the number and kinds of the values written with it are checked when the
// program is compiled.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

namespace textio {
namespace layout {

// nX: n blank columns.
struct BlankColumns {
  int width;
};
// A quoted text, copied unchanged; it must outlive the layout (layouts hold literals).
struct QuotedText {
  std::string_view text;
};
// nFw.d: n consecutive fixed-point fields with d decimals, one real each.
template <int N>
struct FixedFields {
  int width;
  int digits;
};
// Ew.d: one real with d significant digits.
struct ExponentField {
  int width;
  int digits;
};
// Iw: one 32-bit integer.
struct IntegerField {
  int width;
};

constexpr BlankColumns X(int n) {
  return {n};
}
constexpr QuotedText Text(std::string_view text) {
  return {text};
}
constexpr FixedFields<1> F(int w, int d) {
  return {w, d};
}
template <int N>
constexpr FixedFields<N> F(int w, int d) {
  return {w, d};
}
constexpr ExponentField E(int w, int d) {
  return {w, d};
}
constexpr IntegerField I(int w) {
  return {w};
}

// The values an element takes, as a tuple of their types.
template <class Element>
struct ValuesOf {
  using type = std::tuple<>;
};
template <int N>
struct ValuesOf<FixedFields<N>> {
  template <std::size_t... I>
  static auto doubles(std::index_sequence<I...>) -> std::tuple<decltype(I, 0.0)...>;
  using type = decltype(doubles(std::make_index_sequence<N>{}));
};
template <>
struct ValuesOf<ExponentField> {
  using type = std::tuple<double>;
};
template <>
struct ValuesOf<IntegerField> {
  using type = std::tuple<std::int32_t>;
};

}  // namespace layout

template <class... Elements>
class RecordLayout {
 public:
  constexpr explicit RecordLayout(Elements... elements) : elements_(elements...) {}

  // The types of the values of one record, in order.
  using ValueTypes =
      decltype(std::tuple_cat(std::declval<typename layout::ValuesOf<Elements>::type>()...));

  constexpr const std::tuple<Elements...>& elements() const { return elements_; }

 private:
  std::tuple<Elements...> elements_;
};

// The record of `head`'s columns followed by `tail`'s.
template <class... Head, class... Tail>
constexpr RecordLayout<Head..., Tail...> operator+(const RecordLayout<Head...>& head,
                                                   const RecordLayout<Tail...>& tail) {
  return std::apply(
      [&](const Head&... first) {
        return std::apply(
            [&](const Tail&... rest) { return RecordLayout<Head..., Tail...>(first..., rest...); },
            tail.elements());
      },
      head.elements());
}

}  // namespace textio
