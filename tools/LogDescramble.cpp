// Descrambles a log file written by the program or a plug-in and prints it.
// Usage: logdescramble [--key HEX20] FILE
#include "platform/tracing/Cryptor.h"
#include "platform/tracing/ScramblerKeySetting.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Returns 2 for wrong arguments and 1 for a file that cannot be opened. Messages go to stderr, so
// stdout carries log text alone.
int main(int argc, char* argv[])
{
    Tracer::ScramblerKey key = Tracer::DefaultScramblerKey();
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
            const auto parsed = Tracer::ParseScramblerKey(QString::fromLatin1(argv[++i]));
            if (!parsed) {
                std::fprintf(stderr, "logdescramble: the key must be 20 hexadecimal digits\n");
                return 2;
            }
            key = *parsed;
        } else if (!path) {
            path = argv[i];
        } else {
            // A second file name clears the first, so the check after the loop prints the usage.
            path = nullptr;
            break;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: logdescramble [--key HEX20] FILE\n");
        return 2;
    }
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::perror(path);
        return 1;
    }
    Tracer::Cryptor cryptor(key);
    std::vector<uint8_t> chunk(65536);
    size_t read = 0;
    while ((read = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
        // Works in place and only on the bytes just read: a 70000-byte file comes as 65536 and
        // then 4464, and the rest of the buffer is stale.
        cryptor.Crypt(chunk.data(), chunk.data(), read);
        std::fwrite(chunk.data(), 1, read, stdout);
    }
    std::fclose(file);
    return 0;
}
