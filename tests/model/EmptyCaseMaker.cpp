// Makes the empty case that the case tests copy, so that the schema script runs once per build and not
// in every test: empty_case_maker OUTPUT LOADER_FOLDER. The case is made by the program's own Create and
// closed, as an examiner's new case is left.

#include "model/DatabaseModel.h"
#include "model/EngineProcess.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QFile>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT LOADER_FOLDER\n", argv[0]);
        return 2;
    }
    // The engine converts file names by the process locale.
    setlocale(LC_ALL, "");
    const Model::EngineProcess engine;
    const QString output = QFile::decodeName(argv[1]);
    // Made beside the output and moved there whole, so that no half-made case is ever copied.
    const QString made = output + QStringLiteral(".part");
    QFile::remove(made);
    Loader::Instance()->SetLibraryFolder(QFile::decodeName(argv[2]));
    {
        Model::DatabaseModel database(nullptr);
        if (!database.Create(made, 9)) {
            std::fprintf(stderr, "%s: the case was not created\n", argv[0]);
            return 1;
        }
        database.Close();
    }
    Loader::Instance()->DeinitializeLoader();
    QFile::remove(output);
    if (!QFile::rename(made, output)) {
        std::fprintf(stderr, "%s: the case was not moved to %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
