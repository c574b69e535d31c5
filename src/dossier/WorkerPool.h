#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bkd::dossier {

// A few threads that run `work(slot)` for the slots handed to them, while the thread that owns
// the pool hands slots in and waits for them one by one, in the order it chooses. The work must
// not touch Qt beyond plain data: a Qt object on a thread Qt did not start makes Qt watch that
// thread (and Qt's thread pool would bring its event machinery to work that needs none).
class WorkerPool {
public:
    WorkerPool(std::size_t count, const std::function<void(std::size_t slot)>& work);
    // Work already started ends; slots still waiting are dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::size_t slot);
    // Ahead of the slots waiting: short work that the owner will soon wait for.
    void submitFirst(std::size_t slot);
    // Until the work on `slot` is done (it must have been submitted).
    void wait(std::size_t slot);

    // Threads for work of this kind on this machine: its cores, at least one, at most four.
    static int threads();

private:
    void run();
    void queue(std::size_t slot, bool first);

    std::function<void(std::size_t)> m_work;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::size_t> m_queue;
    std::vector<char> m_done;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace bkd::dossier
