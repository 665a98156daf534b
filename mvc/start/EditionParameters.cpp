#include "mvc/start/EditionParameters.h"

#include <array>

namespace VKRNamespace {

const EditionParameters& EditionParametersOf(int code)
{
    static const std::array<EditionParameters, 4> editions { {
        { Resources::EditionVKR, "Velmora Korvath", &ExceptionFilterVKR },
        { Resources::EditionQFP, "Halvorn's Quenfel Vazud", &ExceptionFilterQFP },
        { Resources::EditionKRBOX, "KR Box", &ExceptionFilterKRBOX },
        // "Phone" in the name is how the dialogs manager tells this edition's cases folder.
        { Resources::EditionTK, "Talvik Phone", &ExceptionFilterTK },
    } };
    return editions.at(static_cast<size_t>(code));
}

} // namespace VKRNamespace
