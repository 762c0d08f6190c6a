#pragma once
// The captions of our screens: the "labels" section of the system-text
// table, one group per screen family, looked up in the current language.
#include <string>

namespace screens {

// The caption of `key` in group in the current language; the key itself
// (logged) when the table lacks it. The table is read on first use when the
// start-up has not read it yet.
std::string LabelFrom(const std::string& group, const std::string& key);

}  // namespace screens
