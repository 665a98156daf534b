#include "mainwindow/EditionTable.h"

const EditionTable& ProgramEditions()
{
    // The edition views and controllers are bound here once the last of the edition views exists; until then
    // every edition's window opens without a view and a controller, as an unknown edition code does.
    static const EditionTable editions{};
    return editions;
}
