#pragma once
// A few long-lived threads that draw the bands of one frame beside the frame
// thread. Started on the first frame drawn in bands and never stopped.
#include <functional>

namespace engine::BandWorkers {

// How many bands can be drawn at once: the workers and the calling thread.
int Width();
// Runs job(0) .. job(n - 1) and returns when all have run: the calling
// thread takes bands too, the workers the rest. One call at a time: a call
// made while another runs (from a band, or another thread) runs its bands
// on its own thread.
void Run(int n, const std::function<void(int)>& job);

}  // namespace engine::BandWorkers
