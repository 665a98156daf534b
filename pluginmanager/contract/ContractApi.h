#pragma once

// Types of the shared contract library keep one identity in every module, even in plug-ins built with
// hidden visibility, so that catch and dynamic_cast work across dlopen.
#define VKR_CONTRACT_API __attribute__((visibility("default")))
