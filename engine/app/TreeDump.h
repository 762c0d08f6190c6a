#pragma once
// Text picture of the object tree, for tests and debugging:
//   Scene "Main"
//     Canvas [Canvas, CanvasScaler]
//       - Hidden (inactive)
#include <string>

namespace engine {

class GameObject;

std::string DumpTree();  // every loaded scene
std::string DumpTree(const GameObject* root);  // one subtree

}  // namespace engine
