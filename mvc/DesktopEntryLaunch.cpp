/*
 * Turns a desktop entry's Exec value and one file path into a program with arguments, and starts
 * it. SplitExec cuts the value into arguments whose pieces remember whether they were quoted,
 * ExecCommandLine joins the pieces again with ExpandCodes applied to the unquoted ones, and
 * StartApplicationDetached finds the program and launches it. Splitting comes before expansion, so
 * spaces or quotes in the file path cannot create further arguments. An empty list is how
 * ExecCommandLine reports failure to its caller.
 */
#include "mvc/DesktopEntryLaunch.h"

#include "mvc/DesktopEntries.h"
#include "platform/launch/ChildProcess.h"

#include <QStandardPaths>

#include <vector>

namespace ModelViewController {

namespace {

    // A piece of one argument and whether it stood in quotes.
    struct Piece {
        QString text;
        bool quoted;
    };
    using Argument = std::vector<Piece>;

    // Splits Exec into arguments; false for an unterminated quote.
    bool SplitExec(const QString& exec, std::vector<Argument>& arguments)
    {
        Argument current;
        bool inArgument = false;
        for (int i = 0; i < exec.size(); ++i) {
            const QChar character = exec.at(i);
            if (character == QLatin1Char(' ') || character == QLatin1Char('\t') || character == QLatin1Char('\n')) {
                if (inArgument)
                    arguments.push_back(current);
                current.clear();
                inArgument = false;
                continue;
            }
            inArgument = true;
            if (character != QLatin1Char('"')) {
                // Text after a quoted piece needs a piece of its own: a"b c"d becomes a, b c
                // (quoted) and d, all in one argument.
                if (current.empty() || current.back().quoted)
                    current.push_back({ QString(), false });
                current.back().text += character;
                continue;
            }
            Piece quoted { QString(), true };
            bool closed = false;
            for (++i; i < exec.size(); ++i) {
                const QChar inner = exec.at(i);
                // A backslash takes the next character literally, so an escaped quote does not
                // close the piece.
                if (inner == QLatin1Char('\\') && i + 1 < exec.size()) {
                    quoted.text += exec.at(++i);
                } else if (inner == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    quoted.text += inner;
                }
            }
            if (!closed)
                return false;
            current.push_back(quoted);
        }
        if (inArgument)
            arguments.push_back(current);
        return true;
    }

    bool IsFileCode(QChar code)
    {
        return code == QLatin1Char('f') || code == QLatin1Char('F') || code == QLatin1Char('u') || code == QLatin1Char('U');
    }

    // Expands the field codes of an unquoted piece.
    QString ExpandCodes(const QString& text, const QString& filePath, bool& fileUsed)
    {
        QString expanded;
        for (int i = 0; i < text.size(); ++i) {
            // A percent sign at the very end has no code after it and stays as text.
            if (text.at(i) != QLatin1Char('%') || i + 1 == text.size()) {
                expanded += text.at(i);
                continue;
            }
            // The index moves past both characters, so %%f yields the text %f and not the path.
            const QChar code = text.at(++i);
            if (code == QLatin1Char('%')) {
                expanded += code;
            } else if (IsFileCode(code)) {
                expanded += filePath;
                fileUsed = true;
            }
            // %i, %c, %k and the deprecated codes are dropped.
        }
        return expanded;
    }

    // True for %f or %i alone, but not for %%, --file=%f or anything quoted.
    bool IsOnlyFieldCode(const Argument& argument)
    {
        return argument.size() == 1 && !argument.front().quoted && argument.front().text.size() == 2
            && argument.front().text.at(0) == QLatin1Char('%') && argument.front().text.at(1) != QLatin1Char('%');
    }

} // namespace

// With the path "/tmp/a b", the value view --open=%f %i gives two entries, view and "--open=/tmp/a
// b".
QStringList ExecCommandLine(const QString& exec, const QString& filePath)
{
    std::vector<Argument> arguments;
    if (!SplitExec(exec, arguments))
        return {};
    // The program comes first; a field code there would make the file the program.
    if (arguments.empty() || IsOnlyFieldCode(arguments.front()))
        return {};
    QStringList line;
    bool fileUsed = false;
    for (const Argument& argument : arguments) {
        QString text;
        for (const Piece& piece : argument)
            text += piece.quoted ? piece.text : ExpandCodes(piece.text, filePath, fileUsed);
        // A dropped field code standing alone leaves no empty argument behind.
        if (text.isEmpty() && IsOnlyFieldCode(argument))
            continue;
        // An explicit "" in the value is kept as an empty argument.
        line.append(text);
    }
    // The program can still be empty here, from "" or from dropped codes run together such as
    // %i%c.
    if (line.isEmpty() || line.front().isEmpty())
        return {};
    if (!fileUsed)
        line.append(filePath);
    return line;
}

bool StartApplicationDetached(const DesktopApplication& application, const QString& filePath)
{
    QStringList line = ExecCommandLine(application.exec, filePath);
    if (line.isEmpty())
        return false;
    QString program = line.takeFirst();
    // Only a bare name is searched for; findExecutable returns an empty string when it finds
    // nothing.
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty())
        return false;
    return Platform::StartDetached(program, line) > 0;
}

} // namespace ModelViewController
