#pragma once
// The two cursors of the pad name entry: one on the kana grid, one in the
// candidate window. A held direction moves once every 10 frames, then once
// every 2 after 20 frames; the arrow keys stand in for the direction buttons.
#include <vector>

#include "engine/core/Component.h"

class NameInputCursorBase : public engine::MonoBehaviour {
public:
    std::vector<int> moveposx, moveposy;  // local x per column, local y per row
    int posx = 0, posy = 0;
    int time = 0, downtime = 0, wait = 10;
    bool stop = false;

    int GetPosX() const { return posx; }
    int GetPosY() const { return posy; }
    void CurStop() { stop = true; }
    void CurStart() { stop = false; }
    // Puts the cursor on its cell (posx, posy).
    void Place();

protected:
    void Update() override;
    // One step of the held direction: h is +1 right, v is +1 up.
    virtual void Move(int h, int v) = 0;
    static void Select();
};

class NameInputCursor : public NameInputCursorBase {
public:
    static constexpr int kColumns = 11, kRows = 5;

protected:
    void Start() override { Place(); }
    void Move(int h, int v) override;
};

class NameInputCursor2 : public NameInputCursorBase {
public:
    static constexpr int kColumns = 13, kRows = 5;
    int curIndexY = 0;  // the window's first shown row
    int curMaxIndexY = 0;

    NameInputCursor2() { stop = true; }
    int GetCurIndexY() const { return curIndexY; }
    void SetCurMaxIndexY(int max) { curMaxIndexY = max; }

protected:
    void OnEnable() override;
    void Move(int h, int v) override;
};
