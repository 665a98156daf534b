#pragma once

#include "mvc/crash/ExceptionFilter.h"
#include "resources/EditionResources.h"

namespace VKRNamespace {

// What one edition's executable hands the program start; one build carries one edition.
struct EditionParameters {
    // The edition code passed to the main window, the folder word of its pictures and style sheet, its translation.
    Resources::Edition edition;
    // The product name, which also names the settings file ("Halvorn Corporation/<name>.conf").
    const char* applicationName;
    // The crash question with the edition's crash caption.
    EditionExceptionFilter exceptionFilter;
};

// The parameters of an edition code: 0 base, 1 QFP, 2 KRBOX, 3 TK (std::out_of_range for any other).
const EditionParameters& EditionParametersOf(int code);

} // namespace VKRNamespace
