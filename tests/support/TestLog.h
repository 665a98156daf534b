#pragma once

#include <string>
#include <vector>

// Opens a text log of its own for one test (level 5) and closes and removes it at the end.
class TestLog {
public:
    explicit TestLog(const std::string& stem);
    ~TestLog();
    TestLog(const TestLog&) = delete;
    TestLog& operator=(const TestLog&) = delete;

    // The lines written so far, without their elapsed-time prefix and indentation.
    std::vector<std::string> Lines() const;
    // How many lines equal the text.
    size_t Count(const std::string& line) const;
    // How many lines hold the text.
    size_t CountLinesWith(const std::string& text) const;

private:
    std::string name_;
};
