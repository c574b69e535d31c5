/*
 * Runs a fixed set of threads that take slots from one shared queue and run `work` on each. All
 * state sits under one mutex and one condition variable, which both the workers and the owner's
 * `wait` sleep on. Queuing a slot clears its done flag, so `wait` returns only once the work for
 * that submission has finished. A worker marks the slot done and wakes every sleeper.
 */
#include "WorkerPool.h"

#include <algorithm>

namespace bkd::dossier {

WorkerPool::WorkerPool(std::size_t count, const std::function<void(std::size_t)>& work)
    : m_work(work), m_done(count, 0) {
    // The thread count comes from the machine, not from `count`, which only sizes the done flags;
    // a slot must be below `count`.
    for (int i = 0; i < threads(); ++i)
        m_threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void WorkerPool::submit(std::size_t slot) {
    queue(slot, false);
}

void WorkerPool::submitFirst(std::size_t slot) {
    queue(slot, true);
}

void WorkerPool::queue(std::size_t slot, bool first) {
    {
        const std::lock_guard lock(m_mutex);
        // Cleared here so that a slot submitted again waits for its new run rather than returning
        // on the old flag.
        m_done[slot] = 0;
        m_queue.insert(first ? m_queue.begin() : m_queue.end(), slot);
    }
    m_changed.notify_all();
}

void WorkerPool::wait(std::size_t slot) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_done[slot] != 0; });
}

int WorkerPool::threads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

void WorkerPool::run() {
    for (;;) {
        std::size_t slot = 0;
        {
            std::unique_lock lock(m_mutex);
            // Stop is checked before the queue, so a stopping pool leaves any slot still waiting
            // unrun.
            m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            slot = m_queue.front();
            m_queue.erase(m_queue.begin());
        }
        // Run without the lock, so the other workers and the owner are not held up meanwhile.
        m_work(slot);
        {
            const std::lock_guard lock(m_mutex);
            m_done[slot] = 1;
        }
        m_changed.notify_all();
    }
}

} // namespace bkd::dossier
