#pragma once
// Binds every service the program reaches through an interface to its
// implementation; start-up calls it once, before the first scene.
#include <string>
#include <vector>

namespace flow {

void BindServices();

struct ServiceBinding {
    std::string name;
    bool bound;
};
// Each service with whether it is bound (false: its stand-in answers).
std::vector<ServiceBinding> ServiceBindings();

}  // namespace flow
