// A word-list file as the search line loads it for its completions.
#include "fuzz/support/GuiApplication.h"
#include "fuzz/support/ScratchFolder.h"
#include "widgets/SearchTextEdit.h"

#include <QStringListModel>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Qt needs the application object before the first widget is constructed.
    EnsureGuiApplication();
    // The file is truncated for each input, so no words of an earlier one remain.
    const std::string path = WriteScratchFile("words.txt", std::string(reinterpret_cast<const char*>(data), size));
    SearchTextEdit field;
    const QStringListModel* words = field.LoadWordList(QString::fromStdString(path));
    for (const QString& word : words->stringList()) {
        // Only the ends of an entry count: "two words" passes, "word " traps.
        if (word != word.trimmed())
            __builtin_trap();
    }
    return 0;
}
