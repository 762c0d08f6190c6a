#pragma once
// Every scene of the layers above the flow, in one list the program and the
// tests of the whole road share: start-up registers them before the first load.
namespace app {

void RegisterProgramScenes();

}  // namespace app
