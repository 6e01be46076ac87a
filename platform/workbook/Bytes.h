#pragma once

#include <bit>
#include <string_view>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "values go to the file as they are");

// The bytes of a number, or of a structure that has no padding.
template <class Value>
requires std::has_unique_object_representations_v<Value> std::string_view BytesOf(
    const Value& value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}
