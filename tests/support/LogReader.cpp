/*
 * Turns a scrambled log file back into text and cuts it down to what tests compare.
 * ReadLogMessages chains the other three: descramble the whole file, split it into lines, then
 * strip each line's time and indentation.
 */
#include "tests/support/LogReader.h"

#include <fstream>
#include <regex>
#include <sstream>

std::string ReadDescrambledLog(const std::string& path, const Tracer::ScramblerKey& key)
{
    // Read whole at once: a character at a time is slow in the sanitized build, and tests read big logs.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    std::string bytes = contents.str();
    Tracer::Cryptor cryptor(key);
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    // Source and destination are the same buffer, so the text replaces the scrambled bytes in
    // place.
    cryptor.Crypt(data, data, bytes.size());
    return bytes;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string WithoutElapsedTime(const std::string& line)
{
    static const std::regex prefix(R"(^\d+\.\d{5})");
    std::smatch match;
    // "0.01234  Open" becomes "  Open"; the indentation goes only in ReadLogMessages.
    return std::regex_search(line, match, prefix) ? match.suffix().str() : line;
}

std::vector<std::string> ReadLogMessages(const std::string& path)
{
    std::vector<std::string> messages;
    for (const auto& line : SplitLines(ReadDescrambledLog(path))) {
        const std::string text = WithoutElapsedTime(line);
        const auto first = text.find_first_not_of(' ');
        // A blank line stays as an empty message, so indexes match those of the lines.
        messages.push_back(first == std::string::npos ? std::string() : text.substr(first));
    }
    return messages;
}
