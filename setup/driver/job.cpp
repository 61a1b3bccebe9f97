/*
 * Runs one piece of work on a worker thread while acting as its Progress. Every report lands in a
 * mutex-guarded State that the window copies with Read.
 */
#include "setup/driver/job.h"

namespace setup {

Job::~Job() {
    // Raising the stop flag first lets work that checks it end sooner, before Join blocks.
    RequestStop();
    Join();
}

void Job::Start(std::function<Status(Progress&)> work) {
    // A joinable std::thread must be joined before it is assigned again; assigning over it
    // terminates the program.
    Join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = State{};
    }
    stop.store(false);
    running_.store(true);
    thread_ = std::thread([this, work = std::move(work)] {
        Status status = work(*this);
        if (!status.ok()) {
            std::lock_guard<std::mutex> lock(mutex_);
            state_.error = status.error();
        }
        // Cleared only after the error is stored, so a caller that sees the job finished also sees
        // its error.
        running_.store(false);
    });
}

bool Job::JoinIfFinished() {
    // A thread that is joinable but no longer running has finished, so join returns at once.
    if (running_.load() || !thread_.joinable()) return false;
    thread_.join();
    return true;
}

void Job::Join() {
    if (thread_.joinable()) thread_.join();
}

Job::State Job::Read() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void Job::Step(const std::string& title) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.title = title;
    state_.fraction = 0;
}

void Job::Message(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.lines.push_back(line);
}

void Job::Fraction(double value) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.fraction = value;
}

}  // namespace setup
