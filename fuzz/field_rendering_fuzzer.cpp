// Fuzz target: fixed fields and whole records from arbitrary doubles, integers, widths
// and digit counts, and free-form records of arbitrary items, each compared with a
// reference rendering built from exact decimal values: wrong digits, a wrong width or
// layout, or a missing or spurious conversion diagnostic stop the fuzzer. A field is
// rendered both by the program's renderer (its fast paths where they apply) and by the
// plain rendering, and both must match the reference.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "reference_rendering.h"
#include "scratch_files.h"
#include "textio/field_rendering.h"
#include "textio/io_failure.h"
#include "textio/output_channel.h"

namespace {

using fuzzing::require;

// Widths up to the widest fixed text of a double (309 integer digits and 60 decimals);
// the renderer supports at most 60 digits.
constexpr int max_width = 400;
constexpr int max_digits = 60;

bool all_asterisks(const std::string& field) {
  return field.find_first_not_of('*') == std::string::npos;
}

double any_double(FuzzedDataProvider& data) {
  return std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>());
}

// A binary fraction n x 2^-k with a short decimal expansion, made from arbitrary bits:
// exact ties and the range of the fast rendering come up often.
double short_fraction(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return std::ldexp(static_cast<double>(static_cast<std::int32_t>(bits)),
                    -static_cast<int>((bits >> 32) % 80));
}

// The field rendered over its own columns by the plain rendering.
template <class Render>
std::string plain_field(int width, bool& fitted, Render render) {
  std::string columns(static_cast<std::size_t>(width), '?');
  fitted = render(columns.data());
  return columns;
}

void check_field(FuzzedDataProvider& data) {
  const int kind = data.ConsumeIntegralInRange(0, 2);
  int width = data.ConsumeIntegralInRange(0, max_width);
  std::int64_t n = 0;
  double x = 0.0;
  int digits = 0;
  if (kind == 2) {
    n = data.ConsumeIntegral<std::int64_t>();
  } else {
    x = any_double(data);
    digits = data.ConsumeIntegralInRange(kind == 0 ? 0 : 1, max_digits);
  }
  // Narrowed to the fast rendering's fields (up to 32 columns, 9 digits) and values.
  if (data.ConsumeBool()) {
    width %= 41;
    digits = kind == 0 ? digits % 13 : 1 + digits % 12;
    x = short_fraction(x);
  }
  std::string rendered, expected, plain;
  bool fitted = false, plain_fitted = false;
  if (kind == 2) {
    fitted = textio::render_integer(rendered, n, width);
    plain = plain_field(width, plain_fitted, [&](char* columns) {
      return textio::plain::render_integer(columns, n, width);
    });
    expected = fuzzing::reference_integer(n, width);
  } else if (kind == 0) {
    fitted = textio::render_fixed(rendered, x, width, digits);
    plain = plain_field(width, plain_fitted, [&](char* columns) {
      return textio::plain::render_fixed(columns, x, width, digits);
    });
    expected = fuzzing::reference_fixed(x, width, digits);
  } else {
    fitted = textio::render_exponent(rendered, x, width, digits);
    plain = plain_field(width, plain_fitted, [&](char* columns) {
      return textio::plain::render_exponent(columns, x, width, digits);
    });
    expected = fuzzing::reference_exponent(x, width, digits);
  }
  require(rendered == expected, "field differs from the exact rendering");
  require(plain == expected, "plain field differs from the exact rendering");
  require(fitted == !all_asterisks(expected), "field reports the wrong fit");
  require(plain_fitted == fitted, "plain field reports the wrong fit");
}

// Free-form records as a person would lay them out: a number takes 7 columns and
// starts a new record when fewer are left; a text, with the blank it gets as the first
// item or after a number, fills the record and goes on in the next one; at most 80
// columns a record, and a record without items is one blank.
class FreeFormReference {
 public:
  void add_number(const std::string& field) {
    if (columns_left() < field.size()) end_record();
    record_ += field;
    first_ = false;
    after_number_ = true;
  }

  void add_text(const std::string& text) {
    std::string rest = (first_ || after_number_ ? " " : "") + text;
    while (rest.size() > columns_left()) {
      const std::size_t fitting = columns_left();
      record_ += rest.substr(0, fitting);
      rest.erase(0, fitting);
      end_record();
    }
    record_ += rest;
    first_ = false;
    after_number_ = false;
  }

  std::string records() {
    if (first_) record_ = " ";
    end_record();
    return written_;
  }

 private:
  static constexpr std::size_t columns = 80;
  std::size_t columns_left() const { return columns - record_.size(); }
  void end_record() {
    written_ += record_ + "\r\n";
    record_.clear();
  }

  std::string record_;
  std::string written_;
  bool first_ = true;
  bool after_number_ = false;
};

// Records through a console channel over memory files: the record, its CR LF, and one
// conversion diagnostic exactly when a field did not fit.
class RecordCheck {
 public:
  RecordCheck()
      : records_(fuzzing::memory_file("records")),
        diagnostics_(fuzzing::memory_file("diagnostics")),
        channel_(textio::OutputChannel::console(records_, "/dev/stdout", diagnostics_)) {}

