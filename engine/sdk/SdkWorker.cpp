/*
 * Runs posted jobs on one background thread, created at the first use of the worker. Post stamps a
 * job with its due time and a sequence number, and the thread's loop repeatedly takes the earliest
 * one, sleeping until it falls due. One mutex guards the queue and flags; one condition variable
 * wakes the loop, the other wakes callers waiting for idleness.
 */
#include "engine/sdk/SdkWorker.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ls {

namespace {
using Clock = std::chrono::steady_clock;

class Worker {
public:
    Worker() : thread_([this] { Run(); }) {}
    // A job already running is finished before the join returns; jobs still queued are dropped,
    // since the loop tests the stop flag first.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void Post(std::function<void()> job, double delay) {
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(delay > 0 ? delay : 0));
        {
            std::lock_guard<std::mutex> lock(m_);
            jobs_.push_back({due, next_++, std::move(job)});
        }
        wake_.notify_all();
    }

    void WaitIdle() {
        std::unique_lock<std::mutex> lock(m_);
        // A running job has already left the queue, so both tests are needed. Delayed jobs are
        // waited for as well. Calling this from inside a job would block for ever, as that job
        // keeps the running flag set.
        idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
    }

    int Pending() {
        std::lock_guard<std::mutex> lock(m_);
        return static_cast<int>(jobs_.size()) + (running_ ? 1 : 0);
    }

private:
    struct Job {
        Clock::time_point due;
        unsigned long long order;
        std::function<void()> run;
    };

    // The earliest due job; ties in posting order.
    size_t Earliest() const {
        size_t best = 0;
        for (size_t i = 1; i < jobs_.size(); ++i)
            if (jobs_[i].due < jobs_[best].due ||
                (jobs_[i].due == jobs_[best].due && jobs_[i].order < jobs_[best].order))
                best = i;
        return best;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            if (stop_) return;
            if (jobs_.empty()) {
                idle_.notify_all();
                wake_.wait(lock);
                continue;
            }
            const size_t i = Earliest();
            if (const Clock::time_point due = jobs_[i].due; due > Clock::now()) {
                // A copy: a job posted while this waits may move the queue's storage.
                wake_.wait_until(lock, due);
                // Choose again after every wake: if the loop sleeps for a job due in 5 seconds and
                // one due in 1 second is posted, the new one must go first.
                continue;
            }
            std::function<void()> job = std::move(jobs_[i].run);
            jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
            running_ = true;
            // Unlocked while the job runs, so that it can post further jobs itself.
            lock.unlock();
            try {
                job();
            } catch (...) {
                // A provider's job never takes the thread down with it.
            }
            lock.lock();
            running_ = false;
        }
    }

    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::vector<Job> jobs_;
    unsigned long long next_ = 0;
    bool running_ = false;
    bool stop_ = false;
    // Declared last, so the mutex, queue and flags exist before the thread starts to use them.
    std::thread thread_;
};

Worker& TheWorker() {
    static Worker w;
    return w;
}
}  // namespace

void SdkWorker::Post(std::function<void()> job, double delaySeconds) {
    TheWorker().Post(std::move(job), delaySeconds);
}
void SdkWorker::WaitIdle() {
    TheWorker().WaitIdle();
}
int SdkWorker::Pending() {
    return TheWorker().Pending();
}

}  // namespace ls
