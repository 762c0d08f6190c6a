#pragma once
// The home screen "MyPage": the character with its home voice line, the two
// banner strips, the buttons to the other screens and the pending pop-ups;
// the kept header shows the counters over it.
namespace home {

void RegisterMyPageScene();

}  // namespace home
