#pragma once

namespace Model {

class BinaryDataStream;

// The streams that write a stored file and were not closed, with the thread that opened each. A plug-in that
// stops part-way through a file (an abort, a failure) never closes its stream: the chunks stored would stay
// without a hash, and the case would validate bad. The host closes such a file once the plug-in's call has
// returned, before its thread writes anything else (the running signature is the thread's), so that the file
// keeps the bytes handed over, with a hash that covers exactly them.
namespace FilesLeftOpen {

    // By the stream, on the thread that writes it.
    void Add(BinaryDataStream& stream);
    void Remove(BinaryDataStream& stream) noexcept;
    // Closes every stream that the calling thread opened for writing and did not close.
    void CloseThisThreads();

} // namespace FilesLeftOpen

// Closes the calling thread's files left open when the scope ends, also when an exception leaves it; a close that
// fails is logged.
class FilesLeftOpenGuard {
public:
    FilesLeftOpenGuard() = default;
    ~FilesLeftOpenGuard();
    FilesLeftOpenGuard(const FilesLeftOpenGuard&) = delete;
    FilesLeftOpenGuard& operator=(const FilesLeftOpenGuard&) = delete;
};

} // namespace Model
