#pragma once
// What the explorer's run comes to: the registered player scenes it never
// reached, each with the reached scene nearest to it by name, so the next
// developer knows which road is missing.
#include <map>
#include <string>
#include <vector>

namespace explorer {

struct Missing {
    std::string scene;
    std::string nearest;  // a reached scene, or empty when none was
};

// The scenes of `registered` neither in `reached` nor in `exempt`, in name order.
std::vector<Missing> MissingScenes(const std::vector<std::string>& registered, const std::vector<std::string>& exempt,
                                   const std::vector<std::string>& reached);

// How alike two names are: the longest common run of letters, ignoring case.
size_t Likeness(const std::string& a, const std::string& b);

}  // namespace explorer
