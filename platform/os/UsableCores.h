#pragma once
// The cores this process may run on, and work spread over them.
#include <cstddef>
#include <functional>

std::size_t UsableCores();

// Runs `work` once on each usable core, the calling thread being one of them, and returns when every run has
// ended. The runs share their work among themselves (for example through an atomic counter of pieces).
void RunOnUsableCores(const std::function<void()>& work);
