/*
 * Keeps one process-wide list of writing streams, each with the thread that added it, behind a
 * single mutex. CloseThisThreads picks out the calling thread's entries and closes them, and
 * closing takes each off the list again. The guard class runs this from its destructor and turns a
 * failure into a log line.
 */
#include "model/stream/FilesLeftOpen.h"

#include "model/stream/BinaryDataStream.h"
#include "platform/tracing/Tracer.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Model {

namespace {

    struct OpenFile {
        BinaryDataStream* stream;
        std::thread::id thread;
    };

    // A stream may be destroyed on another thread than the one that wrote it, so the list is shared.
    std::mutex lock;
    std::vector<OpenFile> openFiles;

} // namespace

void FilesLeftOpen::Add(BinaryDataStream& stream)
{
    std::lock_guard<std::mutex> guard(lock);
    openFiles.push_back({ &stream, std::this_thread::get_id() });
}

void FilesLeftOpen::Remove(BinaryDataStream& stream) noexcept
{
    std::lock_guard<std::mutex> guard(lock);
    openFiles.erase(
        std::remove_if(openFiles.begin(), openFiles.end(), [&](const OpenFile& open) { return open.stream == &stream; }),
        openFiles.end());
}

void FilesLeftOpen::CloseThisThreads()
{
    // Collected first and closed after the lock is released: Close leads back to Remove, which
    // takes the same non-recursive mutex and erases from the vector walked here.
    std::vector<BinaryDataStream*> left;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const OpenFile& open : openFiles)
            if (open.thread == std::this_thread::get_id())
                left.push_back(open.stream);
    }
    // Closing removes the stream from the list.
    for (BinaryDataStream* stream : left) {
        Tracer::PrintLevel1("A stored file left open by its writer is closed with the bytes handed over.");
        stream->Close();
    }
}

FilesLeftOpenGuard::~FilesLeftOpenGuard()
{
    // An exception leaving a destructor would end the process, so it stops here.
    try {
        FilesLeftOpen::CloseThisThreads();
    } catch (const std::exception& error) {
        Tracer::PrintError("A stored file left open could not be closed: %s", error.what());
    } catch (...) {
        Tracer::PrintError("A stored file left open could not be closed.");
    }
}

} // namespace Model
