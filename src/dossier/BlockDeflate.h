#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bkd::dossier {

// A few threads that run `work(slot)` for the slots handed to them, while the thread that owns
// the pool hands slots in and waits for them one by one, in the order it chooses. The work must
// not touch Qt beyond plain data.
class WorkerPool {
public:
    WorkerPool(std::size_t count, const std::function<void(std::size_t slot)>& work);
    // Work already started ends; slots still waiting are dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::size_t slot);
    // Until the work on `slot` is done (it must have been submitted).
    void wait(std::size_t slot);

    // Threads for work of this kind on this machine: its cores, at least one, at most four.
    static int threads();

private:
    void run();

    std::function<void(std::size_t)> m_work;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::size_t> m_queue;
    std::vector<char> m_done;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

// Deflate streams made of blocks deflated each on its own: no match reaches into the block
// before, and every block but the last ends on a byte boundary without ending the stream, so the
// blocks written one after another are one deflate stream that any inflater reads, and each can
// be deflated and checked on a core of its own.
struct DeflateBlock {
    std::vector<uint8_t> in;
    std::size_t inSize = 0;
    bool last = false;
    std::vector<uint8_t> out;
    std::size_t outSize = 0;
    uint32_t crc = 0; // of the block's bytes
    bool stored = false;
    std::vector<uint8_t> levelBuffer; // the deflater's work space
};

// Deflates the block's bytes at the fastest level; where that saves less than a tenth (scans and
// documents that are compressed already, told by deflating samples of the block first), they are
// kept as stored blocks instead, which take no time to inflate.
void deflateBlock(DeflateBlock& block);

// Whether `size` bytes of deflate data inflate to `expectedSize` bytes with the CRC
// `expectedCrc`, using all of them, and end the stream exactly when `last` says so.
bool inflatesTo(const uint8_t* data, std::size_t size, bool last, std::size_t expectedSize,
                uint32_t expectedCrc);

} // namespace bkd::dossier
