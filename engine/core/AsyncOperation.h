#pragma once
// A piece of work that finishes in a later frame (scene load, resource load,
// archive open, web request). Routines await it with co_await; it is checked
// once a frame and the routine resumes in the first frame it reads as done.
#include <memory>

#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool isDone = false;
    float progress = 0.0f;
    // A scene load holds at progress 0.9 until this is true.
    bool allowSceneActivation = true;
    int priority = 0;

    // Called once, when the producer marks the operation done.
    Event<AsyncOperation&> completed;

    // For producers.
    void SetDone() {
        if (isDone) return;
        progress = 1.0f;
        isDone = true;
        completed.Invoke(*this);
    }
};

using AsyncOp = std::shared_ptr<AsyncOperation>;

}  // namespace engine
