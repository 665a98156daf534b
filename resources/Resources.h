#pragma once

// The program's embedded resources: pictures, style sheets, word lists and the editions' translation files.
namespace Resources {

// Registers the resources of this library; safe to call from any thread, any number of times.
// The program start and the widget test main call it before anything reads a resource.
void Ensure();

} // namespace Resources
