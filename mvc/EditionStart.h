#pragma once

namespace ModelViewController {

class IView;
class MVC_Controller;

// What the QFP and TK controllers do beyond the base's at the program's start.
namespace EditionStart {

    // The update question, shortly after the caller has returned to the event loop.
    void ArmUpdateQuestion(MVC_Controller& controller);
    // The default cases folder of these editions, under the examiner's home, made when missing.
    void PrepareCasesFolder(IView& view);

} // namespace EditionStart

} // namespace ModelViewController
