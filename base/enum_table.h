#pragma once
// One table per enumeration for its stored names and shown texts: a row per value, in the
// enumeration's display order, so a value's texts sit together and a new value is one new row.
// Rows are any struct whose first member is `value`.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vv {

// The usual row: the value, its stored name and the text shown for it.
template <class E>
struct NamedValue {
  E value;
  std::string_view name;
  std::string_view label;
};

// The row of `value`; the first row when the table has none (an out-of-range cast).
template <class Row, size_t N, class E>
constexpr const Row& rowOf(const std::array<Row, N>& rows, E value) {
  for (const Row& row : rows) {
    if (row.value == value) return row;
  }
  return rows[0];
}

// The values of the table, in row order.
template <class Row, size_t N>
constexpr auto valuesOf(const std::array<Row, N>& rows) {
  std::array<decltype(Row::value), N> values{};
  for (size_t i = 0; i < N; ++i) values[i] = rows[i].value;
  return values;
}

// The value whose row's `name` equals `name` exactly, or none.
template <class Row, size_t N>
constexpr std::optional<decltype(Row::value)> valueNamed(const std::array<Row, N>& rows,
                                                         std::string_view name) {
  for (const Row& row : rows) {
    if (row.name == name) return row.value;
  }
  return std::nullopt;
}

}  // namespace vv
