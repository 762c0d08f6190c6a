#pragma once
// Which scenes show the kept header and footer: decided on every scene load
// by the loaded scene's name, shared by both bars.
#include <string>

class HeaderHooterCommonScript {
public:
    enum Type : int { Header = 0, Footer = 1 };

    // False for any other type. The prologue rule (no bar at all) is the callers'.
    static bool CheckHeaderFooter(const std::string& scene, int type);
};
