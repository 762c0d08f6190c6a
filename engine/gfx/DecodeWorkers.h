#pragma once
// A few long-lived threads for picture work off the frame (decodes, pixel
// buffers given back). Started once: starting a thread in the frame costs
// the frame, and a new thread runs first on the frame's processor.
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace engine::DecodeWorkers {

// From the frame loop's thread only, like the picture cache that uses it.
// A process that forks without exec does so while no job is under way: the
// child starts workers of its own, and a job cut off mid-way may leave a
// lock held.
void Post(std::function<void()> job);
// Starts the workers unless they run: before the frames that hand them work.
void Start();
// Wakes idle workers to look at once: for a thread about to wait on a job it
// handed over, which would otherwise wait out a worker's pause too.
void Wake();

// `job`'s result, once one of the workers has run it.
template <class Job>
std::future<std::invoke_result_t<Job&>> Run(Job job) {
    auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Job&>()>>(std::move(job));
    auto result = task->get_future();
    Post([task] { (*task)(); });
    return result;
}

}  // namespace engine::DecodeWorkers
