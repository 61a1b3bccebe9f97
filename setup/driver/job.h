#pragma once
// One install or music job on a worker thread. The window reads the job's
// state under the job's mutex each frame while the worker writes it; the
// running and stop flags are atomic so that neither side waits for the
// other. The window only blocks when it joins a thread that has finished.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "setup/driver/progress.h"
#include "setup/driver/status.h"

namespace setup {

class Job : public Progress {
public:
    struct State {
        std::string title;
        double fraction = 0;
        std::vector<std::string> lines;
        std::string error;
    };

    Job() = default;
    // Stops a job that still runs and waits for it.
    ~Job() override;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Joins the previous thread, clears the state and starts `work`.
    void Start(std::function<Status(Progress&)> work);

    bool Running() const { return running_.load(); }
    void RequestStop() { stop.store(true); }
    // Joins the thread once the job has ended; true when it did so now.
    bool JoinIfFinished();
    // Waits for the job to end.
    void Join();

    State Read() const;

    void Step(const std::string& title) override;
    void Message(const std::string& line) override;
    void Fraction(double value) override;

private:
    mutable std::mutex mutex_;
    State state_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace setup
