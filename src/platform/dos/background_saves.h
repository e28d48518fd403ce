#pragma once
// The writer of the saves that must not hold up a key (the automatic backup and the undo
// history written with it): one thread, started by the first save handed to it, writes
// each file as a temporary file renamed over the old one, as a save on the program's own
// thread does (without waiting for the disk), and keeps the outcome of each until the
// program takes it.  It works on nothing but the bytes and paths it is given.
//
// Whole saves (a few kilobytes) go first: a streamed save (the history file, megabytes)
// hands them the thread between its pieces, so that a whole save never waits for one.
// A streamed save of a file that another one not yet begun will write is dropped for the
// newer: the file ends the same.
#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <thread>
#include <vector>

#include "dos/host_io.h"

namespace korv {

class BackgroundSaves {
  public:
    using Write = std::function<void(std::span<const uint8_t>)>;
    // Writes the file's bytes in order through `write`.
    using Producer = std::function<void(const Write& write)>;

    struct Outcome {
        uint64_t id = 0;
        std::optional<HostError> error;  // none: the file is there whole
        bool dropped = false;            // superseded before it began: nothing was written
        // The folder's modification time read right after the rename.
        bool folderTimeKnown = false;
        int64_t folderTimeSec = 0, folderTimeNsec = 0;
    };

    BackgroundSaves() = default;
    BackgroundSaves(const BackgroundSaves&) = delete;
    BackgroundSaves& operator=(const BackgroundSaves&) = delete;
    // Waits for every save handed over.
    ~BackgroundSaves();

    // False where the program has no threads (the web build): every save is then written
    // where it is made.
    static bool available();

    // The folders a save may write into (HostIo::addRoot), for the writer's check of each
    // target (HostIo::writableTarget: a target that is no file in them fails with EINVAL).
    void setRoots(std::vector<std::filesystem::path> roots);
    // The save's id; its outcome comes with that id.  The fault hook must have been asked
    // already (HostIo::prepareSave).
    uint64_t save(std::filesystem::path target, std::vector<uint8_t> bytes);
    uint64_t saveStreamed(std::filesystem::path target, Producer produce);
    // An outcome known at once (a fault found before the save began), kept in turn.
    uint64_t failed(HostError error);

    // Starts the writer now, so that the first save handed over does not wait for a
    // thread to be made.
    void startWriter();
    // Until every whole save handed over so far is written (or failed).
    void waitForWholeSaves();
    // Until every save handed over so far is written.
    void waitForAll();
    // Nothing running or waiting, and no outcome left to take.
    bool settled() const;
    std::vector<Outcome> takeOutcomes();

  private:
    struct Job {
        uint64_t id = 0;
        std::filesystem::path target;
        std::vector<uint8_t> bytes;
        Producer produce;  // empty for a whole save
    };

    void start();
    void run();
    // Runs the whole saves waiting (the writer thread, the lock not held).
    void runWholeSaves();
    Outcome write(const Job& job);
    void finish(Outcome o);

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> whole_, streamed_;
    std::set<uint64_t> unfinishedWhole_, unfinished_;
    std::vector<Outcome> outcomes_;
    std::vector<std::filesystem::path> roots_;
    uint64_t nextId_ = 1;
    bool stop_ = false;
#ifndef __EMSCRIPTEN__
    std::thread thread_;
#endif
};

}  // namespace korv