  void check_fixed(FuzzedDataProvider& data) {
    using namespace textio::layout;
    static constexpr textio::RecordLayout potential_row{X(1), F(9, 2), F(12, 3)};
    static constexpr textio::RecordLayout message{X(1), Text("Bcap = "), F(6, 3), Text(" MeV")};
    static constexpr textio::RecordLayout transmission_row{X(1), F(10, 2), I(6), E(15, 4)};
    static constexpr textio::RecordLayout summary{X(1), Text("Bm = "), F<3>(9, 3), E(15, 4)};
    const double a = any_double(data), b = any_double(data), c = any_double(data);
    const auto L = data.ConsumeIntegral<std::int32_t>();
    std::string expected;
    switch (data.ConsumeIntegralInRange(0, 3)) {
      case 0:
        textio::write_fixed_fields(channel_, potential_row, a, b);
        expected = " " + fixed(a, 9, 2) + fixed(b, 12, 3);
        break;
      case 1:
        textio::write_fixed_fields(channel_, message, a);
        expected = " Bcap = " + fixed(a, 6, 3) + " MeV";
        break;
      case 2:
        textio::write_fixed_fields(channel_, transmission_row, a, L, b);
        expected = " " + fixed(a, 10, 2) + integer(L, 6) + exponent(b, 15, 4);
        break;
      default:
        textio::write_fixed_fields(channel_, summary, a, b, c, a);
        expected = " Bm = " + fixed(a, 9, 3) + fixed(b, 9, 3) + fixed(c, 9, 3) + exponent(a, 15, 4);
        break;
    }
    finish(expected);
  }

  // Free-form records of up to six items, each a 16-bit integer truncated from an
  // arbitrary real or a text of up to 100 characters, so that records wrap at 80 columns.
  void check_free_form(FuzzedDataProvider& data) {
    std::array<std::string, 6> texts;
    std::array<textio::FreeFormItem, 6> items;
    std::string expected_records;
    FreeFormReference reference;
    const int count = data.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (data.ConsumeBool()) {
        const double x = any_double(data);
        items[k] = textio::Int16Item{textio::truncate_to_int16(x)};
        reference.add_number(int16(x));
      } else {
        texts[k] = data.ConsumeRandomLengthString(100);
        items[k] = std::string_view(texts[k]);
        reference.add_text(texts[k]);
      }
    }
    switch (count) {
      case 0:
        textio::write_free_form(channel_, {});
        break;
      case 1:
        textio::write_free_form(channel_, {items[0]});
        break;
      case 2:
        textio::write_free_form(channel_, {items[0], items[1]});
        break;
      case 3:
        textio::write_free_form(channel_, {items[0], items[1], items[2]});
        break;
      case 4:
        textio::write_free_form(channel_, {items[0], items[1], items[2], items[3]});
        break;
      case 5:
        textio::write_free_form(channel_, {items[0], items[1], items[2], items[3], items[4]});
        break;
      default:
        textio::write_free_form(channel_,
                                {items[0], items[1], items[2], items[3], items[4], items[5]});
        break;
    }
    finish_records(reference.records());
  }

 private:
  std::string fixed(double x, int w, int d) { return note(fuzzing::reference_fixed(x, w, d)); }
  std::string exponent(double x, int w, int d) {
    return note(fuzzing::reference_exponent(x, w, d));
  }
  std::string integer(std::int64_t n, int w) { return note(fuzzing::reference_integer(n, w)); }
  // I7 of the truncated value, asterisks outside -32768..32767 and for NaN.
  std::string int16(double x) {
    const double whole = std::trunc(x);
    if (!(whole >= -32768.0 && whole <= 32767.0)) return note(std::string(7, '*'));
    return integer(static_cast<std::int64_t>(whole), 7);
  }
  std::string note(std::string field) {
    overflowed_ |= all_asterisks(field);
    return field;
  }

  void finish(const std::string& expected) { finish_records(expected + "\r\n"); }

  void finish_records(const std::string& expected) {
    require(fuzzing::take_memory_file(records_) == expected,
            "record differs from the exact rendering");
    const std::string diagnostic =
        overflowed_ ? textio::diagnostic_line(textio::Diagnostic::OutputConversion, false,
                                              textio::console_output_unit, "/dev/stdout") +
                          "\n"
                    : "";
    require(fuzzing::take_memory_file(diagnostics_) == diagnostic, "wrong conversion diagnostic");
    overflowed_ = false;
  }

  int records_;
  int diagnostics_;
  textio::OutputChannel channel_;
  bool overflowed_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static RecordCheck records;
  FuzzedDataProvider data(bytes, size);
  switch (data.ConsumeIntegralInRange(0, 2)) {
    case 0:
      check_field(data);
      break;
    case 1:
      records.check_fixed(data);
      break;
    default:
      records.check_free_form(data);
      break;
  }
  return 0;
}
