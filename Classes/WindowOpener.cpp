/*
 * Keeps one process-wide, unowned pointer that setInstance replaces and getInstance hands out
 * after a check.
 */
#include "WindowOpener.h"

#include "engine/core/Log.h"

namespace {
WindowOpener* s_opener = nullptr;
}

void WindowOpener::setInstance(WindowOpener* opener) { s_opener = opener; }

WindowOpener* WindowOpener::getInstance(const char* operation) {
    ENGINE_CHECK(s_opener, operation);
    return s_opener;
}
