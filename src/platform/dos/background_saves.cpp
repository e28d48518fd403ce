/*
 * Writes files on one worker thread, taking jobs from two queues guarded by a single mutex. A save
 * gets an id and enters a queue and the set of unfinished ids under one lock; the worker takes it
 * out, writes it with the lock released, then removes the id and files an outcome. Waiters watch
 * the id sets and not the queues, because a job being written has already left its queue.
 */
#include "dos/background_saves.h"

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>

#include <cerrno>
#include <exception>

namespace korv {

namespace fs = std::filesystem;

BackgroundSaves::~BackgroundSaves() {
#ifndef __EMSCRIPTEN__
    {
        // The flag is set under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();  // the thread writes what is left first
#endif
}

bool BackgroundSaves::available() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

// The caller holds mutex_. A second call finds the thread joinable and does nothing, and a new
// thread waits at the lock until the caller lets go.
void BackgroundSaves::start() {
#ifndef __EMSCRIPTEN__
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { run(); });
    // A batch thread does not take the processor from the program's thread when it is
    // woken: the key that hands a save over goes on to its end first.
    sched_param none{};
    pthread_setschedparam(thread_.native_handle(), SCHED_BATCH, &none);
#endif
}

void BackgroundSaves::startWriter() {
    std::lock_guard lock(mutex_);
    start();
}

void BackgroundSaves::setRoots(std::vector<fs::path> roots) {
    std::lock_guard lock(mutex_);
    roots_ = std::move(roots);
}

uint64_t BackgroundSaves::save(fs::path target, std::vector<uint8_t> bytes) {
    uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        whole_.push_back({id, std::move(target), std::move(bytes), {}});
        unfinishedWhole_.insert(id);
        unfinished_.insert(id);
        start();
    }
    wake_.notify_one();
    return id;
}

uint64_t BackgroundSaves::saveStreamed(fs::path target, Producer produce) {
    uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        // A save already being written has left this queue, so it runs to its end and the newer
        // one follows it. No notice on done_ is needed for a dropped id, since the new id joins
        // unfinished_ under the same lock and a waiter for all saves must wait on.
        for (auto it = streamed_.begin(); it != streamed_.end();) {
            if (it->target != target) {
                ++it;
                continue;
            }
            // Not begun yet: the newer save writes the same file whole.
            Outcome o;
            o.id = it->id;
            o.dropped = true;
            unfinished_.erase(it->id);
            outcomes_.push_back(o);
            it = streamed_.erase(it);
        }
        streamed_.push_back({id, std::move(target), {}, std::move(produce)});
        unfinished_.insert(id);
        start();
    }
    wake_.notify_one();
    return id;
}

// The id never enters the unfinished sets, so nobody waits for it, but settled() stays false until
// the outcome is taken.
uint64_t BackgroundSaves::failed(HostError error) {
    std::lock_guard lock(mutex_);
    Outcome o;
    o.id = nextId_++;
    o.error = error;
    outcomes_.push_back(o);
    return o.id;
}

void BackgroundSaves::waitForWholeSaves() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return unfinishedWhole_.empty(); });
}

void BackgroundSaves::waitForAll() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return unfinished_.empty(); });
}

bool BackgroundSaves::settled() const {
    std::lock_guard lock(mutex_);
    return unfinished_.empty() && outcomes_.empty();
}

std::vector<BackgroundSaves::Outcome> BackgroundSaves::takeOutcomes() {
    std::lock_guard lock(mutex_);
    std::vector<Outcome> taken;
    taken.swap(outcomes_);
    return taken;
}

// The id goes and the outcome arrives under one lock, so a waiter that sees its set empty also
// finds the outcome.
void BackgroundSaves::finish(Outcome o) {
    {
        std::lock_guard lock(mutex_);
        unfinishedWhole_.erase(o.id);
        unfinished_.erase(o.id);
        outcomes_.push_back(std::move(o));
    }
    done_.notify_all();
}

void BackgroundSaves::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !whole_.empty() || !streamed_.empty(); });
        // Stopping is looked at last, so both queues are drained before the thread ends. The lock
        // must be free during the writing, as the functions called there take it themselves.
        if (!whole_.empty()) {
            lock.unlock();
            runWholeSaves();
            lock.lock();
        } else if (!streamed_.empty()) {
            Job job = std::move(streamed_.front());
            streamed_.pop_front();
            lock.unlock();
            finish(write(job));
            lock.lock();
        } else if (stop_) {
            return;
        }
    }
}

// Runs from the main loop and also between the pieces of a streamed save. That nesting goes one
// level deep, because a whole save has no producer to call back from.
void BackgroundSaves::runWholeSaves() {
    for (;;) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            if (whole_.empty()) return;
            job = std::move(whole_.front());
            whole_.pop_front();
        }
        finish(write(job));
    }
}

// Called without the lock, as it takes mutex_ to copy the roots. A HostError or a lack of memory
// becomes the outcome's error instead of leaving the thread.
BackgroundSaves::Outcome BackgroundSaves::write(const Job& job) {
    Outcome o;
    o.id = job.id;
    // Host calls without the program's fault hook, which is asked on the program's own
    // thread (HostIo::prepareSave).
    HostIo io;
    {
        std::lock_guard lock(mutex_);
        for (const fs::path& root : roots_) io.addRoot(root);
    }
    try {
        // Nothing is created for a name that is no file in a drive's folder.
        if (!io.writableTarget(job.target)) throw HostError{EINVAL, HostOp::create};
        // A streamed job has no bytes here, so its content comes entirely from the pieces below.
        AtomicFile file(io, job.target, job.bytes, AtomicFile::prepared);
        if (job.produce) {
            job.produce([&](std::span<const uint8_t> piece) {
                file.write(piece);
                runWholeSaves();  // a whole save waits for one piece at most
            });
        }
        file.commit(Durability::writeBack);
        // Read after the commit, so the time includes the change the rename made to the folder.
        struct stat st {};
        if (::stat(job.target.parent_path().c_str(), &st) == 0) {
            o.folderTimeKnown = true;
            o.folderTimeSec = st.st_mtim.tv_sec;
            o.folderTimeNsec = st.st_mtim.tv_nsec;
        }
    } catch (const HostError& e) {
        o.error = e;
    } catch (const std::bad_alloc&) {
        o.error = HostError{ENOMEM, HostOp::write};
    }
    return o;
}

}  // namespace korv
