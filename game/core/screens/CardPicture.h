#pragma once
// The built-in card picture of character number no (1 to 6), as the
// character choice and the story hub show it: "card/chara_01".
#include <string>

namespace screens {

inline std::string CardPicture(int no) {
    const std::string digits = std::to_string(no);
    return "card/chara_" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
}

}  // namespace screens
