// The part of the Outlook object model that the contact synchronisation uses.
#pragma once

#include <string>
#include <utility>

namespace outlook {

// A text property as the address book hands it out. It is its own type so
// that the cleaning of address-book texts and of the system's own texts are
// different overloads.
struct Text {
  std::u16string value;
  Text() = default;
  explicit Text(std::u16string v) : value(std::move(v)) {}
  explicit Text(const char16_t* v) : value(v ? v : u"") {}
  bool empty() const { return value.empty(); }
};

}  // namespace outlook
